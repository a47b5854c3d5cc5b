// SfAts::WarningBell: drives the looping bell sound. Every frame, after SfAts has set Enabled
// from the ATS-S controller's bell output, Update writes PlayLooping or Stop into the bell slot
// (the same value again in every frame).
//
// Host thread, inside Update.
#pragma once

#include "model/ats_named_io_array_slot_group.h"
#include "protection/sf_ats.h"

class SfAts::WarningBell {
  public:
    WarningBell() = default;
    WarningBell(const WarningBell&) = delete;
    WarningBell& operator=(const WarningBell&) = delete;

    // Writes the bell's slot of `sound`, SfAts's group of sound slots in the order of SoundTypes,
    // resolved for the frame.
    void Update(AtsNamedIoArray::SlotGroup& sound) const;

    bool Enabled = false;
};
