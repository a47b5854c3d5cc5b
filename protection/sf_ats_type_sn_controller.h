// SfAts::TypeSNController: the ATS-SN checks. It decides and the ATS-S controller acts: a check
// that fails calls RunImmediately of the TypeSController passed in.
//
// - ReceiveSn: a short beacon at a signal showing stop brakes at once.
// - ReceiveSc: a beacon carrying a speed limit brakes at once when the train is at or above it.
// - Illegal-departure prevention: one beacon starts a timer; a later beacon at a stop signal
//   brakes at once when more time than it allows has passed since the start.
//
// SfAts::ReceiveBeacon (between frames) calls the beacon operations after applying the gates of
// each beacon type; SfAts::Update calls Update every frame, right after the ATS-S controller's.
// Host thread only. `frame` is borrowed and must outlive the controller.
#pragma once

#include <memory>

#include "protection/sf_ats.h"
#include "runtime/ats_host_interface.h"

class SfAts::TypeSNController {
  public:
    class IllegalDeparturePreventSystem;

    explicit TypeSNController(const FrameInputs& frame);
    ~TypeSNController();
    TypeSNController(const TypeSNController&) = delete;
    TypeSNController& operator=(const TypeSNController&) = delete;

    // Start of a run: the departure timer stopped at 0.
    void Initialize();
    void ReceiveSn(TypeSController& sLogic);
    // beaconData.Optional is the limit in km/h.
    void ReceiveSc(const AtsBeaconData& beaconData, TypeSController& sLogic);
    void StartIllegalDeparturePrevention();
    // beaconData.Optional is the time limit in ms since the timer start.
    void ReceiveSnForIllegalDeparture(const AtsBeaconData& beaconData, TypeSController& sLogic);
    // Advances the departure timer by one frame.
    void Update();

    const IllegalDeparturePreventSystem& IllegalDeparturePrevention() const {
        return *_illegalDeparturePrevention;
    }

  private:
    const FrameInputs& _frame;
    std::unique_ptr<IllegalDeparturePreventSystem> _illegalDeparturePrevention;
};
