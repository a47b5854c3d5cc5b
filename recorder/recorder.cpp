#include "recorder/recorder.h"

#include <cstring>
#include <vector>

#include "miravel_version.h"
#include "platform/platform_environment.h"
#include "platform/platform_file_stream.h"
#include "platform/platform_folder.h"
#include "platform/platform_module.h"
#include "recorder/recorder_settings_snapshot.h"

namespace {

std::string FileNameOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

// Creates `path` and the folders above it that are missing (at most 32 levels).
bool MakeFolders(const std::string& path, int depth = 0) {
    if (PlatformFolder::IsFolder(path)) return true;
    if (depth > 32 || path.empty()) return false;
    const std::string parent = FolderOf(path);
    if (parent != path && parent != "." && !MakeFolders(parent, depth + 1)) return false;
    return PlatformFolder::MakeFolder(path) || PlatformFolder::IsFolder(path);
}

// Whether the files at `a` and `b` hold the same bytes (read in pieces, at most 1 GB).
bool SameBytes(const std::string& a, const std::string& b) {
    std::string error;
    const PlatformFileStream one = PlatformFileStream::OpenForReading(a, error);
    const PlatformFileStream two = PlatformFileStream::OpenForReading(b, error);
    if (!one.IsOpen() || !two.IsOpen() || one.Size() != two.Size()) return false;
    std::vector<char> x(64 * 1024), y(64 * 1024);
    for (uint64_t at = 0; at < one.Size() && at < (1ull << 30);) {
        const size_t got = one.ReadAt(at, x.data(), x.size());
        if (got == 0 || two.ReadAt(at, y.data(), got) != got ||
            std::memcmp(x.data(), y.data(), got) != 0) {
            return false;
        }
        at += got;
    }
    return true;
}

}  // namespace

Recorder::Recorder(std::string folder) : _folder(std::move(folder)), _log(_folder), _writer(_log) {}

Recorder::~Recorder() {
    _writer.Finish();
    _session.reset();
    // Never unloaded from here: this runs inside the system's unload of the Recorder, where
    // freeing another library is not allowed. A Recorder unloaded without Dispose leaves the
    // wrapped library loaded.
    (void)_wrapped.release();
}

bool Recorder::CheckFolder(const std::string& folder) {
    std::vector<std::string> errors, warnings;
    std::optional<RecorderSettings> settings = RecorderSettings::Read(folder, errors, warnings);
    if (settings) {
        const std::string plugin = settings->PluginPath(folder);
        if (!PlatformFolder::IsFile(plugin)) {
            errors.push_back(RecorderSettings::Resolve(folder, RecorderSettings::FileName) + ":" +
                             std::to_string(settings->PluginLine()) +
                             ": Plugin = " + settings->Plugin() + ": there is no such file (" +
                             plugin + "); put the plug-in's DLL there or correct the name");
        } else if (SameBytes(plugin, PlatformModule::OwnModulePath())) {
            // Wrapping itself, the Recorder would call its own entry points without end. A copy
            // of it in this folder reads this Recorder.ini and names itself, so the same check
            // stops a copy too.
            errors.push_back(RecorderSettings::Resolve(folder, RecorderSettings::FileName) + ":" +
                             std::to_string(settings->PluginLine()) +
                             ": Plugin = " + settings->Plugin() +
                             ": that is a Recorder, not the plug-in it records, and it would "
                             "record itself without end; name the plug-in's own DLL, for example "
                             "Plugin = Miravel.dll");
        }
    }
    const RecorderLog log(folder);
    for (const std::string& e : errors) log.Fault("Recorder: refused to load: " + e);
    return errors.empty();
}

void Recorder::Prepare() noexcept {
    if (_prepared) return;
    _prepared = true;
    try {
        // Natively this is the first check (a shared object cannot refuse its load); on Windows
        // the load routine made it already.
        if (!CheckFolder(_folder)) return;
        std::vector<std::string> errors, warnings;
        std::optional<RecorderSettings> settings =
            RecorderSettings::Read(_folder, errors, warnings);
        for (const std::string& w : warnings) _log.Note("Recorder: warning: " + w);
        for (const std::string& e : errors) _log.Fault("Recorder: " + e);
        if (!settings) return;
        _settings = std::make_unique<RecorderSettings>(*settings);
        // The thread first, then the plug-in (see the header).
        if (!_writer.IsRunning() && !_writer.Start()) {
            _log.Fault("Recorder: the writer thread cannot be started; nothing is recorded");
        }
        _wrapped = std::make_unique<RecorderWrappedLibrary>(_settings->PluginPath(_folder));
        if (!_wrapped->IsLoaded()) {
            _log.Fault("Recorder: Plugin = " + _settings->Plugin() + " (Recorder.ini line " +
                       std::to_string(_settings->PluginLine()) +
                       ") cannot be loaded: " + _wrapped->Error() +
                       ". Use a plug-in DLL of the same width as this Recorder.dll (32-bit or "
                       "64-bit)");
            _wrapped.reset();
        }
    } catch (...) {
        _wrapped.reset();
    }
}

