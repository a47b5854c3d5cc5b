// SfAts::TypeSTController: the ATS-ST check against a stop pattern. At a SpeedLimitBySignal
// beacon (passed at a stop signal; SfAts applies the gates) it lays a pattern ending at the
// signal and leading down to 0 km/h, looks up the speed allowed at the train's position and calls
// RunImmediately of the ATS-S controller when the train is at or above it. The check is made once,
// at the beacon; the pattern is cleared right afterwards.
//
// Created with SfAts at Load; SfAts::OnStart calls Initialize, SfAts::ReceiveBeacon calls
// ReceiveScs between frames. Host thread only. `frame` is borrowed and must outlive the
// controller.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "protection/sf_ats.h"
#include "protection/sf_ats_pattern.h"
#include "runtime/ats_host_interface.h"

class SfAts::TypeSTController {
  public:
    // Reads StStopPatternTablePath from the plug-in's section of the current environment's
    // parameters (AtsKeyNotFoundError when it is missing) and loads that table.
    explicit TypeSTController(const FrameInputs& frame);
    // Loads the table at `tablePath`.
    TypeSTController(const FrameInputs& frame, const std::string& tablePath);
    // Uses tracks already converted; `tablePath` names them in messages.
    TypeSTController(const FrameInputs& frame, std::vector<Pattern::Track> table,
                     std::string tablePath);
    TypeSTController(const TypeSTController&) = delete;
    TypeSTController& operator=(const TypeSTController&) = delete;

    // Start of a run: the pattern cleared; the table stays loaded.
    void Initialize();
    // The stop-pattern check; beaconData.Distance is the distance to the signal in m.
    void ReceiveScs(const AtsBeaconData& beaconData, TypeSController& sLogic);

    const Pattern& StopPattern() const { return _stopPattern; }

  private:
    const FrameInputs& _frame;
    Pattern _stopPattern;
};
