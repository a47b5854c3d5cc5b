// A frame through each plug-in's Elapse entry point, against the do-nothing plug-in's frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/benchmark_suites.h"
#include "bench/miravel_scenario.h"

namespace {

// Times one frame of each plug-in, with the NullPlugin frame as the floor the others are compared
// with. Each benchmark function prepares its session before the state loop and cleans up after it,
// so only the frames are timed. Registration just records names and functions; a plug-in is loaded
// when its benchmark, or an accessor below, first needs it.
struct LoadedPlugin {
    LoadedPlugin(const std::string& path, const std::string& fileName)
        : Folder(path, fileName, MIRAVEL_SAMPLES_DIR), Session(Folder.PluginPath()) {}
    // Must stay declared before Session, which is built from its plug-in path and has to be
    // destroyed first.
    VehicleFolder Folder;
    PluginSession Session;
};

// Loaded on the first call and shared by the three Miravel benchmarks and the two accessors below.
LoadedPlugin& Miravel() {
    static LoadedPlugin plugin(MIRAVEL_PLUGIN, "Miravel.dll");
    return plugin;
}

void FloorFrame(benchmark::State& state) {
    // Static because the library calls this function several times, for trial runs and
    // repetitions, and the plug-in should load only once.
    static LoadedPlugin plugin(NULL_PLUGIN, "NullPlugin.dll");
    plugin.Session.StartRun();
    for (auto _ : state) benchmark::DoNotOptimize(plugin.Session.Frame());
    plugin.Session.Dispose();
}

void MiravelFrame(benchmark::State& state, MiravelScenario::State protection) {
    MiravelScenario scenario(Miravel().Session, protection);
    std::string mismatch = scenario.Mismatch();
    if (!mismatch.empty()) {
        state.SkipWithError(("not in the state: " + mismatch).c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(scenario.Frame());
    // Checked again after the timed loop, so that a run which drifted out of its protection state
    // is reported as an error, not as a valid time.
    mismatch = scenario.Mismatch();
    if (!mismatch.empty()) state.SkipWithError(("left the state: " + mismatch).c_str());
}

#ifdef KORVANE_PLUGIN
void KorvaneFrame(benchmark::State& state) {
    static LoadedPlugin plugin(KORVANE_PLUGIN, "Korvane.dll");
    plugin.Session.StartRun();
    for (auto _ : state) benchmark::DoNotOptimize(plugin.Session.Frame());
    plugin.Session.Dispose();
}
#endif

#ifdef MOTOR_SOUND_PLUGIN
// The example on its sample motor-noise files, powering at 40 km/h: two sounds playing.
void MotorSoundFrame(benchmark::State& state) {
    // Folder and session are local, so every call of this function sets up its own, outside the
    // timed loop.
    VehicleFolder folder(MOTOR_SOUND_PLUGIN, "MotorSound.dll", MOTOR_SOUND_SAMPLES_DIR);
    PluginSession session(folder.PluginPath());
    session.StartRun();
    session.SetSpeed(40.0f);
    for (auto _ : state) benchmark::DoNotOptimize(session.Frame());
    session.Dispose();
}
#endif

}  // namespace

PluginSession& MiravelSession() {
    return Miravel().Session;
}

const VehicleFolder& MiravelFolder() {
    return Miravel().Folder;
}

void RegisterFrameBenchmarks() {
    benchmark::RegisterBenchmark("Frame/Floor", FloorFrame);
    for (auto protection : {MiravelScenario::State::Normal, MiravelScenario::State::Warning,
                            MiravelScenario::State::Emergency}) {
        // Gives names such as Frame/MiravelNormal, which must match the comparisons in
        // bench_main.cpp exactly.
        std::string name = std::string("Frame/Miravel") + MiravelScenario::Name(protection);
        benchmark::RegisterBenchmark(name.c_str(), MiravelFrame, protection);
    }
#ifdef KORVANE_PLUGIN
    benchmark::RegisterBenchmark("Frame/Korvane", KorvaneFrame);
#endif
#ifdef MOTOR_SOUND_PLUGIN
    benchmark::RegisterBenchmark("Frame/MotorSound", MotorSoundFrame);
#endif
}