bool Recorder::OpenTrace() {
    const std::string folder = _settings->TracesPath(_folder);
    if (!MakeFolders(folder)) {
        _log.Fault("Recorder: the traces folder cannot be made: " + folder +
                   "; nothing is recorded. Name a folder you may write in Traces = (Recorder.ini)");
        return false;
    }
    const std::string stem =
        RecorderLog::LocalTime(true) + "-" + std::to_string(PlatformEnvironment::ProcessId());
    PlatformFileStream file;
    std::string error;
    for (int n = 1; n <= 100 && !file.IsOpen(); ++n) {
        const std::string name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".trace";
        file = PlatformFileStream::CreateNew(RecorderSettings::Resolve(folder, name), error);
    }
    if (!file.IsOpen()) {
        _log.Fault("Recorder: the trace cannot be created: " + error + "; nothing is recorded");
        return false;
    }
    TraceHeader header;
    header.RecorderVersion = MIRAVEL_VERSION;
    header.PointerBits = sizeof(void*) * 8;
#if defined(_WIN32)
    header.Platform = "windows";
#else
    header.Platform = "linux";
#endif
    header.Started = RecorderLog::LocalTime(false);
    header.ProcessId = PlatformEnvironment::ProcessId();
    header.PluginName = FileNameOf(_wrapped->Path());
    header.PluginSize = _wrapped->Size();
    header.PluginSha256 = _wrapped->Sha256();
    header.Exports = _wrapped->Exports();
    header.PluginVersion =
        _wrapped->GetPluginVersion ? _wrapped->GetPluginVersion() : InterfaceVersion;
    std::string start =
        TraceEncoder::FileHeader() + TraceEncoder::Block(TraceEncoder::HeaderRecord(header));
    for (const TraceSettingsFile& f : RecorderSettingsSnapshot::Take(FolderOf(_wrapped->Path()))) {
        start += TraceEncoder::Block(TraceEncoder::SettingsRecord(f));
    }
    if (!file.Write(start.data(), start.size(), &error)) {
        _log.Fault("Recorder: the trace cannot be written: " + error + "; nothing is recorded");
        return false;
    }
    _session = std::make_unique<RecorderSession>(std::move(file), start.size(),
                                                 uint64_t{_settings->MaxMegabytes()} * 1024 * 1024,
                                                 RingBytes);
    _session->Path = _session->File.FinalPath();
    _session->PluginName = header.PluginName;
    _session->Encoder.Reset();
    _log.Note("Recorder: recording " + header.PluginName + " (" +
              std::to_string(header.PluginSize) + " bytes, SHA-256 " +
              TraceSha256::Hex(header.PluginSha256) + ") to " + _session->Path);
    _writer.Begin(_session.get());
    return true;
}

void Recorder::CloseTrace() {
    _writer.Finish();
    _session.reset();
}

void Recorder::Record(TraceEncoder::Bytes bytes) {
    if (!IsRecording()) return;
    if (_session->Ring.Append(bytes.Data, bytes.Size)) return;
    // The writer fell behind: recording ends here, the frame does not wait.
    _session->Recording.store(false, std::memory_order_release);
    TraceEncoder::Bytes end = _session->Encoder.Stopped(TraceStopReason::BufferFull);
    _session->Ring.AppendReserved(end.Data, end.Size);
    _session->StoppedByHost.store(static_cast<uint8_t>(TraceStopReason::BufferFull),
                                  std::memory_order_release);
}

void Recorder::Record(TraceKind kind) {
    if (IsRecording()) Record(_session->Encoder.Call(kind));
}

void Recorder::Record(TraceKind kind, int32_t value) {
    if (IsRecording()) Record(_session->Encoder.Call(kind, value));
}

