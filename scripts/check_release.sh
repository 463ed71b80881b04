#!/usr/bin/env bash
# The release, checked:
#   - the sources are copied to two folders of different names and built there from clean, one after
#     the other and under different umask and time zone, with the release commands (presets
#     win32, win64 and native, target package; tests off); the DLLs, executables, native library and
#     host, packages and SHA256SUMS must be byte-identical;
#   - the packages hold exactly the files a release holds, every entry carries SOURCE_DATE_EPOCH,
#     their checksums verify, and the README names them with the version they carry;
#   - the packaged DLLs: export table, imports, version resource, no time stamps, symbols, debug
#     information, build paths or test-only functions, size (tests/windows/check_dlls.py --release);
#   - the packaged native host runs the packaged library.
#
#   scripts/check_release.sh [--keep]     (--keep leaves the two build folders in place)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
keep=0
[[ "${1:-}" == "--keep" ]] && keep=1
python=/usr/bin/python3  # Debian's, which has python3-pefile
jobs=$(nproc 2>/dev/null || echo 2)
started=$(date +%s)
step() { printf -- '-- %s (%ds)\n' "$1" $(( $(date +%s) - started )); }

work=$(mktemp -d /tmp/funcplug-release.XXXXXX)
if [[ $keep -eq 0 ]]; then trap 'rm -rf "$work"' EXIT; else echo "build folders kept in $work"; fi
failed=0
fail() { echo "FAIL $*"; failed=1; }

# Both builds stamp their packages with the same time: that of the last commit.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 1767225600)}

# ---- two clean builds -----------------------------------------------------------------------------
trees=("$work/a" "$work/second-tree")
step "copying the sources to ${trees[*]}"
for tree in "${trees[@]}"; do
  mkdir -p "$tree"
  # What git would commit: tracked files still present and untracked files not ignored.
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [[ -e $f ]] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -xf - -C "$tree"
done

build_tree() {  # tree
  local preset
  for preset in win32 win64 native; do
    (cd "$1" && cmake --preset "$preset" -DFUNCPLUG_TESTS=OFF > /dev/null &&
      cmake --build --preset "$preset" --target package -j"$jobs" > /dev/null)
  done
}
# One tree after the other, each on all cores: the second build runs a minute later, with another
# umask and time zone, so that anything taken from the clock or the environment shows.
step "building ${trees[0]} (presets win32, win64, native; target package)"
build_tree "${trees[0]}" > "$work/a.log" 2>&1 || { cat "$work/a.log"; echo "check_release.sh: build failed"; exit 1; }
step "building ${trees[1]} (umask 077, TZ=XYZ-5:45)"
(umask 077; export TZ=XYZ-5:45; build_tree "${trees[1]}") > "$work/b.log" 2>&1 ||
  { cat "$work/b.log"; echo "check_release.sh: build failed"; exit 1; }

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "${trees[0]}/build/native/CPackConfig.cmake")
release_files=(
  build/win32/funcplug.dll build/win32/funcplug.exe build/win32/funcplug-$version-win32.zip build/win32/SHA256SUMS
  build/win64/funcplug64.dll build/win64/funcplug64.exe build/win64/funcplug-$version-win64.zip build/win64/SHA256SUMS
  build/native/libfuncplug.so build/native/funcplug build/native/funcplug-$version-linux-x86_64.tar.gz
  build/native/SHA256SUMS)

step "comparing the two builds"
for tree in "${trees[@]}"; do
  (cd "$tree" && sha256sum "${release_files[@]}") > "$tree.sums" || fail "files missing in $tree"
done
if diff "${trees[0]}.sums" "${trees[1]}.sums" > "$work/sums.diff"; then
  echo "reproducible: ${#release_files[@]} files byte-identical in both builds"
else
  fail "the two builds differ:"; cat "$work/sums.diff"
fi

