#!/usr/bin/env bash
# The accuracy atlas as the test command sees it: a quick atlas, its numbers against hand-worked
# values, and the page opened in headless Chromium (screenshot kept in build/accuracy/).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
python=/usr/bin/python3

scripts/accuracy.sh --quick
failed=0
"$python" tests/atlas/test_numbers.py build/accuracy-probe/libaccuracy_probe.so build/native/libfuncplug.so \
  build/accuracy/results.json || failed=1
cmake --build --preset native --target funcplug_host > /dev/null
"$python" tests/atlas/check_page.py build/accuracy/index.html build/native/funcplug \
  --screenshot build/accuracy/screenshot.png || failed=1
exit $failed
