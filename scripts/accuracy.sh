#!/usr/bin/env bash
# The accuracy atlas: measures every computing export of the native plug-in against a 50-digit
# reference (mpmath) and writes build/accuracy/index.html, with its plots beside it.
#
#   scripts/accuracy.sh [--quick] [--jobs N] [--only getSqrt,getsinus,...] [--out DIR]
#
# A full run samples about 430000 arguments and takes a few minutes on two cores; --quick samples
# about 5000 and takes well under a minute. Builds the plug-in (preset native) and the probe
# (build/accuracy-probe) first; installs the Debian packages it needs when they are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
python=/usr/bin/python3  # Debian's, with python3-mpmath and python3-matplotlib
jobs=$(nproc 2>/dev/null || echo 2)

if ! "$python" -c 'import mpmath, matplotlib' 2>/dev/null; then
  scripts/install_deps.sh native
fi

cmake --preset native > /dev/null
cmake --build --preset native -j"$jobs" --target funcplug > /dev/null
cmake -S scripts/accuracy/probe -B build/accuracy-probe -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/accuracy-probe -j"$jobs" --target accuracy_probe > /dev/null

PYTHONPATH=scripts exec "$python" -m accuracy --jobs "$jobs" \
  --probe build/accuracy-probe/libaccuracy_probe.so --plugin build/native/libfuncplug.so "$@"
