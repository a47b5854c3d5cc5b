#!/usr/bin/env bash
# Checks that atshost's English is unchanged: runs the same commands (help, usage errors, check
# of the test plug-ins and of a folder with mistakes, run of every shipped scenario with its
# chart and CSV, samples) with two builds of atshost, the one to check with --lang en, and
# compares their standard output, standard error, exit status and files byte for byte. Both use
# the plug-ins of the build to check, so that only atshost differs.
#
# usage: scripts/same-english.sh BEFORE_ATSHOST BUILD_DIR
#   BEFORE_ATSHOST: atshost built from the commit to compare with (e.g. main before a change)
#   BUILD_DIR:      the native build to check (with host/atshost, Miravel.so, Korvane.so, ...)
set -euo pipefail
before=$(realpath "$1") build=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
after=$build/host/atshost
find_lib() { find "$build" -name "$1" -print -quit; }
miravel=$(find_lib Miravel.so) korvane=$(find_lib Korvane.so) motor=$(find_lib MotorSound.so)
test_plugin=$(find_lib HostTestPlugin.so) incomplete=$(find_lib HostIncompletePlugin.so)
no_elapse=$(find_lib HostNoElapsePlugin.so)
testdata=$(find "$root/host" -type d -name testdata -print -quit)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The folder with mistakes: the author's folder with a misspelt key and a missing table.
mkdir -p "$work/mistakes"
cp "$miravel" "$work/mistakes/"
sed -e 's/^Long *=/Lnog =/' "$root/samples/PluginParameters.txt" >"$work/mistakes/PluginParameters.txt"
printf '[Korvane.dll]\nDelay = forty\n' >"$work/mistakes/Korvane.ini"

commands=(
  "" "help" "help run" "help check" "help samples" "help nothing" "help run check" "run --help"
  "check -h" "samples --help" "--version" "runn" "--cvs" "run" "run a b c" "run --csv"
  "run $test_plugin --x sideways" "run $test_plugin --only calls,bogus" "check $test_plugin --strict=1"
  "check $test_plugin" "check $incomplete" "check $no_elapse" "check $miravel" "check $korvane"
  "check $work/mistakes/Miravel.so" "$work/mistakes/Miravel.so" "check $work/nothing.dll"
  "run $test_plugin $testdata/bad_speed.txt" "run $test_plugin $testdata/awkward_title.txt"
  "run $test_plugin $testdata/japanese_title.txt" "run $incomplete" "run $no_elapse"
  "run $miravel $testdata/author-approach.txt" "run $miravel --all-events"
  "run $miravel --only calls,log" "run $work/mistakes/Miravel.so -q"
  "samples $work/samples" "samples $work/prefilled" "samples $work/prefilled --force"
)
for scenario in "$root"/samples/scenarios/*.txt; do
  case $(basename "$scenario") in
    korvane-*) plugin=$korvane ;;
    motor-sound*) plugin=$motor ;;
    *) plugin=$miravel ;;
  esac
  [ -n "$plugin" ] || continue
  commands+=("run $plugin $scenario --csv $work/run.csv --svg $work/run.svg"
             "run $plugin $scenario --x distance --svg $work/run.svg -q")
done

# Lines the change adds to the English on purpose (new options in the help), left out of the
# comparison (on both sides, so that either may have them).
added='^  --lang en\|ja   |^      --csv-bom   '

differ=0
n=0
for command in "${commands[@]}"; do
  n=$((n + 1))
  for side in before after; do
    rm -rf "$work/samples" "$work/prefilled" "$work/run.csv" "$work/run.svg"
    mkdir -p "$work/prefilled/scenarios"
    : >"$work/prefilled/Korvane.ini"
    : >"$work/prefilled/scenarios/default.txt"
    if [ $side = before ]; then program=$before lang=(); else program=$after lang=(--lang en); fi
    # shellcheck disable=SC2086
    status=0
    (cd "$work" && env -u ATSHOST_LANG LANG=C "$program" "${lang[@]}" $command \
       >"$work/$side.out" 2>"$work/$side.err" </dev/null) || status=$?
    echo "status $status" >>"$work/$side.err"
    for part in out err; do
      grep -Ev "$added" "$work/$side.$part" >"$work/$side.$part.kept" || true
      mv "$work/$side.$part.kept" "$work/$side.$part"
    done
    for f in run.csv run.svg; do
      if [ -f "$work/$f" ]; then mv "$work/$f" "$work/$side.$f"; else rm -f "$work/$side.$f"; fi
    done
  done
  for part in out err run.csv run.svg; do
    if [ -e "$work/before.$part" ] || [ -e "$work/after.$part" ]; then
      if ! cmp -s "$work/before.$part" "$work/after.$part"; then
        echo "differs ($part): atshost $command"
        diff "$work/before.$part" "$work/after.$part" | head -10 || true
        differ=1
      fi
    fi
  done
done
echo "$n commands compared"
exit $differ
