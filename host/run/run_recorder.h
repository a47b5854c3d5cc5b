// RunRecorder: a RunObserver that keeps the whole run, frames included, as one RunRecord, and the
// captured audio as bytes: for tests and for callers that read a short run after it ended. Its
// memory grows with the run; the host's own outputs fold the frames as they pass instead.
#pragma once

#include "host/run/run_observer.h"
#include "host/run/run_record.h"

class RunRecorder : public RunObserver {
  public:
    void Started(const RunRecord& head) override { _record = head; }
    void Frame(size_t index, const FrameRecord& frame) override;
    void Finished(const RunRecord& head) override;

    // Hands a kept run to `observer` as the runner would have: start, every frame, end.
    static void Replay(const RunRecord& record, RunObserver& observer);

    const RunRecord& Record() const { return _record; }
    RunRecord& Record() { return _record; }

  private:
    RunRecord _record;
};
