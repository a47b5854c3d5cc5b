// SfAts::TypeSController: the ATS-S relay logic and the one place that decides the protection's
// outputs: white and red lamp, bell, continuous chime and the emergency brake demand.
//
// Three relays: BpR (chime), UR (warning), EmR (emergency brake); a warning timer that runs while
// BpR and UR are set, and the time since Initialize, whose first 2000 ms are the start-up test.
// Invariant, kept by every operation: EmR set implies UR set, UR set implies BpR set.
//
// SfAts sets the four inputs and calls Update once per frame, then reads the outputs. Beacon
// handlers (between frames) call ReceiveS, ReceiveSForSpeedLimit and SkipInitialization; the
// ATS-SN and ATS-ST controllers call ReceiveS and RunImmediately. Host thread only. `frame` is
// borrowed and must outlive the controller.
#pragma once

#include "protection/sf_ats.h"
#include "runtime/ats_host_interface.h"

class SfAts::TypeSController {
  public:
    static constexpr double StartUpPeriod = 2000.0;      // ms of bell and chime after Initialize
    static constexpr double ConfirmationLimit = 5000.0;  // ms the driver has to confirm
    static constexpr double SkippedUpTime = 100000.0;    // UpTime after SkipInitialization

    explicit TypeSController(const FrameInputs& frame);
    TypeSController(const TypeSController&) = delete;
    TypeSController& operator=(const TypeSController&) = delete;

    // Start of a run: all relays clear, both timers 0; inputs and outputs untouched.
    void Initialize();
    // Long beacon: starts (or restarts) the warning; the warning timer restarts at 0.
    void ReceiveS();
    // Speed check: starts the warning when the speed is at or above beaconData.Optional km/h.
    void ReceiveSForSpeedLimit(const AtsBeaconData& beaconData);
    // Immediate emergency brake: all three relays set.
    void RunImmediately();
    // Ends the start-up test at once (and, before the first frame, the all-off first frame too).
    void SkipInitialization();
    // One frame of the relay logic; sets all five outputs.
    void Update();

    double UpTime() const { return _upTime; }

    // Inputs, set by SfAts at the start of every frame.
    bool InAtsCPb = false;   // confirmation push button held
    bool InAtsReSw = false;  // reset switch operated while line E4 is energised
    bool InAtsWrPb = false;  // chime stop push button went down in this frame
    bool InA4 = false;       // line A4 energised

    bool OutApplyBrake() const { return _outApplyBrake; }
    bool OutBell() const { return _outBell; }
    bool OutChime() const { return _outChime; }
    bool OutWhiteLamp() const { return _outWhiteLamp; }
    bool OutRedLamp() const { return _outRedLamp; }

  private:
    const FrameInputs& _frame;
    bool BpR = false;
    bool UR = false;
    bool EmR = false;
    double URTimer = 0.0;
    double _upTime = 0.0;
    bool _outApplyBrake = false;
    bool _outBell = false;
    bool _outChime = false;
    bool _outWhiteLamp = false;
    bool _outRedLamp = false;
};
