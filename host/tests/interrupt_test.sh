#!/usr/bin/env bash
# Interrupts a long run of atshost and checks that it stops with status 130, says so, and leaves
# no temporary folder behind.
#   interrupt_test.sh SIGNAL PLUGIN SCENARIO ATSHOST...   (ATSHOST may be an emulator and the exe)
# With ATSHOST_TEST_FAULT=Elapse:hang and the fault plug-in, the plug-in hangs in a call when the
# signal comes: the process that runs it is ended and the folder removed all the same.
# SIGNAL KILL (natively): atshost itself is killed; the process that runs the plug-in must end
# with it (the folder is then left, as for any program killed so, and removed here).
# With INTERRUPTED=check, `atshost check --in-process PLUGIN` is interrupted instead (SCENARIO is
# not used), with ATSHOST_TEST_FAULT=Elapse:sleep: the plug-in is in a slow call of atshost's own
# process when the signal comes, and the call ends (ATSHOST_TEST_RELEASE) only after it.
# With STALLED_OUTPUT=1 (natively) the run's standard output is a pipe that nobody reads, full
# long before the signal comes (`atshost run ... | less` left alone): the signal is answered all
# the same; the report, which cannot arrive, is not checked.
# The words are checked in ATSHOST_LANG's language (en, the default, or ja).
# Natively the run's temporary folder is made under a TMPDIR of the test's own; under Wine it is
# the prefix's temporary folder (the one cmake/wine-run.sh uses), watched for a new atshost-*.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/atshost_process_helpers.sh"
signal=$1 plugin=$2 scenario=$3
shift 3
command=${INTERRUPTED:-run}
sandbox "$1"
note_runs
export ATSHOST_TEST_RELEASE="$work/release"
if [ "${ATSHOST_LANG:-en}" = ja ]; then
    interrupted="^atshost: 中断しました。実行用の一時フォルダは削除しました$"
    failed="^  FAILED：シナリオの終わりまで走る前に中断しました（Ctrl-C）$"
else
    interrupted="^atshost: interrupted; the run's temporary folder is removed$"
    failed="^  FAILED: interrupted (Ctrl-C) before the end of the scenario$"
fi
# Under Wine other tests' runs make their temporary folders in the same place at the same time.
# The plug-in therefore runs from a folder of this test's own, beside a marker file that atshost
# copies into the run's vehicle folder with the plug-in's other files: the folder holding the
# marker is this run's.
mkdir -p "$work/plugin"
cp "$plugin" "$work/plugin/"
plugin="$work/plugin/$(basename "$plugin")"
marker="interrupted-$$-$RANDOM.marker"
: >"$work/plugin/$marker"
# A scenario path of this test's own marks the process (see atshost_processes).
# check has no scenario: the plug-in's path, also this test's own, marks it.
marked="$work/interrupted-$$-$RANDOM.txt"
if [ "$command" = check ]; then marked=$plugin; else cp "$scenario" "$marked"; fi
# Sets `new` to the run's folder; true once atshost has made it.
found() { new=$(new_run "$marker"); [ -n "$new" ]; }

if [ "$command" = check ]; then
    "$@" check --in-process "$plugin" >"$work/out" 2>"$work/err" &
elif [ -n "${STALLED_OUTPUT:-}" ]; then
    # Both ends of the pipe are held open here, and nothing is read from it.
    mkfifo "$work/stalled"
    exec 3<>"$work/stalled"
    "$@" run "$plugin" "$marked" --all-events >"$work/stalled" 2>"$work/err" &
else
    "$@" run "$plugin" "$marked" -q >"$work/out" 2>"$work/err" &
fi
pid=$!
new=""
if ! poll_while_running "$pid" found; then
    kill_now $(atshost_processes "$marked") "$pid"
    echo "the run made no temporary folder with $marker in $temp_glob"; cat "$work/err"; exit 1
fi
sleep 0.5
program=$(atshost_processes "$marked")
if [ -z "$program" ]; then
    kill_now "$pid"
    echo "no running atshost found for $marked"; exit 1
fi
if [ "$signal" = KILL ]; then
    children=""
    started() { children=$(pgrep -P "$program" || true); [ -n "$children" ]; }
    ended() {
        alive=""
        for c in $children; do kill -0 "$c" 2>/dev/null && alive="$alive $c"; done
        [ -z "$alive" ]
    }
    poll_until started || { kill -KILL "$program"; echo "no process runs the plug-in"; exit 1; }
    kill -KILL "$program"
    wait "$pid" || true
    poll_until ended || true
    rm -rf "$new"
    if [ -n "$alive" ]; then
        kill -KILL $alive; echo "the plug-in's process outlived atshost:$alive"; exit 1
    fi
    echo "SIGKILL: the plug-in's process$children ended with atshost"
    exit 0
fi
kill "-$signal" $program
# A plug-in in a slow call (Elapse:sleep) returns from it now, after the signal.
: >"$ATSHOST_TEST_RELEASE"
status=0
wait "$pid" || status=$?
if [ "$status" != 130 ]; then
    echo "exit status $status after SIG$signal, expected 130"; cat "$work/err"; exit 1
fi
grep -q "$interrupted" "$work/err" ||
    { echo "no interruption message:"; cat "$work/err"; exit 1; }
if [ -n "${STALLED_OUTPUT:-}" ]; then
    grep -q "^atshost: standard output cannot be written: the report is missing or cut short$" \
        "$work/err" || { echo "no word of the report that did not arrive:"; cat "$work/err"; exit 1; }
elif [ "$command" = check ]; then
    # An interrupted check gives no report: no verdict on what it did not finish.
    [ ! -s "$work/out" ] || { echo "the interrupted check reported:"; cat "$work/out"; exit 1; }
else
    # The summary of the frames so far is no pass.
    grep -q "$failed" "$work/out" ||
        { echo "no FAILED verdict for the interrupted run:"; cat "$work/out"; exit 1; }
    if grep -q "PASSED" "$work/out"; then
        echo "the interrupted run says PASSED:"; cat "$work/out"; exit 1
    fi
fi
if [ -e "$new" ]; then
    echo "the temporary folder is left behind: $new"; ls -R "$new"; rm -rf "$new"; exit 1
fi
echo "SIG$signal: status 130, $new removed"
