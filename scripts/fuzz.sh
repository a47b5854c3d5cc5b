#!/usr/bin/env bash
# Builds the fuzz targets (preset `fuzz`: clang libFuzzer with ASan and UBSan) and runs each one for
# a bounded time, starting from its seed corpus in fuzz/corpus/<target>/.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET ...]
#
# SECONDS per target (default 300); TARGETs default to every fuzz_* program. New interesting inputs
# go to build/fuzz/corpus/<target>/ (kept between runs, never into the repository); a crash, leak,
# sanitizer report or timeout stops that target, leaves the input as build/fuzz/artifacts/<target>/
# crash-*|leak-*|timeout-*, and makes the script exit non-zero after all targets ran. To replay one:
#   build/fuzz/fuzz/<target> build/fuzz/artifacts/<target>/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
shift || true

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

bin=build/fuzz/fuzz
if [ $# -gt 0 ]; then
    targets=("$@")
else
    mapfile -t targets < <(find "$bin" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x -printf '%f\n' | sort)
fi

failed=()
for target in "${targets[@]}"; do
    seeds="fuzz/corpus/$target"
    work="build/fuzz/corpus/$target"
    artifacts="build/fuzz/artifacts/$target"
    mkdir -p "$work" "$artifacts"
    [ -d "$seeds" ] || seeds=""
    echo "== fuzz: $target for ${seconds}s"
    # -timeout: one input may take at most 10 s; -rss_limit_mb: a runaway allocation is a finding.
    if ! ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1" \
        UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" $seeds \
        >"build/fuzz/$target.log" 2>&1; then
        echo "FAILED: $target (log: build/fuzz/$target.log)"
        tail -n 40 "build/fuzz/$target.log"
        failed+=("$target")
    else
        grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "build/fuzz/$target.log" |
            tr '\n' ' '
        echo
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: ${#failed[@]} target(s) failed: ${failed[*]}"
    exit 1
fi
echo "fuzz: all ${#targets[@]} target(s) ran clean"
