/*
 * Turns the bytes of a trace file into checked records, one for each call of Next. The constructor
 * accepts the file header; Next then takes records from the block in memory and has NextBlock load
 * another when that one is used up, so a record never spans two blocks. Each record passes
 * CheckOrder before Decode reads its fields, and Decode hands frames to DecodeFrame. Frames are
 * stored as differences, so the reader keeps one running frame and builds each later frame on it.
 * A file that ends inside a block stops the reading with a reason, while wrong bytes throw
 * TraceError.
 */
#include "trace/trace_reader.h"

#include <cstring>

#include "trace/trace_byte_reader.h"
#include "trace/trace_checksum.h"
#include "trace/trace_error.h"

namespace {

// Writes the highest four bits first and keeps leading zeros, so the text has eight digits
// whatever the value: 26 becomes 0x0000001a.
std::string Hex32(uint32_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) text += digits[(value >> shift) & 15];
    return text;
}

// Goes through the bytes as unsigned char. As signed ones, the bytes from 0x80 up, which UTF-8
// text uses, would be negative and count as below 0x20.
bool HasControl(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

// A text of the header: bounded, and printable as it stands.
std::string ReadText(TraceByteReader& in, const char* what) {
    // Taken before the read, so that the error points at the start of the text and not past it.
    const uint64_t at = in.Offset();
    std::string text = in.Text(what, TraceFormat::MaxTextBytes);
    if (HasControl(text)) {
        throw TraceError(at, std::string("expected ") + what + " without control characters");
    }
    return text;
}

// Reads a count, then for each change a gap and the slot's new value. The gap counts from the slot
// after the previous change: slots 3, 4 and 10 are stored as gaps 3, 0 and 5, read back as 0 + 3,
// 4 + 0 and 5 + 5. Slots therefore come out in ascending order without duplicates.
void ReadChanges(TraceByteReader& in, TraceChanges& changes, const char* what) {
    changes.Count = static_cast<uint16_t>(in.Varint(what, TraceFormat::ArrayLength));
    // Starts at -1 so that the first gap is the slot itself.
    int previous = -1;
    for (uint16_t i = 0; i < changes.Count; ++i) {
        const uint64_t at = in.Offset();
        const uint64_t gap =
            in.Varint("the gap to the next changed slot", TraceFormat::ArrayLength);
        // The previous slot is at most 255 and a gap at most 256, so the sum can't overflow, but
        // it can pass the last slot. The check has to come before the index is narrowed to 16 bits
        // and before Apply uses it to address an array.
        const uint64_t index = static_cast<uint64_t>(previous + 1) + gap;
        if (index >= static_cast<uint64_t>(TraceFormat::ArrayLength)) {
            throw TraceError(at, std::string("expected a slot of 0 to 255 in ") + what +
                                     ", found slot " + std::to_string(index));
        }
        changes.Items[i] = TraceChange{static_cast<uint16_t>(index), in.Signed("a slot's value")};
        previous = static_cast<int>(index);
    }
}

// Writes just the listed slots; the others keep what the array held, so the caller must first fill
// it with the values the changes build on. There is no range check here, because ReadChanges has
// already refused slots outside the array.
void Apply(const TraceChanges& changes, TraceArray& array) {
    for (uint16_t i = 0; i < changes.Count; ++i) {
        array[changes.Items[i].Index] = changes.Items[i].Value;
    }
}

// Words for the error messages. A kind without a case here is named a call, so a new kind that is
// no call needs its own case.
const char* KindName(TraceKind kind) {
    switch (kind) {
        case TraceKind::Header:
            return "header";
        case TraceKind::SettingsFile:
        case TraceKind::SettingsOmitted:
            return "settings file";
        case TraceKind::FirstElapse:
            return "first frame";
        case TraceKind::Elapse:
            return "frame";
        case TraceKind::Stopped:
            return "end of the recording";
        default:
            return "call";
    }
}

}  // namespace

