// RunProgressLine: the line a long run shows on a terminal while it goes: how far the simulated
// time is, frames per second and the time left, rewritten in place on standard error. Nothing is
// shown for the first second; the line is redrawn at most five times a second, and erased (spaces
// over it, the cursor back at its start) before any other output and at the end.
//
// Made by `atshost run` for one run when standard error is a terminal and the run is not quiet;
// FrameDone after each frame, Erase before each piece of the timeline; host thread. `clock`, in
// seconds from any origin, is the wall clock unless a test gives its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class RunProgressLine {
  public:
    using Sink = std::function<void(const std::string&)>;
    using Clock = std::function<double()>;

    // The run's simulated span is [start, end] in ms.
    RunProgressLine(int64_t start, int64_t end, Sink sink, Clock clock = Clock());

    void FrameDone(int64_t time);
    void Erase();

  private:
    Sink _sink;
    Clock _clock;
    int64_t _start;
    int64_t _end;
    double _began;
    double _drawn = -1;  // when the line was last drawn; negative: never
    size_t _width = 0;   // the columns the line on the terminal takes; 0: none shown
    uint64_t _frames = 0;
};
