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
# The words are checked in ATSHOST_LANG's language (en, the default, or ja).
# Natively the run's temporary folder is made under a TMPDIR of the test's own; under Wine it is
# the prefix's temporary folder (the one cmake/wine-run.sh uses), watched for a new atshost-*.
set -euo pipefail
signal=$1 plugin=$2 scenario=$3
shift 3
command=${INTERRUPTED:-run}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ATSHOST_TEST_RELEASE="$work/release"
if [ "${ATSHOST_LANG:-en}" = ja ]; then
    interrupted="^atshost: 中断しました。実行用の一時フォルダは削除しました$"
    failed="^  FAILED：シナリオの終わりまで走る前に中断しました（Ctrl-C）$"
else
    interrupted="^atshost: interrupted; the run's temporary folder is removed$"
    failed="^  FAILED: interrupted (Ctrl-C) before the end of the scenario$"
fi
if [[ "$1" == *wine-run.sh ]]; then
    base="${MIRAVEL_WINE_BASE:-${TMPDIR:-/tmp}/miravel-wine-$(id -u)}"
    temp_glob="$base/prefix/drive_c/users/*/Temp"
else
    export TMPDIR="$work/tmp"
    mkdir -p "$TMPDIR"
    temp_glob="$TMPDIR"
fi
runs() { compgen -G "$temp_glob/atshost-*" | sort || true; }
before=$(runs)
# Under Wine other tests' runs make their temporary folders in the same place at the same time.
# The plug-in therefore runs from a folder of this test's own, beside a marker file that atshost
# copies into the run's vehicle folder with the plug-in's other files: the folder holding the
# marker is this run's.
mkdir -p "$work/plugin"
cp "$plugin" "$work/plugin/"
plugin="$work/plugin/$(basename "$plugin")"
marker="interrupted-$$-$RANDOM.marker"
: >"$work/plugin/$marker"
ours() {
    local run
    for run in $(comm -13 <(echo "$before") <(runs)); do
        [ -e "$run/vehicle/$marker" ] && { echo "$run"; return; }
    done
    # None of the new folders is ours (yet): not a failure, which would end the script (set -e).
    return 0
}
# A scenario path of this test's own marks the process: under Wine the program may run in a
# process of its own beside the one started here (the 64-bit loader starts it through start.exe).
# check has no scenario: the plug-in's path, also this test's own, marks it.
marked="$work/interrupted-$$-$RANDOM.txt"
if [ "$command" = check ]; then marked=$plugin; else cp "$scenario" "$marked"; fi
targets() {
    local p first
    for p in $(pgrep -f -- "$marked" || true); do
        first=$(tr '\0' '\n' <"/proc/$p/cmdline" 2>/dev/null | head -n 1) || continue
        case "$first" in *atshost | *atshost.exe) echo "$p" ;; esac
    done
}

if [ "$command" = check ]; then
    "$@" check --in-process "$plugin" >"$work/out" 2>"$work/err" &
else
    "$@" run "$plugin" "$marked" -q >"$work/out" 2>"$work/err" &
fi
pid=$!
new=""
for _ in $(seq 600); do
    new=$(ours)
    [ -n "$new" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
done
if [ -z "$new" ]; then
    kill -KILL $(targets) "$pid" 2>/dev/null || true
    echo "the run made no temporary folder with $marker in $temp_glob"; cat "$work/err"; exit 1
fi
sleep 0.5
program=$(targets)
if [ -z "$program" ]; then
    kill -KILL "$pid" 2>/dev/null || true
    echo "no running atshost found for $marked"; exit 1
fi
if [ "$signal" = KILL ]; then
    # Bounded waits for a busy machine: the child appears, and ends, within milliseconds.
    children=""
    for _ in $(seq 600); do
        children=$(pgrep -P "$program" || true)
        [ -n "$children" ] && break
        sleep 0.1
    done
    [ -n "$children" ] || { kill -KILL "$program"; echo "no process runs the plug-in"; exit 1; }
    kill -KILL "$program"
    wait "$pid" || true
    for _ in $(seq 600); do
        alive=""
        for c in $children; do kill -0 "$c" 2>/dev/null && alive="$alive $c"; done
        [ -z "$alive" ] && break
        sleep 0.1
    done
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
if [ "$command" = check ]; then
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
