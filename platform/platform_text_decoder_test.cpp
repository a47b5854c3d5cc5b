/*
 * Checks the decoder through its public calls: look up an entry by name or byte order mark, decode
 * bytes with it and compare the UTF-8 result. The tests cover one sample or so per character set,
 * the strictness of name matching, the number of replacement characters malformed Unicode yields,
 * and the precedence of marks. Code page cases depend on the conversions installed on the system
 * that runs them.
 */
#include "platform/platform_text_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bytes converts to a string_view that ends at the first zero byte, so a case cannot contain one;
// the tests below that need zeros pass a std::string with a length.
struct SetCase {
    const char* Name;
    const char* Bytes;
    const char* Utf8;
};

// One characteristic character per recognised set, decoded by this build's OS facility.
TEST(PlatformTextDecoderTest, NamedSetsDecodeTheirCharacters) {
    const SetCase cases[] = {
        {"shift_jis", "\x83\x65\x83\x5C", "\xE3\x83\x86\xE3\x82\xBD"},  // テソ
        {"cp932", "\x87\x40", "\xE2\x91\xA0"},                          // ① (a Windows extension)
        {"euc-jp", "\xA5\xC6", "\xE3\x83\x86"},                         // テ
        {"gb2312", "\xC4\xE3", "\xE4\xBD\xA0"},                         // 你
        {"gbk", "\x81\x40", "\xE4\xB8\x82"},                            // 丂
        {"big5", "\xA7\x41", "\xE4\xBD\xA0"},                           // 你
        {"euc-kr", "\xB0\xA1", "\xEA\xB0\x80"},                         // 가
        {"ks_c_5601-1987", "\xB0\xA1", "\xEA\xB0\x80"},                 // 가
        {"windows-1252", "\x80", "\xE2\x82\xAC"},                       // €
        {"iso-8859-1", "\xE9\x80", "\xC3\xA9\xC2\x80"},                 // é and U+0080
        {"us-ascii", "A\xE9", "A\xEF\xBF\xBD"},                         // A and a replacement
        {"UTF-8", "\xC3\xA9", "\xC3\xA9"},
    };
    for (const SetCase& c : cases) {
        const PlatformTextDecoder::Encoding* encoding = PlatformTextDecoder::FindEncoding(c.Name);
        // Must be an ASSERT, since the next line dereferences the pointer.
        ASSERT_NE(encoding, nullptr) << c.Name;
        EXPECT_EQ(PlatformTextDecoder::Decode(c.Bytes, *encoding), c.Utf8) << c.Name;
    }
}

TEST(PlatformTextDecoderTest, NamesMatchIgnoringCaseButNothingElse) {
    EXPECT_NE(PlatformTextDecoder::FindEncoding("UNICODEFFFE"), nullptr);
    EXPECT_NE(PlatformTextDecoder::FindEncoding("Utf-32BE"), nullptr);
    // Blanks are not trimmed, so a caller that reads names from a file has to strip them first.
    EXPECT_EQ(PlatformTextDecoder::FindEncoding(" utf-8"), nullptr);
    EXPECT_EQ(PlatformTextDecoder::FindEncoding(""), nullptr);
    EXPECT_EQ(PlatformTextDecoder::FindEncoding("utf8x"), nullptr);
}

TEST(PlatformTextDecoderTest, MalformedUnicodeBecomesReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    const PlatformTextDecoder::Encoding& utf8 = PlatformTextDecoder::Utf8();
    // C0 can never start a sequence and AF alone is a stray trail byte, hence two replacements.
    EXPECT_EQ(PlatformTextDecoder::Decode("\xC0\xAF", utf8), r + r);          // overlong
    // ED refuses A0 as its second byte, so A0 and 80 are each judged again as starts: three
    // replacements, not one.
    EXPECT_EQ(PlatformTextDecoder::Decode("\xED\xA0\x80", utf8), r + r + r);  // surrogate
    EXPECT_EQ(PlatformTextDecoder::Decode("\xE3\x83x", utf8), r + "x");       // truncated
    const PlatformTextDecoder::Encoding* utf16 = PlatformTextDecoder::FindEncoding("utf-16le");
    // The literal is split because "A" is a hex digit and would be taken into the \xD8 escape. The
    // units are D800 and 0041: the lone surrogate is replaced and the letter kept.
    EXPECT_EQ(PlatformTextDecoder::Decode(std::string("\x00\xD8"
                                                      "A\x00",
                                                      4),
                                          *utf16),
              r + "A");
    // Three bytes make one whole unit, "A", and a leftover byte.
    EXPECT_EQ(PlatformTextDecoder::Decode(std::string("A\x00\x42", 3), *utf16), "A" + r);
    const PlatformTextDecoder::Encoding* utf32 = PlatformTextDecoder::FindEncoding("utf-32be");
    // 0x110000 is the first value past the Unicode range.
    EXPECT_EQ(PlatformTextDecoder::Decode(std::string("\x00\x11\x00\x00", 4), *utf32), r);
}

TEST(PlatformTextDecoderTest, ByteOrderMarks) {
    size_t length = 0;
    // This input also starts with the UTF-16 LE mark, so it fails if the shorter mark is tried
    // first.
    EXPECT_EQ(
        PlatformTextDecoder::DetectByteOrderMark(std::string("\xFF\xFE\0\0", 4), length)->Kind,
        PlatformTextDecoder::Form::Utf32Le);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(PlatformTextDecoder::DetectByteOrderMark("\xFF\xFE"
                                                       "A",
                                                       length)
                  ->Kind,
              PlatformTextDecoder::Form::Utf16Le);
    EXPECT_EQ(length, 2u);
    // Two of the three bytes of the UTF-8 mark do not count, and length must go back from 2 to 0.
    EXPECT_EQ(PlatformTextDecoder::DetectByteOrderMark("\xEF\xBB", length), nullptr);
    EXPECT_EQ(length, 0u);
}

}  // namespace
