#include "bench/miravel_scenario.h"

#include <limits>

namespace {

// Host beacon type numbers with no parameter file overriding them.
constexpr int32_t LongBeacon = 0;
constexpr int32_t InitializationModeBeacon = 25;
constexpr int32_t StopAspect = 0;
constexpr int32_t ProceedAspect = 3;

// Panel and sound slots Miravel writes.
constexpr int WhiteLamp = 0;
constexpr int RedLamp = 1;
constexpr int BellSound = 0;
constexpr int ChimeSound = 1;

// The warning ends in the emergency brake once 5000 ms have run; 250 frames are 4000 ms.
constexpr int32_t WarningSteadyFrames = 250;
// Frames after the warning starts by which the emergency brake has picked up (5000 ms + margin).
constexpr int32_t EmergencyAfterFrames = 5000 / PluginSession::FrameStepMs + 10;

}  // namespace

const char* MiravelScenario::Name(State state) {
    switch (state) {
        case State::Normal:
            return "Normal";
        case State::Warning:
            return "Warning";
        case State::Emergency:
            return "Emergency";
    }
    return "?";
}

MiravelScenario::MiravelScenario(PluginSession& session, State state)
    : _session(session), _state(state) {
    _session.StartRun();
    // Start-up test skipped (initialisation mode 2), before the first frame of the run.
    _session.SetBeaconData(AtsBeaconData{InitializationModeBeacon, ProceedAspect, 0.0f, 200});
    _session.SetSignal(ProceedAspect);
    for (int i = 0; i < 10; ++i) _session.Frame();
    if (_state == State::Normal) return;
    PassLongBeacon();
    _session.Frame();
    if (_state == State::Emergency) {
        for (int i = 0; i < EmergencyAfterFrames; ++i) _session.Frame();
    }
    _framesSinceRearm = 0;
}

MiravelScenario::~MiravelScenario() {
    _session.Dispose();
}

int32_t MiravelScenario::SteadyFrames() const {
    return _state == State::Warning ? WarningSteadyFrames : std::numeric_limits<int32_t>::max();
}

void MiravelScenario::Rearm() {
    if (_state == State::Warning) PassLongBeacon();
    _framesSinceRearm = 0;
}

void MiravelScenario::PassLongBeacon() {
    _session.SetSignal(StopAspect);
    _session.SetBeaconData(AtsBeaconData{LongBeacon, StopAspect, 0.0f, 0});
}

std::string MiravelScenario::Mismatch() const {
    const auto& panel = _session.Panel();
    const auto& sound = _session.Sound();
    const AtsHandles& handles = _session.LastHandles();
    const bool warning = _state != State::Normal;
    const bool braking = _state == State::Emergency;
    std::string differs;
    auto expect = [&](bool ok, const char* what) {
        if (!ok) differs += std::string(differs.empty() ? "" : ", ") + what;
    };
    expect(panel[RedLamp] == (warning ? 1 : 0), "red lamp");
    expect(panel[WhiteLamp] == (warning ? 0 : 1), "white lamp");
    const int32_t ringing = AtsSoundControlInstruction::PlayLooping;
    const int32_t silent = AtsSoundControlInstruction::Stop;
    expect(sound[BellSound] == (warning ? ringing : silent), "bell");
    expect(sound[ChimeSound] == (warning ? ringing : silent), "chime");
    expect(handles.Brake == (braking ? _session.VehicleSpec().BrakeNotches + 1 : 0), "brake");
    expect(handles.Power == (braking ? 0 : 2), "power");
    return differs;
}
