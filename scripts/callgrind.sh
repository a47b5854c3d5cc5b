#!/usr/bin/env bash
# Instructions per frame: builds the bench preset (Release, native), runs a fixed sequence of
# 10,000 frames (or FRAMES) through each plug-in's Elapse entry point under valgrind's callgrind
# tool and prints the instructions executed per frame: the do-nothing plug-in (the floor), Miravel
# in its three steady protection states, Korvane, and the MotorSound example with its sample
# sounds playing. Only the frames are counted; loading and reaching the state are not. The figures
# do not drift with the machine's load, so they compare across changes. Miravel's three states are
# shown against their target, 250 instructions per frame; the others stand beside them for
# comparison. Then Miravel's Load with the sample files against reading the same two files with
# the text reader alone, in instructions per Load (100 Loads; a first Load, which does the
# process's one-time work, is not counted). Last, the instructions of one parse of a generated
# table of 10k, 100k and 1M rows, per row, and each total against the size before it.
#   bash scripts/callgrind.sh [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-10000}
target=250
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target miravel_frame_sequence miravel_parse_sequence \
  >/dev/null
sequence=build/bench/bench/miravel_frame_sequence
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

printf '%-10s %14s %12s %14s  %s\n' subject instructions frames "per frame" target
for subject in floor normal warning emergency korvane motorsound; do
  if ! valgrind --tool=callgrind --callgrind-out-file="$out/$subject.out" \
      --collect-atstart=no --toggle-collect='Measured*' \
      "$sequence" "$subject" "$frames" >"$out/$subject.log" 2>&1; then
    printf '%-10s %s\n' "$subject" "failed: $(grep -v '^==' "$out/$subject.log" | tail -1)"
    continue
  fi
  total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out/$subject.out")
  case "$subject" in
    normal | warning | emergency) goal=$target ;;
    *) goal=0 ;;
  esac
  awk -v s="$subject" -v t="${total:-0}" -v f="$frames" -v g="$goal" 'BEGIN {
    printf "%-10s %14d %12d %14.1f", s, t, f, t / f
    if (g > 0) printf "  <= %d %s", g, (t / f <= g ? "met" : "MISSED")
    printf "\n" }'
done

loads=100
printf '\n%-10s %14s %12s %14s  %s\n' subject instructions loads "per Load" "against reading"
declare -A perLoad
for subject in readfiles load; do
  if ! valgrind --tool=callgrind --callgrind-out-file="$out/$subject.out" \
      --collect-atstart=no --toggle-collect='Measured*' \
      "$sequence" "$subject" "$loads" >"$out/$subject.log" 2>&1; then
    printf '%-10s %s\n' "$subject" "failed: $(grep -v '^==' "$out/$subject.log" | tail -1)"
    continue
  fi
  total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out/$subject.out")
  perLoad[$subject]=$((${total:-0} / loads))
  awk -v s="$subject" -v t="${total:-0}" -v n="$loads" -v r="${perLoad[readfiles]:-0}" 'BEGIN {
    printf "%-10s %14d %12d %14.1f", s, t, n, t / n
    if (s != "readfiles" && r > 0) printf "  %.2fx", t / n / r
    printf "\n" }'
done

# The table's cost per row at three sizes (the benchmark suite's Table/ROWS texts): one parse
# each, and the growth of the total from one size to the next (10.00x is linear).
parse=build/bench/bench/miravel_parse_sequence
printf '\n%-10s %14s %12s %14s  %s\n' subject instructions rows "per row" "against the size before"
previous=0
for rows in 10000 100000 1000000; do
  subject=table$rows
  if ! valgrind --tool=callgrind --callgrind-out-file="$out/$subject.out" \
      --collect-atstart=no --toggle-collect='Measured*' \
      "$parse" "$rows" >"$out/$subject.log" 2>&1; then
    printf '%-10s %s\n' "$subject" "failed: $(grep -v '^==' "$out/$subject.log" | tail -1)"
    previous=0
    continue
  fi
  total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out/$subject.out")
  awk -v s="$subject" -v t="${total:-0}" -v n="$rows" -v p="$previous" 'BEGIN {
    printf "%-10s %14d %12d %14.1f", s, t, n, t / n
    if (p > 0) printf "  %.2fx", t / p
    printf "\n" }'
  previous=${total:-0}
done