TraceReader::TraceReader(const TraceSource& source) : _source(source) {
    uint8_t header[TraceFormat::FileHeaderSize];
    const size_t got = _source.ReadAt(0, header, sizeof(header));
    // The size is tested first: after a short read the rest of the buffer is uninitialised and
    // must not be compared.
    if (got < sizeof(TraceFormat::Magic) ||
        std::memcmp(header, TraceFormat::Magic, sizeof(TraceFormat::Magic)) != 0) {
        throw TraceError(0,
                         "expected a trace, which starts with \"ATSTRACE\"; this file is no "
                         "trace of a Recorder");
    }
    // Bounded to the bytes that were read, not to the buffer. It starts at byte 0 and passes over
    // the magic again, which puts the version at byte 8 and the reserved field at byte 12, the
    // offsets the errors name.
    TraceByteReader in(header, got, 0);
    in.Bytes("the magic", sizeof(TraceFormat::Magic));
    _version = in.Fixed32("the trace format version");
    if (_version != TraceFormat::Version) {
        throw TraceError(8, "expected trace format version " +
                                std::to_string(TraceFormat::Version) + ", found version " +
                                std::to_string(_version) +
                                (_version > TraceFormat::Version
                                     ? ": the trace is newer than this atshost; use a newer one"
                                     : ""));
    }
    if (in.Fixed32("the reserved field") != 0) {
        throw TraceError(12, "expected 0 in the reserved field of the file header");
    }
    _next = TraceFormat::FileHeaderSize;
}

// Cuts the name at each '/' and tests one part at a time. A leading, trailing or doubled '/'
// yields an empty part and so fails: "a/" has the parts "a" and "".
bool TraceReader::IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 260 || HasControl(name)) return false;
    if (name.find('\\') != std::string::npos || name.find(':') != std::string::npos) return false;
    int parts = 0;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        // For the last part slash is npos. The count is then far larger than the text, and substr
        // stops at the end.
        const std::string part = name.substr(start, slash - start);
        // A part is counted only after it passed the other tests, and the ninth one fails.
        if (part.empty() || part == "." || part == ".." || ++parts > 8) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// Loads the block at _next, or returns false at the end of the trace. _cutShort tells the two ends
// apart: it stays empty when the file ends exactly between blocks. _blockOffset, _at and _next
// move only once the checksum has matched.
bool TraceReader::NextBlock() {
    const uint64_t size = _source.Size();
    if (_next == size) return false;
    uint8_t head[TraceFormat::BlockHeaderSize];
    const size_t got = _source.ReadAt(_next, head, sizeof(head));
    if (got < sizeof(head)) {
        _cutShort = "the trace ends at byte " + std::to_string(size) +
                    ", inside the header of a "
                    "block that starts at byte " +
                    std::to_string(_next);
        return false;
    }
    TraceByteReader in(head, sizeof(head), _next);
    const uint32_t length = in.Fixed32("a block length");
    const uint32_t checksum = in.Fixed32("a block checksum");
    // Checked before the buffer is resized, so a length in the file can't ask for more than the
    // bound. Refusing 0 also means that a loaded block has at least one byte for Next to read.
    if (length == 0 || length > TraceFormat::MaxBlockPayload) {
        throw TraceError(_next, "expected a block length of 1 to " +
                                    std::to_string(TraceFormat::MaxBlockPayload) +
                                    " bytes, found " + std::to_string(length));
    }
    const uint64_t payload = _next + TraceFormat::BlockHeaderSize;
    // The block's header was read whole, so payload doesn't lie past size and the subtraction
    // can't wrap.
    if (size - payload < length) {
        _cutShort = "the trace ends at byte " + std::to_string(size) +
                    ", inside the block that "
                    "starts at byte " +
                    std::to_string(_next) + " (" + std::to_string(length) + " bytes long, " +
                    std::to_string(size - payload) + " there)";
        return false;
    }
    _block.resize(length);
    // The size says these bytes exist, so a short read here is a failure to read and not a trace
    // cut short.
    if (_source.ReadAt(payload, _block.data(), length) != length) {
        throw TraceError(payload, "expected " + std::to_string(length) +
                                      " bytes of the block; the file could not be read there");
    }
    const uint32_t actual = TraceChecksum::Crc32(_block.data(), length);
    if (actual != checksum) {
        throw TraceError(_next, "expected the block's checksum " + Hex32(checksum) + ", found " +
                                    Hex32(actual) + ": the block is damaged");
    }
    _blockOffset = payload;
    _at = 0;
    _next = payload + length;
    return true;
}

