// RunObserver: what follows a run as it goes. The scenario runner (and whatever else produces a
// run's frames: a run in a child process, a replayed trace) calls it in this order:
//   Started   once, after Initialize and before the first frame;
//   Frame     once per frame, after the frame's Elapse, numbered from 0;
//   Finished  once, after Dispose and after the plug-in was unloaded.
// An observer folds what it needs as the frames pass and keeps only what it reports, so that a
// run of any length takes the same memory. The references passed are valid during the call only.
// A run stopped by Ctrl-C still calls Finished, for the frames so far.
//
// Host thread; the calls come from the thread that drives the run.
#pragma once

#include <cstddef>
#include <vector>

#include "host/run/run_record.h"

class RunObserver {
  public:
    virtual ~RunObserver() = default;

    // What ran: `head` holds everything but the frames, the final calls and log and the audio
    // (its Frames stay empty).
    virtual void Started(const RunRecord& head) { (void)head; }

    // One frame: what the driver had, what Elapse returned, the slots that changed, the calls and
    // log lines since the previous frame and what the train passed before it.
    virtual void Frame(size_t index, const FrameRecord& frame) {
        (void)index;
        (void)frame;
    }

    // The end: `head` now also holds FinalCalls, FinalLog and, when the run captured audio,
    // AudioPath (the raw capture, readable during this call only).
    virtual void Finished(const RunRecord& head) { (void)head; }
};

// Hands every call on to several observers, in the order given (an observer may read the state
// of one before it, such as the summary's current frame).
class RunObservers : public RunObserver {
  public:
    RunObservers() = default;
    explicit RunObservers(std::vector<RunObserver*> observers) : _observers(std::move(observers)) {}
    void Add(RunObserver& observer) { _observers.push_back(&observer); }

    void Started(const RunRecord& head) override {
        for (RunObserver* o : _observers) o->Started(head);
    }
    void Frame(size_t index, const FrameRecord& frame) override {
        for (RunObserver* o : _observers) o->Frame(index, frame);
    }
    void Finished(const RunRecord& head) override {
        for (RunObserver* o : _observers) o->Finished(head);
    }

  private:
    std::vector<RunObserver*> _observers;  // borrowed for the observers' life
};
