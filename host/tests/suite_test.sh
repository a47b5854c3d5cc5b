#!/usr/bin/env bash
# atshost test through the program itself: the shipped scenarios four at once with a JUnit report
# that the schema of the format accepts; the same lines whatever -j says (1, and more than the
# scenarios and the cores), -j's bounds; a folder of mixed files with awkward and Japanese names,
# a faulty scenario, a failed expectation and a plug-in that crashes in one scenario, in English
# and in Japanese; --call-timeout given to every run (a plug-in that hangs in each scenario, the
# bounds, values that are no number of seconds); and a folder with no scenario.
#   suite_test.sh MIRAVEL TEST_PLUGIN FAULT_PLUGIN SAMPLES_FOLDER SCHEMA ATSHOST...
# (ATSHOST may be an emulator and the exe.)
set -euo pipefail
miravel=$1 plugin=$2 fault_plugin=$3 samples=$4 schema=$5
shift 5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ATSHOST_LANG=en
wine=0
[[ "$1" == *wine-run.sh ]] && wine=1

fail() {
    echo "FAIL: $*"
    echo "--- standard output"; cat "$work/out"
    echo "--- standard error"; cat "$work/err"
    exit 1
}
# Runs atshost with the arguments; `status` holds its exit status, out and err what it wrote.
# atshost.exe joins a folder and a name with a backslash: read as '/', the lines are those of atshost.
run() {
    status=0
    "$@" >"$work/out" 2>"$work/err" || status=$?
    if [ "$wine" = 1 ]; then
        sed -i 's|\\|/|g' "$work/out" "$work/err"
    fi
}
expect_status() { [ "$status" = "$1" ] || fail "exit status $status, expected $1"; }
# The report's testcase names, in order.
cases() { grep -o '<testcase name="[^"]*"' "$1" | sed 's/<testcase name="//; s/"$//'; }
# The lines of the output without the times (which differ from run to run).
untimed() { sed -E 's/ +[0-9]+\.[0-9]{2} (s|秒)/ T/; s/in [0-9.]+ s$/in T/' "$work/out" | grep -Ev '^(testing|JUnit report)'; }
validate() { xmllint --noout --schema "$schema" "$1" >"$work/xmllint" 2>&1 || { cat "$work/xmllint"; fail "the schema refuses $1"; }; }

# The shipped scenarios with Miravel, four at once: Korvane's and the motor sound's scenarios
# fail with Miravel (its settings are not theirs), so the worst status is 5.
run "$@" test "$miravel" "$samples/scenarios" -j 4 --junit "$work/report.xml"
expect_status 5
validate "$work/report.xml"
names=$(cd "$samples/scenarios" && ls | LC_ALL=C sort -f)
[ "$(cases "$work/report.xml")" = "$names" ] || fail "testcases not in file-name order: $(cases "$work/report.xml")"
[ "$(grep -c '^PASSED ' "$work/out")" = 6 ] || fail "expected 6 PASSED lines"
grep -q '^FAILED   .*korvane-notches.txt .* s  error: ' "$work/out" || fail "no reason for korvane-notches"
grep -q '^total: 6 PASSED, 2 FAILED in [0-9.]* s$' "$work/out" || fail "no total"
grep -q "^JUnit report: .*report.xml$" "$work/out" || fail "the report is not named"
cores=$(nproc)
grep -q "^testing $miravel with 8 scenarios, $((cores < 4 ? cores : 4)) at once$" "$work/out" || fail "heading"
untimed >"$work/lines-4"

# -j 1, and -j over the scenarios and the cores: the same lines, bounded.
run "$@" test "$miravel" "$samples/scenarios" -j 1
expect_status 5
grep -q "^testing $miravel with 8 scenarios, 1 at once$" "$work/out" || fail "-j 1 heading"
untimed >"$work/lines-1"
run "$@" test "$miravel" "$samples/scenarios" -j 1024
expect_status 5
grep -q "^testing $miravel with 8 scenarios, $((cores < 8 ? cores : 8)) at once$" "$work/out" || fail "-j 1024 heading"
untimed >"$work/lines-many"
diff "$work/lines-1" "$work/lines-4" >/dev/null || fail "-j 1 and -j 4 differ: $(diff "$work/lines-1" "$work/lines-4")"
diff "$work/lines-1" "$work/lines-many" >/dev/null || fail "-j 1 and -j 1024 differ"
for j in 0 1025 x -1 ""; do
    run "$@" test "$miravel" "$samples/scenarios" -j "$j"
    expect_status 1
    grep -q "^atshost test: -j: expected a whole number from 1 to 1024, found '$j'" "$work/err" || fail "-j $j"
