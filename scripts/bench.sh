#!/usr/bin/env bash
# The benchmark suite, in one command: configures the bench preset (Release, native), builds it and
# runs every benchmark, then prints each figure and the ratio to its floor or peer with its target.
# Extra arguments go to the suite (Google Benchmark's options), for instance
#   bash scripts/bench.sh --benchmark_filter=Frame --benchmark_repetitions=5
# Timings depend on the machine and its load: compare ratios, not absolute figures. Each ratio
# comes from the medians of repetitions interleaved at random, so it holds on a shared machine too.
# Then atshost at length (scripts/host-scale.sh): peak memory of 10-hour runs against a
# 10-minute run, the size of their charts, instructions per frame against Miravel's.
# Not part of scripts/test-all.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target miravel_bench >/dev/null
build/bench/bench/miravel_bench "$@"
echo
bash scripts/host-scale.sh build/bench
