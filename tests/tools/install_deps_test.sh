#!/usr/bin/env bash
# Runs tools/install-deps.sh against stand-ins for dpkg-query, id, sudo and apt-get: who runs apt-get, whether
# the non-interactive front end gets through sudo, and what a user with neither root nor sudo is told.
# Usage: install_deps_test.sh INSTALL_DEPS_SH
set -u
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $case: $*"; failures=$((failures + 1)); }

# The search path holds the stand-ins and the few real tools the script needs, so a sudo of the machine is
# never found; the stand-in sudo is put in and taken out per case.
mkdir "$work/bin"
for tool in env grep cat; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
cat > "$work/bin/dpkg-query" <<STANDIN
#!$BASH
# Reports installed exactly the packages listed in installed.txt.
for last; do :; done
if grep -qx "\$last" "$work/installed.txt"; then echo -n 'install ok installed'; fi
STANDIN
cat > "$work/bin/id" <<STANDIN
#!$BASH
echo "\$FAKE_UID"
STANDIN
cat > "$work/bin/apt-get" <<STANDIN
#!$BASH
echo "\${FAKE_VIA:-direct} DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-unset} apt-get \$*" >> "$work/apt.log"
STANDIN
# Like sudo's env_reset: the command runs with a fresh environment.
cat > "$work/sudo" <<STANDIN
#!$BASH
exec env -i PATH="\$PATH" FAKE_VIA=sudo "\$@"
STANDIN
chmod +x "$work"/bin/* "$work/sudo"

everything="cmake ninja-build g++ make tzdata qt6-base-dev qt6-base-dev-tools libgl-dev libxss-dev libgtest-dev strace
fonts-dejavu-core dbus-daemon desktop-file-utils appstream man-db shared-mime-info libglib2.0-bin dpkg-dev file"
# run_case NAME UID WITH_SUDO INSTALLED_PACKAGES
run_case() {
    case="$1"
    rm -f "$work/apt.log" "$work/bin/sudo"
    touch "$work/apt.log"
    [ "$3" = sudo ] && cp "$work/sudo" "$work/bin/sudo"
    tr ' ' '\n' <<< "$4" > "$work/installed.txt"
    FAKE_UID="$2" PATH="$work/bin" "$BASH" "$script" > "$work/out" 2> "$work/err"
    rc=$?
}

run_case "nothing missing" 1000 no-sudo "$everything"
[ "$rc" -eq 0 ] || fail "exit $rc"
[ -s "$work/apt.log" ] && fail "apt-get ran: $(cat "$work/apt.log")"

# expect_install NAME UID SUDO VIA: with strace missing, VIA runs apt-get update and install, non-interactively.
expect_install() {
    run_case "$1" "$2" "$3" "${everything/ strace/}"
    [ "$rc" -eq 0 ] || fail "exit $rc: $(cat "$work/err")"
    local expected="$4 DEBIAN_FRONTEND=noninteractive apt-get"
    grep -qx "$expected update -qq" "$work/apt.log" || fail "no '$expected update': $(cat "$work/apt.log")"
    grep -qx "$expected install -y -qq --no-install-recommends strace" "$work/apt.log" ||
        fail "no '$expected install ... strace': $(cat "$work/apt.log")"
}
expect_install "root" 0 no-sudo direct
expect_install "user with sudo" 1000 sudo sudo

run_case "user without sudo" 1000 no-sudo "cmake make"
[ "$rc" -ne 0 ] || fail "exit 0"
[ -s "$work/apt.log" ] && fail "apt-get ran: $(cat "$work/apt.log")"
grep -q "apt-get install --no-install-recommends ninja-build g++ tzdata .* fonts-dejavu-core .* file$" "$work/err" ||
    fail "no install command for the missing packages: $(cat "$work/err")"
grep -qi "not found" "$work/err" && fail "a command was not found: $(cat "$work/err")"

echo "$failures failures"
[ "$failures" -eq 0 ]
