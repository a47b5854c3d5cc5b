#!/usr/bin/env bash
# Writes the chart of runs with --svg, over time and over distance, and checks that each is
# well-formed XML (xmllint) and renders (rsvg-convert, when installed).
#   chart_test.sh OUTDIR PLUGIN:SCENARIO... -- ATSHOST...   (ATSHOST may be an emulator and the exe)
set -euo pipefail
out=$1
shift
runs=()
while [ "$1" != "--" ]; do runs+=("$1"); shift; done
shift
command -v xmllint >/dev/null || { echo "xmllint is missing (Debian package libxml2-utils)"; exit 1; }
mkdir -p "$out"
failed=0
for run in "${runs[@]}"; do
    plugin=${run%%:*}
    scenario=${run#*:}
    [ -f "$plugin" ] || { echo "skipped (not built): $plugin"; continue; }
    name=$(basename "$scenario" .txt)
    for axis in time distance; do
        svg="$out/$name-$axis.svg"
        status=0
        "$@" run "$plugin" "$scenario" -q --x "$axis" --svg "$svg" >/dev/null 2>"$out/err" ||
            status=$?
        # 5 and 6 are verdicts (the test plug-in meets no expectation of Miravel's); the chart is
        # written all the same.
        if [ "$status" != 0 ] && [ "$status" != 5 ] && [ "$status" != 6 ]; then
            echo "$name ($axis): atshost ended with status $status"; cat "$out/err"; failed=1
            continue
        fi
        if ! xmllint --noout "$svg"; then echo "$name ($axis): not well-formed XML"; failed=1; fi
        if command -v rsvg-convert >/dev/null; then
            rsvg-convert "$svg" -o "${svg%.svg}.png" || { echo "$name ($axis): does not render"; failed=1; }
        fi
    done
done
exit $failed
