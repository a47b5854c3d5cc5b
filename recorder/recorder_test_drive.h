// RecorderTestDrive: one built plug-in library (a plug-in, or the Recorder wrapping one) driven
// through a fixed drive that touches every call: the start of a run, beacons, a signal, the
// handles, a key, the horn, the doors, and frames in which the host sets a panel slot of its own.
// The same drive on a plug-in alone and on the Recorder wrapping it must give the same outputs,
// and the Recorder's trace must hold exactly these calls. Test programs only.
//
// Loads the library in the constructor (the platform's loader, as a host does); calls the
// library lacks are skipped and still listed in Calls. Single thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ats_calling_convention.h"
#include "runtime/ats_host_interface.h"
#include "tests/plugin_library.h"
#include "trace/trace_record.h"

class RecorderTestDrive {
  public:
    struct Output {
        AtsHandles Result;
        TraceArray Panel;
        TraceArray Sound;
    };

    explicit RecorderTestDrive(const std::string& path);
    bool IsLoaded() const { return _library && _library->IsLoaded(); }
    std::string Error() const { return _library ? _library->Error() : std::string(); }

    int32_t GetPluginVersion();
    // GetPluginVersion, Load, the vehicle and handles, Initialize, then `frames` frames with the
    // drive's events; Dispose unless `dispose` is false. With `churn`, the host changes 64 panel
    // slots in every frame (large records). Returns every frame's result and arrays after Elapse
    // (nothing is kept with `keep` false, for drives without end).
    std::vector<Output> Run(int frames, bool churn = false, bool dispose = true, bool keep = true);

    // The calls made, in order.
    const std::vector<TraceKind>& Calls() const { return _calls; }
    // The state passed to each Elapse, and the arrays the host passed in.
    const std::vector<AtsVehicleState>& States() const { return _states; }
    const std::vector<TraceArray>& EntryPanels() const { return _entryPanels; }

    void Unload() { _library.reset(); }

  private:
    template <class F, class... A>
    void Call(TraceKind kind, const char* name, A... arguments);
    void Events(int frame);

    std::unique_ptr<PluginLibrary> _library;
    std::vector<TraceKind> _calls;
    std::vector<AtsVehicleState> _states;
    std::vector<TraceArray> _entryPanels;
    TraceArray _panel{};
    TraceArray _sound{};
};
