// TraceReader: reads a trace (trace_format.h) record by record, as untrusted input: a trace comes
// from another person's machine. Memory stays bounded whatever the file says (one block of at
// most TraceFormat::MaxBlockPayload bytes, one frame, the settings' bound); every count, index,
// length and order is checked, and every fault throws TraceError naming the byte offset in the
// file and what was expected there.
//
// A trace cut short (the recording process died) is no fault: Next then returns CutShort once,
// with CutShortReason saying where the trace ends, after every whole block before it.
//
// Used by `atshost replay` and the tests on one thread. The source is borrowed for the reader's
// life; a record's Frame points into the reader and stays valid until the next call of Next.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trace/trace_record.h"
#include "trace/trace_source.h"

class TraceReader {
  public:
    // Checks the file header; throws TraceError when the bytes are no trace of a known version.
    explicit TraceReader(const TraceSource& source);

    enum class Step { Record, End, CutShort };
    Step Next(TraceRecord& record);

    const std::string& CutShortReason() const { return _cutShort; }

    // The header's format version (1).
    uint32_t Version() const { return _version; }

    // Whether a settings or file name from a trace is safe to write below a folder: relative,
    // '/' between at most 8 parts, none empty, "." or "..", no '\', ':' or control characters.
    static bool IsSafeName(const std::string& name);

  private:
    bool NextBlock();
    void Decode(TraceRecord& record, TraceKind kind, const uint8_t* payload, size_t size,
                uint64_t offset);
    void DecodeFrame(TraceKind kind, class TraceByteReader& in);
    void CheckOrder(TraceKind kind, uint64_t offset);

    const TraceSource& _source;
    uint32_t _version = 0;
    std::vector<uint8_t> _block;
    uint64_t _blockOffset = 0;  // file offset of the current block's payload
    size_t _at = 0;             // position in the current block
    uint64_t _next = 0;         // file offset of the next block's header
    bool _ended = false;
    std::string _cutShort;

    bool _haveHeader = false;
    bool _callsBegun = false;
    bool _haveFirstFrame = false;
    bool _stopped = false;
    uint64_t _settingsBytes = 0;
    uint32_t _settingsFiles = 0;
    TraceFrame _frame;
};
