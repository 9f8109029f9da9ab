#!/usr/bin/env bash
# Starts Horvik from a build tree; until the main window is built, says so and shows the command-line tool.
set -euo pipefail
build="${1:-build}"
if [ -x "$build/bin/horvik" ]; then
    exec "$build/bin/horvik" "${@:2}"
fi
echo "Horvik's main window is not part of this build yet."
echo "What exists today is the command-line companion, $build/bin/horvik-cli:"
echo
exec "$build/bin/horvik-cli" --help
