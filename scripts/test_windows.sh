#!/usr/bin/env bash
# The Windows product under Wine, one build at a time:
#
#   scripts/test_windows.sh win64|win32 [--qemu]
#
# builds the preset and runs its ctest (cmake/win32_tests.cmake): the unit tests and the Windows
# checks in funcplug_tests.exe, the whole corpus through funcplug.exe / funcplug64.exe, which
# must answer exactly what the native host answers, and the static checks of the DLL.
#
# The 32-bit build needs a kernel that runs 32-bit programs, which is detected: the 32-bit Wine
# loader must start, and funcplug.exe must receive a real x87 fault. Where it does not, the
# 32-bit run falls back to qemu-i386 and says so: the corpus only, without the cases tagged
# #unmasked and #trig (qemu delivers no unmasked x87 exception and computes FSIN, FCOS, FSINCOS
# and FPTAN to double precision only), and no unit test. --qemu takes the fallback anyway.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
preset=${1:-}
[[ $preset == win64 || $preset == win32 ]] || { echo "usage: $0 win64|win32 [--qemu]" >&2; exit 64; }
force_qemu=0
[[ ${2:-} == --qemu ]] && force_qemu=1
jobs=$(nproc 2>/dev/null || echo 2)
scripts/install_deps.sh all

cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j "$jobs" > /dev/null
build=$root/build/$preset

# ---- does this machine run the 32-bit build? ----------------------------------------------------
wine32=/usr/lib/wine/wine
runs_natively() {
  "$wine32" --version > /dev/null 2>&1 || return 1
  local answer
  answer=$(printf 'getCoTan\t0\n' | WINEPREFIX=$build/wine-prefix WINEARCH=win32 WINEDEBUG=-all \
           "$wine32" "$build/funcplug.exe" batch 2> /dev/null | tr -d '\r') || return 1
  [[ $answer == $'fault\t0xC000008E\t0' ]]
}

if [[ $preset == win64 ]] || { [[ $force_qemu -eq 0 ]] && runs_natively; }; then
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
  exit
fi

# ---- fallback: 32-bit Wine on qemu-i386 ---------------------------------------------------------
echo "32-bit programs do not run natively here$([[ $force_qemu -eq 1 ]] && echo ' (--qemu)'):" \
     "the corpus runs under qemu-i386 without the cases tagged #unmasked and #trig; the unit tests are left out"
i386_dlls=/usr/lib/i386-linux-gnu/wine/i386-windows
work=$(mktemp -d)
export WINEPREFIX=$work/wine32 WINEARCH=win32 WINELOADERNOEXEC=1 WINESERVER=/usr/lib/wine/wineserver64
export WINEDLLPATH=$i386_dlls WINEDEBUG=-all
cleanup() {
  /usr/lib/wine/wineserver64 -k 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# wineboot cannot start a process under emulation: seed the prefix by hand.
mkdir -p "$WINEPREFIX/drive_c/windows/system32"
cp "$i386_dlls"/*.dll "$i386_dlls"/*.exe "$WINEPREFIX/drive_c/windows/system32/"
# The generator behind getRandG advances on every call, the faulting ones included: a getRandG
# case after a left-out case (up to the next @reload) expects a state the run never reaches, so it
# is left out too. Left-out lines become comments, keeping the line numbers.
mkdir -p "$work/corpus32"
corpus32=()
for file in tests/corpus/*.tsv tests/windows/windows.tsv; do
  copy=$work/corpus32/$(basename "$file")
  awk '/^@reload/ { dropped = 0 }
       /\t#(unmasked|trig)/ { dropped = 1; print "# left out: " $0; next }
       dropped && /^getRandG\t/ { print "# left out: " $0; next }
       { print }' "$file" > "$copy"
  corpus32+=("$copy")
done
excluded=$(cat "${corpus32[@]}" | grep -c '^# left out: ' || true)
echo "leaving out $excluded corpus cases: tagged #unmasked or #trig, or getRandG after one of them"
run32=(qemu-i386 -R 0xffff0000 -L / "$wine32")
tests/windows/check_dll_file.sh "$build/funcplug.dll" i686-w64-mingw32-objdump "${run32[@]}" "$build/funcplug.exe"
tests/run_corpus.sh -- "${run32[@]}" "$build/funcplug.exe" batch -- "${corpus32[@]}"
