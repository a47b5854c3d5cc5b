// TraceEncoder: turns the calls a Recorder sees into the records of the trace format
// (trace_format.h). The call records and the frames are encoded without allocating, into the
// encoder's own scratch buffer, so that the Recorder can encode inside the host's frame; the
// Header and settings records, the file header and the blocks are built as strings, outside
// frames.
//
// The Recorder owns one per loaded library and calls it on the host's thread only; Reset starts
// a new trace (the next frame is its first). A returned Bytes stays valid until the next call.
// Elapse is encoded in two halves: ElapseEntry before the wrapped plug-in's Elapse (the state and
// the host's changes to the arrays), ElapseExit after it (the plug-in's changes and the result).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "trace/trace_record.h"

class TraceEncoder {
  public:
    struct Bytes {
        const uint8_t* Data;
        size_t Size;
    };

    void Reset();

    // Load, Dispose, DoorOpen, DoorClose.
    Bytes Call(TraceKind kind);
    // GetPluginVersion's answer, and the calls with one integer argument.
    Bytes Call(TraceKind kind, int32_t value);
    // SetVehicleSpec: the vehicle's handles and cars.
    Bytes Vehicle(const AtsVehicleSpec& vehicle);
    Bytes Beacon(const AtsBeaconData& beacon);
    Bytes Stopped(TraceStopReason reason);

    // The host's arrays are read, never written; both point at 256 elements.
    void ElapseEntry(const AtsVehicleState& state, const int32_t* panel, const int32_t* sound);
    Bytes ElapseExit(const AtsHandles& result, const int32_t* panel, const int32_t* sound);

    static std::string HeaderRecord(const TraceHeader& header);
    static std::string SettingsRecord(const TraceSettingsFile& file);
    static std::string FileHeader();
    // A block holding `records` (whole records, 1 to MaxBlockPayload bytes).
    static std::string Block(const std::string& records);
    // The 8-byte header of a block whose payload is `payload`.
    static void BlockHeader(uint8_t* header, const uint8_t* payload, size_t size);

  private:
    // Where a record's payload starts in the scratch buffer: room for its kind and its length.
    static constexpr size_t PayloadStart = 4;

    Bytes Finish(TraceKind kind, size_t payloadSize);
    static void Diff(const int32_t* now, TraceArray& was, TraceChanges& changes);

    uint8_t _scratch[PayloadStart + TraceFormat::MaxFrameRecord];
    bool _first = true;
    AtsVehicleState _state{};
    AtsHandles _result{};
    // The arrays as the plug-in last left them; during a frame, as the host passed them.
    TraceArray _panel{}, _sound{};
    TraceChanges _hostPanel, _hostSound, _pluginPanel, _pluginSound;
    size_t _entrySize = 0;  // the payload ElapseEntry wrote
};
