#!/usr/bin/env bash
# Makes every system call of a save fail in turn (and kills the writer at each), with strace's fault injection.
# Afterwards the database must load, hold the session only if the save reported success, and take the next
# save. Usage: fault_injection.sh HORVIK_CLI SAMPLE_DATABASE
set -u
cli="$1"
sample="$2"
# Where it cannot trace, the test is skipped (exit 77, which ctest reports as a skip), never passed.
if ! command -v strace >/dev/null 2>&1; then
    echo "SKIP: strace is not installed"
    exit 77
fi
# Containers often forbid ptrace, and old straces lack fault injection: try both on a harmless run.
if ! probe=$(strace -f -qq -o /dev/null -e trace=openat -e inject=openat:error=EIO:when=9999 true 2>&1); then
    echo "SKIP: strace cannot inject faults here: $probe"
    exit 77
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" # the leak checker cannot run under ptrace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/db.ppe"

count() { "$cli" check "$1" | sed -E 's/.* ([0-9]+) sessions.*/\1/'; }
add() { "$cli" add-session "$db" --start "$1" --stop "$2" --cat Projects --cat Coding --cat Ann >/dev/null 2>&1; }

cp "$sample" "$db"
base=$(count "$db")
failures=0
runs=0
for syscall in openat fcntl pread64 pwrite64 fdatasync ftruncate; do
    for how in error=EIO error=ENOSPC signal=SIGKILL; do
        for when in 1 2 3; do
            cp "$sample" "$db"
            (strace -f -qq -o /dev/null -e trace="$syscall" -e inject="$syscall:$how:when=$when" \
                "$cli" add-session "$db" --start "2024-01-01 10:00:00" --stop "2024-01-01 11:00:00" \
                --cat Projects --cat Coding --cat Ann) >/dev/null 2>&1
            rc=$?
            runs=$((runs + 1))
            after=$(count "$db") || { echo "FAIL $syscall $how $when: database no longer loads"; failures=$((failures + 1)); continue; }
            if [ "$rc" -eq 0 ] && [ "$after" -ne $((base + 1)) ]; then
                echo "FAIL $syscall $how $when: save reported success but the session is missing"
                failures=$((failures + 1))
            fi
            if [ "$after" -ne "$base" ] && [ "$after" -ne $((base + 1)) ]; then
                echo "FAIL $syscall $how $when: $after sessions, expected $base or $((base + 1))"
                failures=$((failures + 1))
            fi
            if ! add "2024-01-02 10:00:00" "2024-01-02 11:00:00" || [ "$(count "$db")" -ne $((after + 1)) ]; then
                echo "FAIL $syscall $how $when: the next save did not work"
                failures=$((failures + 1))
            fi
        done
    done
done
echo "$runs fault injections, $failures failures"
[ "$failures" -eq 0 ]
