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
# A folder with a mistake of every kind the settings checks name, for Miravel and for Korvane.
mkdir -p "$work/many" "$work/many-korvane"
cp "$miravel" "$work/many/Miravel.dll"
[ -n "$korvane" ] && cp "$korvane" "$work/many-korvane/Korvane.dll"
printf '%s\n' '[Miravel.dll]' 'WhiteLamp = 0' 'RedLamp = 0' 'Bell = ２１' 'Chime = 300' 'Lnog = 0' \
  'Glorp = 1' 'SupplyLineE4 = yes' 'Short = 1' 'Short = 2' 'ChimeLeft　= 21' 'FailureLamp = 1' \
  'LineE4 = x' 'Long = 56' 'StStopPatternTablePath = Pattern.txt' '[Miravel.dll]' 'noequals' \
  >"$work/many/PluginParameters.txt"
printf '%s\n' 'distance,speed' '0,0' '50;25' '40,30' '60' >"$work/many/Pattern.txt"
printf '%s\n' '[DATA]' 'PowerPanel=10' 'BrakePanel=10' 'ReverserPanel=300' 'NotchLag=-5' \
  'NotchLag=3' 'HoldingSpeedNotchCount=x' 'Powerpanell=1' 'Ｐｏｗｅｒ=1' >"$work/many-korvane/Korvane.ini"

