#!/usr/bin/env bash
# atshost at length, beside its targets: the peak memory of 10-hour runs against a 10-minute run
# (target: within 1.2 times), with and without --csv --svg, also a run full of events (the chime
# ringing for hours, a beacon every kilometre, a handle moved every 10 s) and Korvane's notches
# moved every 10 s; the size of their charts (target: under 2 MB); and the instructions atshost
# spends per frame of `atshost run --quiet` against Miravel's bare frame loop (callgrind,
# scripts/callgrind.sh's `normal` subject; target: within 10 times); and the cost per frame of
# running the plug-in in a process of its own against --in-process (target: within 5 %). The scenarios are written
# into a temporary folder: the default vehicle coasting at 80 km/h with 16 ms frames.
#   bash scripts/host-scale.sh [BUILD]   (BUILD: a configured build folder, build/bench unless given)
# Peak memory is the maximum resident set `/usr/bin/time` reports; it does not drift with the
# machine's load, unlike the wall times printed beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
if [ "$build" = build/bench ]; then
  cmake --preset bench >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target atshost Miravel Korvane miravel_frame_sequence >/dev/null
atshost=$build/host/atshost
miravel=$build/runtime/Miravel.so
korvane=$build/notch/Korvane.so
samples=$PWD/samples
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

vehicle() {
  printf 'vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n'
  printf 'power-acceleration 0.8 1.3 1.8 2.3 2.8\n'
  printf 'brake-deceleration 0.5 1.0 1.5 2.0 2.5 3.0 3.5 4.0\nemergency-deceleration 4.5\n'
}
# Coasting at 80 km/h for $1 ms, Miravel's start-up test skipped.
coasting() {
  printf 'title coasting at 80 km/h\n'
  vehicle
  printf 'start location=0 speed=80 step=16\nend time=%s\n' "$1"
  printf 'file %s/PluginParameters.txt\nfile %s/StopPattern.txt\n' "$samples" "$samples"
  printf 'beacon at=0 type=25 signal=0 distance=0 optional=200\n'
}
# Ten hours of events: the warning confirmed (the chime rings to the end), a beacon Miravel
# ignores every kilometre, the reverser moved every 10 s.
eventful() {
  coasting 36000000 | sed 's/^title .*/title ten hours of events/'
  printf 'beacon at=600 type=0 signal=0 distance=900\n'
  printf 'at location=645 press S\nat location=655 release S\n'
  for k in $(seq 1 800); do printf 'beacon at=%d type=99 signal=0 distance=500\n' $((k * 1000 + 300)); done
  for t in $(seq 10000 10000 36000000); do
    if [ $((t / 10000 % 2)) = 1 ]; then printf 'at time=%d reverser neutral\n' "$t"
    else printf 'at time=%d reverser forward\n' "$t"; fi
  done
}
# Ten hours of Korvane with a power notch and then the brake every 10 s.
notches() {
  printf 'title ten hours of notches\n'
  vehicle
  printf 'start location=0 speed=0 step=16\nhandles brake=0 power=0 reverser=forward\n'
  printf 'end time=36000000\nfile %s/Korvane.ini\n' "$samples"
  for t in $(seq 10000 10000 36000000); do
    if [ $((t / 10000 % 2)) = 1 ]; then printf 'at time=%d brake 0\nat time=%d power %d\n' "$t" "$t" $((t / 20000 % 5 + 1))
    else printf 'at time=%d power 0\nat time=%d brake 8\n' "$t" "$t"; fi
  done
}
coasting 600000 >"$out/10min.txt"
coasting 36000000 >"$out/10h.txt"
eventful >"$out/events-10h.txt"
notches >"$out/notches-10h.txt"

