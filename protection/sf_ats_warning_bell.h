// SfAts::WarningBell: drives the looping bell sound. Every frame, after SfAts has set Enabled
// from the ATS-S controller's bell output, Update writes PlayLooping or Stop into the bell slot
// (the same value again in every frame).
//
// Host thread, inside Update. `sound` is borrowed (the environment's sound view, which lives as
// long as the environment) and must point at the host's array when Update runs.
#pragma once

#include "model/ats_named_io_array.h"
#include "protection/sf_ats.h"

class SfAts::WarningBell {
  public:
    explicit WarningBell(AtsNamedIoArray& sound) : _bell(sound, "Bell") {}
    WarningBell(const WarningBell&) = delete;
    WarningBell& operator=(const WarningBell&) = delete;

    void Update();

    bool Enabled = false;

  private:
    AtsNamedIoArray::NamedSlot _bell;
};
