// SfAts::ContinuousWarningChime: drives the looping chime sound and, beside it, single strokes
// that alternate between the left and right stroke slots, one after every 250 ms of chime time
// (the smallest number of whole frames adding up to more than 250 ms; the excess is dropped).
// Neither the stroke timer nor the side that strikes next is ever reset: when the chime sounds
// again, the pattern resumes where it stopped.
//
// Host thread, inside Update, after SfAts has set Enabled from the ATS-S controller's chime
// output. `frame` is borrowed and must outlive the chime.
#pragma once

#include <cstdint>

#include "model/ats_named_io_array_slot_group.h"
#include "protection/sf_ats.h"

class SfAts::ContinuousWarningChime {
  public:
    static constexpr double ChimeInterval = 250.0;  // ms

    explicit ContinuousWarningChime(const FrameInputs& frame) : _frame(frame) {}
    ContinuousWarningChime(const ContinuousWarningChime&) = delete;
    ContinuousWarningChime& operator=(const ContinuousWarningChime&) = delete;

    // Writes the chime's three slots of `sound`, SfAts's group of sound slots in the order of
    // SoundTypes, resolved for the frame.
    void Update(AtsNamedIoArray::SlotGroup& sound);

    bool Enabled = false;

  private:
    const FrameInputs& _frame;
    double ChimeTime = 0.0;  // chime time since the last stroke, ms
    int32_t ChimeIndex = 0;  // the side that strikes next: 0 left, 1 right
};