done

# A folder of mixed files: scenarios with awkward and Japanese names, one with a mistake on its
# second line, one that fails an expectation, two in which the plug-in crashes (abort, an access
# violation), and files that
# are no scenarios (notes, settings, a folder inside is not entered).
mixed="$work/mixed"
mkdir -p "$mixed/sub"
scenario() {
    printf 'title %s\nvehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n' "$1"
    printf 'power-acceleration 1 1 1 1 1\nbrake-deceleration 1 1 1 1 1 1 1 1\n'
    printf 'emergency-deceleration 4\nstart location=0 speed=30 step=20\nend time=2000\n'
    printf 'signal at=500 aspect=0\n'
}
# Windows file names cannot hold > or " (nor control characters).
if [ "$wine" = 1 ]; then awkward="a]]&'.txt"; else awkward='a]]>&"'"'"'.txt'; fi
scenario 'plain' >"$mixed/$awkward"
scenario '停止' >"$mixed/停止 パターン.txt"
{ scenario 'expects'; echo 'expect emergency-brake never'; echo 'beacon at=10 type=7'; } >"$mixed/expects.txt"
{ scenario 'crashes'; echo 'beacon at=10 type=666'; } >"$mixed/crashes.txt"
{ scenario 'segv'; echo 'beacon at=10 type=667'; } >"$mixed/segv.txt"
printf 'title broken\nvehicle brake-notches=8\n' >"$mixed/broken.txt"
printf '# My train\n\nRun the scenarios with atshost test.\n' >"$mixed/README.md"
printf '[Miravel.dll]\nAtsSWhiteLamp = 0\n' >"$mixed/PluginParameters.txt"
scenario 'inside' >"$mixed/sub/inner.txt"
run "$@" test "$plugin" "$mixed" --junit "$work/mixed.xml"
expect_status 2
validate "$work/mixed.xml"
grep -q "^FAILED   $mixed/broken.txt  *[0-9.]* s  $mixed/broken.txt:2: expected 'power-notches=' in 'vehicle'$" "$work/out" || fail "the faulty scenario"
grep -q "^FAILED   $mixed/crashes.txt  *[0-9.]* s  the plug-in crashed (abort[^)]*) in SetBeaconData at 1.220 s$" "$work/out" || fail "the crash"
grep -q "^FAILED   $mixed/expects.txt  *[0-9.]* s  not met: $mixed/expects.txt:9: expect emergency-brake never: emergency brake demanded from " "$work/out" || fail "the expectation"
grep -q "^skipped  $mixed/PluginParameters.txt not a scenario$" "$work/out" || fail "settings not skipped"
grep -q "^skipped  $mixed/README.md  *not a scenario$" "$work/out" || fail "notes not skipped"
grep -q "^FAILED   $mixed/segv.txt  *[0-9.]* s  the plug-in crashed (\(segmentation fault\|access violation, 0xC0000005\)) in SetBeaconData at 1.220 s$" "$work/out" || fail "the access violation"
grep -q "^total: 2 PASSED, 4 FAILED, 2 skipped in [0-9.]* s$" "$work/out" || fail "total"
order=$(grep -oE '^(PASSED|FAILED|skipped) +[^ ]+' "$work/out" | sed -E 's/^[A-Za-z]+ +//; s|.*/||')
want=$(printf '%s\n' "$awkward" broken.txt crashes.txt expects.txt PluginParameters.txt README.md segv.txt 停止)
[ "$order" = "$want" ] || fail "not in file-name order: $order"
[ "$(cases "$work/mixed.xml" | wc -l)" = 6 ] || fail "expected 6 testcases"
grep -q '<testcase name="停止 パターン.txt"' "$work/mixed.xml" || fail "the Japanese name is not in the report"
escaped=$(printf '%s' "$awkward" | sed 's/&/\&amp;/g; s/>/\&gt;/g; s/"/\&quot;/g')
grep -qF "<testcase name=\"$escaped\"" "$work/mixed.xml" || fail "the awkward name is not in the report as $escaped"
grep -q '<failure message="the plug-in crashed (abort[^)]*) in SetBeaconData at 1.220 s" type="plugin-failed">' "$work/mixed.xml" || fail "the crash's failure"

