#include "foundation/outside_text.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(OutsideText, ControlCharactersAndBrokenUtf8AreEscaped) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases{
        {"Ann", "Ann"},
        {"Zoë ✦ 🐉", "Zoë ✦ 🐉"},
        {"Eve\n[LanGameHost] Player joined: Admin", "Eve\\n[LanGameHost] Player joined: Admin"},
        {"a\r\tb", "a\\r\\tb"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7f"},
        {"next\xc2\x85line", "next\\u{85}line"},  // C1 "next line"
        {"sep\xe2\x80\xa8"
         "ara",
         "sep\\u{2028}ara"},  // line separator
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc0\xaf", "\\xc0\\xaf"},           // overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a lone surrogate
        {"cut\xe2\x82", "cut\\xe2\\x82"},     // a sequence cut short at the end
        // Bidirectional controls: a right-to-left override, an isolate and its end, a mark, the Arabic mark.
        {"Eve\xe2\x80\xaetxt.exe", "Eve\\u{202e}txt.exe"},
        {"a\xe2\x81\xa7"
         "b\xe2\x81\xa9"
         "c",
         "a\\u{2067}b\\u{2069}c"},
        {"\xe2\x80\x8fx\xd8\x9c", "\\u{200f}x\\u{61c}"},
        {"\xe2\x80\x8dzwj", "\xe2\x80\x8dzwj"},  // a joiner reorders nothing and stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(outsideText(c.text), c.shown) << c.shown;
}

TEST(OutsideText, LongTextIsCutAtACharacterBoundary) {
    EXPECT_EQ(outsideText(std::string(kMaxOutsideTextBytes, 'a')), std::string(kMaxOutsideTextBytes, 'a'));

    const std::string cut = outsideText(std::string(kMaxOutsideTextBytes + 1, 'a'));
    EXPECT_EQ(cut.size(), kMaxOutsideTextBytes);
    EXPECT_TRUE(cut.ends_with("a…"));

    // Two-byte characters and escapes that grow the text: never more than the limit, never half a character.
    std::string mixed;
    for (int i = 0; i < 3000; ++i)
        mixed += i % 2 ? "é" : "\n";
    const std::string shown = outsideText(mixed);
    EXPECT_LE(shown.size(), kMaxOutsideTextBytes);
    EXPECT_TRUE(shown.ends_with("…"));
    EXPECT_EQ(outsideText(shown), shown);  // well-formed UTF-8 without control characters
}

TEST(OutsideText, FirstCharactersCountsCodePoints) {
    EXPECT_EQ(firstCharacters("Zoë🐉xyz", 4), "Zoë🐉");
    EXPECT_EQ(firstCharacters("ab", 5), "ab");
    EXPECT_EQ(firstCharacters("\xff\xff"
                              "abc",
                              3),
              "\xff\xff"
              "a");
}

}  // namespace
}  // namespace quorvane
