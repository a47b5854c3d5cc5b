#include "protection/sf_ats_type_s_controller.h"

#include <string>

#include "protection/sf_ats_frame_inputs.h"
#include "protection/sf_ats_log_texts.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_number_format.h"

namespace {

// The line of the emergency relay picking up, out of the frame's path: formatting it (only when a
// log output is attached) would otherwise cost the frame registers it saves in every call.
__attribute__((cold, noinline)) void LogEmergencyRelay(double urTimer) {
    if (!AtsDebug::IsEnabled(AtsDebug::LogLevelType::Information)) return;
    AtsDebug::LogInfo(SfAtsLogTexts::UrTimer + AtsNumberFormat::General(urTimer) +
                      SfAtsLogTexts::EmergencyRelayOn);
}

}  // namespace

SfAts::TypeSController::TypeSController(const FrameInputs& frame) : _frame(frame) {
    Initialize();
}

void SfAts::TypeSController::Initialize() {
    URTimer = 0.0;
    _upTime = 0.0;
    BpR = false;
    UR = false;
    EmR = false;
}

void SfAts::TypeSController::ReceiveS() {
    AtsDebug::LogInfo(SfAtsLogTexts::ReceiveLongCalled);
    BpR = true;
    UR = true;
    URTimer = 0.0;
}

void SfAts::TypeSController::RunImmediately() {
    AtsDebug::LogInfo("TypeSController: Called: RunImmediately()");
    BpR = true;
    UR = true;
    EmR = true;
}

void SfAts::TypeSController::SkipInitialization() {
    _upTime = SkippedUpTime;
}

void SfAts::TypeSController::ReceiveSForSpeedLimit(const AtsBeaconData& beaconData) {
    const float speed = _frame.AbsoluteVelocity();
    LogSpeedCheck(SfAtsLogTexts::SpeedLimitCheck, beaconData.Optional, speed);
    if (speed >= static_cast<float>(beaconData.Optional)) ReceiveS();
}

void SfAts::TypeSController::Update() {
    const double deltaTime = _frame.DeltaTime();

    // The first frame after Initialize: everything off.
    if (_upTime == 0.0) {
        _outApplyBrake = false;
        _outBell = false;
        _outChime = false;
        _outWhiteLamp = false;
        _outRedLamp = false;
        _upTime += deltaTime;
        return;
    }

    _outWhiteLamp = true;

    // Start-up test: the chime relay is held for its whole length.
    if (_upTime > 0.0 && _upTime < StartUpPeriod) BpR = true;

    // The limit is tested before the timer advances and before the confirmation button, so a
    // confirmation in the frame that reaches the limit comes too late.
    if (BpR && UR) {
        if (URTimer >= ConfirmationLimit) {
            if (!EmR) LogEmergencyRelay(URTimer);
            EmR = true;
        }
        URTimer += deltaTime;
    }

    if (InAtsCPb) {
        _outWhiteLamp = false;
        if (InA4 && !EmR) UR = false;
    }

    if (InAtsWrPb && !UR && !EmR) BpR = false;

    if (InAtsReSw) {
        UR = false;
        EmR = false;
    }

    _outBell = UR || _upTime < StartUpPeriod;
    _outChime = BpR;
    _outApplyBrake = EmR;

    if (_outBell) {
        _outWhiteLamp = false;
        _outRedLamp = true;
    } else {
        _outRedLamp = false;
    }

    _upTime += deltaTime;
}
