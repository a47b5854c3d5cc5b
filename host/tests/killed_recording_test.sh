#!/usr/bin/env bash
# Kills atshost (SIGKILL: no chance to close anything) in the middle of a long run in which the
# Recorder wraps Miravel, then replays the trace the Recorder left: it must replay up to where it
# ended, say that it ends early, and be identical up to there.
#   killed_recording_test.sh RECORDER MIRAVEL SAMPLES SCENARIO ATSHOST...
# (ATSHOST may be an emulator and the exe.) The run's temporary folder, which a killed atshost
# cannot remove, is found by a marker file beside the plug-in and removed here.
set -euo pipefail
recorder=$1 miravel=$2 samples=$3 scenario=$4
shift 4
work=$(mktemp -d)
new=""
cleanup() {
    [ -n "$new" ] && rm -rf "$new"
    rm -rf "$work"
}
trap cleanup EXIT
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

vehicle="$work/vehicle"
mkdir -p "$vehicle"
cp "$samples/PluginParameters.txt" "$samples/StopPattern.txt" "$vehicle/"
cp "$miravel" "$vehicle/Miravel.dll"
cp "$recorder" "$vehicle/Recorder.dll"
printf '[Recorder]\r\nPlugin = Miravel.dll\r\n' >"$vehicle/Recorder.ini"
marker="killed-$$-$RANDOM.marker"
: >"$vehicle/$marker"
ours() {
    local run
    for run in $(comm -13 <(echo "$before") <(runs)); do
        [ -e "$run/vehicle/$marker" ] && { echo "$run"; return; }
    done
    return 0
}
# A scenario path of this test's own marks the process (see interrupt_test.sh).
marked="$work/killed-$$-$RANDOM.txt"
cp "$scenario" "$marked"
targets() {
    local p first
    for p in $(pgrep -f -- "$marked" || true); do
        first=$(tr '\0' '\n' <"/proc/$p/cmdline" 2>/dev/null | head -n 1) || continue
        case "$first" in *atshost | *atshost.exe) echo "$p" ;; esac
    done
}
trace_in() { compgen -G "$1/recorder-traces/*.trace" | head -n 1 || true; }

"$@" run "$vehicle/Recorder.dll" "$marked" -q >"$work/out" 2>"$work/err" &
pid=$!
trace=""
# Until the trace on disk holds a few thousand frames (the writer flushes every second).
for _ in $(seq 600); do
    [ -z "$new" ] && new=$(ours)
    [ -n "$new" ] && trace=$(trace_in "$new")
    if [ -n "$trace" ] && [ "$(stat -c %s "$trace")" -gt 100000 ]; then break; fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
done
program=$(targets)
kill -KILL $program "$pid" 2>/dev/null || true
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