// A record is a kind byte, a varint length and that many payload bytes. When a block's payload
// starts at byte 24 and its first record has 5 payload bytes, the kind is at 24, the length at 25
// and the payload at 26, and _at moves to 2 + 5 = 7.
TraceReader::Step TraceReader::Next(TraceRecord& record) {
    // Once the end is reached, further calls give the same answer without touching the source.
    if (_ended) return _cutShort.empty() ? Step::End : Step::CutShort;
    // _block starts out empty, so the first call loads the first block in the same way as later
    // ones.
    while (_at >= _block.size()) {
        if (!NextBlock()) {
            _ended = true;
            _block.clear();
            _at = 0;
            return _cutShort.empty() ? Step::End : Step::CutShort;
        }
    }
    const uint64_t offset = _blockOffset + _at;
    TraceByteReader in(_block.data() + _at, _block.size() - _at, offset);
    const uint8_t kind = in.Byte("a record kind");
    if (kind == 0 || kind > TraceKindLast) {
        throw TraceError(offset, "expected a record kind (1 to " + std::to_string(TraceKindLast) +
                                     "), found " + std::to_string(kind));
    }
    const uint64_t lengthAt = in.Offset();
    const size_t length =
        static_cast<size_t>(in.Varint("the record's length", TraceFormat::MaxBlockPayload));
    if (length > in.Remaining()) {
        throw TraceError(lengthAt,
                         "expected a record length of at most " + std::to_string(in.Remaining()) +
                             " bytes (the rest of its block), found " + std::to_string(length));
    }
    const uint64_t payload = in.Offset();
    // The order is judged before the payload is decoded, so a misplaced record can't alter the
    // running frame or the settings totals.
    CheckOrder(static_cast<TraceKind>(kind), offset);
    // Drops what an earlier call left in the caller's record, as Decode fills in just the part
    // that belongs to the kind.
    record = TraceRecord{};
    record.Kind = static_cast<TraceKind>(kind);
    record.Offset = offset;
    Decode(record, record.Kind, _block.data() + (payload - _blockOffset), length, payload);
    _at = static_cast<size_t>(payload - _blockOffset) + length;
    return Step::Record;
}

// Compares the kind with what earlier records left in the flags. The order it accepts is the
// header, then settings files, then calls and frames, with nothing after a Stopped record. Only
// _callsBegun is set here; Decode and DecodeFrame set the other flags while they read the records
// concerned.
void TraceReader::CheckOrder(TraceKind kind, uint64_t offset) {
    if (_stopped) {
        throw TraceError(offset,
                         "expected the end of the trace after the record that stopped "
                         "the recording");
    }
    if (!_haveHeader && kind != TraceKind::Header) {
        throw TraceError(offset, std::string("expected the header record first, found a ") +
                                     KindName(kind) + " record");
    }
    if (_haveHeader && kind == TraceKind::Header) {
        throw TraceError(offset, "expected one header record only, found a second one");
    }
    const bool settings = kind == TraceKind::SettingsFile || kind == TraceKind::SettingsOmitted;
    if (settings && _callsBegun) {
        throw TraceError(offset,
                         "expected settings files right after the header, before the "
                         "first call");
    }
    // A later frame holds differences only, which mean nothing without the first frame's arrays.
    if (kind == TraceKind::Elapse && !_haveFirstFrame) {
        throw TraceError(offset,
                         "expected the first frame (with the arrays whole) before a "
                         "later frame");
    }
    if (kind == TraceKind::FirstElapse && _haveFirstFrame) {
        throw TraceError(offset, "expected one first frame only, found a second one");
    }
    // Frames and the Stopped record count too, so settings files can't follow those either.
    if (kind != TraceKind::Header && !settings) _callsBegun = true;
}

