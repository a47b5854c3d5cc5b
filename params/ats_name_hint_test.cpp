/*
 * Checks the hint rule from two sides: a table of typed names run through NearestName, which
 * exercises distance, bound and tie-breaking together, and direct calls to Edits and MostEdits,
 * which show which of the two moved when a table row fails. Many rows share one list of known
 * names, so a name added to that list can turn an expected miss into a hit.
 */
#include "params/ats_name_hint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The order counts, since the first of equally near names wins. The shortest names here have four
// characters, which the row with the empty typed name relies on.
const std::vector<std::string> kMiravelKeys = {"WhiteLamp",
                                               "RedLamp",
                                               "LineE4",
                                               "LineA4",
                                               "FailureLamp",
                                               "Bell",
                                               "Chime",
                                               "ChimeLeft",
                                               "ChimeRight",
                                               "Long",
                                               "Short",
                                               "SpeedLimitBySignal",
                                               "StStopPatternTablePath"};

struct HintCase {
    const char* Typed;
    std::vector<std::string> Known;
    const char* Hint;  // "" for none
    const char* Why;
};

}  // namespace

TEST(AtsNameHintTest, HintsFollowOneRuleForEveryCaller) {
    // For an empty typed name the bound is max(1, 0 / 3) + 1 = 2, while Bell and Long are four
    // insertions away, so nothing is hinted.
    const std::vector<HintCase> cases = {
        // Swaps of neighbours count once, letter case never.
        {"lnog", kMiravelKeys, "Long", "one swap"},
        {"WihteLmap", kMiravelKeys, "WhiteLamp", "two swaps in nine characters"},
        {"REDLAMP", kMiravelKeys, "RedLamp", "letter case alone"},
        {"rnu", {"run", "check", "samples"}, "run", "a swap in a command"},
        {"cvs", {"csv", "svg", "quiet"}, "csv", "a swap before the nearer-looking option"},
        {"Lgno", kMiravelKeys, "Long", "swap of letters that are not neighbours: two edits"},
        // Thresholds: max(1, characters / 3) + 1 edits, exactly on the bound and one past it.
        {"Lxnx", kMiravelKeys, "Long", "4 characters: 2 edits is on the bound"},
        {"Lxxx", kMiravelKeys, "", "4 characters: 3 edits is past it"},
        {"Chxxe", kMiravelKeys, "Chime", "5 characters: 2 edits"},
        {"Cxxxe", kMiravelKeys, "", "5 characters: 3 edits"},
        {"Bxxxxx", kMiravelKeys, "", "6 characters: Bell is 5 edits away"},
        {"Sxxrt", kMiravelKeys, "Short", "5 characters: 2 substitutions"},
        {"Lixxx4", kMiravelKeys, "LineE4", "6 characters: 3 edits is on the bound"},
        {"Lxxxx4", kMiravelKeys, "", "6 characters: 4 edits is past it"},
        {"x", {"S"}, "S", "one character: still one edit and one more"},
        {"xyz", {"S"}, "", "three characters: S is three edits away"},
        // Ties go to the first in table order.
        {"Lang", {"Long", "Lung"}, "Long", "tie, Long first"},
        {"Lang", {"Lung", "Long"}, "Lung", "tie, Lung first"},
        {"Chimeleft", {"ChimeLeft", "ChimeRight"}, "ChimeLeft", "exact but for case beats near"},
        // Characters, not bytes: a Japanese name is as long as it reads.
        {"表示灯", {"表示器", "RedLamp"}, "表示器", "one character of three"},
        {"レッドランプ", kMiravelKeys, "", "nothing near in another script"},
        {"", kMiravelKeys, "", "an empty key is near nothing but the shortest names"},
    };
    for (const HintCase& c : cases) {
        // NearestName gives an empty string when nothing is near enough, so a Hint of "" checks
        // for a miss by the same comparison.
        EXPECT_EQ(AtsNameHint::NearestName(c.Typed, c.Known), c.Hint) << c.Typed << ": " << c.Why;
    }
}

TEST(AtsNameHintTest, EditsCountCharactersSwapsAndNoLetterCase) {
    EXPECT_EQ(AtsNameHint::Edits("ab", "ba"), 1u);
    // Going through "ac" would take two edits, a swap and an insertion between the swapped
    // letters, but the distance table never edits inside a swapped pair, so the answer is 3.
    EXPECT_EQ(AtsNameHint::Edits("abc", "ca"), 3u);
    // Three bytes each in UTF-8, yet a single substitution.
    EXPECT_EQ(AtsNameHint::Edits("表", "ソ"), 1u);
    EXPECT_EQ(AtsNameHint::Edits("RedLamp", "redlamp"), 0u);
    EXPECT_EQ(AtsNameHint::Edits("", "Bell"), 4u);
    EXPECT_EQ(AtsNameHint::Edits("\xff", "a"), 1u);  // a stray byte is one character
    EXPECT_EQ(AtsNameHint::MostEdits("ab"), 2u);
    EXPECT_EQ(AtsNameHint::MostEdits("abcdef"), 3u);
    // Six characters give 6 / 3 + 1 = 3; their eighteen bytes would give 7.
    EXPECT_EQ(AtsNameHint::MostEdits("表示灯表示灯"), 3u);
}
