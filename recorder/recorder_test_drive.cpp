#include "recorder/recorder_test_drive.h"

RecorderTestDrive::RecorderTestDrive(const std::string& path)
    : _library(std::make_unique<PluginLibrary>(path)) {
    _sound.fill(-10000);
}

template <class F, class... A>
void RecorderTestDrive::Call(TraceKind kind, const char* name, A... arguments) {
    _calls.push_back(kind);
    if (F function = _library->Get<F>(name)) function(arguments...);
}

int32_t RecorderTestDrive::GetPluginVersion() {
    auto function = _library->Get<int32_t(ATS_CALL*)()>("GetPluginVersion");
    return function ? function() : 0x20000;
}

void RecorderTestDrive::Events(int frame) {
    using IntFn = void(ATS_CALL*)(int32_t);
    using VoidFn = void(ATS_CALL*)();
    using BeaconFn = void(ATS_CALL*)(AtsBeaconData);
    switch (frame) {
        case 1:  // the start-up test skipped, then the long beacon of a stop signal
            Call<BeaconFn>(TraceKind::SetBeaconData, "SetBeaconData", AtsBeaconData{25, 0, 0, 200});
            break;
        case 10:
            Call<IntFn>(TraceKind::SetPower, "SetPower", 3);
            break;
        case 50:
            Call<BeaconFn>(TraceKind::SetBeaconData, "SetBeaconData", AtsBeaconData{0, 0, 600, 0});
            break;
        case 60:
            Call<IntFn>(TraceKind::KeyDown, "KeyDown", 0);
            break;
        case 62:
            Call<IntFn>(TraceKind::KeyUp, "KeyUp", 0);
            break;
        case 70:
            Call<IntFn>(TraceKind::HornBlow, "HornBlow", 1);
            break;
        case 80:
            Call<VoidFn>(TraceKind::DoorOpen, "DoorOpen");
            break;
        case 81:
            Call<VoidFn>(TraceKind::DoorClose, "DoorClose");
            break;
        case 90:
            Call<IntFn>(TraceKind::SetBrake, "SetBrake", 4);
            Call<IntFn>(TraceKind::SetSignal, "SetSignal", 2);
            break;
        default:
            break;
    }
}

std::vector<RecorderTestDrive::Output> RecorderTestDrive::Run(int frames, bool churn, bool dispose,
                                                              bool keep) {
    using IntFn = void(ATS_CALL*)(int32_t);
    using VoidFn = void(ATS_CALL*)();
    using ElapseFn = AtsHandles(ATS_CALL*)(AtsVehicleState, int32_t*, int32_t*);
    GetPluginVersion();
    Call<VoidFn>(TraceKind::Load, "Load");
    Call<void(ATS_CALL*)(AtsVehicleSpec)>(TraceKind::SetVehicleSpec, "SetVehicleSpec",
                                          AtsVehicleSpec{8, 5, 2, 7, 6});
    Call<IntFn>(TraceKind::SetReverser, "SetReverser", 1);
    Call<IntFn>(TraceKind::SetPower, "SetPower", 0);
    Call<IntFn>(TraceKind::SetBrake, "SetBrake", 0);
    Call<IntFn>(TraceKind::Initialize, "Initialize", 0);
    Call<IntFn>(TraceKind::SetSignal, "SetSignal", 0);
    std::vector<Output> outputs;
    AtsVehicleState state{};
    state.Speed = 60.0f;
    state.BpPressure = 490.0f;
    auto elapse = _library->Get<ElapseFn>("Elapse");
    for (int frame = 0; frame < frames; ++frame) {
        Events(frame);
        state.Time = 20 * frame;
        state.Location += state.Speed / 3.6 * 0.02;
        if (frame % 7 == 0) state.BcPressure = static_cast<float>(frame % 400);
        _panel[241] = frame % 100 < 50 ? 1 : 0;  // a slot the host holds
        if (churn) {
            for (int i = 0; i < 64; ++i) _panel[100 + i] = frame * 64 + i;
        }
        if (keep) {
            _states.push_back(state);
            _entryPanels.push_back(_panel);
            _calls.push_back(frame == 0 ? TraceKind::FirstElapse : TraceKind::Elapse);
        }
        AtsHandles result{};
        if (elapse) result = elapse(state, _panel.data(), _sound.data());
        if (keep) outputs.push_back(Output{result, _panel, _sound});
    }
    if (dispose) Call<VoidFn>(TraceKind::Dispose, "Dispose");
    return outputs;
}