void TraceReader::Decode(TraceRecord& record, TraceKind kind, const uint8_t* payload, size_t size,
                         uint64_t offset) {
    // Bounded to this record's payload, so a field that runs over can't take bytes of the next
    // record. ExpectEnd at the end catches the opposite case, bytes that no field used.
    TraceByteReader in(payload, size, offset);
    switch (kind) {
        case TraceKind::Header: {
            TraceHeader& h = record.Header;
            h.RecorderVersion = ReadText(in, "the Recorder's version");
            h.PointerBits = static_cast<uint32_t>(in.Varint("the pointer width", 64));
            if (h.PointerBits != 32 && h.PointerBits != 64) {
                // A number up to 64 takes one varint byte in its shortest form, so the byte just
                // read is the one to name.
                throw TraceError(in.Offset() - 1, "expected a pointer width of 32 or 64, found " +
                                                      std::to_string(h.PointerBits));
            }
            h.Platform = ReadText(in, "the platform");
            h.Started = ReadText(in, "the start time");
            h.ProcessId = static_cast<uint32_t>(in.Varint("the process id", 0xFFFFFFFFu));
            h.PluginName = ReadText(in, "the wrapped library's name");
            h.PluginSize = in.Varint("the wrapped library's size", UINT64_MAX);
            const std::string digest = in.Bytes("the wrapped library's SHA-256", 32);
            std::memcpy(h.PluginSha256.data(), digest.data(), 32);
            h.Exports = static_cast<uint32_t>(in.Varint("the exports mask", TraceAllExports));
            h.PluginVersion = in.Signed("the plug-in's version");
            _haveHeader = true;
            break;
        }
        case TraceKind::SettingsFile:
        case TraceKind::SettingsOmitted: {
            const uint64_t at = in.Offset();
            TraceSettingsFile& file = record.Settings;
            file.Name = in.Text("a settings file's name", 260);
            if (!IsSafeName(file.Name)) {
                throw TraceError(at,
                                 "expected a settings file's name relative to the plug-in's "
                                 "folder ('/' between parts, no '..'), found an unsafe one");
            }
            // Left-out files count towards this number, but their sizes don't count towards the
            // bytes in all.
            if (++_settingsFiles > TraceFormat::MaxSettingsFiles) {
                throw TraceError(at, "expected at most " +
                                         std::to_string(TraceFormat::MaxSettingsFiles) +
                                         " settings files");
            }
            file.Omitted = kind == TraceKind::SettingsOmitted;
            if (file.Omitted) {
                file.Size = in.Varint("the left-out file's size", UINT64_MAX);
            } else {
                // The contents carry no length of their own: what remains of the record after the
                // name is the file.
                file.Size = in.Remaining();
                _settingsBytes += file.Size;
                if (_settingsBytes > TraceFormat::MaxSettingsBytes) {
                    throw TraceError(at, "expected settings files of at most " +
                                             std::to_string(TraceFormat::MaxSettingsBytes) +
                                             " bytes in all");
                }
                file.Bytes = in.Bytes("the settings file's bytes", in.Remaining());
            }
            break;
        }
        case TraceKind::GetPluginVersion:
        case TraceKind::Initialize:
        case TraceKind::SetPower:
        case TraceKind::SetBrake:
        case TraceKind::SetReverser:
        case TraceKind::KeyDown:
        case TraceKind::KeyUp:
        case TraceKind::HornBlow:
        case TraceKind::SetSignal:
            record.Value = in.Signed("the call's argument");
            break;
        case TraceKind::SetVehicleSpec:
            record.Vehicle.BrakeNotches = in.Signed("the brake notches");
            record.Vehicle.PowerNotches = in.Signed("the power notches");
            record.Vehicle.AtsNotch = in.Signed("the ATS notch");
            record.Vehicle.B67Notch = in.Signed("the B67 notch");
            record.Vehicle.Cars = in.Signed("the cars");
            break;
        case TraceKind::SetBeaconData:
            record.Beacon.Type = in.Signed("the beacon's type");
            record.Beacon.Signal = in.Signed("the beacon's signal");
            record.Beacon.Distance = in.Float("the beacon's distance");
            record.Beacon.Optional = in.Signed("the beacon's optional value");
            break;
        case TraceKind::FirstElapse:
        case TraceKind::Elapse:
            DecodeFrame(kind, in);
            record.Frame = &_frame;
            break;
        case TraceKind::Stopped: {
            const uint8_t reason = in.Byte("the reason the recording stopped");
            if (reason < 1 || reason > 3) {
                throw TraceError(in.Offset() - 1,
                                 "expected a reason of 1 to 3, found " + std::to_string(reason));
            }
            record.Stop = static_cast<TraceStopReason>(reason);
            _stopped = true;
            break;
        }
        // These calls have no argument, so their payload must be empty.
        case TraceKind::Load:
        case TraceKind::Dispose:
        case TraceKind::DoorOpen:
        case TraceKind::DoorClose:
            break;
    }
    in.ExpectEnd(KindName(kind));
}

