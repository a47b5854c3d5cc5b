/*
 * Carries keys, panel lines and beacons from the environment to the protection controllers, and
 * their results back to lamps, sounds and handles. Awake names the slots and installs the beacon
 * callback, and OnStart initialises the controllers. From then on a beacon passes through the
 * translator to ReceiveBeacon, while Update runs the frame. The SN and ST beacon checks are handed
 * SLogic, whose outputs alone drive the lamps, sounds and brake. The controllers and the chime
 * share _frame, whose time step Update sets before they run.
 */
#include "protection/sf_ats.h"

#include "model/ats_control_handle.h"
#include "model/ats_named_io_array.h"
#include "model/ats_named_io_array_extensions.h"
#include "model/ats_simulation_environment_extensions.h"
#include "params/ats_number_text.h"
#include "params/ats_plugin_parameters.h"
#include "protection/sf_ats_beacon_translator.h"
#include "protection/sf_ats_continuous_warning_chime.h"
#include "protection/sf_ats_frame_inputs.h"
#include "protection/sf_ats_type_s_controller.h"
#include "protection/sf_ats_type_sn_controller.h"
#include "protection/sf_ats_type_st_controller.h"
#include "protection/sf_ats_warning_bell.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_simulation_environment.h"

namespace {

// Instance() must already be set: the constructor calls this for its very first member.
AtsSimulationEnvironment& Environment() {
    return *AtsSimulationEnvironment::Instance();
}

// The frame as the environment sees it.
class EnvironmentFrameInputs final : public SfAts::FrameInputs {
  public:
    // Read from the environment at each call, unlike the frame step, which Update stores once per
    // frame.
    double Location() const override { return Environment().CurrentStates().Location(); }
    float AbsoluteVelocity() const override {
        return Environment().CurrentStates().AbsoluteVelocityFromDeltaLocation();
    }
};

// A boolean setting of the plug-in's section; false when it is absent.
bool OptionalSwitch(const char* key) {
    const AtsPluginParameters& parameters = Environment().PluginParameters();
    const std::string_view* value = parameters.FindParameter(key);
    if (value == nullptr) return false;
    // Converted as the parameters' own getter does, so that its errors name where it stands.
    return AtsNumberText::WithContext([&] { return parameters.Where(key) + ": "; },
                                      [&] { return AtsNumberText::ToBoolean(*value); });
}

}  // namespace

const AtsConstantsSet& SfAts::PanelTypes::Set() {
    static constexpr AtsConstant constants[] = {
        {"WhiteLamp", WhiteLamp}, {"RedLamp", RedLamp}, {"LineE4", LineE4}, {"LineA4", LineA4}};
    // Static storage keeps the returned reference valid after the call.
    static constexpr AtsConstantsSet set("PanelTypes", constants);
    return set;
}

const AtsConstantsSet& SfAts::SoundTypes::Set() {
    static constexpr AtsConstant constants[] = {
        {"Bell", Bell}, {"Chime", Chime}, {"ChimeLeft", ChimeLeft}, {"ChimeRight", ChimeRight}};
    static constexpr AtsConstantsSet set("SoundTypes", constants);
    return set;
}

const AtsConstantsSet& SfAts::BeaconTypes::Set() {
    // Declaration order, not numeric order: InitializationMode is 25 but stands last, after 61.
    static constexpr AtsConstant constants[] = {
        {"Long", Long},
        {"Short", Short},
        {"SpeedLimitBySignal", SpeedLimitBySignal},
        {"SpeedLimitImmediately", SpeedLimitImmediately},
        {"SpeedLimitByPoint", SpeedLimitByPoint},
        {"IllegalDeparturePreventionTimerStart", IllegalDeparturePreventionTimerStart},
        {"IllegalDeparturePrevention", IllegalDeparturePrevention},
        {"InitializationMode", InitializationMode}};
    static constexpr AtsConstantsSet set("BeaconTypes", constants);
    return set;
}

// The names must stand in the order of PanelSlot and SoundSlot, because later accesses go by
// position: LineE4Slot is 2, the third name. Members are built in the order the class declares
// them, so _frame has to be declared before the controllers and the chime that borrow it.
SfAts::SfAts()
    : _panel(Environment().PanelOperations(), {"WhiteLamp", "RedLamp", "LineE4", "LineA4"}),
      _sound(Environment().SoundOperations(), {"Bell", "Chime", "ChimeLeft", "ChimeRight"}),
      _frame(std::make_unique<EnvironmentFrameInputs>()),
      SLogic(std::make_unique<TypeSController>(*_frame)),
      SnLogic(std::make_unique<TypeSNController>(*_frame)),
      StLogic(std::make_unique<TypeSTController>(*_frame)),
      BeaconTranslation(std::make_unique<BeaconTranslator>()),
      Bell(std::make_unique<WarningBell>()),
      Chime(std::make_unique<ContinuousWarningChime>(*_frame)) {}

// Defined here because the unique_ptr members need the complete types of the parts to delete them,
// and the header only declares those types.
SfAts::~SfAts() = default;

