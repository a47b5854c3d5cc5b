#include "runtime/ats_simulation_environment.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "model/ats_control_handle.h"
#include "model/ats_simulation_environment_extensions.h"
#include "params/ats_plugin_parameters.h"
#include "platform/platform_audio_capture.h"
#include "runtime/ats_behaviour.h"
#include "runtime/ats_behaviour_registry.h"

// Owns the current environment: an environment still alive when the process ends is released
// then, as when the host unloads the library without Dispose.
struct AtsSimulationEnvironment::InstanceOwner {
    ~InstanceOwner() { AtsSimulationEnvironment::DisposeInstance(); }
};

AtsSimulationEnvironment::InstanceOwner AtsSimulationEnvironment::_instanceOwner;

AtsSimulationEnvironment::AtsSimulationEnvironment()
    : _capturesAudio(PlatformAudioCapture::IsRequested()),
      _pluginParameters(std::make_unique<AtsPluginParameters>()) {}

AtsSimulationEnvironment::~AtsSimulationEnvironment() = default;

void AtsSimulationEnvironment::CreateInstance() {
    DisposeInstance();
    // Instance stays null while the new environment is built (it reads its parameters then).
    _instance = new AtsSimulationEnvironment();
}

void AtsSimulationEnvironment::DisposeInstance() {
    // Instance is null before the environment goes, as when it was released through a slot.
    delete std::exchange(_instance, nullptr);
}

void AtsSimulationEnvironment::RunFailureActions() noexcept {
    for (const std::function<void()>& action : _failureActions) {
        try {
            action();
        } catch (...) {
            // The plug-in has failed already; one action's error must not keep the others back.
        }
    }
}

void AtsSimulationEnvironment::OnLoad(const AtsBehaviourRegistry& registry) {
    struct Created {
        std::unique_ptr<IAtsBehaviour> Behaviour;
        int32_t Priority;
    };
    std::vector<Created> created;
    created.reserve(registry.Entries().size());
    for (const AtsBehaviourRegistry::Entry& entry : registry.Entries()) {
        int32_t priority = entry.Priority ? entry.Priority->Priority : LowestPriority;
        created.push_back(Created{entry.Factory(), priority});
    }
    std::stable_sort(created.begin(), created.end(),
                     [](const Created& a, const Created& b) { return a.Priority < b.Priority; });
    auto behaviours = std::make_unique<std::vector<std::unique_ptr<IAtsBehaviour>>>();
    behaviours->reserve(created.size());
    for (Created& c : created) behaviours->push_back(std::move(c.Behaviour));
    _behaviourArray = std::move(behaviours);
    for (auto& behaviour : *_behaviourArray) behaviour->Awake(*this);
    // Every behaviour has asked for its settings: the keys none asked for are likely misspelt.
    _pluginParameters->LogUnreadKeys();
}

void AtsSimulationEnvironment::OnDispose(ErrorReport reportError) {
    if (_behaviourArray) {
        for (auto& behaviour : *_behaviourArray) {
            try {
                behaviour->OnDestroy();
            } catch (const std::exception& error) {
                reportError(error.what());
            } catch (...) {
                reportError("unknown error");
            }
        }
    }
    // The actions belong to the behaviours, which go now.
    _failureActions.clear();
    _behaviourArray.reset();
}

void AtsSimulationEnvironment::OnVehicleSpecPresented(const AtsVehicleSpec& vehicleSpec) {
    _controlHandle = std::make_unique<AtsControlHandle>(vehicleSpec);
    if (!_behaviourArray) return;
    for (auto& behaviour : *_behaviourArray) behaviour->OnActivate();
}

void AtsSimulationEnvironment::OnInitialize(int32_t initialHandlePosition) {
    _wasJustInitialized = true;
    if (!_behaviourArray) return;
    auto position = static_cast<AtsInitialHandlePosition>(initialHandlePosition);
    for (auto& behaviour : *_behaviourArray) behaviour->OnStart(position);
}

