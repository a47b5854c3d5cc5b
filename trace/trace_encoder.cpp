/*
 * Encodes calls and frames as differences from what was last encoded, and wraps whole records into
 * blocks with a checksum. Call records write their payload at a fixed place in the scratch buffer,
 * and Finish then puts the kind and length in front of it. A frame takes two steps that share that
 * buffer: ElapseEntry leaves the first part of the payload there and ElapseExit appends the rest,
 * so no other record with a payload may be encoded between them. The remembered state, result and
 * arrays carry over to the next frame until Reset.
 */
#include "trace/trace_encoder.h"

#include <cstring>

#include "trace/trace_byte_writer.h"
#include "trace/trace_checksum.h"

namespace {

// Changes at slots 3 and 7 are written with gaps 3 - (-1) - 1 = 3 and 7 - 3 - 1 = 3. The items
// must be in rising index order, as Diff leaves them; otherwise a gap would go below zero and wrap
// to a huge number.
void WriteChanges(TraceByteWriter& out, const TraceChanges& changes) {
    out.Varint(changes.Count);
    int previous = -1;
    for (uint16_t i = 0; i < changes.Count; ++i) {
        const TraceChange& change = changes.Items[i];
        out.Varint(static_cast<uint32_t>(change.Index - previous - 1));
        out.Signed(change.Value);
        previous = change.Index;
    }
}

// The state's fields in mask order, as (address, width) pairs.
struct StateField {
    size_t Offset;
    size_t Width;
};
// A row's position is its bit in the frame's mask, so reordering rows changes the format.
// ElapseEntry also treats row 0 as the one double and row kTimeField as the time.
constexpr StateField kStateFields[TraceFormat::StateFieldCount] = {
    {offsetof(AtsVehicleState, Location), 8},   {offsetof(AtsVehicleState, Speed), 4},
    {offsetof(AtsVehicleState, Time), 4},       {offsetof(AtsVehicleState, BcPressure), 4},
    {offsetof(AtsVehicleState, MrPressure), 4}, {offsetof(AtsVehicleState, ErPressure), 4},
    {offsetof(AtsVehicleState, BpPressure), 4}, {offsetof(AtsVehicleState, SapPressure), 4},
    {offsetof(AtsVehicleState, Current), 4}};
constexpr int kTimeField = 2;

uint32_t Bits32(const AtsVehicleState& state, size_t offset) {
    uint32_t bits;
    std::memcpy(&bits, reinterpret_cast<const char*>(&state) + offset, 4);
    return bits;
}

void WriteString(TraceByteWriter& out, const std::string& text) {
    out.Varint(text.size());
    out.Bytes(text.data(), text.size());
}

// A whole record (kind, length, payload) as a string.
std::string Record(TraceKind kind, const std::string& payload) {
    // Sized exactly for the kind and the length: a payload of 300 bytes needs 1 + 2.
    std::string record(1 + TraceByteWriter::VarintSize(payload.size()), '\0');
    TraceByteWriter out(reinterpret_cast<uint8_t*>(record.data()), record.size());
    out.Byte(static_cast<uint8_t>(kind));
    out.Varint(payload.size());
    return record + payload;
}

}  // namespace

// The flag makes the next frame write every field and both arrays whole; the cleared state makes
// its time difference count from 0.
void TraceEncoder::Reset() {
    _first = true;
    _state = AtsVehicleState{};
    _result = AtsHandles{};
    _panel.fill(0);
    _sound.fill(0);
}

// The length's own size is known only once the payload is written, so the head is placed backwards
// from PayloadStart to touch it without a gap. For a 5-byte payload the kind goes to index 2, the
// length to 3, and the result is 7 bytes starting at 2. The 4 bytes reserved hold a length of up
// to three varint bytes.
TraceEncoder::Bytes TraceEncoder::Finish(TraceKind kind, size_t payloadSize) {
    const size_t lengthSize = TraceByteWriter::VarintSize(payloadSize);
    uint8_t* start = _scratch + PayloadStart - 1 - lengthSize;
    TraceByteWriter head(start, 1 + lengthSize);
    head.Byte(static_cast<uint8_t>(kind));
    head.Varint(payloadSize);
    return Bytes{start, 1 + lengthSize + payloadSize};
}

TraceEncoder::Bytes TraceEncoder::Call(TraceKind kind) {
    return Finish(kind, 0);
}

