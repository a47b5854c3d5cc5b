// Recorder: a plug-in that sits between the simulator and the real plug-in, forwards every call
// unchanged (the host's own arrays, not copies), returns exactly what the plug-in returns, and
// writes all of it into a trace (trace_format.h), one per Load, for `atshost replay`.
//
// Life of a load, on the host's thread:
//   - the first call of the simulator (GetPluginVersion or Load): Recorder.ini is read, the
//     writer thread starts, then the wrapped plug-in is loaded (in that order: a plug-in that
//     reads its settings at every thread start never sees the writer's start);
//   - Load: a new trace in the Traces folder (YYYYMMDD-HHMMSS-PID.trace), its header, the
//     wrapped library's name, size and SHA-256 and its folder's settings files; then every call;
//   - Dispose: forwarded, the trace finished and closed, the writer thread ended, the wrapped
//     plug-in unloaded. A later Load starts over.
// Inside a frame nothing is allocated, opened or waited for; when the writer falls behind,
// recording stops and the plug-in runs on. A call the wrapped plug-in lacks is recorded and not
// forwarded; GetPluginVersion then answers the interface version.
//
// The sixteen exports (recorder_exports.cpp) call the one instance; the library's load routine
// calls CheckFolder only. Nothing here loads or frees a library from the load routine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "recorder/recorder_log.h"
#include "recorder/recorder_settings.h"
#include "recorder/recorder_wrapped_library.h"
#include "recorder/recorder_writer.h"
#include "runtime/ats_host_interface.h"

class Recorder {
  public:
    static constexpr int32_t InterfaceVersion = 0x00020000;
    // The ring between the host's thread and the writer: minutes of frames.
    static constexpr size_t RingBytes = 4u * 1024 * 1024;

    // `folder` is the Recorder's own folder.
    explicit Recorder(std::string folder);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // What the library's load routine checks before the simulator may use the Recorder in
    // `folder`: Recorder.ini is there and sound, and the plug-in it names is a file. On false,
    // Recorder.log says why.
    static bool CheckFolder(const std::string& folder);

    void Load() noexcept;
    void Dispose() noexcept;
    int32_t GetPluginVersion() noexcept;
    void SetVehicleSpec(AtsVehicleSpec vehicle) noexcept;
    void Initialize(int32_t position) noexcept;
    AtsHandles Elapse(AtsVehicleState state, int32_t* panel, int32_t* sound) noexcept;
    void SetPower(int32_t position) noexcept;
    void SetBrake(int32_t position) noexcept;
    void SetReverser(int32_t position) noexcept;
    void KeyDown(int32_t key) noexcept;
    void KeyUp(int32_t key) noexcept;
    void HornBlow(int32_t horn) noexcept;
    void DoorOpen() noexcept;
    void DoorClose() noexcept;
    void SetSignal(int32_t signal) noexcept;
    void SetBeaconData(AtsBeaconData beacon) noexcept;

  private:
    void Prepare() noexcept;
    bool OpenTrace();
    void CloseTrace();
    void Record(TraceEncoder::Bytes bytes);
    void Record(TraceKind kind);
    void Record(TraceKind kind, int32_t value);
    bool IsRecording() const {
        return _session != nullptr && _session->Recording.load(std::memory_order_relaxed);
    }

    std::string _folder;
    RecorderLog _log;
    RecorderWriter _writer;
    std::unique_ptr<RecorderSettings> _settings;
    std::unique_ptr<RecorderWrappedLibrary> _wrapped;
    std::unique_ptr<RecorderSession> _session;
    bool _prepared = false;
    AtsHandles _driver{};  // the handles last reported, for a plug-in without Elapse
};
