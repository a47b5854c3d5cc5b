#!/usr/bin/env bash
# The outputs of every shipped scenario against files kept under the tests: the timeline with
# --all-events, the summary (-q), the CSV and the chart, in the language LANG (en or ja; the CSV
# is the same in both), as the runner made them before it streamed; and the folded timeline as it
# has been since (a fold's line comes as soon as the fold ends, saying when it began). The chart
# may differ only in the points of its lines (a line with more points than the plot has pixel
# columns is drawn reduced to each column's range); everything else in it is compared byte for
# byte. `make` writes the files (run once with the build before a
# change to the run's outputs), `check` compares a build's outputs with them byte for byte.
#   golden_outputs_test.sh make|check LANG FIXTURES SOURCE_DIR ATSHOST MIRAVEL [KORVANE]
#                          [MOTOR_SOUND]
# The scenarios are named relative to SOURCE_DIR (as "samples/scenarios/default.txt"), and the
# plug-ins' folders, which the header names, are written "<plugin-folder>", so the files do not
# depend on where the build lies.
set -euo pipefail
mode=$1 language=$2 fixtures=$3 source_dir=$4 atshost=$5 miravel=$6 korvane=${7:-}
motor_sound=${8:-}
export ATSHOST_LANG=$language
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$source_dir"

# Replaces every literal occurrence of $2 in file $1 with $3.
replace() { perl -pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/g' "$1"; }

failed=0
compared=0
for scenario in samples/scenarios/*.txt; do
  name=$(basename "$scenario" .txt)
  case $name in
    korvane-*) plugin=$korvane ;;
    motor-sound*) plugin=$motor_sound ;;
    *) plugin=$miravel ;;
  esac
  if [ -z "$plugin" ]; then echo "$name: its plug-in is not built, not compared"; continue; fi
  folder=$(cd "$(dirname "$plugin")" && pwd)
  "$atshost" run "$plugin" "$scenario" --all-events >"$out/$name.timeline.txt" 2>&1 || true
  "$atshost" run "$plugin" "$scenario" >"$out/$name.folded.txt" 2>&1 || true
  "$atshost" run "$plugin" "$scenario" -q >"$out/$name.summary.txt" 2>&1 || true
  "$atshost" run "$plugin" "$scenario" -q --csv "$out/$name.csv" --svg "$out/$name.svg" \
    >/dev/null 2>&1 || true
  for file in "$out/$name".*; do
    FROM=$folder TO='<plugin-folder>' replace "$file"
    FROM=$plugin TO="<plugin-folder>/$(basename "$plugin")" replace "$file"
  done
  for kind in timeline.txt folded.txt summary.txt csv svg; do
    kept=$fixtures/$name.$kind now=$out/$name.$kind
    if [ "$mode" = make ]; then
      cp "$now" "$kept"
      continue
    fi
    if [ "$kind" = svg ]; then
      sed 's/points="[^"]*"/points=""/' "$kept" >"$out/kept.svg"
      sed 's/points="[^"]*"/points=""/' "$now" >"$out/now.svg"
      kept=$out/kept.svg now=$out/now.svg
    fi
    if ! cmp -s "$kept" "$now"; then
      echo "$name.$kind differs from the kept file (kept <, now >):"
      diff "$kept" "$now" | head -20 || true
      failed=1
    fi
  done
  compared=$((compared + 1))
done
echo "$compared scenarios"
[ "$compared" -gt 0 ] || exit 1
exit $failed
