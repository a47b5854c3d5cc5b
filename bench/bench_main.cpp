// miravel_bench: the benchmark suite. Runs every registered benchmark (Google Benchmark's options
// apply, such as --benchmark_filter and --benchmark_repetitions), then prints each comparison of a
// subject with its floor or peer and whether the ratio meets its target. Exit status 0 even when a
// target is missed: the figures are for reading, not for gating a build.
#include <benchmark/benchmark.h>

#include "bench/benchmark_suites.h"
#include "bench/ratio_reporter.h"

int main(int argc, char** argv) {
    RegisterFrameBenchmarks();
    RegisterLoadBenchmarks();
    RegisterParseBenchmarks();
    RegisterMotorNoiseBenchmarks();
    RegisterRecorderBenchmarks();

    using M = RatioReporter::Measure;
    RatioReporter reporter({
        {"Frame/MiravelNormal", "Frame/Floor", M::Time, 25.0, "Miravel frame, normal / floor"},
        {"Frame/MiravelWarning", "Frame/Floor", M::Time, 25.0, "Miravel frame, warning / floor"},
        {"Frame/MiravelEmergency", "Frame/Floor", M::Time, 25.0,
         "Miravel frame, emergency / floor"},
        {"Frame/Korvane", "Frame/Floor", M::Time, 25.0, "Korvane frame / floor"},
        {"Frame/MotorSound", "Frame/Floor", M::Time, 0,
         "MotorSound example frame, 2 sounds / floor"},
        {"Load/Miravel", "Load/ReadFiles", M::Time, 3.0, "Load with the samples / reading them"},
        {"Ini/Ours", "Ini/Inih", M::Throughput, 1.0, "INI parsing, ours / inih (10 MB)"},
        {"Table/1000000", "Table/100000", M::Time, 12.0, "Table parsing, 1M rows / 100k rows"},
        {"Table/100000", "Table/10000", M::Time, 0, "Table parsing, 100k rows / 10k rows"},
        {"MotorNoise/Update8", "MotorNoise/DeviceCalls8", M::Time, 0,
         "Motor-noise Update, 8 sounds / device calls"},
        {"Frame/RecorderMiravelNormal", "Frame/MiravelNormal", M::Added, 1000.0,
         "Recorder's cost per frame, Miravel normal"},
        {"Frame/RecorderMiravelWarning", "Frame/MiravelWarning", M::Added, 1000.0,
         "Recorder's cost per frame, Miravel warning"},
        {"Trace/OneHourLocalLine", "trace_bytes_per_hour", M::Counter, 10e6,
         "Trace of one-hour-local-line.txt (62.5 fps)"},
    });

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
