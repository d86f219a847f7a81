#include "foundation/outside_text.h"

#include <gtest/gtest.h>

#include "foundation/graphemes.h"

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

// Names from outside or from the player: what shows nothing goes, white space is tidied, and a name with
// nothing left to show is blank (empty), so it cannot stand for anyone or look like another name.
TEST(CleanName, InvisibleCharactersGoAndBlankNamesAreEmpty) {
    struct Case {
        const char* what;
        std::string text;
        std::string name;
    };
    const std::vector<Case> cases{
        {"plain", "Ann", "Ann"},
        {"letters, marks and emoji", "Zoë ✦ 🐉", "Zoë ✦ 🐉"},
        {"right to left", "שרה כהן", "שרה כהן"},
        {"white space around and within", "  Ann \t\n  Lee  ", "Ann Lee"},
        {"Unicode spaces",
         "\xc2\xa0"
         "Ann\xe3\x80\x80Lee\xe2\x80\xaf",
         "Ann Lee"},
        {"zero-width space and joiners", "A\xe2\x80\x8bn\xe2\x80\x8cn\xe2\x80\x8d", "Ann"},
        {"a zero-width copy of a name", "Ann\xe2\x80\x8b", "Ann"},
        {"byte order mark and word joiner",
         "\xef\xbb\xbf"
         "Ann\xe2\x81\xa0",
         "Ann"},
        {"soft hyphen", "An\xc2\xadn", "Ann"},
        {"right-to-left override",
         "abc\xe2\x80\xae"
         "liat evil",
         "abcliat evil"},
        {"isolates and marks",
         "\xe2\x81\xa8"
         "Ann\xe2\x81\xa9\xe2\x80\x8f\xd8\x9c",
         "Ann"},
        {"tag characters", "Ann\xf3\xa0\x80\x81\xf3\xa0\x81\x81\xf3\xa0\x81\xbf", "Ann"},
        {"variation selectors", "Ann\xef\xb8\x8f\xf3\xa0\x84\x80", "Ann"},
        {"controls", "A\x1bn\x7fn\xc2\x85", "Ann"},
        {"bytes that are not UTF-8", "A\xffnn\xc0\xaf", "Ann"},
        {"blank", "   ", ""},
        {"only zero-width", "\xe2\x80\x8b\xe2\x80\x8b\xe2\x81\xa0", ""},
        {"only a Hangul filler", "\xe3\x85\xa4", ""},
        {"only Hangul choseong and jungseong fillers", "\xe1\x85\x9f\xe1\x85\xa0", ""},
        {"only a halfwidth Hangul filler", "\xef\xbe\xa0", ""},
        {"only a blank braille pattern", "\xe2\xa0\x80", ""},
        {"only tags", "\xf3\xa0\x80\x81\xf3\xa0\x81\xbf", ""},
        {"only bidirectional controls", "\xe2\x80\xae\xe2\x80\xad\xe2\x80\xac", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cleanName(c.text), c.name) << c.what;

    // Cut to a number of characters, never inside one, and never to a trailing space.
    EXPECT_EQ(cleanName("Zoë🐉xyz", 4), "Zoë🐉");
    EXPECT_EQ(cleanName("Ann Lee", 4), "Ann");
    EXPECT_EQ(cleanName("\xe2\x80\x8b\xe2\x80\x8b"
                        "Ann",
                        2),
              "An");
    // A clean name is its own clean name.
    for (const Case& c : cases)
        EXPECT_EQ(cleanName(cleanName(c.text)), cleanName(c.text)) << c.what;
}

// The joiners and selectors that shape what the player typed stay: an emoji sequence, an emoji's form, a
// Persian word's non-joiner, a conjunct's joiner. Those that shape nothing go, as every other character
// that shows nothing does.
TEST(CleanName, KeepsTheJoinersAndSelectorsThatShapeTheName) {
    struct Case {
        const char* what;
        std::string text;
        std::string name;
    };
    const std::vector<Case> cases{
        {"a family: faces joined", "👩\u200d👩\u200d👧", "👩\u200d👩\u200d👧"},
        {"a heart in its emoji form", "❤\ufe0f", "❤\ufe0f"},
        {"a flag: selector, then joiner", "🏳\ufe0f\u200d🌈", "🏳\ufe0f\u200d🌈"},
        {"a skin tone, then a joiner", "👩🏽\u200d💻", "👩🏽\u200d💻"},
        {"a keycap", "1\ufe0f\u20e3", "1\ufe0f\u20e3"},
        {"a Persian word with its non-joiner", "می\u200cخواهم", "می\u200cخواهم"},
        {"a Devanagari conjunct with its joiner", "क्\u200dष", "क्\u200dष"},
        {"an ideograph's variant", "葛\U000e0100", "葛\U000e0100"},
        {"words around it", "Ann ❤\ufe0f می\u200cخواهم", "Ann ❤\ufe0f می\u200cخواهم"},
        {"a joiner first", "\u200dAnn", "Ann"},
        {"a non-joiner last", "می\u200c", "می"},
        {"a joiner after the last emoji", "👩\u200d", "👩"},
        {"joiners between Latin letters", "A\u200cn\u200dn", "Ann"},
        {"two joiners in a row", "👩\u200d\u200d👧", "👩\u200d👧"},
        {"a joiner before a selector that selects nothing", "ی\u200d\u180dA", "یA"},
        {"a joiner after a space", "👩 \u200d👧", "👩 👧"},
        {"a joiner before a space", "می\u200c خواهم", "می خواهم"},
        {"a non-joiner between emoji", "👩\u200c👧", "👩👧"},
        {"a joiner between an emoji and a letter", "👩\u200dA", "👩A"},
        {"two selectors", "❤\ufe0f\ufe0e", "❤\ufe0f"},
        {"a selector first", "\ufe0f❤", "❤"},
        {"a selector after a letter", "A\ufe0f", "A"},
        {"a digit's selector without its keycap", "1\ufe0f", "1"},
        {"an ideographic selector after a letter", "A\U000e0100", "A"},
        {"only joiners and selectors", "\u200d\u200c\ufe0f", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cleanName(c.text), c.name) << c.what;
        EXPECT_EQ(cleanName(c.name), c.name) << c.what;  // a clean name is its own clean name
    }
}

// What the player typed is kept whole: a subdivision's flag with its tags, a chillu's joiner.
TEST(CleanName, KeepsSubdivisionFlagsAndChillus) {
    const std::string england = "🏴\U000e0067\U000e0062\U000e0065\U000e006e\U000e0067\U000e007f";
    const std::string scotland = "🏴\U000e0067\U000e0062\U000e0073\U000e0063\U000e0074\U000e007f";
    const std::string chillu = "അവന\u0d4d\u200d";  // an old-style chillu at the word's end
    struct Case {
        const char* what;
        std::string text;
        std::string name;
    };
    const std::vector<Case> cases{
        {"England's flag", england, england},
        {"Scotland's flag between words", "Go " + scotland + " go", "Go " + scotland + " go"},
        {"a flag's tags without their cancel tag", "🏴\U000e0067\U000e0062", "🏴"},
        {"a cancel tag alone after the flag", "🏴\U000e007f", "🏴"},
        {"tags after another emoji", "🐉\U000e0067\U000e007f", "🐉"},
        {"tags after a space after the flag", "🏴 \U000e0067\U000e007fA", "🏴 A"},
        {"a chillu at a word's end", chillu + " x", chillu + " x"},
        {"a chillu at the name's end", chillu, chillu},
        {"a joiner after a Latin letter at a word's end", "Ann\u200d x", "Ann x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cleanName(c.text), c.name) << c.what;
        EXPECT_EQ(cleanName(c.name), c.name) << c.what;  // a clean name is its own clean name
    }
}

// A limit counts characters as the player sees them (graphemes), and a cut falls between two of them: a
// flag, an emoji with its skin tone, a family, a letter with its marks stay whole or go whole.
TEST(CleanName, ALimitCountsGraphemesAndTheCutKeepsThemWhole) {
    const std::string england = "🏴\U000e0067\U000e0062\U000e0065\U000e006e\U000e0067\U000e007f";
    const std::string family = "👩\u200d👩\u200d👧\u200d👦";
    const std::string chillu = "അവന\u0d4d\u200d";
    const auto marked = [](char letter, int marks) {
        std::string text(1, letter);
        for (int i = 0; i < marks; ++i)
            text += "\u0301";
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        std::size_t limit;
        std::string name;
    };
    const std::vector<Case> cases{
        {"ASCII at the limit", "abcde", 5, "abcde"},
        {"ASCII over the limit", "abcdefg", 5, "abcde"},
        {"a flag as the last character", "abcd🇬🇧x", 5, "abcd🇬🇧"},
        {"a flag past the limit", "abcd🇬🇧", 4, "abcd"},
        {"flags keep their pairs", "🇬🇧🇫🇷🇩🇪", 2, "🇬🇧🇫🇷"},
        {"a flag after a Hindi word", "हिन्दी 🇮🇳x", 4, "हिन्दी 🇮🇳"},
        {"a mark of Unicode 15 stays with its letter", "ಕೳx", 1, "ಕೳ"},
        {"a skin-toned emoji as the last character", "abcd👋🏽x", 5, "abcd👋🏽"},
        {"a skin-toned emoji past the limit", "abcd👋🏽", 4, "abcd"},
        {"a family as the last character", "Ann " + family + "x", 5, "Ann " + family},
        {"a family past the limit: the space before it goes too", "Ann " + family, 4, "Ann"},
        {"an emoji sequence with a selector", "❤\ufe0f\u200d🔥A", 1, "❤\ufe0f\u200d🔥"},
        {"a keycap", "1\ufe0f\u20e3#", 1, "1\ufe0f\u20e3"},
        {"a letter with its marks", "Zoe\u0308\u0301y", 3, "Zoe\u0308\u0301"},
        {"a letter with its marks past the limit", "Zoe\u0308\u0301y", 2, "Zo"},
        {"a subdivision's flag", "A" + england + "B", 2, "A" + england},
        {"a non-joiner left without what it joins", "می\u200cخواهم", 2, "می"},
        {"a chillu's joiner at the cut", chillu + " x", 3, chillu},
        {"nothing at all", "abc", 0, ""},
        {"marks within the bound", marked('a', 20) + "b", 2, marked('a', 20) + "b"},
        {"marks without end: a letter too long to keep", marked('a', 200) + "b", 2, ""},
        {"marks without end after a short letter", "x" + marked('a', 200), 2, "x"},
    };
    for (const Case& c : cases) {
        const std::string name = cleanName(c.text, c.limit);
        EXPECT_EQ(name, c.name) << c.what;
        EXPECT_LE(graphemeCount(name), c.limit) << c.what;
        EXPECT_EQ(cleanName(c.name, c.limit), c.name) << c.what;  // a clean name is its own clean name
    }
}

}  // namespace
}  // namespace quorvane
