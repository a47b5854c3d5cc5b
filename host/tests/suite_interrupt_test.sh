#!/usr/bin/env bash
# Interrupts `atshost test` while its runs go and checks that it stops with status 130, says how
# far it came, leaves no run going and no temporary folder behind (neither its own nor any run's
# copy of the vehicle folder).
#   suite_interrupt_test.sh WHO PLUGIN SCENARIO ATSHOST...   (ATSHOST may be an emulator and the exe)
# WHO: "program" sends SIGINT to atshost alone (under Wine: the console's Ctrl-C), "group" to its
# whole process group, as a terminal's Ctrl-C does (natively). Natively the temporary folders are
# made under a TMPDIR of the test's own; under Wine in the prefix's temporary folder, where this
# test's own are told from other tests' by a marker file copied with the plug-in.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/atshost_process_helpers.sh"
who=$1 plugin=$2 scenario=$3
shift 3
sandbox "$1"
marker="suite-interrupted-$$-$RANDOM"
mkdir -p "$work/plugin" "$work/$marker"
cp "$plugin" "$work/plugin/"
plugin="$work/plugin/$(basename "$plugin")"
: >"$work/plugin/$marker.marker"
for i in 1 2 3 4; do cp "$scenario" "$work/$marker/long-$i.txt"; done
# The suite's temporary folder: the atshost-test-* in which a run's vehicle folder holds the
# marker; and the runs going in it.
ours() {
    local f
    for f in $(compgen -G "$temp_glob/atshost-test-*/*/tmp/atshost-*/vehicle/$marker.marker" || true); do
        echo "${f%%/[0-9]*/tmp/*}"
        return
    done
    return 0
}
going() { compgen -G "$(ours)/*/tmp/atshost-*/vehicle/$marker.marker" | wc -l; }
# The processes of this test: atshost test itself ("test" among its arguments) and its runs.
processes() { atshost_processes "$work/$marker"; }
program() {
    local p
    for p in $(processes); do
        tr '\0' '\n' <"/proc/$p/cmdline" | grep -qx test && echo "$p"
    done
    return 0
}

if [ "$who" = group ]; then
    setsid "$@" test "$plugin" "$work/$marker" -j 2 >"$work/out" 2>"$work/err" &
else
    "$@" test "$plugin" "$work/$marker" -j 2 >"$work/out" 2>"$work/err" &
fi
pid=$!
folder=""
two_going() { folder=$(ours); [ -n "$folder" ] && [ "$(going)" = 2 ]; }
poll_while_running "$pid" two_going || true
if [ -z "$folder" ] || [ "$(going)" != 2 ]; then
    kill_now $(processes) "$pid"
    echo "the suite did not start two runs with $marker in $temp_glob"; cat "$work/out" "$work/err"
    exit 1
fi
if [ "$who" = group ]; then
    kill -INT -- "-$pid"
else
    target=$(program)
    [ -n "$target" ] || { kill_now $(processes) "$pid"; echo "no atshost test running"; exit 1; }
    kill -INT $target
fi
status=0
wait "$pid" || status=$?
cat "$work/out"
if [ "$status" != 130 ]; then
    echo "exit status $status after SIGINT, expected 130"; cat "$work/err"; exit 1
fi
grep -q "^interrupted (Ctrl-C) with [0-2] of 4 scenarios done; every run's temporary folder is removed$" "$work/out" ||
    { echo "no interruption line"; exit 1; }
left=$(processes)
[ -z "$left" ] || { echo "runs still going: $left"; kill -KILL $left; exit 1; }
if [ -e "$folder" ]; then
    echo "the temporary folder is left behind: $folder"; ls -R "$folder"; exit 1
fi
if [ "$temp_glob" = "${TMPDIR:-}" ] && [ -n "$(ls -A "$TMPDIR")" ]; then
    echo "left in TMPDIR:"; ls -A "$TMPDIR"; exit 1
fi
echo "SIGINT to the $who: status 130, $folder removed, no run left"
