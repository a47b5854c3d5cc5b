/*
 * Builds a fixed, repeatable trace in memory for tests. One encoder turns a scripted run into
 * records, which are either wrapped in a block each or gathered and wrapped together at the end.
 * The events hang on the frame number, the last starting at frame 8, so a recording needs at least
 * 9 frames to contain them all.
 */
#include "trace/trace_test_traces.h"

#include <array>

namespace TraceTestTraces {

TraceHeader Header() {
    TraceHeader h;
    h.RecorderVersion = "1.0.0";
    h.PointerBits = 64;
    h.Platform = "linux";
    h.Started = "2026-12-31 12:51:29";
    h.ProcessId = 4242;
    h.PluginName = "Miravel.dll";
    h.PluginSize = 123456;
    h.PluginSha256 = TraceSha256::Of("Miravel");
    h.Exports = TraceAllExports;
    h.PluginVersion = 0x20000;
    return h;
}

std::string Recording(int frames, bool blockPerRecord) {
    std::string trace = TraceEncoder::FileHeader();
    TraceSettingsFile settings{"PluginParameters.txt", "[Miravel.dll]\nAtsSBeacon = 0\n"};
    trace += TraceEncoder::Block(TraceEncoder::HeaderRecord(Header()) +
                                 TraceEncoder::SettingsRecord(settings));
    TraceEncoder encoder;
    encoder.Reset();
    std::string records;
    auto add = [&](TraceEncoder::Bytes bytes) {
        std::string record(reinterpret_cast<const char*>(bytes.Data), bytes.Size);
        if (blockPerRecord) {
            trace += TraceEncoder::Block(record);
        } else {
            records += record;
        }
    };
    add(encoder.Call(TraceKind::Load));
    add(encoder.Vehicle(AtsVehicleSpec{8, 5, 2, 7, 6}));
    add(encoder.Call(TraceKind::SetReverser, 1));
    add(encoder.Call(TraceKind::SetPower, 0));
    add(encoder.Call(TraceKind::SetBrake, 0));
    add(encoder.Call(TraceKind::Initialize, 0));
    std::array<int32_t, 256> panel{};
    std::array<int32_t, 256> sound;
    sound.fill(-10000);
    AtsVehicleState state{};
    for (int i = 0; i < frames; ++i) {
        state.Time = 16 * i;
        state.Speed = 80.0f - 0.01f * static_cast<float>(i);
        // Speed over 3.6 times the 16 ms step: frame 0 adds 80 / 3.6 * 0.016, about 0.356.
        state.Location += state.Speed / 3.6 * 0.016;
        if (i == 3) panel[241] = 1;
        if (i == 5) add(encoder.Beacon(AtsBeaconData{0, 0, 600.0f, 0}));
        if (i == 7) add(encoder.Call(TraceKind::KeyDown, 0));
        // Slot 241 is set before this call and so counts as the host's change; slots written
        // between here and ElapseExit count as the plug-in's.
        encoder.ElapseEntry(state, panel.data(), sound.data());
        if (i >= 4) panel[0] = 1;
        // Alternates 2 and 1 after frame 6, so the sound changes in every later frame.
        if (i >= 6) sound[0] = i % 2 == 0 ? 1 : 2;
        add(encoder.ElapseExit(AtsHandles{i >= 8 ? 9 : 0, 0, 1, 0}, panel.data(), sound.data()));
    }
    add(encoder.Call(TraceKind::Dispose));
    // Empty when each record already has its own block; no empty block is then appended.
    if (!records.empty()) trace += TraceEncoder::Block(records);
    return trace;
}

}  // namespace TraceTestTraces
