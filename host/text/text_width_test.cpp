#include "host/text/text_width.h"

#include <gtest/gtest.h>

namespace {

TEST(TextWidthTest, WideCharactersTakeTwoColumns) {
    const std::vector<std::pair<std::string, size_t>> cases = {
        {"", 0},          {"abc", 3}, {"地上子", 6}, {"ベル", 4}, {"ｱ", 1},  // half-width katakana
        {"（a）", 5},     // full-width parentheses
        {"\u3000", 2},    // ideographic space
        {"e\u0301", 1},   // a combining accent takes no column
        {"\xff", 1},      // a malformed byte counts as one
        {"\xe5\x9c", 2},  // a cut-off character: each byte one
        {"km/h 停止", 9},
    };
    for (const auto& [text, columns] : cases) EXPECT_EQ(TextWidth::Columns(text), columns) << text;
}

TEST(TextWidthTest, PadsByColumnsNotBytes) {
    EXPECT_EQ(TextWidth::PadRight("ベル", 6), "ベル  ");
    EXPECT_EQ(TextWidth::PadRight("bell", 6), "bell  ");
    EXPECT_EQ(TextWidth::PadRight("赤色灯", 4), "赤色灯");
}

TEST(TextWidthTest, WrapsEnglishAtBlanks) {
    EXPECT_EQ(TextWidth::Wrap("one two three", 0, 7), "one two\nthree");
    // Exactly at the width stays on the line; one past breaks.
    EXPECT_EQ(TextWidth::Wrap("aaa bbb", 0, 7), "aaa bbb");
    EXPECT_EQ(TextWidth::Wrap("aaa bbbb", 0, 7), "aaa\nbbbb");
    EXPECT_EQ(TextWidth::Wrap("aaa bbb ccc", 4, 11), "aaa bbb\n    ccc");
    // A word longer than the line stays whole.
    EXPECT_EQ(TextWidth::Wrap("a abcdefghij b", 0, 5), "a\nabcdefghij\nb");
}

TEST(TextWidthTest, WrapsJapaneseBetweenCharactersButNotBeforeClosingMarks) {
    // Six columns: three kanji a line.
    EXPECT_EQ(TextWidth::Wrap("非常ブレーキ", 0, 6), "非常ブ\nレーキ");
    // 、 and 。 never begin a line, nor small kana; （ never ends one.
    EXPECT_EQ(TextWidth::Wrap("地上子、信号。", 0, 6), "地上\n子、信\n号。");
    EXPECT_EQ(TextWidth::Wrap("フォルダ", 0, 2), "フォ\nル\nダ");
    EXPECT_EQ(TextWidth::Wrap("ab（注）", 0, 4), "ab\n（注）");
    // Mixed text breaks at the blank before a Latin word.
    EXPECT_EQ(TextWidth::Wrap("車両 PLUGIN を", 2, 10), "車両\n  PLUGIN\n  を");
}

}  // namespace
