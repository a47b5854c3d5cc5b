#include "protection/sf_ats_warning_bell.h"

#include "model/ats_named_io_array.h"

void SfAts::WarningBell::Update(AtsNamedIoArray::SlotGroup& sound) const {
    sound.Write(BellSlot, Enabled ? AtsSoundControlInstruction::PlayLooping
                                  : AtsSoundControlInstruction::Stop);
}
