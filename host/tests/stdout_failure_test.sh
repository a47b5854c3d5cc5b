#!/usr/bin/env bash
# A report that cannot reach standard output is a failure: status 4 and a word on standard error,
# with standard output on a full device and with standard output closed.
#   stdout_failure_test.sh PLUGIN SCENARIO ATSHOST...   (ATSHOST may be an emulator and the exe)
set -uo pipefail
plugin=$1 scenario=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"
fail=0
expect() {
    local what=$1 status=$2
    if [ "$status" -ne 4 ]; then echo "$what: status $status, expected 4"; fail=1; fi
    if ! grep -q "standard output cannot be written" "$work/err"; then
        echo "$what: no word on standard error:"; cat "$work/err"; fail=1
    fi
}
if [ -w /dev/full ]; then
    "$@" run "$plugin" "$scenario" -q >/dev/full 2>"$work/err"
    expect "a full device" $?
fi
"$@" run "$plugin" "$scenario" -q >&- 2>"$work/err"
expect "a closed standard output" $?
# The word is in the chosen language.
"$@" run "$plugin" "$scenario" -q --lang ja >&- 2>"$work/err"
if ! grep -q "標準出力に書き込めません" "$work/err"; then
    echo "in Japanese: no Japanese word on standard error:"; cat "$work/err"; fail=1
fi
# The same run to a file: status 0, so the 4 above is the output's.
"$@" run "$plugin" "$scenario" -q >"$work/out" 2>"$work/err"
status=$?
if [ "$status" -ne 0 ]; then echo "to a file: status $status, expected 0"; cat "$work/err"; fail=1; fi
exit $fail
