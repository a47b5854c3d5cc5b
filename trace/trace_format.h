// The trace format: what a Recorder writes while a plug-in runs in the simulator, and what
// `atshost replay` reads back. Shared by both sides; depends on nothing of the host.
//
// A trace file is
//   the file header, 16 bytes: the magic "ATSTRACE", the format version (uint32, now 1) and a
//   reserved uint32 (0);
//   then blocks, each: the payload's length (uint32, 1 to MaxBlockPayload), the CRC-32 of the
//   payload (uint32, the polynomial of zip and PNG), the payload: whole records.
// All fixed-width numbers are little-endian. A trace cut short (the simulator crashed, the
// process was killed) ends inside a block; everything before that block is sound.
//
// A record is its kind (one byte, TraceKind), its payload's length (varint) and the payload.
// Varints are unsigned LEB128 (seven bits a byte, low bits first); signed values are zigzag
// coded first (0, -1, 1, -2 ... as 0, 1, 2, 3 ...). Texts are a varint length and UTF-8 bytes.
//
// The records, in the order a Recorder writes them for one Load:
//   Header         the Recorder's version, pointer width, platform, the local start time, the
//                  process id, the wrapped library's file name, size and SHA-256, the exports it
//                  has (bit i: the i-th call of TraceCalls), and its GetPluginVersion answer
//   SettingsFile*  a settings file of the wrapped plug-in's folder: name ('/' between parts) and
//                  bytes; SettingsOmitted: name and size of one left out (over the bound)
//   then one record per call, in the order the host made them:
//   Load, Dispose, DoorOpen, DoorClose                 nothing more
//   GetPluginVersion                                   the answer (zigzag)
//   Initialize, SetPower, SetBrake, SetReverser, KeyDown, KeyUp, HornBlow, SetSignal
//                                                      the argument (zigzag)
//   SetVehicleSpec                                     five zigzag fields
//   SetBeaconData                                      type, signal (zigzag), distance (float32
//                                                      bits, uint32), optional (zigzag)
//   FirstElapse    the first frame: the whole vehicle state, the host's panel and sound arrays
//                  whole (256 zigzag values each), the plug-in's changes, the whole result
//   Elapse         any later frame: the state's changed fields, the host's changes to each array
//                  (entry against the previous exit), the plug-in's changes (exit against entry),
//                  the result's changed fields
//   Stopped        the Recorder stopped recording (a reason code, TraceStopReason); nothing
//                  follows
// A frame's state: a field mask (varint; bit order Location, Speed, Time, BcPressure,
// MrPressure, ErPressure, BpPressure, SapPressure, Current), then each field in the mask:
// Location as float64 bits (8 bytes), Time as the zigzag difference from the previous frame's
// Time, the others as float32 bits (4 bytes). A change list: a count (0 to 256), then per change
// the gap from the previous index (varint: index - previous - 1, the first from -1) and the new
// value (zigzag). A result: a mask (bits Brake, Power, Reverser, ConstantSpeed) and each field in
// it as zigzag; FirstElapse has all four.
#pragma once

#include <cstddef>
#include <cstdint>

namespace TraceFormat {

constexpr char Magic[8] = {'A', 'T', 'S', 'T', 'R', 'A', 'C', 'E'};
constexpr uint32_t Version = 1;
constexpr size_t FileHeaderSize = 16;
constexpr size_t BlockHeaderSize = 8;
// The largest block payload a reader accepts: the largest settings file and its name.
constexpr uint32_t MaxBlockPayload = 2u * 1024 * 1024;
// The size a writer aims for: blocks of frames are cut at whole records below this.
constexpr uint32_t WriterBlockPayload = 64u * 1024;
// The settings files a trace carries, in all.
constexpr uint64_t MaxSettingsBytes = 1024u * 1024;
constexpr uint32_t MaxSettingsFiles = 256;
constexpr uint32_t MaxTextBytes = 4096;
constexpr int ArrayLength = 256;
constexpr uint32_t StateFieldCount = 9;
constexpr uint32_t AllStateFields = (1u << StateFieldCount) - 1;
constexpr uint32_t AllResultFields = 0xF;
// The largest record a frame can make (every slot of both arrays changed twice): the size of an
// encoder's scratch buffer.
constexpr size_t MaxFrameRecord =
    1 + 5 + 5 + 8 + 5 + 7 * 4 + 4 * (3 + ArrayLength * (2 + 5)) + 1 + 4 * 5;

}  // namespace TraceFormat

enum class TraceKind : uint8_t {
    Header = 1,
    SettingsFile = 2,
    SettingsOmitted = 3,
    Load = 4,
    Dispose = 5,
    GetPluginVersion = 6,
    SetVehicleSpec = 7,
    Initialize = 8,
    SetPower = 9,
    SetBrake = 10,
    SetReverser = 11,
    KeyDown = 12,
    KeyUp = 13,
    HornBlow = 14,
    DoorOpen = 15,
    DoorClose = 16,
    SetSignal = 17,
    SetBeaconData = 18,
    FirstElapse = 19,
    Elapse = 20,
    Stopped = 21,
};
constexpr uint8_t TraceKindLast = 21;

// Why a Recorder stopped recording.
enum class TraceStopReason : uint8_t {
    BufferFull = 1,  // the writer fell behind: no room left for the frame's record
    SizeLimit = 2,   // the trace reached MaxMegabytes
    WriteFailed = 3  // the system refused a write (a full disk)
};