# Peak resident set in kB and wall time of one run: NAME PLUGIN SCENARIO [OPTIONS...]
measure() {
  local name=$1 plugin=$2 scenario=$3
  shift 3
  /usr/bin/time -f '%M %e' -o "$out/$name.time" "$atshost" run "$plugin" "$out/$scenario" -q "$@" \
    >"$out/$name.out" 2>"$out/$name.err" || true
  read -r kb wall <"$out/$name.time"
  echo "$kb $wall"
}
# "vs 10 min": against the 10-minute run with the same outputs (none, or --csv --svg).
printf '%-34s %12s %10s %12s %10s\n' run "peak RSS" wall "vs 10 min" target
row() {
  local label=$1 kb=$2 wall=$3 base=$4
  awk -v l="$label" -v k="$kb" -v w="$wall" -v b="$base" 'BEGIN {
    printf "%-34s %9.1f MB %8.2f s %11.2fx %10s\n", l, k / 1024, w, k / b, "<= 1.2x" }'
}
read -r quiet10m wall <<<"$(measure q10m "$miravel" 10min.txt)"
row "10 min --quiet" "$quiet10m" "$wall" "$quiet10m"
read -r kb wall <<<"$(measure q10h "$miravel" 10h.txt)"
row "10 h --quiet" "$kb" "$wall" "$quiet10m"
read -r files10m wall <<<"$(measure f10m "$miravel" 10min.txt --csv "$out/10min.csv" --svg "$out/10min.svg")"
row "10 min --csv --svg" "$files10m" "$wall" "$files10m"
read -r kb wall <<<"$(measure f10h "$miravel" 10h.txt --csv "$out/10h.csv" --svg "$out/10h.svg")"
row "10 h --csv --svg" "$kb" "$wall" "$files10m"
read -r kb wall <<<"$(measure e10h "$miravel" events-10h.txt --csv "$out/events.csv" --svg "$out/events.svg")"
row "10 h of events --csv --svg" "$kb" "$wall" "$files10m"
read -r kb wall <<<"$(measure n10h "$korvane" notches-10h.txt --csv "$out/notches.csv" --svg "$out/notches.svg")"
row "Korvane 10 h of notches --csv --svg" "$kb" "$wall" "$files10m"
echo
printf '%-34s %12s %10s\n' chart size target
for svg in 10h events notches; do
  awk -v l="$svg.svg" -v s="$(stat -c %s "$out/$svg.svg")" \
    'BEGIN { printf "%-34s %9.0f kB %10s\n", l, s / 1024, "< 2048 kB" }'
done
echo

# Instructions per frame: the whole `atshost run --quiet` process (loading, the folder's copy and
# the summary included) over its frames, against Miravel's bare frame loop for as many frames.
frames=37501  # 10 minutes of 16 ms frames, the first at 0
# The instructions of a command and of every process it starts (atshost runs the plug-in in a
# child process of its own unless --in-process), summed.
callgrind() {
  valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$out/$1.%p.cg" "${@:2}" \
    >"$out/$1.cg.log" 2>&1
  cat "$out/$1".*.cg | sed -n 's/^totals: *\([0-9]*\).*/\1/p' | awk '{ t += $1 } END { print t }'
}
whole=$(callgrind whole "$atshost" run "$miravel" "$out/10min.txt" -q)
inprocess=$(callgrind inprocess "$atshost" run "$miravel" "$out/10min.txt" -q --in-process)
bare=$(callgrind bare --collect-atstart=no --toggle-collect='Measured*' \
  "$build/bench/miravel_frame_sequence" normal "$frames")
printf '%-34s %14s %12s %12s %10s\n' "instructions" total "per frame" "vs Miravel" target
for pair in "atshost run --quiet, 10 min:$whole" "the same, --in-process:$inprocess" \
  "Miravel's bare frame loop:$bare"; do
  awk -v l="${pair%%:*}" -v t="${pair##*:}" -v f="$frames" -v b="$bare" 'BEGIN {
    printf "%-34s %14d %12.0f %11.1fx %10s\n", l, t, t / f, t / b, "<= 10x" }'
done
echo

# The cost of the plug-in's own process per frame: `atshost run` against `run --in-process` of the
# same 10-hour scenario (target: within 5 %), in processor time (user and system, of atshost and
# its child: /usr/bin/time counts the processes it waits for), the median of runs taken in turns so
# that the machine's load falls on both alike. A 10-minute run takes a few hundredths of a second,
# below what the clock can tell apart. The instructions of the 10-minute runs above are shown
# beside it for information: they count both processes' start-up and leave out the time in the
# kernel (most of it the log follower's status query per frame, alike in both), so they are not
# the cost an author pays.
cpu() {
  /usr/bin/time -f '%U %S' -o "$out/cpu.time" "$atshost" run "$miravel" "$out/10h.txt" -q "$@" \
    >/dev/null 2>&1 || true
  awk '{ printf "%.3f\n", $1 + $2 }' "$out/cpu.time"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
: >"$out/child.cpu"
: >"$out/inprocess.cpu"
for _ in 1 2 3 4 5 6 7; do
  cpu >>"$out/child.cpu"
  cpu --in-process >>"$out/inprocess.cpu"
done
child=$(median <"$out/child.cpu")
alone=$(median <"$out/inprocess.cpu")
long=2250001  # 10 hours of 16 ms frames, the first at 0
printf '%-34s %14s %12s %12s %10s\n' "per frame, 10 h of Miravel" "CPU (median)" "per frame" "vs in-proc" target
for pair in "in a child process:$child" "--in-process:$alone"; do
  awk -v l="${pair%%:*}" -v t="${pair##*:}" -v f="$long" -v b="$alone" 'BEGIN {
    printf "%-34s %12.3f s %10.2f us %11.3fx %10s\n", l, t, t / f * 1e6, t / b, "<= 1.05x" }'
done
awk -v c="$whole" -v i="$inprocess" -v f="$frames" 'BEGIN {
  printf "%-34s %14s %12.0f %11.3fx %10s\n", "instructions, 10 min, child/in-proc", "", (c - i) / f, c / i, "(info)" }'
