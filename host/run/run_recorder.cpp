/*
 * Gathers a run by appending each frame to the head stored at the start, then merging in what is
 * known only at the end.
 */
#include "host/run/run_recorder.h"

#include <optional>

#include "platform/platform_folder.h"

void RunRecorder::Frame(size_t, const FrameRecord& frame) {
    _record.Frames.push_back(frame);
    for (const PassedObject& p : frame.Passed) _record.Passed.push_back(p);
}

// Copies field by field: assigning the whole head, whose Frames stay empty, would wipe the frames
// kept so far.
void RunRecorder::Finished(const RunRecord& head) {
    _record.FinalCalls = head.FinalCalls;
    _record.FinalLog = head.FinalLog;
    _record.AudioCaptured = head.AudioCaptured;
    _record.Traces = head.Traces;
    _record.TracesProblem = head.TracesProblem;
    _record.Crash = head.Crash;
    if (head.AudioCaptured) {
        std::optional<std::string> audio = PlatformFolder::ReadFile(head.AudioPath, 0);
        // A capture that cannot be read counts as none.
        _record.AudioCaptured = audio.has_value();
        if (audio) _record.Audio = std::move(*audio);
    }
}

void RunRecorder::Replay(const RunRecord& record, RunObserver& observer) {
    observer.Started(record);
    for (size_t n = 0; n < record.Frames.size(); ++n) observer.Frame(n, record.Frames[n]);
    observer.Finished(record);
}
