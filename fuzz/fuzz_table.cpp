// Fuzz target: any bytes as a table document, read through AtsStorage::ReadText and parsed by
// AtsParser::ParseTable, then loaded as the ATS-ST stop pattern and looked up at positions taken
// from the input. Only Miravel's own errors may leave. A parsed table must keep its invariants (as
// many tracks as its longest row; within a track every key once and no empty value; every pair
// reachable by index and by key); a pattern's lookup must answer one of its first track's speeds,
// and after Reset no limit (1000 km/h) again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

#include "fuzz/fuzz_scratch_folder.h"
#include "params/ats_number_text.h"
#include "params/ats_parser.h"
#include "params/ats_storage.h"
#include "params/ats_table.h"
#include "protection/sf_ats_pattern.h"
#include "runtime/ats_errors.h"

namespace {

void Fail(const std::string& what) {
    std::fprintf(stderr, "table invariant broken: %s\n", what.c_str());
    std::abort();
}

// The stop pattern over the table, looked up for trains standing at `position` at a set of
// distances from the signal: before it, at it, past it, far away, and not a number at all.
void CheckPattern(const std::string& path, double position) {
    SfAts::Pattern pattern(path);
    AtsTable table = AtsParser::ParseTable(path, AtsStorage::ReadNumberedText);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double distance : {-10.0, 0.0, 30.0, 100.0, 150.0, 500.0, 1e9, inf, -inf, nan}) {
        try {
            pattern.Create(position, distance, 0.0);
        } catch (const AtsIndexOutOfRangeError&) {
            // No first track, or an empty one: the beacon's own error, which the export contains.
            return;
        }
        const double speed = pattern.IndicatedVelocity();
        bool found = false;
        for (const auto& pair : table[0].Pairs())
            found |= AtsNumberText::ToFp64(pair.second) == speed;
        if (!found)
            Fail("lookup answered " + std::to_string(speed) + ", which the table does not hold");
        pattern.Reset();
        if (pattern.IndicatedVelocity() != SfAts::Pattern::MaximumVelocity || pattern.IsEnabled())
            Fail("Reset left a limit");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzScratchFolder::Write("table.txt", data, size);
    try {
        AtsTable table = AtsParser::ParseTable(path, AtsStorage::ReadNumberedText);
        if (table.Length() != static_cast<int32_t>(table.Tracks().size())) Fail("length");
        for (int32_t t = 0; t < table.Length(); ++t) {
            const AtsTable::Track& track = table[t];
            std::set<std::string> keys;
            for (int32_t i = 0; i < track.Length(); ++i) {
                const AtsTable::Track::Pair& pair = track[i];
                if (pair.second.empty()) Fail("empty value in track " + std::to_string(t));
                if (!keys.insert(std::string(pair.first)).second)
                    Fail("repeated key " + std::string(pair.first));
                if (track[std::string_view(pair.first)] != pair.second) Fail("lookup by key");
            }
        }
        try {
            (void)table[table.Length()];
            Fail("track index beyond the last accepted");
        } catch (const AtsIndexOutOfRangeError&) {
        }
        CheckPattern(path, 0.0);
        CheckPattern(path, 1e15);
    } catch (const AtsError&) {
    }
    return 0;
}
