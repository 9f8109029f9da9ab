#!/usr/bin/env bash
# The desktop files and the Debian package: the launcher, the AppStream entry and both manual pages pass their
# validators, the package holds what a desktop needs, and the programs installed from it (dpkg -x into a
# temporary root) run and find their data. The file type recognises a database by its first bytes, and the
# manual page and the shell completion know every command `horvik-cli --help` lists.
# Usage: desktop_test.sh CPACK BUILD_DIR VERSION SOURCE_DIR
set -u
cpack="$1"
build="$2"
version="$3"
source_dir="$4"
work=$(mktemp -d)
horvik_pid=
cleanup() {
    [ -n "$horvik_pid" ] && kill "$horvik_pid" 2>/dev/null && wait "$horvik_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# The package is made from this (test) build, so the test costs no second compile; `make package` makes the
# one to ship from the optimised build.
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
    > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/horvik_"$version"_*.deb 2>/dev/null)
[ -f "$deb" ] || { fail "no package horvik_${version}_<arch>.deb in: $(ls "$work/out")"; echo "$failures failures"; exit 1; }
[[ $(basename "$deb") == horvik_${version}_$(dpkg --print-architecture).deb ]] || fail "package named $(basename "$deb")"

contents=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c failed"
for f in usr/bin/horvik usr/bin/horvik-cli usr/share/horvik/languages/english.lng usr/share/horvik/examples/Plastic.ppx \
         usr/share/applications/horvik.desktop usr/share/mime/packages/horvik.xml \
         usr/share/metainfo/horvik.metainfo.xml usr/share/icons/hicolor/scalable/apps/horvik.svg \
         usr/share/icons/hicolor/16x16/apps/horvik.png usr/share/icons/hicolor/256x256/apps/horvik.png \
         usr/share/man/man1/horvik.1.gz usr/share/man/man1/horvik-cli.1.gz \
         usr/share/bash-completion/completions/horvik-cli; do
    grep -q " \./$f\$" <<< "$contents" || fail "not in the package: $f"
done
# Only the programs: no tests, no build tools, nothing outside /usr.
paths=$(sed -E 's/^([^ ]+ +){5}//' <<< "$contents")
extra=$(grep -v -e '^\./$' -e '^\./usr/' <<< "$paths")
[ -z "$extra" ] || fail "outside /usr: $extra"
# The programs are horvik and its companions horvik-*; tests and build tools (mkppx) have other names.
bins=$(grep '^\./usr/bin/.' <<< "$paths" | grep -vE '^\./usr/bin/horvik(-[a-z]+)?$')
[ -z "$bins" ] || fail "more in /usr/bin: $bins"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6network6 libc6; do
    grep -q "$library" <<< "$depends" || fail "Depends lacks $library: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
share="$root/usr/share"

desktop-file-validate "$share/applications/horvik.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/horvik.metainfo.xml" > "$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "appstreamcli validate"; }
# The screenshots it names are pictures the widget tests take (into screenshots/ of the build folder).
shots=$(sed -n 's|.*<image>.*/\([^/<]*\.png\)</image>.*|\1|p' "$share/metainfo/horvik.metainfo.xml")
[ -n "$shots" ] || fail "the AppStream entry names no screenshot"
for shot in $shots; do
    grep -rqF "\"$shot\"" "$source_dir/tests/app" || fail "no widget test takes the screenshot $shot"
done
for page in horvik horvik-cli; do
    # man names every macro it cannot place on standard error.
    LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l "$share/man/man1/$page.1.gz" > "$work/$page.txt" 2> "$work/$page.err"
    [ -s "$work/$page.txt" ] || fail "man -l $page printed nothing"
    [ -s "$work/$page.err" ] && fail "man -l $page: $(cat "$work/$page.err")"
done

