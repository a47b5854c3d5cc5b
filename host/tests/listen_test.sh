#!/usr/bin/env bash
# `atshost listen` under Wine: while it listens, a test program writes lines to the debugger
# channel (Japanese, and an escape sequence that would clear the terminal) and a Miravel whose
# settings hold a mistake is checked; each line appears, led by the time and its writer's process
# id, control characters shown as codes. A second listen finds the channel held (status 8); Ctrl-C
# ends the first (status 130).
#   listen_test.sh WRITER MIRAVEL AUTHOR_FOLDER ATSHOST...   (ATSHOST: the emulator and the exe)
# Every Wine test of the machine shares one prefix, so one listener at a time: the tests that
# listen take the lock debug-channel.lock in the prefix's base folder (cmake/wine-run.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/atshost_process_helpers.sh"
writer=$1 miravel=$2 folder=$3
shift 3
work=$(mktemp -d)
listener=""
cleanup() {
    [ -n "$listener" ] && kill -KILL $(targets) "$listener" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
base="${MIRAVEL_WINE_BASE:-${TMPDIR:-/tmp}/miravel-wine-$(id -u)}"
mkdir -p "$base"
exec 8>"$base/debug-channel.lock"
flock 8

# The listening atshost, told from every other process by a variable of its environment (under
# Wine the program may run in a process of its own beside the one started here).
marker="listen-$$-$RANDOM"
targets() {
    local p first
    for p in $(pgrep -f -- 'atshost' || true); do
        grep -qz "^ATSHOST_LISTEN_TEST=$marker\$" "/proc/$p/environ" 2>/dev/null || continue
        first=$(tr '\0' '\n' <"/proc/$p/cmdline" 2>/dev/null | head -n 1) || continue
        case "$first" in *atshost.exe) echo "$p" ;; esac
    done
}
# Waits (at most a minute) until FILE holds a line matching PATTERN while the listener runs.
wait_for() {
    local file=$1 pattern=$2
    poll_while_running "$listener" grep -qE -- "$pattern" "$file" && return 0
    echo "no line matching '$pattern' in $(basename "$file"):"
    cat "$work/out" "$work/err"
    exit 1
}

ATSHOST_LISTEN_TEST=$marker "$@" listen >"$work/out" 2>"$work/err" 8>&- &
listener=$!
wait_for "$work/err" '^listening to the debugger channel'

# A second viewer finds the channel held, and ends at once (one that listened would wait for
# Ctrl-C: it is ended after a minute, failing the test).
status=0
timeout -s KILL 60 "$@" listen >"$work/second-out" 2>"$work/second-err" 8>&- || status=$?
if [ "$status" != 8 ] || ! grep -q '^atshost: another program holds the debugger channel' \
    "$work/second-err"; then
    echo "a second listen: status $status, expected 8 and why:"; cat "$work/second-err"; exit 1
fi

# Japanese (in the system's ANSI code page, here Shift_JIS) and an escape sequence.
japanese="停止パターン表 $marker"
pid=$("${@:1:$#-1}" "$writer" "$japanese" $'clear\e[2J '"$marker" 8>&- | tr -d '\r')
time='[0-2][0-9]:[0-5][0-9]:[0-6][0-9]'
wait_for "$work/out" "^$time \[$pid\] $japanese\$"
wait_for "$work/out" "^$time \[$pid\] clear<U\+001B>\[2J $marker\$"

# Miravel with a mistake in its settings, checked by atshost: its error reaches the channel
# without MIRAVEL_LOG.
if [ -n "$miravel" ]; then
    cp -r "$folder" "$work/MyTrain"
    cp "$miravel" "$work/MyTrain/Miravel.dll"
    sed -i -e "s/^Long = 3/Long = three-$marker/" "$work/MyTrain/PluginParameters.txt"
    MIRAVEL_LOG= "$@" check "$work/MyTrain/Miravel.dll" >/dev/null 2>&1 8>&- || true
    wait_for "$work/out" "^$time \[[0-9]+\] Load: .*PluginParameters.txt:.*three-$marker"
fi

# Ctrl-C ends it.
program=$(targets)
[ -n "$program" ] || { echo "no listening atshost found"; exit 1; }
kill -INT $program
status=0
wait "$listener" || status=$?
listener=""
if [ "$status" != 130 ] || ! grep -q '^atshost: stopped listening (Ctrl-C)' "$work/err"; then
    echo "after Ctrl-C: status $status, expected 130 and a last word:"; cat "$work/err"; exit 1
fi
echo "listen showed every line, refused a second viewer and ended on Ctrl-C:"
cat "$work/out"
