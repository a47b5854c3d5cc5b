// miravel_bench: the benchmark suite. Runs every registered benchmark (Google Benchmark's options
// apply, such as --benchmark_filter and --benchmark_repetitions), then prints each comparison of a
// subject with its floor or peer and whether the ratio meets its target. Exit status 0 even when a
// target is missed: the figures are for reading, not for gating a build.
#include <benchmark/benchmark.h>

#include "bench/benchmark_suites.h"
#include "bench/ratio_reporter.h"

int main(int argc, char** argv) {
    RegisterFrameBenchmarks();

    using M = RatioReporter::Measure;
    RatioReporter reporter({
        {"Frame/MiravelNormal", "Frame/Floor", M::Time, 25.0, "Miravel frame, normal / floor"},
        {"Frame/MiravelWarning", "Frame/Floor", M::Time, 25.0, "Miravel frame, warning / floor"},
        {"Frame/MiravelEmergency", "Frame/Floor", M::Time, 25.0,
         "Miravel frame, emergency / floor"},
        {"Frame/Korvane", "Frame/Floor", M::Time, 25.0, "Korvane frame / floor"},
    });

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