# The installed command-line tool runs and finds nothing missing.
help=$("$root/usr/bin/horvik-cli" --help 2>&1) || fail "installed horvik-cli --help failed: $help"
commands=$(sed -n 's/^  \([a-z][a-z-]*\) FILE.*/\1/p' <<< "$help")
[ "$(wc -l <<< "$commands")" -ge 20 ] || fail "too few commands read from --help: $commands"
for command in $commands; do
    grep -q "^       $command FILE" "$work/horvik-cli.txt" || fail "the manual page lacks $command"
done

# The file type: the magic finds a database without its ending; a text file named *.ppe is one by its name only.
mime="$work/mime"
mkdir -p "$mime/mime/packages" "$work/files"
cp "$share/mime/packages/horvik.xml" "$mime/mime/packages/"
update-mime-database "$mime/mime" > /dev/null || fail "update-mime-database"
cp "$root/usr/share/horvik/examples/Plastic.ppx" "$work/files/database"
echo "not a database" > "$work/files/notes"
type_of() { XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$mime:/usr/share" gio info -a standard::content-type "$1" |
    sed -n 's/.*standard::content-type: //p'; }
[ "$(type_of "$work/files/database")" = application/x-horvik-database ] ||
    fail "a database without its ending is $(type_of "$work/files/database")"
[ "$(type_of "$work/files/notes")" != application/x-horvik-database ] || fail "a text file is a database"

# The completion, from the package, against the installed tool.
cp "$root/usr/share/horvik/examples/Plastic.ppx" "$work/files/my team.ppe"
completion=$(
    PATH="$root/usr/bin:$PATH"
    # shellcheck source=/dev/null
    source "$share/bash-completion/completions/horvik-cli"
    complete_words() {
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _horvik_cli
        printf '%s|' "${COMPREPLY[@]}"
        echo
    }
    complete_words horvik-cli ''
    complete_words horvik-cli timesheet "$work/files/my\\ t"
    complete_words horvik-cli tree "$work/files/my\\ team.ppe" --span this_
    complete_words horvik-cli start "$work/files/my\\ team.ppe" --cat 'Automotive\ \\\ D'
    complete_words horvik-cli start "\"$work/files/my team.ppe\"" --cat '"Inj'
    complete_words horvik-cli stats "$work/files/my\\ team.ppe" --stack ''
    complete_words horvik-cli edit-todo "$work/files/my\\ team.ppe" --
)
mapfile -t replies <<< "$completion"
for command in $commands; do
    grep -q "|$command|" <<< "|${replies[0]}" || fail "completion lacks the command $command"
done
expected=("$work/files/my team.ppe|"
          "this_week|this_month|this_year|"
          'Automotive\ \\\ Dashboard\ housings|Automotive\ \\\ Door\ panel\ clips|'
          '"Injection moulding"|"Injection moulding \ Press 1 (250 t)"|"Injection moulding \ Press 2 (400 t)"|"Injection moulding \ Press 3 (800 t)"|'
          "Orders|Machines|Work|Staff|"
          "--todo|--text|--priority|--due|--no-due|--cat|--now|")
for i in "${!expected[@]}"; do
    [ "${replies[i + 1]}" = "${expected[i]}" ] || fail "completion case $((i + 1)): '${replies[i + 1]}', not '${expected[i]}'"
done

# The installed program starts offscreen in a fresh home: it reads its language pack and example templates from
# the installed share/horvik/, which the examples it makes on a first start show.
home="$work/home"
mkdir -p "$home"
HOME="$home" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen "$root/usr/bin/horvik" > "$work/horvik.log" 2>&1 &
horvik_pid=$!
made="$home/data/Horvik/examples/Translation.ppe"
for _ in $(seq 1 600); do
    [ -s "$made" ] && break
    kill -0 "$horvik_pid" 2>/dev/null || break
    sleep 0.1
done
[ -s "$made" ] || fail "the installed horvik made no examples: $(cat "$work/horvik.log")"
kill -0 "$horvik_pid" 2>/dev/null || fail "the installed horvik ended: $(cat "$work/horvik.log")"

echo "$failures failures"
[ "$failures" -eq 0 ]
