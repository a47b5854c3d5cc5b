#include "protection/sf_ats_warning_bell.h"

#include "model/ats_named_io_array.h"

void SfAts::WarningBell::Update() {
    _bell = Enabled ? AtsSoundControlInstruction::PlayLooping : AtsSoundControlInstruction::Stop;
}
