// SfAts::WarningBell: drives the looping bell sound. Every frame, after SfAts has set Enabled
// from the ATS-S controller's bell output, Update writes PlayLooping or Stop into the bell slot
// (the same value again in every frame).
//
// Host thread, inside Update. `bell` is the bell's slot of SfAts's sound slots (borrowed; the group
// outlives the bell), resolved for the frame when Update runs.
#pragma once

#include "model/ats_named_io_array_slot_group.h"
#include "protection/sf_ats.h"

class SfAts::WarningBell {
  public:
    explicit WarningBell(AtsNamedIoArray::SlotGroup::Slot bell) : _bell(bell) {}
    WarningBell(const WarningBell&) = delete;
    WarningBell& operator=(const WarningBell&) = delete;

    void Update();

    bool Enabled = false;

  private:
    AtsNamedIoArray::SlotGroup::Slot _bell;
};
