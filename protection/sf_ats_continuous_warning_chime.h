// SfAts::ContinuousWarningChime: drives the looping chime sound and, beside it, single strokes
// that alternate between the left and right stroke slots, one after every 250 ms of chime time
// (the smallest number of whole frames adding up to more than 250 ms; the excess is dropped).
// Neither the stroke timer nor the side that strikes next is ever reset: when the chime sounds
// again, the pattern resumes where it stopped.
//
// Host thread, inside Update, after SfAts has set Enabled from the ATS-S controller's chime
// output. The three slots (of SfAts's sound slots, resolved for the frame when Update runs) and
// `frame` are borrowed and must outlive the chime.
#pragma once

#include <cstdint>

#include "model/ats_named_io_array_slot_group.h"
#include "protection/sf_ats.h"

class SfAts::ContinuousWarningChime {
  public:
    static constexpr double ChimeInterval = 250.0;  // ms

    ContinuousWarningChime(AtsNamedIoArray::SlotGroup::Slot chime,
                           AtsNamedIoArray::SlotGroup::Slot chimeLeft,
                           AtsNamedIoArray::SlotGroup::Slot chimeRight, const FrameInputs& frame)
        : _chime(chime), _chimeLeft(chimeLeft), _chimeRight(chimeRight), _frame(frame) {}
    ContinuousWarningChime(const ContinuousWarningChime&) = delete;
    ContinuousWarningChime& operator=(const ContinuousWarningChime&) = delete;

    void Update();

    bool Enabled = false;

  private:
    AtsNamedIoArray::SlotGroup::Slot _chime;
    AtsNamedIoArray::SlotGroup::Slot _chimeLeft;
    AtsNamedIoArray::SlotGroup::Slot _chimeRight;
    const FrameInputs& _frame;
    double ChimeTime = 0.0;  // chime time since the last stroke, ms
    int32_t ChimeIndex = 0;  // the side that strikes next: 0 left, 1 right
};