void AtsSimulationEnvironment::OnDoorStateChanged(bool isClosed) {
    _currentStates.SetDoorState(isClosed ? AtsSimulationStates::DoorStateType::Close
                                         : AtsSimulationStates::DoorStateType::Open);
    if (!_behaviourArray) return;
    for (auto& behaviour : *_behaviourArray)
        behaviour->OnDoorStateChanged(_currentStates.DoorState());
}

void AtsSimulationEnvironment::OnKeyPress(int32_t keyIndex) {
    if (!AtsKeyStates::IsValidKey(keyIndex)) return;
    _currentKeyStates[static_cast<AtsKey>(keyIndex)].SetState(
        AtsKeyStates::KeyState::StateType::Down);
}

void AtsSimulationEnvironment::OnKeyRelease(int32_t keyIndex) {
    if (!AtsKeyStates::IsValidKey(keyIndex)) return;
    _currentKeyStates[static_cast<AtsKey>(keyIndex)].SetState(
        AtsKeyStates::KeyState::StateType::Up);
}

void AtsSimulationEnvironment::OnHornBlew(int32_t hornIndex) {
    if (!_behaviourArray) return;
    auto horn = static_cast<AtsHornType>(hornIndex);
    for (auto& behaviour : *_behaviourArray) behaviour->OnHornBlew(horn);
}

void AtsSimulationEnvironment::OnControlHandleMoved(int32_t position,
                                                    ControlHandleType controlHandleType) {
    if (_behaviourArray) {
        for (auto& behaviour : *_behaviourArray)
            behaviour->OnControlHandleMoved(position, controlHandleType);
    }
    // Recorded only after the behaviours saw the event: during it they still read the old position.
    if (_controlHandle) _controlHandle->SetOrderedHandlePosition(position, controlHandleType);
}

void AtsSimulationEnvironment::OnSignalChanged(int32_t signalIndex) {
    if (!_behaviourArray) return;
    for (auto& behaviour : *_behaviourArray) behaviour->OnSignalChanged(signalIndex);
}

void AtsSimulationEnvironment::OnBeaconDataReceived(const AtsBeaconData& beaconData) {
    if (!_behaviourArray) return;
    for (auto& behaviour : *_behaviourArray) behaviour->OnBeaconDataReceived(beaconData);
}

void AtsSimulationEnvironment::AdvanceAudioCapture() {
    PlatformAudioCapture::Advance(DeltaTime());
}

void AtsSimulationEnvironment::OnUpdate(AtsHandles& vehicleOperations,
                                        const AtsVehicleState& vehicleState, int32_t* panelArray,
                                        int32_t* soundArray) {
    _panelOperations.SetSource(panelArray, AtsHostArrayLength);
    _soundOperations.SetSource(soundArray, AtsHostArrayLength);
    _lastStates.CopyFrom(_currentStates);
    // The first frame of a run has no previous frame to differ from.
    if (_wasJustInitialized) _lastStates.SetVehicleState(vehicleState);
    _currentStates.SetVehicleState(vehicleState);
    const int32_t step =
        static_cast<int32_t>(static_cast<uint32_t>(_currentStates.SimulationTime()) -
                             static_cast<uint32_t>(_lastStates.SimulationTime()));
    _snapshotStep = std::max(1.0, static_cast<double>(step));
    AtsSimulationEnvironmentExtensions::UpdateVelocityFromDeltaLocation(*this);
    // What the behaviours set playing in the previous frame sounded for this frame's step, for a
    // headless host that captures the software audio device.
    if (_capturesAudio) AdvanceAudioCapture();
    _controlHandle->Update();
    if (_behaviourArray) {
        for (auto& behaviour : *_behaviourArray) behaviour->Update();
    }
    _lastKeyStates.CopyFrom(_currentKeyStates);
    vehicleOperations = _controlHandle->Operation();
    _wasJustInitialized = false;
}
