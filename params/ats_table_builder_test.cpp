#include "params/ats_table_builder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "params/ats_parser.h"
#include "params/ats_table.h"
#include "runtime/ats_errors.h"

namespace {

using OwnedPairs = std::vector<std::pair<std::string, std::string>>;

OwnedPairs Owned(const AtsTable::Track& track) {
    return OwnedPairs(track.Pairs().begin(), track.Pairs().end());
}

// The pairs view text the tracks hold: a track kept after its table, and a copy of it, still
// read the cells; a track made from pairs keeps its own copy of their texts.
TEST(AtsTableBuilderTest, TracksKeepTheirTextAfterTheTableAndTheSourceAreGone) {
    std::optional<AtsTable::Track> kept;
    {
        std::string body = "10, 45,1\n20,40,2\n10,,3\n";
        AtsTable table = AtsParser::ParseTable(std::string_view(body), "t.csv");
        kept = table[1];
        body.assign(body.size(), 'x');
    }
    const AtsTable::Track copy = *kept;
    kept.reset();
    EXPECT_EQ(Owned(copy), (OwnedPairs{{"10", "1"}, {"20", "2"}}));
    EXPECT_EQ(copy["20"], "2");

    std::optional<AtsTable::Track> made;
    {
        std::string key = "0.5", value = "a long value that no short string holds in place";
        made.emplace(std::vector<AtsTable::Track::Pair>{{key, value}}, std::vector<uint32_t>{7});
        key.assign(key.size(), 'y');
        value.assign(value.size(), 'y');
    }
    EXPECT_EQ(Owned(*made),
              (OwnedPairs{{"0.5", "a long value that no short string holds in place"}}));
    EXPECT_EQ(made->LineOf(0), 7u);

    // Pairs that view the track's own text, set again: copied before the old text goes.
    made->SetPairs({made->Pairs()[0], {"1", "2"}});
    EXPECT_EQ(Owned(*made), (OwnedPairs{{"0.5", "a long value that no short string holds in place"},
                                        {"1", "2"}}));
    EXPECT_EQ(made->LineOf(0), 0u);
}

// The builder is sized for one body: lines adding up to exactly its length fit, one byte more is
// refused rather than moving the text the rows' keys view.
TEST(AtsTableBuilderTest, LinesUpToTheBodysLengthAndNoMore) {
    AtsTableBuilder exact(std::string_view("a,1\nb,2\n"));
    exact.AddLine("a,1", 1);
    exact.AddLine("b,22", 2);  // 3 + 4 bytes: within the body's 8 (without line breaks, 7)
    exact.AddLine("c", 3);     // 8: the whole body
    EXPECT_EQ(Owned(exact.Finish("t.csv")[0]), (OwnedPairs{{"a", "1"}, {"b", "22"}}));

    AtsTableBuilder over(std::string_view("a,1\n"));
    over.AddLine("a,1", 1);
    over.AddLine("b", 2);  // 4 of 4
    EXPECT_THROW(over.AddLine("c", 3), AtsInvalidArgumentError);
}

}  // namespace
