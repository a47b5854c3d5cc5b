// BoundsProbePlugin: a plug-in on the framework for the bounds message test. Its one behaviour
// writes panel slot 256, one past the host's array, in every frame, so the index-out-of-range
// error rises inside a library that a host loaded from a vehicle folder of its own.
#include "runtime/ats_behaviour.h"
#include "runtime/ats_behaviour_registry.h"
#include "runtime/ats_simulation_environment.h"

namespace {

class PanelOverrun final : public IAtsBehaviour {
  public:
    void Awake(AtsSimulationEnvironment& environment) override { _environment = &environment; }
    void OnDestroy() override {}
    void OnActivate() override {}
    void OnStart(AtsInitialHandlePosition) override {}
    void OnDoorStateChanged(AtsSimulationStates::DoorStateType) override {}
    void OnHornBlew(AtsHornType) override {}
    void OnControlHandleMoved(int32_t, AtsSimulationEnvironment::ControlHandleType) override {}
    void OnSignalChanged(int32_t) override {}
    void OnBeaconDataReceived(AtsBeaconData) override {}
    void Update() override { _environment->PanelOperations()[256] = 1; }

  private:
    AtsSimulationEnvironment* _environment = nullptr;
};

// Installed while the library initialises, before the host can call Load.
const bool g_installed = [] {
    static AtsBehaviourRegistry registry;
    registry.Add<PanelOverrun>("PanelOverrun");
    AtsBehaviourRegistry::OverrideForTesting(&registry);
    return true;
}();

}  // namespace
