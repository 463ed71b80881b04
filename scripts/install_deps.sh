#!/usr/bin/env bash
# Installs what building and testing funcplug needs, from Debian's packages; does nothing when all
# of it is present. Usage: install_deps.sh [native|all]   (all adds MinGW, Wine, qemu and GoogleTest's sources)
set -euo pipefail
want=${1:-all}

native=(cmake g++ clang make libgtest-dev libbenchmark-dev python3-numpy python3-mpmath python3-matplotlib chromium)
windows=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64 qemu-user python3-pefile googletest zip unzip)
packages=("${native[@]}")
[[ "$want" == all ]] && packages+=("${windows[@]}")

missing=()
for p in "${packages[@]}"; do
  [[ $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "installing: ${missing[*]}"
sudo=""; [[ $(id -u) -eq 0 ]] || sudo=sudo
if [[ "$want" == all ]] && ! grep -qx i386 < <(dpkg --print-foreign-architectures); then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" > /dev/null
