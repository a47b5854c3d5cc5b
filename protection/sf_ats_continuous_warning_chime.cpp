#include "protection/sf_ats_continuous_warning_chime.h"

#include "model/ats_named_io_array.h"
#include "protection/sf_ats_frame_inputs.h"

void SfAts::ContinuousWarningChime::Update() {
    _sound["ChimeLeft"] = AtsSoundControlInstruction::Continue;
    _sound["ChimeRight"] = AtsSoundControlInstruction::Continue;

    if (Enabled) {
        ChimeTime += _frame.DeltaTime();
        _sound["Chime"] = AtsSoundControlInstruction::PlayLooping;
    } else {
        _sound["Chime"] = AtsSoundControlInstruction::Stop;
    }

    if (ChimeTime > ChimeInterval) {
        if (ChimeIndex == 0) {
            ChimeIndex = 1;
            _sound["ChimeLeft"] = AtsSoundControlInstruction::Play;
        } else {
            ChimeIndex = 0;
            _sound["ChimeRight"] = AtsSoundControlInstruction::Play;
        }
        ChimeTime = 0.0;
    }
}
