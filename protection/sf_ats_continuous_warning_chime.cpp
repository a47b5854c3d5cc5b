/*
 * Turns the Enabled flag and the frame step into sound instructions: the loop follows the flag,
 * accumulated time triggers the strokes.
 */
#include "protection/sf_ats_continuous_warning_chime.h"

#include "model/ats_named_io_array.h"
#include "protection/sf_ats_frame_inputs.h"

void SfAts::ContinuousWarningChime::Update(AtsNamedIoArray::SlotGroup& sound) {
    // Written first in each frame, so a Play from below is replaced by Continue in the next.
    sound.Write(ChimeLeftSlot, AtsSoundControlInstruction::Continue);
    sound.Write(ChimeRightSlot, AtsSoundControlInstruction::Continue);

    if (Enabled) {
        ChimeTime += _frame.DeltaTime();
        sound.Write(ChimeSlot, AtsSoundControlInstruction::PlayLooping);
    } else {
        sound.Write(ChimeSlot, AtsSoundControlInstruction::Stop);
    }

    // ChimeTime never exceeds the interval on entry, so a disabled chime cannot strike.
    if (ChimeTime > ChimeInterval) {
        if (ChimeIndex == 0) {
            ChimeIndex = 1;
            sound.Write(ChimeLeftSlot, AtsSoundControlInstruction::Play);
        } else {
            ChimeIndex = 0;
            sound.Write(ChimeRightSlot, AtsSoundControlInstruction::Play);
        }
        ChimeTime = 0.0;
    }
}
