#!/usr/bin/env bash
# Kills atshost (SIGKILL: no chance to close anything) in the middle of a long run in which the
# Recorder wraps Miravel, then replays the trace the Recorder left: it must replay up to where it
# ended, say that it ends early, and be identical up to there.
#   killed_recording_test.sh RECORDER MIRAVEL SAMPLES SCENARIO ATSHOST...
# (ATSHOST may be an emulator and the exe.) The run's temporary folder, which a killed atshost
# cannot remove, is found by a marker file beside the plug-in and removed here.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/atshost_process_helpers.sh"
recorder=$1 miravel=$2 samples=$3 scenario=$4
shift 4
sandbox "$1"
new=""
cleanup() {
    [ -n "$new" ] && rm -rf "$new"
    rm -rf "$work"
}
trap cleanup EXIT
note_runs

vehicle="$work/vehicle"
mkdir -p "$vehicle"
cp "$samples/PluginParameters.txt" "$samples/StopPattern.txt" "$vehicle/"
cp "$miravel" "$vehicle/Miravel.dll"
cp "$recorder" "$vehicle/Recorder.dll"
printf '[Recorder]\r\nPlugin = Miravel.dll\r\n' >"$vehicle/Recorder.ini"
marker="killed-$$-$RANDOM.marker"
: >"$vehicle/$marker"
# A scenario path of this test's own marks the process (see atshost_processes).
marked="$work/killed-$$-$RANDOM.txt"
cp "$scenario" "$marked"
trace_in() { compgen -G "$1/recorder-traces/*.trace" | head -n 1 || true; }
# Sets `new` and `trace` as they are found; true once the trace on disk holds a few thousand
# frames (the writer flushes every second).
recorded() {
    [ -z "$new" ] && new=$(new_run "$marker")
    [ -n "$new" ] && trace=$(trace_in "$new")
    [ -n "$trace" ] && [ "$(stat -c %s "$trace")" -gt 100000 ]
}

"$@" run "$vehicle/Recorder.dll" "$marked" -q >"$work/out" 2>"$work/err" &
pid=$!
trace=""
poll_while_running "$pid" recorded || true
kill_now $(atshost_processes "$marked") "$pid"
wait "$pid" 2>/dev/null || true
if [ -z "$trace" ]; then
    echo "no trace in the run's folder ($new)"; cat "$work/out" "$work/err"; exit 1
fi
kept="$work/killed.trace"
cp "$trace" "$kept"
echo "killed with $(stat -c %s "$kept") bytes of trace"

status=0
"$@" replay "$kept" "$vehicle/Miravel.dll" -q >"$work/replay" 2>&1 || status=$?
if [ "$status" != 0 ]; then
    echo "replay status $status, expected 0"; cat "$work/replay"; exit 1
fi
for want in "differences from the recording: none" "replay: the trace ends early" \
    "replay: identical: "; do
    grep -q "$want" "$work/replay" || { echo "no '$want' in:"; cat "$work/replay"; exit 1; }
done
grep "replay: identical" "$work/replay"
