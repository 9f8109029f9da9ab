#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the build needs, and only those that are missing.
set -euo pipefail

packages=(cmake ninja-build g++ make pkg-config tzdata
          qt6-base-dev qt6-base-dev-tools libgl-dev
          libgtest-dev libgmock-dev strace)
# Optional extras: clang for the fuzz target and the sanitizer runtime.
if [ "${HORVIK_WANT_FUZZ:-0}" = 1 ]; then
    packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
