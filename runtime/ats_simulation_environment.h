// AtsSimulationEnvironment: the heart of Miravel's runtime. One instance exists from Load to
// Dispose (Instance()); it owns the behaviours and everything they share, turns each host call that
// the export layer forwards into state changes and events for every behaviour in run order, and
// runs the frame sequence inside every Elapse.
//
// Host thread only; nothing is locked. Behaviours may use the public accessors and, through them,
// the owned objects, from any call the environment makes into them; references stay valid until
// Dispose (ControlHandle() until the next SetVehicleSpec). The handlers are private: only the
// export layer (AtsCore) calls them. The environment validates no argument and catches no error: an
// error thrown by a behaviour ends the dispatch there and leaves through the handler. The one
// exception is OnDispose, which destroys every behaviour whatever the others raise.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/ats_bus.h"
#include "model/ats_key_states.h"
#include "model/ats_named_io_array.h"
#include "model/ats_simulation_states.h"
#include "runtime/ats_host_interface.h"

class AtsBehaviourRegistry;
class AtsControlHandle;
class AtsPluginParameters;
class IAtsBehaviour;

class AtsSimulationEnvironment final {
  public:
    enum class ControlHandleType : int32_t { Power = 0, Brake = 1, Reverser = 2 };

    // Priority of a behaviour class that declares none.
    static constexpr int32_t LowestPriority = 1000000;

    // The current environment, or null outside Load ... Dispose. Inline: behaviours ask for it in
    // every frame.
    static AtsSimulationEnvironment* Instance() { return _instance; }

    ~AtsSimulationEnvironment();
    AtsSimulationEnvironment(const AtsSimulationEnvironment&) = delete;
    AtsSimulationEnvironment& operator=(const AtsSimulationEnvironment&) = delete;

    AtsBus& Bus() { return _bus; }
    AtsNamedIoArray& PanelOperations() { return _panelOperations; }
    AtsNamedIoArray& SoundOperations() { return _soundOperations; }
    // The handle model, or null before the first SetVehicleSpec.
    AtsControlHandle* ControlHandle() const { return _controlHandle.get(); }
    const AtsSimulationStates& LastStates() const { return _lastStates; }
    const AtsSimulationStates& CurrentStates() const { return _currentStates; }
    const AtsKeyStates& LastKeyStates() const { return _lastKeyStates; }
    const AtsKeyStates& CurrentKeyStates() const { return _currentKeyStates; }
    double MaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(double value) { _maximumDeltaTime = value; }
    // Frame step in ms from the two snapshots: at least 1.0, at most MaximumDeltaTime (as it
    // stands at the moment of the call).
    double DeltaTime() const { return std::min(_snapshotStep, _maximumDeltaTime); }
    float DeltaTimeF() const { return static_cast<float>(DeltaTime()); }
    // True from Initialize until the end of the next frame.
    bool WasJustInitialized() const { return _wasJustInitialized; }
    AtsPluginParameters& PluginParameters() { return *_pluginParameters; }

    // What a behaviour plays or holds outside the host's arrays (the motor-noise synthesiser's
    // sounds) would go on after a failure, since no frame reaches the behaviours any more: an
    // action added here (in Awake) runs once when the plug-in enters its failed state, in the
    // order added. The actions live as long as the environment.
    void AddFailureAction(std::function<void()> action) {
        _failureActions.push_back(std::move(action));
    }
    // Called by the export layer on entering the failed state: runs every action, each contained
    // on its own.
    void RunFailureActions() noexcept;

  private:
    friend class AtsCore;
    // Sets the derived speed, the one thing written into a snapshot outside the frame sequence's
    // own steps.
    friend class AtsSimulationEnvironmentExtensions;
    AtsSimulationStates& MutableCurrentStates() { return _currentStates; }
    // Deletes an environment still alive when the process ends.
    struct InstanceOwner;
    static InstanceOwner _instanceOwner;

    AtsSimulationEnvironment();

    // Creates a new environment (reading "PluginParameters.txt") and makes it Instance, replacing
    // any previous one; when construction fails, Instance is left null.
    static void CreateInstance();
    static void DisposeInstance();

    // Creates one behaviour per entry of `registry`, sorts them by priority (stable) and wakes
    // them.
    void OnLoad(const AtsBehaviourRegistry& registry);
    // Calls every behaviour's OnDestroy, each on its own: an error one raises is handed to
    // `reportError` with its message and the next behaviour is destroyed all the same.
    using ErrorReport = void (*)(const char* message) noexcept;
    void OnDispose(ErrorReport reportError);
    void OnVehicleSpecPresented(const AtsVehicleSpec& vehicleSpec);
    void OnInitialize(int32_t initialHandlePosition);
    void OnDoorStateChanged(bool isClosed);
    // Key numbers outside 0 to 15 name no key and are ignored.
    void OnKeyPress(int32_t keyIndex);
    void OnKeyRelease(int32_t keyIndex);
    void OnHornBlew(int32_t hornIndex);
    void OnControlHandleMoved(int32_t position, ControlHandleType controlHandleType);
    void OnSignalChanged(int32_t signalIndex);
    void OnBeaconDataReceived(const AtsBeaconData& beaconData);
    // The frame sequence. Precondition: ControlHandle() is not null.
    void OnUpdate(AtsHandles& vehicleOperations, const AtsVehicleState& vehicleState,
                  int32_t* panelArray, int32_t* soundArray);
    // A headless host's capture of the software audio device advanced by this frame's step; out
    // of the frame's path, which needs it only in that host.
    __attribute__((noinline, cold)) void AdvanceAudioCapture();

    // The current environment, owned by the runtime (ats_simulation_environment.cpp), which
    // deletes it at DisposeInstance, at the next CreateInstance or at the end of the process.
    static inline AtsSimulationEnvironment* _instance = nullptr;

    std::unique_ptr<std::vector<std::unique_ptr<IAtsBehaviour>>> _behaviourArray;
    AtsBus _bus;
    AtsNamedIoArray _panelOperations;
    AtsNamedIoArray _soundOperations;
    std::unique_ptr<AtsControlHandle> _controlHandle;
    AtsSimulationStates _lastStates;
    AtsSimulationStates _currentStates;
    AtsKeyStates _lastKeyStates;
    AtsKeyStates _currentKeyStates;
    double _maximumDeltaTime = 1000.0;
    // The larger of 1.0 and the 32-bit step between the snapshots' times (wrapping as the host's
    // clock does), kept by the frame sequence, the only writer of those times.
    double _snapshotStep = 1.0;
    bool _wasJustInitialized = false;
    // A headless host asked to hear the software audio device (PlatformAudioCapture), at Load.
    bool _capturesAudio = false;
    std::vector<std::function<void()>> _failureActions;
    std::unique_ptr<AtsPluginParameters> _pluginParameters;
};