TraceEncoder::Bytes TraceEncoder::Call(TraceKind kind, int32_t value) {
    TraceByteWriter out(_scratch + PayloadStart, sizeof(_scratch) - PayloadStart);
    out.Signed(value);
    return Finish(kind, out.Size());
}

TraceEncoder::Bytes TraceEncoder::Vehicle(const AtsVehicleSpec& vehicle) {
    TraceByteWriter out(_scratch + PayloadStart, sizeof(_scratch) - PayloadStart);
    out.Signed(vehicle.BrakeNotches);
    out.Signed(vehicle.PowerNotches);
    out.Signed(vehicle.AtsNotch);
    out.Signed(vehicle.B67Notch);
    out.Signed(vehicle.Cars);
    return Finish(TraceKind::SetVehicleSpec, out.Size());
}

TraceEncoder::Bytes TraceEncoder::Beacon(const AtsBeaconData& beacon) {
    TraceByteWriter out(_scratch + PayloadStart, sizeof(_scratch) - PayloadStart);
    out.Signed(beacon.Type);
    out.Signed(beacon.Signal);
    out.Float(beacon.Distance);
    out.Signed(beacon.Optional);
    return Finish(TraceKind::SetBeaconData, out.Size());
}

TraceEncoder::Bytes TraceEncoder::Stopped(TraceStopReason reason) {
    TraceByteWriter out(_scratch + PayloadStart, sizeof(_scratch) - PayloadStart);
    out.Byte(static_cast<uint8_t>(reason));
    return Finish(TraceKind::Stopped, out.Size());
}

// Besides listing the changed slots, brings `was` up to date with `now`, so the next Diff on the
// same array compares against this one. ArrayLength must stay a multiple of Run, or the last run
// would read past the arrays.
void TraceEncoder::Diff(const int32_t* now, TraceArray& was, TraceChanges& changes) {
    changes.Count = 0;
    // Most frames change nothing or a few slots: whole runs of 16 are compared at once.
    constexpr int Run = 16;
    for (int start = 0; start < TraceFormat::ArrayLength; start += Run) {
        if (std::memcmp(now + start, was.data() + start, Run * sizeof(int32_t)) == 0) continue;
        for (int i = start; i < start + Run; ++i) {
            if (now[i] == was[i]) continue;
            changes.Items[changes.Count++] = TraceChange{static_cast<uint16_t>(i), now[i]};
            was[i] = now[i];
        }
    }
}

void TraceEncoder::ElapseEntry(const AtsVehicleState& state, const int32_t* panel,
                               const int32_t* sound) {
    uint32_t fields = 0;
    for (uint32_t f = 0; f < TraceFormat::StateFieldCount; ++f) {
        const char* a = reinterpret_cast<const char*>(&state) + kStateFields[f].Offset;
        const char* b = reinterpret_cast<const char*>(&_state) + kStateFields[f].Offset;
        // Compares bits, not values: a NaN with unchanged bits is not written again, while 0.0
        // turning into -0.0 is. If only Location and Time differ, the mask is 1 + 4 = 5.
        if (_first || std::memcmp(a, b, kStateFields[f].Width) != 0) fields |= 1u << f;
    }
    TraceByteWriter out(_scratch + PayloadStart, sizeof(_scratch) - PayloadStart);
    out.Varint(fields);
    for (uint32_t f = 0; f < TraceFormat::StateFieldCount; ++f) {
        if ((fields & (1u << f)) == 0) continue;
        if (f == 0) {
            out.Double(state.Location);
        } else if (static_cast<int>(f) == kTimeField) {
            // The difference, wrapping as 32-bit numbers do; the first frame's from 0.
            out.Signed(static_cast<int32_t>(static_cast<uint32_t>(state.Time) -
                                            static_cast<uint32_t>(_state.Time)));
        } else {
            out.Fixed32(Bits32(state, kStateFields[f].Offset));
        }
    }
    // Replaced only after the time difference above has used the previous frame's value.
    _state = state;
    if (_first) {
        // The arrays whole; the encoder's copies become them.
        std::memcpy(_panel.data(), panel, sizeof(_panel));
        std::memcpy(_sound.data(), sound, sizeof(_sound));
        for (int32_t value : _panel) out.Signed(value);
        for (int32_t value : _sound) out.Signed(value);
    } else {
        // Compares with what the plug-in left at the last exit; afterwards the copies hold the
        // host's values, which ElapseExit needs as its base.
        Diff(panel, _panel, _hostPanel);
        Diff(sound, _sound, _hostSound);
        WriteChanges(out, _hostPanel);
        WriteChanges(out, _hostSound);
    }
    _entrySize = out.Size();
}