# ---- the packages ---------------------------------------------------------------------------------
a=${trees[0]}
step "checking the packages"
for dir in win32 win64 native; do
  (cd "$a/build/$dir" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS of $dir"
done
header=()
[[ -e include/funcplug.h ]] && header=(include/funcplug.h)
expect_contents() {  # package listing files...
  local package=$1 listing=$2; shift 2
  local folder expected
  folder=$(basename "$package"); folder=${folder%.zip}; folder=${folder%.tar.gz}
  expected=$(printf "$folder/%s\n" "$@" "${header[@]}" FUNCTIONS.md LICENSE README.md | sort)
  if [[ "$listing" != "$expected" ]]; then
    fail "$(basename "$package") holds:"; echo "$listing"; echo "expected:"; echo "$expected"
  fi
}
unpacked=$work/unpacked
mkdir -p "$unpacked"
for system in win32 win64; do
  zip=$a/build/$system/funcplug-$version-$system.zip
  expect_contents "$zip" "$(unzip -Z1 "$zip" | sort)" \
    $([[ $system == win32 ]] && echo funcplug.dll funcplug.exe || echo funcplug64.dll funcplug64.exe)
  unzip -q "$zip" -d "$unpacked"
done
tarball=$a/build/native/funcplug-$version-linux-x86_64.tar.gz
expect_contents "$tarball" "$(tar -tzf "$tarball" | grep -v '/$' | sort)" funcplug libfuncplug.so
tar -xzf "$tarball" -C "$unpacked"
# A tool that stamps SOURCE_DATE_EPOCH stamps both builds alike, so times need a check of their
# own: every entry carries SOURCE_DATE_EPOCH (zip: to an even second, an odd one rounded up as zip
# does), the gzip header no time at all (the DLLs' time stamps are checked by check_dlls.py).
zip_time=$(TZ=UTC0 date -d "@$(( (SOURCE_DATE_EPOCH + 1) / 2 * 2 ))" +%Y%m%d.%H%M%S)
tar_time=$(TZ=UTC0 date -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')
for system in win32 win64; do
  times=$(TZ=UTC0 zipinfo -T "$a/build/$system/funcplug-$version-$system.zip" | awk '/^[-d]/ { print $7 }' | sort -u)
  [[ "$times" == "$zip_time" ]] || fail "funcplug-$version-$system.zip entry times: $times, not $zip_time"
done
times=$(tar --utc --full-time -tvzf "$tarball" | awk '{ print $4 " " $5 }' | sort -u)
[[ "$times" == "$tar_time" ]] || fail "$(basename "$tarball") entry times: $times, not $tar_time"
[[ $(od -An -tu4 -j4 -N4 "$tarball" | tr -d ' ') == 0 ]] || fail "$(basename "$tarball"): time in the gzip header"
for package in "funcplug-$version-win32.zip" "funcplug-$version-win64.zip" "funcplug-$version-linux-x86_64.tar.gz"; do
  grep -qF "$package" README.md || fail "README.md does not name $package"
done

host=$unpacked/funcplug-$version-linux-x86_64/funcplug
answer=$("$host" call getPower '2|10' 2>&1) || true
[[ "$answer" == 1024 ]] || fail "the packaged native host answers getPower 2|10 with: $answer"
"$host" list --names > "$work/names.txt"
reference=$unpacked/funcplug-$version-linux-x86_64/FUNCTIONS.md
diff <("$host" list --markdown) <(sed -n '/^| export |/,/^$/p' "$reference" | sed '/^$/d') > /dev/null ||
  fail "FUNCTIONS.md is not the catalogue's reference"
for system in win32 win64; do
  for file in "$a/build/$system"/funcplug*.dll "$a/build/$system"/funcplug*.exe; do
    cmp -s "$file" "$unpacked/funcplug-$version-$system/$(basename "$file")" ||
      fail "the packaged $(basename "$file") is not the one in the build folder"
  done
done
$python tests/windows/check_dlls.py --release --version "$version" --forbid "$work" --forbid "$root" \
  "$work/names.txt" "$unpacked/funcplug-$version-win32/funcplug.dll" \
  "$unpacked/funcplug-$version-win64/funcplug64.dll" || failed=1

step "done"
echo "release files (version $version):"
(cd "$a" && ls -l "${release_files[@]}" | awk '{ printf "  %9d  %s\n", $5, $9 }')
if [[ $failed -ne 0 ]]; then echo "check_release.sh: FAILED"; exit 1; fi
echo "check_release.sh: the release is reproducible and its packages pass"
