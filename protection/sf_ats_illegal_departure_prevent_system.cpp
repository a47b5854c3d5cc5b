/*
 * Accumulates frame steps into a stopwatch and judges beacon limits against it. Start arms it,
 * Update adds time once per frame, Evaluate reads the sum without changing it, and Initialize
 * stops it at zero.
 */
#include "protection/sf_ats_illegal_departure_prevent_system.h"

#include <string>

#include "protection/sf_ats_frame_inputs.h"
#include "protection/sf_ats_log_texts.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_number_format.h"

SfAts::TypeSNController::IllegalDeparturePreventSystem::IllegalDeparturePreventSystem(
    const FrameInputs& frame)
    : _frame(frame) {}

void SfAts::TypeSNController::IllegalDeparturePreventSystem::Initialize() {
    _isEnabled = false;
    _currentTime = 0.0;
}

void SfAts::TypeSNController::IllegalDeparturePreventSystem::Start() {
    AtsDebug::LogInfo("IllegalDeparturePreventSystem: Called: Start()");
    _isEnabled = true;
    _currentTime = 0.0;
}

void SfAts::TypeSNController::IllegalDeparturePreventSystem::Update() {
    if (_isEnabled) _currentTime += _frame.DeltaTime();
}

bool SfAts::TypeSNController::IllegalDeparturePreventSystem::Evaluate(
    const AtsBeaconData& beaconData) const {
    // Checked first so that the text is not put together when Information lines are off.
    if (AtsDebug::IsEnabled(AtsDebug::LogLevelType::Information)) {
        AtsDebug::LogInfo(SfAtsLogTexts::IllegalDepartureEvaluate +
                          std::to_string(beaconData.Optional) + SfAtsLogTexts::CurrentTime +
                          AtsNumberFormat::General(_currentTime));
    }
    // With 17 ms on the timer, a limit of 16 gives true and 17 gives false.
    return static_cast<double>(beaconData.Optional) < _currentTime;
}
