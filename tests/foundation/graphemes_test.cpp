/*
 * Checks where UTF-8 text splits into the characters a reader sees, by walking each sample with
 * graphemeEnd and comparing the pieces and graphemeCount with the expected split. The samples
 * cover emoji sequences, flags, combining marks, several scripts and malformed bytes.
 */
#include "foundation/graphemes.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

std::vector<std::string> graphemesOf(const std::string& text) {
    std::vector<std::string> graphemes;
    // Offsets are in bytes. Each call has to return an end beyond its start, or the loop would not
    // finish; the pieces then cover the text without gaps.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = graphemeEnd(text, at);
        graphemes.push_back(text.substr(at, end - at));
        at = end;
    }
    return graphemes;
}

// What shows as one character is one grapheme, whatever script stands before it.
TEST(Graphemes, WhatShowsAsOneCharacterIsOne) {
    // A black flag followed by tag characters and a closing tag: seven code points that show as
    // one flag.
    const std::string england = "🏴\U000e0067\U000e0062\U000e0065\U000e006e\U000e0067\U000e007f";
    const std::string family = "👩\u200d👩\u200d👧\u200d👦";
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> graphemes;
    };
    // Regional indicators pair from the left, so five of them give two flags and a lone one. A
    // malformed byte stands alone: the accent after "\xff" does not attach to it. The last row's
    // literal is split because "\xffa" would be read as one longer hex escape.
    const std::vector<Case> cases{
        {"letters", "Ann", {"A", "n", "n"}},
        {"flags pair their regional indicators", "🇬🇧🇫🇷🇩", {"🇬🇧", "🇫🇷", "🇩"}},
        {"a subdivision's flag", "A" + england, {"A", england}},
        {"a skin tone", "👋🏽x", {"👋🏽", "x"}},
        {"a family", family + "x", {family, "x"}},
        {"a couple with skin tones and a selector",
         "👩🏻\u200d❤\ufe0f\u200d👨🏼",
         {"👩🏻\u200d❤\ufe0f\u200d👨🏼"}},
        {"a joiner between a letter and an emoji joins nothing after it", "a\u200d👩", {"a\u200d", "👩"}},
        {"a keycap", "1\ufe0f\u20e3#", {"1\ufe0f\u20e3", "#"}},
        {"combining marks", "Zoe\u0308\u0301y", {"Z", "o", "e\u0308\u0301", "y"}},
        {"a Devanagari conjunct and a vowel sign", "हिन्दी", {"हि", "न्दी"}},
        {"a flag after a Hindi word", "हिन्दी 🇮🇳", {"हि", "न्दी", " ", "🇮🇳"}},
        {"a Kannada letter with a mark of Unicode 15", "ಕೳಕ", {"ಕೳ", "ಕ"}},
        {"a flag after a Tamil word", "தமிழ் 🇮🇳", {"த", "மி", "ழ்", " ", "🇮🇳"}},
        {"a skin tone after a Malayalam word", "മല👩🏽", {"മ", "ല", "👩🏽"}},
        {"a flag after a Thai word", "ไทย🇹🇭", {"ไ", "ท", "ย", "🇹🇭"}},
        {"a Persian word's non-joiner", "می\u200cخ", {"م", "ی\u200c", "خ"}},
        {"Hangul syllables and jamo", "한국\u1100\u1161\u11a8", {"한", "국", "\u1100\u1161\u11a8"}},
        {"a line break", "a\r\nb\n", {"a", "\r\n", "b", "\n"}},
        {"an Arabic number sign before its digits", "\u0600١٢", {"\u0600١", "٢"}},
        {"bytes that are not UTF-8", "a\xff\u0301\xc0", {"a", "\xff", "\u0301", "\xc0"}},
        {"a byte that is not UTF-8 after a prepended sign",
         "\u0600\xff"
         "a",
         {"\u0600", "\xff", "a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(graphemesOf(c.text), c.graphemes) << c.what;
        EXPECT_EQ(graphemeCount(c.text), c.graphemes.size()) << c.what;
    }
}

}  // namespace
}  // namespace quorvane
