#!/usr/bin/env bash
# End-to-end tests of the Windows product under Wine:
#   - builds funcplug.dll/.exe (preset win32) and funcplug64.dll/.exe (preset win64), and the native
#     host (preset native) unless NATIVE_HOST names one;
#   - static checks of both DLLs: exact export list against `funcplug list --names`, imported DLLs,
#     version resource, and no SSE instruction in the 32-bit DLL;
#   - 64-bit under wine64: the platform test program and the whole corpus through
#     `funcplug64.exe batch`, which must answer exactly what the native host answers, and a driver
#     that sends one line at a time and waits for each answer;
#   - 32-bit under qemu-i386 + 32-bit Wine: the platform test program and one batch process over the
#     corpus without the cases tagged #unmasked and #trig (qemu delivers no unmasked x87 exception
#     and computes FSIN/FCOS/FSINCOS/FPTAN to double precision only).
# Installs the compilers, Wine, qemu and pefile when they are missing (needs root or sudo).
#
#   scripts/test_windows.sh [--skip-32]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
skip32=0
[[ "${1:-}" == "--skip-32" ]] && skip32=1

wine64=/usr/lib/wine/wine64
wine32=/usr/lib/wine/wine
i386_dlls=/usr/lib/i386-linux-gnu/wine/i386-windows
python=/usr/bin/python3  # Debian's, which has python3-pefile
jobs=$(nproc 2>/dev/null || echo 2)
started=$(date +%s)
step() { printf '== %s (%ds)\n' "$1" $(( $(date +%s) - started )); }

# ---- packages -----------------------------------------------------------------------------------
have_everything() {
  command -v i686-w64-mingw32-g++ && command -v x86_64-w64-mingw32-g++ && command -v i686-w64-mingw32-windres &&
    command -v qemu-i386 && [[ -x $wine64 && -x $wine32 && -d $i386_dlls ]] &&
    $python -c 'import pefile' && command -v cmake
} >/dev/null 2>&1
if ! have_everything; then
  step "installing MinGW-w64, Wine, qemu-user, python3-pefile"
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo=sudo
  $sudo dpkg --add-architecture i386
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y \
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64 qemu-user python3-pefile cmake make g++
  have_everything || { echo "test_windows.sh: packages still missing after installing" >&2; exit 1; }
fi

# ---- builds -------------------------------------------------------------------------------------
step "building win64 and win32"
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" >/dev/null
done
if [[ -z "${NATIVE_HOST:-}" ]]; then
  step "building the native host"
  cmake --preset native >/dev/null
  cmake --build --preset native -j "$jobs" --target funcplug_host >/dev/null
  NATIVE_HOST=$root/build/native/funcplug
fi
w64=$root/build/win64
w32=$root/build/win32

work=$(mktemp -d)
cleanup() {
  # Let the wineservers of our prefixes exit before removing them.
  for prefix in "$work/wine64" "$work/wine32"; do
    [[ -d $prefix ]] && WINEPREFIX=$prefix WINESERVER=/usr/lib/wine/wineserver64 /usr/lib/wine/wineserver64 -w 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
failed=0

# ---- static checks ------------------------------------------------------------------------------
step "static checks of the DLLs"
"$NATIVE_HOST" list --names > "$work/names.txt"
$python tests/windows/check_dlls.py "$work/names.txt" "$w32/funcplug.dll" "$w64/funcplug64.dll" || failed=1
sse=$(i686-w64-mingw32-objdump -d "$w32/funcplug.dll" | grep -cE '%xmm|%ymm' || true)
if [[ $sse -ne 0 ]]; then echo "FAIL funcplug.dll: $sse instructions on SSE registers"; failed=1; fi

corpus=(tests/corpus/*.tsv tests/windows/windows.tsv)

# ---- 64-bit -------------------------------------------------------------------------------------
step "64-bit: wine64 funcplug64.exe"
export WINEDEBUG=-all
export WINEPREFIX=$work/wine64
"$wine64" wineboot -i >/dev/null 2>&1 || true
"$wine64" "$w64/funcplug64_platform_test.exe" || failed=1
tests/run_corpus.sh -- "$wine64" "$w64/funcplug64.exe" batch -- "${corpus[@]}" || failed=1
tests/batch_driver.sh "$wine64" "$w64/funcplug64.exe" batch || failed=1
# The same corpus through the native host: the Windows host's expected lines are the native ones.
tests/run_corpus.sh -- "$NATIVE_HOST" batch -- tests/corpus/*.tsv >/dev/null || {
  echo "FAIL the native host disagrees with the corpus"; failed=1; }

# ---- 32-bit -------------------------------------------------------------------------------------
if [[ $skip32 -eq 0 ]]; then
  step "32-bit: qemu-i386 wine funcplug.exe (about two minutes)"
  export WINEPREFIX=$work/wine32 WINEARCH=win32 WINELOADERNOEXEC=1 WINESERVER=/usr/lib/wine/wineserver64
  export WINEDLLPATH=$i386_dlls
  # wineboot cannot start a process under emulation: seed the prefix by hand.
  mkdir -p "$WINEPREFIX/drive_c/windows/system32"
  cp "$i386_dlls"/*.dll "$i386_dlls"/*.exe "$WINEPREFIX/drive_c/windows/system32/"
  run32() { qemu-i386 -R 0xffff0000 -L / "$wine32" "$@"; }
  # Two processes, side by side: the platform test and the one batch over the corpus.
  run32 "$w32/funcplug_platform_test.exe" > "$work/platform32.out" 2>&1 &
  platform_pid=$!
  # The generator behind getRandG advances on every call, the faulting ones included: a getRandG
  # case after a left-out case (up to the next @reload) expects a state the run never reaches, so
  # it is left out too. Left-out lines become comments, keeping the line numbers.
  mkdir -p "$work/corpus32"
  corpus32=()
  for file in "${corpus[@]}"; do
    copy=$work/corpus32/$(basename "$file")
    awk '/^@reload/ { dropped = 0 }
         /\t#(unmasked|trig)/ { dropped = 1; print "# left out: " $0; next }
         dropped && /^getRandG\t/ { print "# left out: " $0; next }
         { print }' "$file" > "$copy"
    corpus32+=("$copy")
  done
  excluded=$(cat "${corpus32[@]}" | grep -c '^# left out: ' || true)
  echo "leaving out $excluded corpus cases: tagged #unmasked or #trig, or getRandG after one of them"
  tests/run_corpus.sh -- qemu-i386 -R 0xffff0000 -L / "$wine32" "$w32/funcplug.exe" batch -- \
    "${corpus32[@]}" || failed=1
  wait "$platform_pid" || failed=1
  cat "$work/platform32.out"
  grep -q ", 0 failed" "$work/platform32.out" || failed=1
fi

step "done"
if [[ $failed -ne 0 ]]; then echo "test_windows.sh: FAILED"; exit 1; fi
echo "test_windows.sh: all Windows tests passed"