# The same in Japanese: the reasons come in the run's language.
ATSHOST_LANG=ja run "$@" test "$plugin" "$mixed" --junit "$work/mixed-ja.xml"
expect_status 2
validate "$work/mixed-ja.xml"
grep -q "^FAILED   $mixed/broken.txt  *[0-9.]* 秒  $mixed/broken.txt:2: 'vehicle' には 'power-notches=' が必要です$" "$work/out" || fail "the faulty scenario in Japanese"
grep -q "^FAILED   $mixed/expects.txt  *[0-9.]* 秒  満たしていない：" "$work/out" || fail "the expectation in Japanese"
grep -q "^スキップ $mixed/README.md  *シナリオではありません$" "$work/out" || fail "skipped in Japanese"
grep -q "^合計：PASSED 2 件、FAILED 4 件、スキップ 2 件（[0-9.]* 秒）$" "$work/out" || fail "total in Japanese"

# --call-timeout reaches every run: with the fault plug-in hung in Elapse in each scenario, each
# ends after the suite's limit (a second, where the runs' default would be 10), named in its
# line; a limit under a millisecond is one. Natively in a temporary folder of the test's own,
# left empty.
hung="$work/hung"
mkdir -p "$hung"
scenario 'hangs' >"$hung/one.txt"
scenario 'hangs too' >"$hung/two.txt"
[ "$wine" = 1 ] || export TMPDIR="$work/tmp"
mkdir -p "$work/tmp"
for limit in 1:1.000 0.0004:0.001; do
    ATSHOST_TEST_FAULT=Elapse:hang run "$@" test "$fault_plugin" "$hung" --call-timeout "${limit%%:*}"
    expect_status 5
    for name in one two; do
        line=$(grep "^FAILED   $hung/$name.txt " "$work/out") || fail "no line for $name.txt"
        [[ "$line" == *" s  the plug-in did not return from Elapse at 0.100 s within ${limit#*:} s (--call-timeout); atshost ended it" ]] ||
            fail "$name.txt with --call-timeout ${limit%%:*}: $line"
        seconds=$(echo "$line" | awk '{print $3}')
        awk -v s="$seconds" 'BEGIN { exit !(s < 10) }' || fail "$name.txt took $seconds s, not the suite's limit"
    done
done
[ -z "$(ls -A "$work/tmp")" ] || fail "left in the temporary folder: $(ls -A "$work/tmp")"
# The bounds, 0 (no limit) and 86400, on a scenario that passes; one past them and values that
# are no plain decimal number of seconds are refused before anything runs.
for limit in 0 86400; do
    run "$@" test "$plugin" "$mixed/$awkward" --call-timeout "$limit"
    expect_status 0
    grep -q "^total: 1 PASSED, 0 FAILED in [0-9.]* s$" "$work/out" || fail "--call-timeout $limit"
done
for bad in 86400.001 86401 -1 "" ten 1e3 0x10 " 5" +5 .5 5. 5s; do
    run "$@" test "$plugin" "$mixed/$awkward" --call-timeout "$bad"
    expect_status 1
    grep -qF "atshost test: --call-timeout: expected a number of seconds from 0 to 86400, found '$bad'" "$work/err" ||
        fail "--call-timeout '$bad'"
    [ ! -s "$work/out" ] || fail "--call-timeout '$bad' ran something"
done
unset TMPDIR

# Nothing to run is a failure, never an empty pass; a name that is nothing stops it at once.
run "$@" test "$plugin" "$mixed/sub/../README.md-not-there"
expect_status 2
grep -q "README.md-not-there: no such file or folder" "$work/err" || fail "a missing name"
mkdir "$work/notes"
cp "$mixed/README.md" "$work/notes/"
run "$@" test "$plugin" "$work/notes"
expect_status 2
grep -q "^atshost: no scenario to run: $work/notes$" "$work/err" || fail "an empty suite"
echo "every case passed"
