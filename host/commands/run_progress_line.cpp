/*
 * Keeps one line of progress up to date by drawing over it with carriage returns. FrameDone,
 * called once a frame, draws at intervals, and Erase blanks the line; both rely on `_width`, the
 * columns last drawn.
 */
#include "host/commands/run_progress_line.h"

#include <algorithm>
#include <chrono>

#include "host/messages/messages.h"
#include "host/text/number_text.h"
#include "host/text/text_width.h"

namespace {

constexpr double kFirstAfter = 1.0;   // s of wall time before the line first shows
constexpr double kRedrawEvery = 0.2;  // s between two drawings

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Members are initialised in the order of their declaration, so `_clock` must be declared before
// `_began`, which calls it.
RunProgressLine::RunProgressLine(int64_t start, int64_t end, Sink sink, Clock clock)
    : _sink(std::move(sink)),
      _clock(clock ? std::move(clock) : Clock(WallSeconds)),
      _start(start),
      _end(std::max(end, start)),
      _began(_clock()) {}

void RunProgressLine::FrameDone(int64_t time) {
    ++_frames;
    if ((_frames & 63) != 0) return;  // the clock is asked every 64 frames
    const double now = _clock();
    const double running = now - _began;
    if (running < kFirstAfter || (_drawn >= 0 && now - _drawn < kRedrawEvery)) return;
    _drawn = now;
    const double done = static_cast<double>(time - _start) / 1000.0;
    const double total = static_cast<double>(_end - _start) / 1000.0;
    const double perSecond = running > 0 ? done / running : 0;  // simulated s per wall s
    // With 60 of 180 simulated seconds done in 2 s, the rate is 30 and 120 / 30 = 4 s are left. A
    // time past the end gives 0.
    const double left = perSecond > 0 ? std::max(0.0, total - done) / perSecond : 0;
    const std::string text = Messages::Text(
        "run.progress", {{"done", NumberText::Fixed(done, 1)},
                         {"total", NumberText::Fixed(total, 1)},
                         {"fps", std::to_string(static_cast<uint64_t>(_frames / running))},
                         {"left", std::to_string(static_cast<uint64_t>(left + 0.5))}});
    const size_t width = TextWidth::Columns(text);
    // Spaces cover what a longer earlier text left: 40 columns, then 37, adds 3.
    _sink("\r" + text + std::string(_width > width ? _width - width : 0, ' ') + "\r");
    _width = width;
}

void RunProgressLine::Erase() {
    if (_width == 0) return;
    _sink("\r" + std::string(_width, ' ') + "\r");
    _width = 0;
}
