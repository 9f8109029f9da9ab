#!/usr/bin/env bash
# `cmake --install` of a built tree gives the programs in bin/ and their data in share/horvik/, and the
# installed command-line tool runs from there.
# Usage: install_test.sh CMAKE BUILD_DIR WITH_QT
set -u
cmake="$1"
build="$2"
with_qt="$3"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1 || { cat "$prefix.log"; fail "install failed"; }
rm -f "$prefix.log"
expected=(bin/horvik-cli share/horvik/languages/english.lng "share/horvik/examples/Air conditioning.ppx"
          share/horvik/examples/Plastic.ppx share/horvik/examples/Translation.ppx
          share/horvik/tip/tiplist.dat share/horvik/hlp/contexts.dat share/horvik/hlp/index.html)
[ "$with_qt" = ON ] && expected+=(bin/horvik bin/horvik-help)
for f in "${expected[@]}"; do
    [ -s "$prefix/$f" ] || fail "not installed: $f"
done
for f in bin/horvik bin/horvik-cli bin/horvik-help; do
    [ -e "$prefix/$f" ] && { [ -x "$prefix/$f" ] || fail "not executable: $f"; }
done
# Nothing else lands in bin/: no tests, no build tools.
extra=$(cd "$prefix/bin" && ls | grep -vx -e horvik -e horvik-cli -e horvik-help)
[ -z "$extra" ] || fail "more in bin/: $extra"

# Every page the tip list names is installed beside it.
while IFS= read -r page; do
    page=${page%$'\r'}
    [ -z "$page" ] || [ -s "$prefix/share/horvik/tip/$page" ] || fail "tip page not installed: $page"
done < "$prefix/share/horvik/tip/tiplist.dat"

help=$("$prefix/bin/horvik-cli" --help 2>&1) || fail "installed horvik-cli --help failed: $help"
grep -q "horvik-cli" <<< "$help" || fail "installed horvik-cli --help printed: $help"

echo "$failures failures"
[ "$failures" -eq 0 ]