// Needs ElapseEntry to have run for the same frame: its Diff calls then find just what changed
// since entry, and the output continues where the entry's payload ended.
TraceEncoder::Bytes TraceEncoder::ElapseExit(const AtsHandles& result, const int32_t* panel,
                                             const int32_t* sound) {
    Diff(panel, _panel, _pluginPanel);
    Diff(sound, _sound, _pluginSound);
    TraceByteWriter out(_scratch + PayloadStart + _entrySize,
                        sizeof(_scratch) - PayloadStart - _entrySize);
    WriteChanges(out, _pluginPanel);
    WriteChanges(out, _pluginSound);
    const int32_t now[4] = {result.Brake, result.Power, result.Reverser, result.ConstantSpeed};
    const int32_t was[4] = {_result.Brake, _result.Power, _result.Reverser, _result.ConstantSpeed};
    uint32_t fields = 0;
    for (uint32_t f = 0; f < 4; ++f) {
        if (_first || now[f] != was[f]) fields |= 1u << f;
    }
    out.Varint(fields);
    for (uint32_t f = 0; f < 4; ++f) {
        if ((fields & (1u << f)) != 0) out.Signed(now[f]);
    }
    _result = result;
    // The flag is cleared here and not in ElapseEntry, because both halves of the first frame, and
    // the choice of its kind, depend on it.
    const TraceKind kind = _first ? TraceKind::FirstElapse : TraceKind::Elapse;
    _first = false;
    return Finish(kind, _entrySize + out.Size());
}

std::string TraceEncoder::HeaderRecord(const TraceHeader& header) {
    // The 96 bytes are the allowance for the text lengths, the numbers and the hash; the resize
    // below cuts off what is left over, which would otherwise count as payload.
    std::string payload(96 + header.RecorderVersion.size() + header.Platform.size() +
                            header.Started.size() + header.PluginName.size(),
                        '\0');
    TraceByteWriter out(reinterpret_cast<uint8_t*>(payload.data()), payload.size());
    WriteString(out, header.RecorderVersion);
    out.Varint(header.PointerBits);
    WriteString(out, header.Platform);
    WriteString(out, header.Started);
    out.Varint(header.ProcessId);
    WriteString(out, header.PluginName);
    out.Varint(header.PluginSize);
    out.Bytes(header.PluginSha256.data(), header.PluginSha256.size());
    out.Varint(header.Exports);
    out.Signed(header.PluginVersion);
    payload.resize(out.Size());
    return Record(TraceKind::Header, payload);
}

std::string TraceEncoder::SettingsRecord(const TraceSettingsFile& file) {
    std::string payload(32 + file.Name.size() + (file.Omitted ? 0 : file.Bytes.size()), '\0');
    TraceByteWriter out(reinterpret_cast<uint8_t*>(payload.data()), payload.size());
    WriteString(out, file.Name);
    if (file.Omitted) {
        out.Varint(file.Size);
    } else {
        // Written without a length of its own: the contents run to the end of the record, so the
        // payload must be trimmed to the exact size.
        out.Bytes(file.Bytes.data(), file.Bytes.size());
    }
    payload.resize(out.Size());
    return Record(file.Omitted ? TraceKind::SettingsOmitted : TraceKind::SettingsFile, payload);
}

std::string TraceEncoder::FileHeader() {
    std::string header(TraceFormat::FileHeaderSize, '\0');
    TraceByteWriter out(reinterpret_cast<uint8_t*>(header.data()), header.size());
    out.Bytes(TraceFormat::Magic, sizeof(TraceFormat::Magic));
    out.Fixed32(TraceFormat::Version);
    out.Fixed32(0);
    return header;
}

// The checksum covers the payload but not the length, and must be taken once the payload is final.
// The size has to fit in 32 bits.
void TraceEncoder::BlockHeader(uint8_t* header, const uint8_t* payload, size_t size) {
    TraceByteWriter out(header, TraceFormat::BlockHeaderSize);
    out.Fixed32(static_cast<uint32_t>(size));
    out.Fixed32(TraceChecksum::Crc32(payload, size));
}

std::string TraceEncoder::Block(const std::string& records) {
    std::string block(TraceFormat::BlockHeaderSize, '\0');
    BlockHeader(reinterpret_cast<uint8_t*>(block.data()),
                reinterpret_cast<const uint8_t*>(records.data()), records.size());
    return block + records;
}