commands=(
  "" "help" "help run" "help check" "help samples" "help nothing" "run --help" "--cvs" "runn"
  "run" "run a b c" "run --csv" "run $test_plugin --x sideways" "run $test_plugin --only calls,bogus"
  "--lang fr help" "check $test_plugin --strict=1" "check $test_plugin" "check $miravel"
  "check $work/mistakes/$(basename "$miravel")" "check $work/nothing.dll"
  "run $test_plugin $testdata/bad_speed.txt" "run $test_plugin $testdata/awkward_title.txt"
  "run $miravel $testdata/author-approach.txt" "samples $work/samples" "samples $work/samples"
  "check $work/many/Miravel.dll" "help test" "test --help" "test $test_plugin $samples -j 0"
  "test $test_plugin $work/many" "test $miravel $samples/scenarios -j 2"
)
[ -n "$korvane" ] && commands+=("check $korvane" "check $work/many-korvane/Korvane.dll")
# A folder whose copy warns: a FIFO, a dangling link, an absolute path in the settings (native
# only: the links and the FIFO are this system's own).
if [ $# -eq 0 ]; then
  mkdir -p "$work/odd"
  cp "$miravel" "$work/odd/Miravel.dll"
  cp "$samples/StopPattern.txt" "$work/odd/"
  { cat "$samples/PluginParameters.txt"; printf 'Table = /nowhere/x.csv\n'; } >"$work/odd/PluginParameters.txt"
  mkfifo "$work/odd/pipe.txt"
  ln -s nowhere "$work/odd/dangling.csv"
  commands+=("run $work/odd/Miravel.dll $samples/scenarios/default.txt")
fi
# A scenario with each mistake the scenario parser names (testdata/scenario_errors.txt: cases
# between blank lines, after the vehicle's lines unless the case begins with "alone").
mkdir -p "$work/scenario-errors"
perl -e '
  my ($table, $out) = @ARGV;
  open my $in, "<", $table or die "$table: $!";
  my $text = do { local $/; <$in> };
  $text =~ s/^#.*\n//mg;
  my $vehicle = join "", map { "$_\n" }
    "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6",
    "power-acceleration 0.8 1.3 1.8 2.3 2.8", "brake-deceleration 0.5 1.0 1.5 2.0 2.5 3.0 3.5 4.0",
    "emergency-deceleration 4.5";
  my $n = 0;
  for my $case (grep { /\S/ } split /\n\s*\n/, $text) {
    my $scenario = $case =~ s/^alone\n// ? "$case\n" : "$vehicle$case\n";
    open my $file, ">", sprintf("%s/case-%02d.txt", $out, ++$n) or die "$out: $!";
    print $file $scenario;
  }' "$testdata/scenario_errors.txt" "$work/scenario-errors"
for scenario in "$work"/scenario-errors/case-*.txt; do
  commands+=("run $test_plugin $scenario")
done
# With the Recorder (RECORDER names it): a recorded run, and the replays of its trace: identical,
# diverged with a setting changed, --expect lines that need the track, no trace at all.
if [ -n "${RECORDER:-}" ]; then
  mkdir -p "$work/recorded"
  cp "$samples/PluginParameters.txt" "$samples/StopPattern.txt" "$work/recorded/"
  cp "$miravel" "$work/recorded/Miravel.dll"
  cp "$RECORDER" "$work/recorded/Recorder.dll"
  printf '[Recorder]\r\nPlugin = Miravel.dll\r\n' >"$work/recorded/Recorder.ini"
  (cd "$work" && "${run[@]}" run "$work/recorded/Recorder.dll" "$samples/scenarios/default.txt" \
    -q --traces "$work/traces" >/dev/null 2>&1) || true
  trace=$(compgen -G "$work/traces/*.trace" | head -n 1 || true)
  mkdir -p "$work/changed"
  cp "$work/recorded/"* "$work/changed/"
  sed -i 's/^Long = 0/Long = 3/' "$work/changed/PluginParameters.txt"
  printf 'expect stopped before=stop-signal\n' >"$work/track.txt"
  commands+=("run $work/recorded/Recorder.dll $samples/scenarios/default.txt --traces $work/traces"
    "replay $trace $work/recorded/Miravel.dll --svg $work/chart.svg"
    "replay $trace $work/changed/Miravel.dll -q"
    "replay $trace $work/recorded/Miravel.dll --expect $work/track.txt"
    "replay $work/nothing.trace")
fi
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
  # Removes the values put into texts and the marked texts, innermost first (a value of words
  # under a name that does not carry outside text is reported: a text made outside the
  # catalogue), then the timeline's lead and a call, then looks for a word of two letters or
  # more.
  if perl -CSD -0777 -ne '
      # Fields whose values are text of the author, the plug-in or the system.
      my %outside = map { $_ => 1 } qw(path folder file name title line plugin scenario quoted
                                       reason detail expectation target command
                                       value);
      my $prose = qr/[A-Za-z]{2,}[ ,;:()]+[A-Za-z]{2,}[ ,;:()]+[A-Za-z]{2,}/;
      for (my $n = 0; $n < 100; ++$n) {
        my $before = $_;
        s{\x{27E8}([a-z_]+):([^\x{27E6}\x{27E7}\x{27E8}\x{27E9}]*)\x{27E9}}{
          my ($name, $value) = ($1, $2);
          if (!$outside{$name} && $value =~ $prose) {
            print "  made outside the catalogue ($name): $value\n";
            $bad = 1;
          }
          ""
        }ge;
        s/\x{27E6}[^\x{27E6}\x{27E7}\x{27E8}\x{27E9}]*\x{27E7}//g;
        last if $_ eq $before;
      }
      for (split /\n/) {
        my $line = $_;
        s/^ *-?[\d.]+ s +-?[\d.]+ m +-?[\d.]+ km\/h +B *-?\d+ P *-?\d+ R *-?\d+  //;
        s/^[A-Z][A-Za-z]*\(.*\)( = -?\d+)?( at -?[\d.]+ m)?$//;
        # The forms of the usage: an option with its value, a command with its operands.
        s/^ *(-\w, )?--[a-z-]+( [A-Za-z|]+)? *$//;
        s/^  (help|run|check|samples|replay|test) [A-Z\[\] |.-]+$//;
        if (/[A-Za-z]{2,}/) { print "  outside the catalogue: $line\n"; $bad = 1 }
      }
      END { exit($bad ? 0 : 1) }' "$work/out"; then
    echo "in: atshost $command"
    failed=1
  fi
done
echo "${#commands[@]} commands checked"
exit $failed
