#include "protection/sf_ats_continuous_warning_chime.h"

#include "model/ats_named_io_array.h"
#include "protection/sf_ats_frame_inputs.h"

void SfAts::ContinuousWarningChime::Update() {
    _chimeLeft = AtsSoundControlInstruction::Continue;
    _chimeRight = AtsSoundControlInstruction::Continue;

    if (Enabled) {
        ChimeTime += _frame.DeltaTime();
        _chime = AtsSoundControlInstruction::PlayLooping;
    } else {
        _chime = AtsSoundControlInstruction::Stop;
    }

    if (ChimeTime > ChimeInterval) {
        if (ChimeIndex == 0) {
            ChimeIndex = 1;
            _chimeLeft = AtsSoundControlInstruction::Play;
        } else {
            ChimeIndex = 0;
            _chimeRight = AtsSoundControlInstruction::Play;
        }
        ChimeTime = 0.0;
    }
}
