#include "runtime/ats_core.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "model/ats_control_handle.h"
#include "runtime/ats_behaviour_registry.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_failure_lamp.h"
#include "runtime/ats_simulation_environment.h"

namespace {

using Handle = AtsSimulationEnvironment::ControlHandleType;

// What the export layer knows independently of the environment, for the fail-safe answer and for
// Elapse calls out of order.
struct FailSafeState {
    bool Failed = false;
    bool SpecKnown = false;
    AtsVehicleSpec LastSpec{};
    AtsHandles Driver{};  // the positions the host last reported
    // The fault lamp's panel slot, when the settings give one.
    std::optional<int32_t> FailureLamp;
    // The sound slots the behaviours registered, to be set to Stop once at the next frame after
    // the failure, so that a bell or chime that was looping falls silent.
    std::vector<int32_t> SoundsToStop;
};

FailSafeState g_state;

void LogInfo(const char* line) {
    AtsDebug::LogInfo(line);
}

void LogContainedError(const char* exportName, const char* message) noexcept {
    try {
        AtsDebug::LogError(std::string(exportName) + ": " + message);
    } catch (...) {
    }
}

// Miravel enters the failed state: from now on it writes nothing but the sounds' Stop, once, and
// its fault lamp; what behaviours asked to be done on a failure is done now.
void Fail() noexcept {
    if (g_state.Failed) return;
    g_state.Failed = true;
    g_state.SoundsToStop.clear();
    try {
        if (AtsSimulationEnvironment* environment = AtsSimulationEnvironment::Instance()) {
            for (int32_t slot : environment->SoundOperations().RegisteredIndices()) {
                if (slot >= 0 && slot < AtsHostArrayLength) g_state.SoundsToStop.push_back(slot);
            }
        }
    } catch (...) {
        // Without the list the sounds stay as they are, as they did before there was one.
    }
    if (AtsSimulationEnvironment* environment = AtsSimulationEnvironment::Instance()) {
        environment->RunFailureActions();
    }
}

// Runs `work`, containing every error: logged at Error level, Miravel failed until the next Load.
template <class Work>
void Contain(const char* exportName, Work&& work) noexcept {
    try {
        work();
    } catch (const std::exception& error) {
        Fail();
        LogContainedError(exportName, error.what());
    } catch (...) {
        Fail();
        LogContainedError(exportName, "unknown error");
    }
}

// The failed state's writes into this frame's arrays: every registered sound slot Stop, the
// first time only; the fault lamp lit.
void WriteFailedState(int32_t* panel, int32_t* sound) noexcept {
    if (sound != nullptr) {
        for (int32_t slot : g_state.SoundsToStop) sound[slot] = AtsSoundControlInstruction::Stop;
        g_state.SoundsToStop.clear();
    }
    if (panel != nullptr && g_state.FailureLamp) panel[*g_state.FailureLamp] = 1;
}

// The environment events may reach: one that exists while Miravel has not failed.
AtsSimulationEnvironment* LiveEnvironment() {
    return g_state.Failed ? nullptr : AtsSimulationEnvironment::Instance();
}

AtsHandles DriverPositions() {
    AtsHandles handles = g_state.Driver;
    handles.ConstantSpeed = AtsCscInstruction::Continue;
    return handles;
}

AtsHandles FailSafeHandles() {
    AtsHandles handles = DriverPositions();
    handles.Brake = g_state.SpecKnown ? AtsControlHandle::EmergencyBrakeOf(g_state.LastSpec)
                                      : g_state.Driver.Brake;
    handles.Power = 0;
    return handles;
}

}  // namespace

void AtsCore::MoveHandle(const char* exportName, const char* line, int32_t position,
                         int32_t handleType) noexcept {
    auto type = static_cast<Handle>(handleType);
    switch (type) {
        case Handle::Power:
            g_state.Driver.Power = position;
            break;
        case Handle::Brake:
            g_state.Driver.Brake = position;
            break;
        case Handle::Reverser:
            g_state.Driver.Reverser = position;
            break;
    }
    Contain(exportName, [&] {
        LogInfo(line);
        AtsSimulationEnvironment* environment = LiveEnvironment();
        if (environment != nullptr && environment->ControlHandle() != nullptr) {
            environment->OnControlHandleMoved(position, type);
        }
    });
}

bool AtsCore::IsFailed() noexcept {
    return g_state.Failed;
}

void AtsCore::Load() noexcept {
    Contain("Load", [] {
        AtsDebug::AttachOutputFromEnvironment();
        LogInfo("Called: Load()");
        g_state.Failed = false;
        g_state.SoundsToStop.clear();
        g_state.FailureLamp.reset();
        try {
            AtsSimulationEnvironment::CreateInstance();
        } catch (...) {
            // The settings could not be read: the fault lamp is looked for on its own.
            g_state.FailureLamp = AtsFailureLamp::FromUnreadableFile();
            throw;
        }
        AtsSimulationEnvironment* environment = AtsSimulationEnvironment::Instance();
        g_state.FailureLamp = AtsFailureLamp::FromParameters(environment->PluginParameters());
        environment->OnLoad(AtsBehaviourRegistry::Current());
        if (g_state.FailureLamp) {
            AtsFailureLamp::WarnIfShared(environment->PluginParameters(),
                                         environment->PanelOperations(), *g_state.FailureLamp);
        }
    });
}

