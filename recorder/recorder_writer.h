// RecorderWriter: the Recorder's writer thread and the trace it writes. The host's thread puts
// whole records into the session's ring (RecorderRing) and never waits; this thread wakes every
// FlushMilliseconds, cuts what the ring holds into blocks of whole records (length and CRC-32,
// trace_format.h) and writes them, so that a crash of the simulator loses at most the last
// fraction of a second. At MaxMegabytes, or when the system refuses a write, it stops
// recording and says why (RecorderLog); the wrapped plug-in runs on regardless.
//
// The Recorder starts the thread (Start) before it loads the wrapped plug-in, hands it a session
// at each Load (Begin) and ends it at Dispose (Finish: drains, closes the trace, joins). The
// session is owned by the Recorder and must outlive Finish. In steady state the thread
// allocates nothing and opens nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform_file_stream.h"
#include "platform/platform_thread.h"
#include "recorder/recorder_log.h"
#include "recorder/recorder_ring.h"
#include "trace/trace_encoder.h"

// One trace being written.
struct RecorderSession {
    RecorderSession(PlatformFileStream file, uint64_t written, uint64_t limit, size_t ringBytes)
        : File(std::move(file)), Written(written), Limit(limit), Ring(ringBytes) {}

    PlatformFileStream File;
    std::string Path;        // the real path of the trace, for messages
    std::string PluginName;  // the wrapped library's file name, for messages
    uint64_t Written;        // bytes in the file
    uint64_t Limit;          // MaxMegabytes in bytes
    RecorderRing Ring;
    TraceEncoder Encoder;
    // Cleared by either thread when recording stops; the host's thread then records nothing.
    std::atomic<bool> Recording{true};
    // Set by the host's thread when a record did not fit (TraceStopReason), 0 otherwise.
    std::atomic<uint8_t> StoppedByHost{0};
    bool Reported = false;  // the writer thread said why recording stopped
};

class RecorderWriter {
  public:
    static constexpr int FlushMilliseconds = 200;

    explicit RecorderWriter(const RecorderLog& log);
    ~RecorderWriter();
    RecorderWriter(const RecorderWriter&) = delete;
    RecorderWriter& operator=(const RecorderWriter&) = delete;

    bool Start();
    void Begin(RecorderSession* session);
    // Writes what is left, closes the trace, ends the thread.
    void Finish();
    bool IsRunning() const { return _thread.IsRunning(); }

    // A message for a recording that stopped for `reason`.
    static std::string StopMessage(TraceStopReason reason, const RecorderSession& session,
                                   const std::string& detail);

  private:
    static void Body(void* self);
    void Run();
    void Drain(RecorderSession& session);
    void Stop(RecorderSession& session, TraceStopReason reason, const std::string& detail);
    bool WriteBlock(RecorderSession& session, size_t size, std::string& error);

    const RecorderLog& _log;
    PlatformThread _thread;
    std::atomic<RecorderSession*> _session{nullptr};
    std::atomic<bool> _quit{false};
    std::unique_ptr<uint8_t[]> _block;
};
