#include "protection/sf_ats_type_st_controller.h"

#include "params/ats_plugin_parameters.h"
#include "protection/sf_ats_frame_inputs.h"
#include "protection/sf_ats_log_texts.h"
#include "protection/sf_ats_type_s_controller.h"
#include "runtime/ats_simulation_environment.h"

namespace {

std::string ConfiguredTablePath() {
    return AtsSimulationEnvironment::Instance()->PluginParameters().GetParameterAsString(
        SfAts::StopPatternTablePathKey);
}

}  // namespace

SfAts::TypeSTController::TypeSTController(const FrameInputs& frame)
    : TypeSTController(frame, ConfiguredTablePath()) {}

SfAts::TypeSTController::TypeSTController(const FrameInputs& frame, const std::string& tablePath)
    : _frame(frame), _stopPattern(tablePath) {}

SfAts::TypeSTController::TypeSTController(const FrameInputs& frame,
                                          std::vector<Pattern::Track> table, std::string tablePath)
    : _frame(frame), _stopPattern(std::move(table), std::move(tablePath)) {}

void SfAts::TypeSTController::Initialize() {
    _stopPattern.Reset();
}

void SfAts::TypeSTController::ReceiveScs(const AtsBeaconData& beaconData, TypeSController& sLogic) {
    const double position = _frame.Location();
    const float speed = _frame.AbsoluteVelocity();
    // The pattern is looked up at the beacon's own distance, the distance to the signal as the
    // host gives it; recomputing it from the end position could move it past a row.
    _stopPattern.Create(position, static_cast<double>(beaconData.Distance), 0.0);
    if (speed >= _stopPattern.IndicatedVelocityF()) sLogic.RunImmediately();
    LogSpeedCheck(SfAtsLogTexts::StopPatternCheck, _stopPattern.IndicatedVelocityF(), speed);
    _stopPattern.Reset();
}
