/*
 * Moves records from a session's ring into its trace file on a separate thread. Run wakes at
 * intervals and calls Drain, which measures whole records, copies them behind a block header in
 * the one _block buffer and, once they are written, consumes them. Stop ends recording from this
 * thread, while StoppedByHost carries an end from the host's thread; Reported keeps the two from
 * both logging a message.
 */
#include "recorder/recorder_writer.h"

#include <algorithm>

#include "trace/trace_format.h"

namespace {

// A block: its header, up to a writer's payload and one more record.
constexpr size_t kBlockBytes = TraceFormat::BlockHeaderSize + TraceFormat::WriterBlockPayload +
                               TraceFormat::MaxFrameRecord + 8;
// Room kept under the size limit for the block that says the recording stopped.
constexpr uint64_t kStopBlockBytes = TraceFormat::BlockHeaderSize + 8;

// The whole length of the record at `skip` in the ring (kind, length varint, payload); 0 when
// the ring does not hold it whole (it always does: records go in whole).
size_t RecordLength(const RecorderRing& ring, size_t skip, size_t available) {
    size_t length = 0;
    size_t at = skip + 1;
    for (int shift = 0; shift < 28 && at < skip + available; shift += 7, ++at) {
        const uint8_t byte = ring.PeekByte(at);
        // Seven bits per byte, lowest group first: 0x85 0x01 gives 5 + 128 = 133, and the result
        // is 1 kind byte + 2 length bytes + 133 = 136.
        length |= static_cast<size_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) return at + 1 - skip + length;
    }
    return 0;
}

}  // namespace

RecorderWriter::RecorderWriter(const RecorderLog& log)
    : _log(log), _block(new uint8_t[kBlockBytes]) {}

RecorderWriter::~RecorderWriter() {
    Finish();
}

bool RecorderWriter::Start() {
    // Finish leaves the flag set, so it must be cleared before a new thread reads it.
    _quit.store(false);
    return _thread.Start(&RecorderWriter::Body, this);
}

void RecorderWriter::Begin(RecorderSession* session) {
    // Release pairs with the acquire in Run, so the thread sees the session's fields as filled in
    // before this call.
    _session.store(session, std::memory_order_release);
}

void RecorderWriter::Finish() {
    if (!_thread.IsRunning()) return;
    _quit.store(true, std::memory_order_release);
    _thread.Wake();
    _thread.Join();
    _session.store(nullptr);
}

void RecorderWriter::Body(void* self) {
    static_cast<RecorderWriter*>(self)->Run();
}

void RecorderWriter::Run() {
    for (;;) {
        // Read before draining, not after: once the flag is seen, one full Drain still follows, so
        // records queued before Finish reach the file before it closes.
        const bool quitting = _quit.load(std::memory_order_acquire);
        if (RecorderSession* session = _session.load(std::memory_order_acquire)) {
            Drain(*session);
            if (quitting) session->File.Close();
        }
        if (quitting) return;
        _thread.SleepFor(FlushMilliseconds);
    }
}

bool RecorderWriter::WriteBlock(RecorderSession& session, size_t size, std::string& error) {
    TraceEncoder::BlockHeader(_block.get(), _block.get() + TraceFormat::BlockHeaderSize, size);
    const size_t total = TraceFormat::BlockHeaderSize + size;
    if (!session.File.Write(_block.get(), total, &error)) return false;
    session.Written += total;
    return true;
}

void RecorderWriter::Drain(RecorderSession& session) {
    for (;;) {
        const size_t available = session.Ring.Available();
        if (available == 0) break;
        // Both conditions matter: when the host's thread stopped recording, Reported is still
        // false here, so the records already queued are written first.
        if (!session.Recording.load(std::memory_order_acquire) && session.Reported) {
            session.Ring.Consume(available);  // what came after the end is not written
            break;
        }
        size_t size = 0;
        // The payload limit is tested before adding a record, so a block may pass it by one
        // record; kBlockBytes has room for that.
        while (size < TraceFormat::WriterBlockPayload && size < available) {
            const size_t length = RecordLength(session.Ring, size, available - size);
            if (length == 0 || size + length > available) break;
            size += length;
        }
        if (size == 0) break;
        session.Ring.Peek(0, _block.get() + TraceFormat::BlockHeaderSize, size);
        // Counting the stop block in advance leaves space for it below the limit. The records just
        // peeked are then dropped: the next turn finds Reported set and consumes them.
        if (session.Written + TraceFormat::BlockHeaderSize + size + kStopBlockBytes >
            session.Limit) {
            Stop(session, TraceStopReason::SizeLimit, std::string());
            continue;
        }
        std::string error;
        if (!WriteBlock(session, size, error)) {
            Stop(session, TraceStopReason::WriteFailed, error);
            continue;
        }
        session.Ring.Consume(size);
    }
    // Checked after the loop, so the message comes once the queued records are handled, and not at
    // all if Stop has already logged one.
    const uint8_t byHost = session.StoppedByHost.load(std::memory_order_acquire);
    if (byHost != 0 && !session.Reported) {
        session.Reported = true;
        _log.Fault(StopMessage(static_cast<TraceStopReason>(byHost), session, std::string()));
    }
}

void RecorderWriter::Stop(RecorderSession& session, TraceStopReason reason,
                          const std::string& detail) {
    session.Recording.store(false, std::memory_order_release);
    session.Reported = true;
    // After a refused write no closing record is attempted. Otherwise it overwrites the peeked
    // payload in _block, which is no longer needed.
    if (reason != TraceStopReason::WriteFailed) {
        // Built here: the session's encoder belongs to the host's thread.
        uint8_t record[3] = {static_cast<uint8_t>(TraceKind::Stopped), 1,
                             static_cast<uint8_t>(reason)};
        std::copy(record, record + 3, _block.get() + TraceFormat::BlockHeaderSize);
        std::string ignored;
        WriteBlock(session, sizeof(record), ignored);
    }
    _log.Fault(StopMessage(reason, session, detail));
}

std::string RecorderWriter::StopMessage(TraceStopReason reason, const RecorderSession& session,
                                        const std::string& detail) {
    const std::string runsOn =
        "; " + session.PluginName + " runs on, unrecorded. The trace: " + session.Path;
    switch (reason) {
        case TraceStopReason::BufferFull:
            return "Recorder: stopped recording: the trace could not be written fast enough (no "
                   "free buffer)" +
                   runsOn;
        case TraceStopReason::SizeLimit:
            return "Recorder: stopped recording: the trace reached MaxMegabytes = " +
                   std::to_string(session.Limit / (1024 * 1024)) +
                   " (Recorder.ini); raise it to record longer drives" + runsOn;
        case TraceStopReason::WriteFailed:
            return "Recorder: stopped recording: the trace cannot be written (" + detail +
                   "); free some space on its drive" + runsOn;
    }
    return std::string();
}