void AtsCore::Dispose() noexcept {
    Contain("Dispose", [] {
        LogInfo("Called: Dispose()");
        // Also after a failure: behaviours may hold resources that only OnDestroy releases. Each
        // behaviour's error is contained on its own, so the others are still destroyed.
        AtsSimulationEnvironment* environment = AtsSimulationEnvironment::Instance();
        if (environment != nullptr) {
            environment->OnDispose([](const char* message) noexcept {
                Fail();
                LogContainedError("Dispose", message);
            });
        }
    });
    // The environment is released even when a behaviour failed while being destroyed.
    Contain("Dispose", [] { AtsSimulationEnvironment::DisposeInstance(); });
    // Nothing of this load is written into the arrays after it.
    g_state.FailureLamp.reset();
    g_state.SoundsToStop.clear();
}

void AtsCore::SetVehicleSpec(AtsVehicleSpec vehicleSpec) noexcept {
    g_state.SpecKnown = true;
    g_state.LastSpec = vehicleSpec;
    g_state.Driver = AtsHandles{};
    Contain("SetVehicleSpec", [&] {
        LogInfo("Called: SetVehicleSpec()");
        if (AtsSimulationEnvironment* environment = LiveEnvironment())
            environment->OnVehicleSpecPresented(vehicleSpec);
    });
}

void AtsCore::Initialize(int32_t initialHandlePosition) noexcept {
    Contain("Initialize", [&] {
        LogInfo("Called: Initialize()");
        if (AtsSimulationEnvironment* environment = LiveEnvironment())
            environment->OnInitialize(initialHandlePosition);
    });
}

AtsHandles AtsCore::Elapse(AtsVehicleState vehicleState, int32_t* panel, int32_t* sound) noexcept {
    if (!g_state.Failed) {
        AtsHandles result;
        bool updated = false;
        Contain("Elapse", [&] {
            AtsSimulationEnvironment* environment = AtsSimulationEnvironment::Instance();
            if (environment != nullptr && environment->ControlHandle() != nullptr) {
                environment->OnUpdate(result, vehicleState, panel, sound);
                updated = true;
            }
        });
        // Only a contained error fails Miravel; a frame that returned leaves it working.
        if (updated || !g_state.Failed) {
            // Out of the host's order there was no frame: the driver's positions as far as known.
            if (!updated) result = DriverPositions();
            if (g_state.FailureLamp && panel != nullptr) panel[*g_state.FailureLamp] = 0;
            return result;
        }
    }
    WriteFailedState(panel, sound);
    return FailSafeHandles();
}

void AtsCore::SetPower(int32_t handlePosition) noexcept {
    MoveHandle("SetPower", "Called: SetPower()", handlePosition,
               static_cast<int32_t>(Handle::Power));
}

void AtsCore::SetBrake(int32_t handlePosition) noexcept {
    MoveHandle("SetBrake", "Called: SetBrake()", handlePosition,
               static_cast<int32_t>(Handle::Brake));
}

void AtsCore::SetReverser(int32_t handlePosition) noexcept {
    MoveHandle("SetReverser", "Called: SetReverser()", handlePosition,
               static_cast<int32_t>(Handle::Reverser));
}

void AtsCore::KeyDown(int32_t keyIndex) noexcept {
    Contain("KeyDown", [&] {
        if (AtsSimulationEnvironment* environment = LiveEnvironment())
            environment->OnKeyPress(keyIndex);
    });
}

void AtsCore::KeyUp(int32_t keyIndex) noexcept {
    Contain("KeyUp", [&] {
        if (AtsSimulationEnvironment* environment = LiveEnvironment())
            environment->OnKeyRelease(keyIndex);
    });
}

void AtsCore::HornBlow(int32_t hornIndex) noexcept {
    Contain("HornBlow", [&] {
        if (AtsSimulationEnvironment* environment = LiveEnvironment())
            environment->OnHornBlew(hornIndex);
    });
}

void AtsCore::DoorOpen() noexcept {
    Contain("DoorOpen", [] {
        LogInfo("Called: DoorOpen()");
        if (AtsSimulationEnvironment* environment = LiveEnvironment())
            environment->OnDoorStateChanged(false);
    });
}

void AtsCore::DoorClose() noexcept {
    Contain("DoorClose", [] {
        LogInfo("Called: DoorClose()");
        if (AtsSimulationEnvironment* environment = LiveEnvironment())
            environment->OnDoorStateChanged(true);
    });
}

void AtsCore::SetSignal(int32_t signalIndex) noexcept {
    Contain("SetSignal", [&] {
        LogInfo("Called: SetSignal()");
        if (AtsSimulationEnvironment* environment = LiveEnvironment())
            environment->OnSignalChanged(signalIndex);
    });
}

void AtsCore::SetBeaconData(AtsBeaconData beaconData) noexcept {
    Contain("SetBeaconData", [&] {
        LogInfo("Called: SetBeaconData()");
        if (AtsSimulationEnvironment* environment = LiveEnvironment())
            environment->OnBeaconDataReceived(beaconData);
    });
}
