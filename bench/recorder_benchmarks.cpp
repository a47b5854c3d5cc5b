// What recording costs: a Miravel frame through the Recorder, which records it, against the same
// frame of Miravel alone (the difference is the Recorder's cost per frame), and the bytes of
// trace an hour of driving gives: the one-hour scenario bench/scenarios/one-hour-local-line.txt
// run by atshost with the Recorder wrapping Miravel.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/benchmark_suites.h"
#include "bench/miravel_scenario.h"

#ifdef RECORDER_PLUGIN

namespace {

namespace fs = std::filesystem;

// The frames recorded between two pauses in which the writer thread catches up: a simulator
// gives the writer 16 ms a frame, a benchmark none, and a full ring would stop the recording.
constexpr int64_t FramesBetweenPauses = 32768;  // about 640 KB of trace, under the 4 MB ring
constexpr int PauseMilliseconds = 300;          // more than the writer's flush period

// Miravel.dll behind Recorder.dll in a vehicle folder, as a player sets it up.
struct RecordedMiravel {
    RecordedMiravel() : Folder(RECORDER_PLUGIN, "Recorder.dll", MIRAVEL_SAMPLES_DIR) {
        fs::copy_file(MIRAVEL_PLUGIN, Folder.File("Miravel.dll"));
        std::ofstream(Folder.File("Recorder.ini"))
            << "[Recorder]\nPlugin = Miravel.dll\nMaxMegabytes = 65536\n";
        Session = std::make_unique<PluginSession>(Folder.PluginPath());
    }
    // Whether the Recorder stopped recording (its log says so and why).
    bool Stopped() const {
        std::ifstream log(Folder.File("Recorder.log"));
        const std::string text((std::istreambuf_iterator<char>(log)),
                               std::istreambuf_iterator<char>());
        return text.find("stopped recording") != std::string::npos;
    }
    VehicleFolder Folder;
    std::unique_ptr<PluginSession> Session;
};

void RecordedMiravelFrame(benchmark::State& state, MiravelScenario::State protection) {
    RecordedMiravel recorded;
    MiravelScenario scenario(*recorded.Session, protection);
    std::string mismatch = scenario.Mismatch();
    if (!mismatch.empty()) {
        state.SkipWithError(("not in the state: " + mismatch).c_str());
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scenario.Frame());
        if (++frames % FramesBetweenPauses == 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(PauseMilliseconds));
            state.ResumeTiming();
        }
    }
    mismatch = scenario.Mismatch();
    if (!mismatch.empty()) state.SkipWithError(("left the state: " + mismatch).c_str());
    if (recorded.Stopped()) state.SkipWithError("the Recorder stopped recording (Recorder.log)");
}

// atshost with `arguments`, its output discarded; its exit status, or -1.
int RunAtshost(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), ATSHOST_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// One run of the one-hour scenario by atshost, with the traces copied out; the trace's size in
// bytes is the counter trace_bytes_per_hour.
void TraceOfAnHour(benchmark::State& state) {
    RecordedMiravel recorded;
    const std::string traces = recorded.Folder.File("copied-traces");
    double bytes = 0;
    for (auto _ : state) {
        const int status =
            RunAtshost({"run", recorded.Folder.PluginPath(),
                        BENCH_SCENARIOS_DIR "/one-hour-local-line.txt", "-q", "--traces", traces});
        state.PauseTiming();
        std::error_code error;
        bytes = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(traces, error)) {
            bytes = static_cast<double>(e.file_size());
            fs::remove(e.path(), error);
        }
        if (status != 0 || bytes == 0) {
            state.SkipWithError(("atshost run: exit status " + std::to_string(status)).c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["trace_bytes_per_hour"] = bytes;
}

}  // namespace

void RegisterRecorderBenchmarks() {
    for (auto protection : {MiravelScenario::State::Normal, MiravelScenario::State::Warning}) {
        std::string name = std::string("Frame/RecorderMiravel") + MiravelScenario::Name(protection);
        benchmark::RegisterBenchmark(name.c_str(), RecordedMiravelFrame, protection)
            ->Iterations(1 << 20);
    }
    // Its figure is a count of bytes, the same in every run: measured once, not repeated.
    benchmark::RegisterBenchmark("Trace/OneHourLocalLine", TraceOfAnHour)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
}

#else

void RegisterRecorderBenchmarks() {}

#endif
