#!/usr/bin/env bash
# Starts Horvik from a build tree: tools/run.sh [BUILD_DIR] [ARGUMENTS...]
set -euo pipefail
build="${1:-build}"
# Without a display Qt stops with advice to reinstall; say what is missing instead (the program checks too).
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<'MESSAGE'
horvik: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).
Start Horvik from a desktop session, or under a virtual display with xvfb-run (Debian package xvfb):
    xvfb-run make run
MESSAGE
    exit 1
fi
exec "$build/bin/horvik" "${@:2}"
