// Fuzz target: any bytes as a table document (the stop pattern's format), read through
// AtsStorage::ReadText and parsed by AtsParser::ParseTable. Only Miravel's own errors may leave; a
// parsed table must keep its invariants: as many tracks as its longest row, within a track every
// key once and no empty value, every pair reachable by index and by key.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "fuzz/fuzz_scratch_folder.h"
#include "params/ats_parser.h"
#include "params/ats_storage.h"
#include "params/ats_table.h"
#include "runtime/ats_errors.h"

namespace {

void Fail(const std::string& what) {
    std::fprintf(stderr, "table invariant broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzScratchFolder::Write("table.txt", data, size);
    try {
        AtsTable table = AtsParser::ParseTable(path, AtsStorage::ReadText);
        if (table.Length() != static_cast<int32_t>(table.Tracks().size())) Fail("length");
        for (int32_t t = 0; t < table.Length(); ++t) {
            const AtsTable::Track& track = table[t];
            std::set<std::string> keys;
            for (int32_t i = 0; i < track.Length(); ++i) {
                const AtsTable::Track::Pair& pair = track[i];
                if (pair.second.empty()) Fail("empty value in track " + std::to_string(t));
                if (!keys.insert(pair.first).second) Fail("repeated key " + pair.first);
                if (track[std::string_view(pair.first)] != pair.second) Fail("lookup by key");
            }
        }
        try {
            (void)table[table.Length()];
            Fail("track index beyond the last accepted");
        } catch (const AtsIndexOutOfRangeError&) {
        }
    } catch (const AtsError&) {
    }
    return 0;
}
