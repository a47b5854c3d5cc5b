// Load of Miravel with the sample settings and stop-pattern table, against reading the same two
// files with the text reader alone (the least any Load must do).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/benchmark_suites.h"
#include "params/ats_storage.h"

namespace {

void MiravelLoad(benchmark::State& state) {
    PluginSession& session = MiravelSession();
    for (auto _ : state) {
        session.Load();
        state.PauseTiming();
        session.Dispose();
        state.ResumeTiming();
    }
}

void ReadSettingsFiles(benchmark::State& state) {
    const std::string parameters = MiravelFolder().File("PluginParameters.txt");
    const std::string table = MiravelFolder().File(StopPatternFileName);
    for (auto _ : state) {
        benchmark::DoNotOptimize(AtsStorage::ReadText(parameters));
        benchmark::DoNotOptimize(AtsStorage::ReadText(table));
    }
}

}  // namespace

void RegisterLoadBenchmarks() {
    benchmark::RegisterBenchmark("Load/ReadFiles", ReadSettingsFiles)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Load/Miravel", MiravelLoad)->Unit(benchmark::kMicrosecond);
}
