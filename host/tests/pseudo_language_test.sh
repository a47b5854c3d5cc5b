#!/usr/bin/env bash
# Every line atshost writes comes from its message catalogue: with ATSHOST_LANG=pseudo each
# catalogue text is marked ⟦…⟧, and this test runs help, usage errors, check of the test plug-ins
# and of a folder with mistakes, and every shipped scenario, and fails on a line that has words
# outside the marks. Allowed outside: the timeline's lead (time, location, speed, handles), a
# call with its arguments as the host made it ("SetBrake(4)"), blanks and punctuation.
#   pseudo_language_test.sh SOURCE_DIR ATSHOST MIRAVEL KORVANE TEST_PLUGIN [EMULATOR...]
set -euo pipefail
source_dir=$1 atshost=$2 miravel=$3 korvane=$4 test_plugin=$5
shift 5
run=("$@" "$atshost")
export ATSHOST_LANG=pseudo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
samples=$source_dir/samples
testdata=$source_dir/host/tests/testdata
mkdir -p "$work/mistakes"
cp "$miravel" "$work/mistakes/"
sed -e 's/^Long *=/Lnog =/' "$samples/PluginParameters.txt" >"$work/mistakes/PluginParameters.txt"

commands=(
  "" "help" "help run" "help check" "help samples" "help nothing" "run --help" "--cvs" "runn"
  "run" "run a b c" "run --csv" "run $test_plugin --x sideways" "run $test_plugin --only calls,bogus"
  "--lang fr help" "check $test_plugin --strict=1" "check $test_plugin" "check $miravel"
  "check $work/mistakes/$(basename "$miravel")" "check $work/nothing.dll"
  "run $test_plugin $testdata/bad_speed.txt" "run $test_plugin $testdata/awkward_title.txt"
  "run $miravel $testdata/author-approach.txt" "samples $work/samples" "samples $work/samples"
)
[ -n "$korvane" ] && commands+=("check $korvane")
for scenario in "$samples"/scenarios/*.txt; do
  case $(basename "$scenario") in
    korvane-*) plugin=$korvane ;;
    motor-sound*) continue ;;
    *) plugin=$miravel ;;
  esac
  [ -n "$plugin" ] && commands+=("run $plugin $scenario --svg $work/chart.svg")
done

failed=0
for command in "${commands[@]}"; do
  # shellcheck disable=SC2086
  (cd "$work" && "${run[@]}" $command >"$work/out" 2>&1 </dev/null) || true
  [ -f "$work/chart.svg" ] && perl -ne 'print "$1\n" while />([^<>]+)<\/text>/g' "$work/chart.svg" >>"$work/out"
  rm -f "$work/chart.svg"
  # Removes the marked texts (nested marks too), the timeline's lead and a call, then looks for
  # a word of two letters or more.
  if perl -CSD -0777 -ne '
      1 while s/\x{27E6}[^\x{27E6}\x{27E7}]*\x{27E7}//g;
      for (split /\n/) {
        my $line = $_;
        s/^ *-?[\d.]+ s +-?[\d.]+ m +-?[\d.]+ km\/h +B *-?\d+ P *-?\d+ R *-?\d+  //;
        s/^[A-Z][A-Za-z]*\(.*\)( = -?\d+)?( at -?[\d.]+ m)?$//;
        # The forms of the usage: an option with its value, a command with its operands.
        s/^ *(-\w, )?--[a-z-]+( [A-Za-z|]+)? *$//;
        s/^  (help|run|check|samples|replay) [A-Z\[\] |]+$//;
        if (/[A-Za-z]{2,}/) { print "  outside the catalogue: $line\n"; $bad = 1 }
      }
      END { exit($bad ? 0 : 1) }' "$work/out"; then
    echo "in: atshost $command"
    failed=1
  fi
done
echo "${#commands[@]} commands checked"
exit $failed
