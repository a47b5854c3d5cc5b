// miravel_bench: the benchmark suite. Runs every registered benchmark (Google Benchmark's options
// apply, such as --benchmark_filter and --benchmark_repetitions), then prints each comparison of a
// subject with its floor or peer and whether the ratio meets its target. Exit status 0 even when a
// target is missed: the figures are for reading, not for gating a build.
//
// Nearly every figure is a time measured on a machine that other work shares, so a ratio is only
// as good as its two sides were measured alike: unless the command line says otherwise, each
// benchmark runs DefaultRepetitions times, the repetitions of all benchmarks interleaved in random
// order (so that a burst of load falls on both sides of a comparison alike), and the ratio is taken
// from the medians (RatioReporter). The display shows the aggregates only.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/benchmark_suites.h"
#include "bench/ratio_reporter.h"

int main(int argc, char** argv) {
    RegisterFrameBenchmarks();
    RegisterLoadBenchmarks();
    RegisterParseBenchmarks();
    RegisterMotorNoiseBenchmarks();
    RegisterRecorderBenchmarks();

    constexpr int DefaultRepetitions = 9;
    // The defaults first, so that the same options given on the command line win.
    const std::string repetitions = "--benchmark_repetitions=" + std::to_string(DefaultRepetitions);
    std::vector<char*> arguments{argv[0]};
    std::string defaults[] = {repetitions, "--benchmark_enable_random_interleaving=true",
                              "--benchmark_min_time=0.1",
                              "--benchmark_display_aggregates_only=true"};
    for (std::string& option : defaults) arguments.push_back(option.data());
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
    int argumentCount = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);

    using M = RatioReporter::Measure;
    RatioReporter reporter({
        {"Frame/MiravelNormal", "Frame/Floor", M::Time, 25.0, "Miravel frame, normal / floor"},
        {"Frame/MiravelWarning", "Frame/Floor", M::Time, 25.0, "Miravel frame, warning / floor"},
        {"Frame/MiravelEmergency", "Frame/Floor", M::Time, 25.0,
         "Miravel frame, emergency / floor"},
        {"Frame/Korvane", "Frame/Floor", M::Time, 25.0, "Korvane frame / floor"},
        {"Frame/MotorSound", "Frame/Floor", M::Time, 0,
         "MotorSound example frame, 2 sounds / floor"},
        {"Load/Miravel", "Load/ReadFiles", M::Time, 1.5, "Load with the samples / reading them"},
        {"Ini/Ours", "Ini/Inih", M::Throughput, 1.25, "INI parsing, ours / inih (10 MB)"},
        {"Table/1000000", "Table/100000", M::Time, 11.0, "Table parsing, 1M rows / 100k rows"},
        {"Table/100000", "Table/10000", M::Time, 11.0, "Table parsing, 100k rows / 10k rows"},
        {"MotorNoise/Update8", "MotorNoise/DeviceCalls8", M::Time, 0,
         "Motor-noise Update, 8 sounds / device calls"},
        {"Frame/RecorderMiravelNormal", "Frame/MiravelNormal", M::Added, 1000.0,
         "Recorder's cost per frame, Miravel normal"},
        {"Frame/RecorderMiravelWarning", "Frame/MiravelWarning", M::Added, 1000.0,
         "Recorder's cost per frame, Miravel warning"},
        {"Trace/OneHourLocalLine", "trace_bytes_per_hour", M::Counter, 10e6,
         "Trace of one-hour-local-line.txt (62.5 fps)"},
    });

    benchmark::Initialize(&argumentCount, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(argumentCount, arguments.data())) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
