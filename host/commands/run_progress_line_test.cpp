#include "host/commands/run_progress_line.h"

#include <gtest/gtest.h>

#include "host/messages/messages.h"

namespace {

// A run of 3600 s of 16 ms frames against a clock the test moves.
struct Fixture {
    Messages::Scope english{MessageLanguage::English};
    double now = 100;
    std::string written;
    RunProgressLine line{0, 3600000, [this](const std::string& t) { written += t; },
                         [this]() { return now; }};
    int64_t time = 0;
    // `frames` frames, the clock moved by `seconds` before them.
    void Frames(int frames, double seconds) {
        now += seconds;
        for (int i = 0; i < frames; ++i) line.FrameDone(time += 16);
    }
};

TEST(RunProgressLineTest, ShowsAfterOneSecondAtMostFiveTimesASecondAndErasesItself) {
    Fixture x;
    x.Frames(64 * 10, 0.999);  // the first second: nothing
    EXPECT_EQ(x.written, "");
    x.Frames(64, 0.001);  // 1.000 s, 704 frames of 16 ms: shown
    EXPECT_EQ(x.written, "\rsimulated 11.3 s of 3600.0 s, 704 frames/s, done in about 319 s\r");
    x.written.clear();
    x.Frames(64, 0.199);  // too soon to redraw
    EXPECT_EQ(x.written, "");
    x.Frames(64, 0.001);
    EXPECT_EQ(x.written.front(), '\r');
    EXPECT_NE(x.written.find("simulated 13.3 s of 3600.0 s"), std::string::npos);
    x.written.clear();
    x.line.Erase();
    const std::string blank = "\r" + std::string(63, ' ') + "\r";  // the line's width
    EXPECT_EQ(x.written, blank);
    x.written.clear();
    x.line.Erase();  // nothing on the terminal: nothing to erase
    EXPECT_EQ(x.written, "");
}

TEST(RunProgressLineTest, AShorterLineBlanksWhatTheLongerOneLeft) {
    Fixture x;
    x.Frames(64, 1.0);
    const size_t first = x.written.size();
    x.written.clear();
    x.Frames(64 * 1000, 1000.0);  // far slower: the time left grows by digits, then shrinks
    x.written.clear();
    x.Frames(64, 0.2);
    EXPECT_GE(x.written.size(), first);
    EXPECT_EQ(x.written.back(), '\r');
}

}  // namespace