void SfAts::Awake(AtsSimulationEnvironment& environment) {
    AtsNamedIoArrayExtensions::SetNameAndIndexFromPluginParameters(environment.PanelOperations(),
                                                                   PanelTypes::Set());
    AtsNamedIoArrayExtensions::SetNameAndIndexFromPluginParameters(environment.SoundOperations(),
                                                                   SoundTypes::Set());
    // Must be done before the first beacon arrives, since Dispatch reaches ReceiveBeacon only
    // through this callback.
    BeaconTranslation->SetupBeaconTranslationMap(
        [this](const BeaconTranslator::BeaconTable& beaconTable, const AtsBeaconData& beaconData) {
            ReceiveBeacon(beaconTable.BeaconTypeIndex, beaconData);
        });
    // Both switches are read once here, so a later change of the setting has no effect on Update.
    _supplyLineE4 = OptionalSwitch(SupplyLineE4Key);
    _supplyLineA4 = OptionalSwitch(SupplyLineA4Key);
}

void SfAts::OnStart(AtsInitialHandlePosition) {
    SLogic->Initialize();
    SnLogic->Initialize();
    StLogic->Initialize();
}

void SfAts::OnBeaconDataReceived(AtsBeaconData beaconData) {
    BeaconTranslation->Dispatch(beaconData);
}

// Applies up to two gates before passing a beacon on: the environment must not have just been
// initialised, and the beacon's signal must be 0, which counts as stop. Which gates hold depends
// on the type, and an unknown type is ignored.
void SfAts::ReceiveBeacon(int32_t beaconTypeIndex, const AtsBeaconData& beaconData) {
    const bool initializing = Environment().WasJustInitialized();
    const bool atStop = beaconData.Signal == 0;
    switch (beaconTypeIndex) {
        case BeaconTypes::Long:
            if (!initializing && atStop) SLogic->ReceiveS();
            break;
        case BeaconTypes::Short:
            if (!initializing && atStop) SnLogic->ReceiveSn(*SLogic);
            break;
        case BeaconTypes::SpeedLimitBySignal:
            if (!initializing && atStop) StLogic->ReceiveScs(beaconData, *SLogic);
            break;
        case BeaconTypes::SpeedLimitImmediately:
            // No stop gate here or for SpeedLimitByPoint: these speed limits are checked whatever
            // the signal shows.
            if (!initializing) SnLogic->ReceiveSc(beaconData, *SLogic);
            break;
        case BeaconTypes::SpeedLimitByPoint:
            if (!initializing) SLogic->ReceiveSForSpeedLimit(beaconData);
            break;
        case BeaconTypes::IllegalDeparturePreventionTimerStart:
            // Neither gate applies, so the timer also starts right after initialisation and at any
            // signal.
            SnLogic->StartIllegalDeparturePrevention();
            break;
        case BeaconTypes::IllegalDeparturePrevention:
            if (!initializing && atStop) SnLogic->ReceiveSnForIllegalDeparture(beaconData, *SLogic);
            break;
        case BeaconTypes::InitializationMode:
            // Only the hundreds and above count: 200 to 299 is mode 2.
            if (beaconData.Optional / 100 == 2) SLogic->SkipInitialization();
            break;
        default:
            break;
    }
}

void SfAts::Update() {
    AtsSimulationEnvironment& environment = Environment();
    const AtsKeyStates& keys = environment.CurrentKeyStates();
    // Set before the controllers and the chime run, as they take the step of this frame from
    // _frame.
    _frame->SetDeltaTime(environment.DeltaTime());
    // Both groups look up their slots here, so this has to come before the first Read or Write of
    // the frame.
    _panel.BeginFrame();
    _sound.BeginFrame();

    SLogic->InAtsCPb = keys[AtsKey::S].IsDown();
    // Line E4 is read only while the reset switch is operated.
    SLogic->InAtsReSw =
        keys[AtsKey::B1].IsDown() && (_supplyLineE4 || _panel.Read(LineE4Slot) != 0);
    SLogic->InAtsWrPb = AtsSimulationEnvironmentExtensions::IsTriggeredKey(environment, AtsKey::A1);
    // Not tied to a key, unlike line E4. With the supply switch on, the slot is not read at all.
    SLogic->InA4 = _supplyLineA4 || _panel.Read(LineA4Slot) != 0;

    // Runs after all four inputs are set. The outputs are read only once both updates are done, so
    // brake, lamps and sounds reflect the same state.
    SLogic->Update();
    SnLogic->Update();

    // Repeated in every frame while the demand lasts, overriding both handles: emergency brake
    // position and traction 0. Once the demand ends, nothing is written to them here.
    if (SLogic->OutApplyBrake()) {
        AtsControlHandle& handle = *environment.ControlHandle();
        handle.SetBrakePosition(handle.EmergencyBrake());
        handle.SetTractionPosition(0);
    }

    UpdatePanel();
    UpdateSound();
}

void SfAts::UpdatePanel() {
    // Written in every frame, the dark state included; otherwise a lamp once lit would keep its 1.
    _panel.Write(WhiteLampSlot, SLogic->OutWhiteLamp() ? 1 : 0);
    _panel.Write(RedLampSlot, SLogic->OutRedLamp() ? 1 : 0);
}

void SfAts::UpdateSound() {
    // Both flags are set before the updates below, so that these work with the demand of this
    // frame rather than the last.
    Bell->Enabled = SLogic->OutBell();
    Chime->Enabled = SLogic->OutChime();
    Bell->Update(_sound);
    Chime->Update(_sound);
}
