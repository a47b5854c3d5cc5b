#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "params/ats_parser.h"
#include "params/ats_table.h"

// Timing is asserted only where it is steady: not under the sanitizers, nor under Wine.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRAVEL_UNSTEADY_TIMING 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
#define MIRAVEL_UNSTEADY_TIMING 1
#endif

namespace {

std::string GeneratedTable(int rows, const std::string& lineBreak = "\n") {
    std::string body;
    body.reserve(static_cast<size_t>(rows) * 24);
    for (int i = 0; i < rows; ++i) {
        body += std::to_string(i) + ".5, " + std::to_string(i % 120) + ", 3" + lineBreak;
    }
    return body;
}

// The processor time of the parse, not the time on the clock: while other work on the machine
// holds the processor, the clock runs on but this process's processor time does not, so a busy
// machine slows neither figure.
double SecondsToParse(const std::string& body, int32_t& tracks) {
#if defined(__GLIBC__)
    // Every parse starts with its memory not yet mapped, as a Load in a fresh process does: the
    // allocator would otherwise keep the memory of a small table from the run before (in its
    // heap) but hand a large one's back to the system, and the ratio would measure that.
    malloc_trim(0);
#endif
    std::clock_t start = std::clock();
    AtsTable table = AtsParser::ParseTable(std::string_view(body));
    tracks = table[0].Length();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// The best of `runs` parses of `body`.
double BestSecondsToParse(const std::string& body, int32_t& tracks, int runs = 3) {
    double best = SecondsToParse(body, tracks);
    for (int run = 1; run < runs; ++run) best = std::min(best, SecondsToParse(body, tracks));
    return best;
}

TEST(AtsTableTest, LoadingStaysLinearInTheNumberOfRows) {
    std::string small = GeneratedTable(100000);
    std::string large = GeneratedTable(1000000);
    int32_t smallPairs = 0, largePairs = 0;
    // Ten times the rows: about ten times the time, a little more as the data outgrows the
    // caches (11 to 12 times on a quiet machine, which the benchmark suite reports); a quadratic
    // parse would take a hundred times as long. The bound leaves room for caches shared with other
    // work, so the test catches the quadratic parse without failing on load. Each figure is the
    // best of three runs (the first touch of fresh memory does not count), with three attempts.
    double ratio = 0.0;
    double smallSeconds = 0.0, largeSeconds = 0.0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        smallSeconds = SecondsToParse(small, smallPairs);
        largeSeconds = SecondsToParse(large, largePairs);
        for (int run = 0; run < 2; ++run) {
            smallSeconds = std::min(smallSeconds, SecondsToParse(small, smallPairs));
            largeSeconds = std::min(largeSeconds, SecondsToParse(large, largePairs));
        }
        ratio = largeSeconds / smallSeconds;
        if (ratio <= 20.0) break;
    }
    EXPECT_EQ(smallPairs, 100000);
    EXPECT_EQ(largePairs, 1000000);
#if defined(MIRAVEL_UNSTEADY_TIMING)
    GTEST_SKIP() << "timing not asserted in this build: " << smallSeconds << " s, " << largeSeconds
                 << " s";
#else
    EXPECT_LE(ratio, 20.0) << "100k rows: " << smallSeconds << " s, 1M rows: " << largeSeconds
                           << " s";
#endif
}

TEST(AtsTableTest, LoadingTakesAsLongWithEveryKindOfLineBreak) {
    // A line split that searched for LF to the end of the text for every line made a million
    // rows with lone CR line breaks take minutes. CR LF adds a byte per row, so it takes a
    // little longer than LF; twice the time of LF is the bound for each.
    const std::string lf = GeneratedTable(1000000, "\n");
    struct Case {
        const char* Name;
        std::string Body;
    };
    const Case cases[] = {{"CR LF", GeneratedTable(1000000, "\r\n")},
                          {"lone CR", GeneratedTable(1000000, "\r")}};
    for (const Case& c : cases) {
        int32_t lfPairs = 0, pairs = 0;
        double ratio = 0.0;
        double lfSeconds = 0.0, seconds = 0.0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            lfSeconds = BestSecondsToParse(lf, lfPairs);
            seconds = BestSecondsToParse(c.Body, pairs);
            ratio = seconds / lfSeconds;
            if (ratio <= 2.0) break;
        }
        EXPECT_EQ(pairs, 1000000) << c.Name;
#if !defined(MIRAVEL_UNSTEADY_TIMING)
        EXPECT_LE(ratio, 2.0) << c.Name << ": " << seconds << " s, LF: " << lfSeconds << " s";
#else
        (void)ratio;
#endif
    }
#if defined(MIRAVEL_UNSTEADY_TIMING)
    GTEST_SKIP() << "timing not asserted in this build";
#endif
}

}  // namespace
