#!/usr/bin/env bash
# The author's loop through the atshost program itself (under Wine: atshost.exe): a shipped
# scenario run with the Recorder wrapping Miravel, from a folder of the author's, leaves its trace
# in ./traces (the default) and nothing in the vehicle folder; the run's CSV is the plain run's;
# the replay is identical; with the long beacon's number changed it names the first frame and
# output that differ (status 7); with --settings-from-trace it is identical again.
#   recorded_loop_test.sh RECORDER MIRAVEL SAMPLES ATSHOST...   (ATSHOST may be an emulator and the exe)
set -euo pipefail
recorder=$1 miravel=$2 samples=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; [ -f "$work/out" ] && cat "$work/out"; exit 1; }
expect() { # STATUS WANT... : the last command's status and lines
    [ "$status" = "$1" ] || fail "status $status, expected $1"
    shift
    local want
    for want in "$@"; do grep -qF -- "$want" "$work/out" || fail "no '$want' in:"; done
}
for folder in plain vehicle; do
    mkdir -p "$work/$folder"
    cp "$samples/PluginParameters.txt" "$samples/StopPattern.txt" "$work/$folder/"
    cp "$miravel" "$work/$folder/Miravel.dll"
done
cp "$recorder" "$work/vehicle/Recorder.dll"
printf '[Recorder]\r\nPlugin = Miravel.dll\r\n' >"$work/vehicle/Recorder.ini"
mkdir -p "$work/desk"
run() { status=0; (cd "$work/desk" && "$@" >"$work/out" 2>&1) || status=$?; }

run "$@" run "$work/vehicle/Recorder.dll" "$samples/scenarios/default.txt" -q --csv wrapped.csv
expect 0 "PASSED" "plug-in: Miravel.dll through Recorder.dll" "trace: "
run "$@" run "$work/plain/Miravel.dll" "$samples/scenarios/default.txt" -q --csv plain.csv
expect 0 "PASSED"
cmp -s "$work/desk/wrapped.csv" "$work/desk/plain.csv" || fail "the wrapped run's CSV differs"
[ ! -e "$work/vehicle/traces" ] || fail "a traces folder in the author's vehicle folder"
traces=("$work"/desk/traces/*.trace)
[ "${#traces[@]}" = 1 ] && [ -f "${traces[0]}" ] || fail "not one trace in ./traces"
trace=${traces[0]}

run "$@" replay "$trace" "$work/vehicle/Miravel.dll" -q
expect 0 "differences from the recording: none" "replay: identical: 2640 frames"

sed -i 's/^Long = 0/Long = 3/' "$work/vehicle/PluginParameters.txt"
run "$@" replay "$trace" "$work/vehicle/Miravel.dll" -q
expect 7 "PluginParameters.txt: differs from the recorded one" \
    "replay: diverged: first at frame 1351 (time 27000 ms, location 600.0 m): panel slot 0 recorded 0, now 1;"

run "$@" replay "$trace" "$work/vehicle/Miravel.dll" -q --settings-from-trace
expect 0 "replay: identical: 2640 frames"
echo "recorded, replayed identical, diverged at frame 1351 with Long = 3, identical from the trace"
