#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the build and the tests need, and only those that are missing.
set -euo pipefail

# Beyond the compilers and Qt: qt6-base-dev-tools holds moc, libgl-dev the OpenGL headers Qt6Gui's CMake package
# asks for, tzdata the time zone the tests run in, strace the fault-injection test, and fonts-dejavu-core the
# font the widget tests fix. The rest check and build the Debian package: desktop-file-utils, appstream and man-db
# validate the launcher, the AppStream entry and the manual pages, shared-mime-info and libglib2.0-bin (gio) build
# and read back the file type, dpkg-dev and file let cpack find the package's dependencies. libxss-dev gives the
# X server's idle time; dbus-daemon runs the private message bus the away-source test talks to.
packages=(cmake ninja-build g++ make tzdata
          qt6-base-dev qt6-base-dev-tools libgl-dev libxss-dev
          libgtest-dev strace fonts-dejavu-core dbus-daemon
          desktop-file-utils appstream man-db shared-mime-info libglib2.0-bin dpkg-dev file)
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

# sudo resets the environment, so the front end is passed through env rather than exported.
if [ "$(id -u)" -eq 0 ]; then
    as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
else
    echo "Horvik needs these packages: ${missing[*]}" >&2
    echo "Installing them takes root, and sudo is not available. As root, run:" >&2
    echo "    apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    echo "then run make again." >&2
    exit 1
fi
echo "Installing missing packages: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
