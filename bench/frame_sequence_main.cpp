// miravel_frame_sequence: a fixed sequence of frames through one plug-in's Elapse entry point, for
// counting instructions under valgrind's callgrind tool (scripts/callgrind.sh), a figure that does
// not drift with the machine's load.
//
// Usage: miravel_frame_sequence SUBJECT [FRAMES]
//   SUBJECT  floor (the do-nothing plug-in), normal, warning, emergency (Miravel in that protection
//            state), korvane, motorsound (the MotorSound example, its sample sounds playing);
//            load (Miravel's Load with the sample files), readfiles (the same two files through
//            the text reader alone, the least a Load must do)
//   FRAMES   measured frames, 10000 unless given; for load and readfiles the measured repetitions
//
// Only the frames themselves run inside the functions MeasuredMiravelFrames and
// MeasuredSessionFrames; loading, reaching the state and the rearming beacons of the warning run
// outside them, so `--toggle-collect=Measured*` counts frames alone. Likewise only the Load calls
// run inside MeasuredLoad (each Dispose and one first Load, which does the process's one-time work,
// outside it) and only the reads inside MeasuredReadFiles. Exit status 2 when the plug-in is not in
// the expected state afterwards.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/miravel_scenario.h"
#include "bench/plugin_session.h"
#include "bench/vehicle_folder.h"
#include "params/ats_storage.h"

#ifndef KORVANE_PLUGIN
#define KORVANE_PLUGIN ""
#endif
#ifndef MOTOR_SOUND_PLUGIN
#define MOTOR_SOUND_PLUGIN ""
#define MOTOR_SOUND_SAMPLES_DIR ""
#endif

extern "C" __attribute__((noinline)) void MeasuredMiravelFrames(MiravelScenario* scenario,
                                                                int frames) {
    for (int i = 0; i < frames; ++i) scenario->SteadyFrame();
}

extern "C" __attribute__((noinline)) void MeasuredSessionFrames(PluginSession* session,
                                                                int frames) {
    for (int i = 0; i < frames; ++i) session->Frame();
}

extern "C" __attribute__((noinline)) void MeasuredLoad(PluginSession* session) {
    session->Load();
}

extern "C" __attribute__((noinline)) size_t MeasuredReadFiles(const std::string* parameters,
                                                              const std::string* table) {
    return AtsStorage::ReadText(*parameters).size() + AtsStorage::ReadText(*table).size();
}

namespace {

// Load and Dispose `repetitions` times after one Load that is not counted, or reads the two files
// as often.
void RunLoads(const std::string& subject, int repetitions) {
    VehicleFolder folder(MIRAVEL_PLUGIN, "Miravel.dll", MIRAVEL_SAMPLES_DIR);
    if (subject == "readfiles") {
        const std::string parameters = folder.File("PluginParameters.txt");
        const std::string table = folder.File("StopPattern.txt");
        size_t bytes = 0;
        for (int i = 0; i < repetitions; ++i) bytes += MeasuredReadFiles(&parameters, &table);
        if (bytes == 0) throw std::runtime_error("the sample files are empty");
        return;
    }
    PluginSession session(folder.PluginPath());
    session.Load();
    session.Dispose();
    for (int i = 0; i < repetitions; ++i) {
        MeasuredLoad(&session);
        session.Dispose();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s floor|normal|warning|emergency|korvane|motorsound|load|readfiles "
                     "[FRAMES]\n",
                     argv[0]);
        return 1;
    }
    const std::string subject = argv[1];
    const int frames = argc > 2 ? std::atoi(argv[2]) : 10000;
    try {
        if (subject == "load" || subject == "readfiles") {
            RunLoads(subject, frames);
        } else if (subject == "floor" || subject == "korvane") {
            const bool korvane = subject == "korvane";
            VehicleFolder folder(korvane ? KORVANE_PLUGIN : NULL_PLUGIN,
                                 korvane ? "Korvane.dll" : "NullPlugin.dll", MIRAVEL_SAMPLES_DIR);
            PluginSession session(folder.PluginPath());
            session.StartRun();
            session.Frame();
            MeasuredSessionFrames(&session, frames);
            session.Dispose();
        } else if (subject == "motorsound") {
            VehicleFolder folder(MOTOR_SOUND_PLUGIN, "MotorSound.dll", MOTOR_SOUND_SAMPLES_DIR);
            PluginSession session(folder.PluginPath());
            session.StartRun();
            session.SetSpeed(40.0f);
            for (int i = 0; i < 100; ++i) session.Frame();  // the sounds start, the lag settles
            MeasuredSessionFrames(&session, frames);
            session.Dispose();
        } else {
            MiravelScenario::State state;
            if (subject == "normal") {
                state = MiravelScenario::State::Normal;
            } else if (subject == "warning") {
                state = MiravelScenario::State::Warning;
            } else if (subject == "emergency") {
                state = MiravelScenario::State::Emergency;
            } else {
                std::fprintf(stderr, "unknown subject: %s\n", subject.c_str());
                return 1;
            }
            VehicleFolder folder(MIRAVEL_PLUGIN, "Miravel.dll", MIRAVEL_SAMPLES_DIR);
            PluginSession session(folder.PluginPath());
            MiravelScenario scenario(session, state);
            for (int done = 0; done < frames;) {
                const int block = std::min(frames - done, scenario.SteadyFrames());
                MeasuredMiravelFrames(&scenario, block);
                done += block;
                scenario.Rearm();
            }
            const std::string mismatch = scenario.Mismatch();
            if (!mismatch.empty()) {
                std::fprintf(stderr, "%s: not in the state: %s\n", subject.c_str(),
                             mismatch.c_str());
                return 2;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", subject.c_str(), error.what());
        return 1;
    }
    std::printf("%s: %d frames\n", subject.c_str(), frames);
    return 0;
}