// Updates _frame in place; a clear bit in a mask keeps the value of the frame before. Entry arrays
// are the last exit plus the host's changes, exit arrays are the entry plus the plug-in's. If slot
// 5 ended the last frame as 3, the host sets 7 and the plug-in 9, entry holds 7, exit holds 9, and
// the next frame starts from 9.
void TraceReader::DecodeFrame(TraceKind kind, TraceByteReader& in) {
    const bool first = kind == TraceKind::FirstElapse;
    const uint64_t maskAt = in.Offset();
    const uint32_t fields =
        static_cast<uint32_t>(in.Varint("the frame's field mask", TraceFormat::AllStateFields));
    if (first && fields != TraceFormat::AllStateFields) {
        throw TraceError(maskAt, "expected every field of the vehicle state in the first frame");
    }
    TraceFrame& f = _frame;
    f.First = first;
    f.StateFields = fields;
    AtsVehicleState& s = f.State;
    if (fields & 1u) s.Location = in.Double("the location");
    if (fields & 2u) s.Speed = in.Float("the speed");
    if (fields & 4u) {
        const int32_t delta = in.Signed("the time step");
        // The step is added as unsigned because signed overflow is undefined: INT32_MAX plus a
        // step of 5 wraps to INT32_MIN + 4. The first frame counts from 0, so its step is the time
        // itself.
        s.Time = static_cast<int32_t>(static_cast<uint32_t>(first ? 0 : s.Time) +
                                      static_cast<uint32_t>(delta));
    }
    float* pressures[6] = {&s.BcPressure, &s.MrPressure,  &s.ErPressure,
                           &s.BpPressure, &s.SapPressure, &s.Current};
    for (int i = 0; i < 6; ++i) {
        // 8 << i runs from 8 to 256, so the order of the pointers above is part of the file
        // format.
        if (fields & (8u << i)) *pressures[i] = in.Float("a pressure or the current");
    }
    if (first) {
        for (int32_t& value : f.EntryPanel) value = in.Signed("a panel slot");
        for (int32_t& value : f.EntrySound) value = in.Signed("a sound slot");
        f.HostPanel.Count = 0;
        f.HostSound.Count = 0;
        _haveFirstFrame = true;
    } else {
        ReadChanges(in, f.HostPanel, "the host's panel changes");
        ReadChanges(in, f.HostSound, "the host's sound changes");
        // Must come before the exit arrays are rebuilt below, while they still hold the end of the
        // last frame.
        f.EntryPanel = f.ExitPanel;
        f.EntrySound = f.ExitSound;
        Apply(f.HostPanel, f.EntryPanel);
        Apply(f.HostSound, f.EntrySound);
    }
    ReadChanges(in, f.PluginPanel, "the plug-in's panel changes");
    ReadChanges(in, f.PluginSound, "the plug-in's sound changes");
    f.ExitPanel = f.EntryPanel;
    f.ExitSound = f.EntrySound;
    Apply(f.PluginPanel, f.ExitPanel);
    Apply(f.PluginSound, f.ExitSound);
    const uint64_t resultAt = in.Offset();
    const uint32_t result =
        static_cast<uint32_t>(in.Varint("the result's field mask", TraceFormat::AllResultFields));
    if (first && result != TraceFormat::AllResultFields) {
        throw TraceError(resultAt, "expected every field of the result in the first frame");
    }
    int32_t* handles[4] = {&f.Result.Brake, &f.Result.Power, &f.Result.Reverser,
                           &f.Result.ConstantSpeed};
    for (int i = 0; i < 4; ++i) {
        if (result & (1u << i)) *handles[i] = in.Signed("a handle of the result");
    }
}
