#include "protection/sf_ats_type_sn_controller.h"

#include <string>

#include "protection/sf_ats_frame_inputs.h"
#include "protection/sf_ats_illegal_departure_prevent_system.h"
#include "protection/sf_ats_log_texts.h"
#include "protection/sf_ats_type_s_controller.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_number_format.h"

SfAts::TypeSNController::TypeSNController(const FrameInputs& frame)
    : _frame(frame),
      _illegalDeparturePrevention(std::make_unique<IllegalDeparturePreventSystem>(frame)) {}

SfAts::TypeSNController::~TypeSNController() = default;

void SfAts::TypeSNController::Initialize() {
    _illegalDeparturePrevention->Initialize();
}

void SfAts::TypeSNController::ReceiveSn(TypeSController& sLogic) {
    AtsDebug::LogInfo(SfAtsLogTexts::ReceiveSnCalled);
    sLogic.RunImmediately();
}

void SfAts::TypeSNController::ReceiveSc(const AtsBeaconData& beaconData, TypeSController& sLogic) {
    const float speed = _frame.AbsoluteVelocity();
    LogSpeedCheck(SfAtsLogTexts::ImmediateSpeedCheck, beaconData.Optional, speed);
    if (speed >= static_cast<float>(beaconData.Optional)) sLogic.RunImmediately();
}

void SfAts::TypeSNController::StartIllegalDeparturePrevention() {
    _illegalDeparturePrevention->Start();
}

void SfAts::TypeSNController::ReceiveSnForIllegalDeparture(const AtsBeaconData& beaconData,
                                                           TypeSController& sLogic) {
    if (_illegalDeparturePrevention->Evaluate(beaconData)) sLogic.RunImmediately();
}

void SfAts::TypeSNController::Update() {
    _illegalDeparturePrevention->Update();
}
