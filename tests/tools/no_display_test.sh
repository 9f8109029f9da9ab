#!/usr/bin/env bash
# Without any display, tools/run.sh and the program itself say so and how to run Horvik, and exit 1 (instead of
# Qt's advice to reinstall); with one, run.sh starts the program with the arguments given.
# Usage: no_display_test.sh RUN_SH HORVIK
set -u
run_sh="$1"
horvik="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# expect_no_display NAME COMMAND...: exit 1 and the message on stderr, nothing on stdout.
expect_no_display() {
    local name="$1"
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" > "$work/out" 2> "$work/err"
    local rc=$?
    [ "$rc" -eq 1 ] || fail "$name: exit $rc"
    grep -q "^horvik: no display found" "$work/err" || fail "$name: no message: $(cat "$work/err")"
    grep -q "xvfb-run make run" "$work/err" || fail "$name: no way out named: $(cat "$work/err")"
    grep -qi "reinstall" "$work/err" && fail "$name: Qt's message: $(cat "$work/err")"
    [ -s "$work/out" ] && fail "$name: wrote to stdout: $(cat "$work/out")"
}
expect_no_display "run.sh" bash "$run_sh" "$work/no-such-build"
expect_no_display "horvik" "$horvik"
expect_no_display "horvik with an empty DISPLAY" env DISPLAY= "$horvik"

# A display (here Qt's offscreen platform) lets run.sh start the build's program.
mkdir -p "$work/build/bin"
printf '#!/bin/sh\necho "started $*"\n' > "$work/build/bin/horvik"
chmod +x "$work/build/bin/horvik"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen bash "$run_sh" "$work/build" team.ppe 2>&1)
[ "$out" = "started team.ppe" ] || fail "run.sh with a display: $out"

echo "$failures failures"
[ "$failures" -eq 0 ]
