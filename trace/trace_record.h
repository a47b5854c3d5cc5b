// The records of a trace as the reader hands them out (TraceReader) and as the Recorder and the
// tests describe what they write (TraceEncoder). Plain data.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runtime/ats_host_entry_points.h"
#include "runtime/ats_host_interface.h"
#include "trace/trace_format.h"
#include "trace/trace_sha256.h"

// The sixteen calls of the interface in the order of its table; bit i of an exports mask is the
// i-th of them. Traces store that mask, so the table's order is part of the format.
inline constexpr auto& TraceCallNames = AtsHostEntryPointNames;
constexpr uint32_t TraceAllExports = 0xFFFF;
static_assert(TraceAllExports == AtsHostAllEntryPoints);

// What a trace says about its recording, from its Header record.
struct TraceHeader {
    std::string RecorderVersion;
    uint32_t PointerBits = 0;  // 32 or 64
    std::string Platform;      // "windows" or "linux"
    std::string Started;       // local time, "2026-12-31 12:51:29"
    uint32_t ProcessId = 0;
    std::string PluginName;  // the wrapped library's file name, as Recorder.ini names it
    uint64_t PluginSize = 0;
    TraceSha256::Digest PluginSha256{};
    uint32_t Exports = TraceAllExports;  // the calls the wrapped library has
    int32_t PluginVersion = 0;           // its GetPluginVersion answer (the interface version
                                         // when it lacks the call)
};

// A settings file of the wrapped plug-in's folder, or (Omitted) one left out over the bound.
struct TraceSettingsFile {
    std::string Name;  // relative to the plug-in's folder, '/' between parts
    std::string Bytes;
    bool Omitted = false;
    uint64_t Size = 0;
};

// One slot that changed, and the list of them for one array in one frame (indices ascending).
struct TraceChange {
    uint16_t Index = 0;
    int32_t Value = 0;
};
struct TraceChanges {
    uint16_t Count = 0;
    std::array<TraceChange, TraceFormat::ArrayLength> Items;
};

using TraceArray = std::array<int32_t, TraceFormat::ArrayLength>;

// One Elapse as recorded: the state passed, the host's changes, the plug-in's changes and the
// result, and the arrays as they were on entry and on exit (rebuilt from the changes).
struct TraceFrame {
    bool First = false;
    uint32_t StateFields = 0;  // the fields the record carried (all for the first frame)
    AtsVehicleState State{};
    TraceChanges HostPanel, HostSound, PluginPanel, PluginSound;
    TraceArray EntryPanel{}, EntrySound{}, ExitPanel{}, ExitSound{};
    AtsHandles Result{};
};

// One record. Which members hold something depends on Kind: Value for the calls with one
// integer (and GetPluginVersion's answer), Vehicle, Beacon, Header, Settings, Frame (owned by the
// reader, valid until its next Next), Stop.
struct TraceRecord {
    TraceKind Kind = TraceKind::Load;
    uint64_t Offset = 0;  // where the record starts in the file
    int32_t Value = 0;
    AtsVehicleSpec Vehicle{};
    AtsBeaconData Beacon{};
    TraceHeader Header;
    TraceSettingsFile Settings;
    const TraceFrame* Frame = nullptr;
    TraceStopReason Stop = TraceStopReason::BufferFull;
};