void Recorder::Load() noexcept {
    Prepare();
    try {
        if (_session) {
            // A second Load without Dispose: the first trace ends here.
            CloseTrace();
            _writer.Start();
        }
        if (_wrapped && _writer.IsRunning()) OpenTrace();
    } catch (...) {
        _session.reset();
    }
    Record(TraceKind::Load);
    if (_wrapped && _wrapped->Load) _wrapped->Load();
}

void Recorder::Dispose() noexcept {
    Prepare();
    Record(TraceKind::Dispose);
    if (_wrapped && _wrapped->Dispose) _wrapped->Dispose();
    CloseTrace();
    _wrapped.reset();
    _settings.reset();
    _prepared = false;
}

int32_t Recorder::GetPluginVersion() noexcept {
    Prepare();
    const int32_t version =
        _wrapped && _wrapped->GetPluginVersion ? _wrapped->GetPluginVersion() : InterfaceVersion;
    Record(TraceKind::GetPluginVersion, version);
    return version;
}

void Recorder::SetVehicleSpec(AtsVehicleSpec vehicle) noexcept {
    Prepare();
    if (IsRecording()) Record(_session->Encoder.Vehicle(vehicle));
    if (_wrapped && _wrapped->SetVehicleSpec) _wrapped->SetVehicleSpec(vehicle);
}

void Recorder::Initialize(int32_t position) noexcept {
    Prepare();
    Record(TraceKind::Initialize, position);
    if (_wrapped && _wrapped->Initialize) _wrapped->Initialize(position);
}

AtsHandles Recorder::Elapse(AtsVehicleState state, int32_t* panel, int32_t* sound) noexcept {
    Prepare();
    const bool recording = IsRecording() && panel != nullptr && sound != nullptr;
    if (recording) _session->Encoder.ElapseEntry(state, panel, sound);
    const AtsHandles result = _wrapped && _wrapped->Elapse
                                  ? _wrapped->Elapse(state, panel, sound)
                                  : AtsHandles{_driver.Brake, _driver.Power, _driver.Reverser, 0};
    if (recording) Record(_session->Encoder.ElapseExit(result, panel, sound));
    return result;
}

void Recorder::SetPower(int32_t position) noexcept {
    Prepare();
    _driver.Power = position;
    Record(TraceKind::SetPower, position);
    if (_wrapped && _wrapped->SetPower) _wrapped->SetPower(position);
}

void Recorder::SetBrake(int32_t position) noexcept {
    Prepare();
    _driver.Brake = position;
    Record(TraceKind::SetBrake, position);
    if (_wrapped && _wrapped->SetBrake) _wrapped->SetBrake(position);
}

void Recorder::SetReverser(int32_t position) noexcept {
    Prepare();
    _driver.Reverser = position;
    Record(TraceKind::SetReverser, position);
    if (_wrapped && _wrapped->SetReverser) _wrapped->SetReverser(position);
}

void Recorder::KeyDown(int32_t key) noexcept {
    Prepare();
    Record(TraceKind::KeyDown, key);
    if (_wrapped && _wrapped->KeyDown) _wrapped->KeyDown(key);
}

void Recorder::KeyUp(int32_t key) noexcept {
    Prepare();
    Record(TraceKind::KeyUp, key);
    if (_wrapped && _wrapped->KeyUp) _wrapped->KeyUp(key);
}

void Recorder::HornBlow(int32_t horn) noexcept {
    Prepare();
    Record(TraceKind::HornBlow, horn);
    if (_wrapped && _wrapped->HornBlow) _wrapped->HornBlow(horn);
}

void Recorder::DoorOpen() noexcept {
    Prepare();
    Record(TraceKind::DoorOpen);
    if (_wrapped && _wrapped->DoorOpen) _wrapped->DoorOpen();
}

void Recorder::DoorClose() noexcept {
    Prepare();
    Record(TraceKind::DoorClose);
    if (_wrapped && _wrapped->DoorClose) _wrapped->DoorClose();
}

void Recorder::SetSignal(int32_t signal) noexcept {
    Prepare();
    Record(TraceKind::SetSignal, signal);
    if (_wrapped && _wrapped->SetSignal) _wrapped->SetSignal(signal);
}

void Recorder::SetBeaconData(AtsBeaconData beacon) noexcept {
    Prepare();
    if (IsRecording()) Record(_session->Encoder.Beacon(beacon));
    if (_wrapped && _wrapped->SetBeaconData) _wrapped->SetBeaconData(beacon);
}
