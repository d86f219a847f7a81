#include "foundation/graphemes.h"

#include <QChar>

#include "foundation/code_points.h"

namespace quorvane {
namespace {

// What a character does at a grapheme's boundary (its Grapheme_Cluster_Break).
enum class GraphemeKind {
    other,
    control,
    carriageReturn,
    lineFeed,
    extend,       // marks, skin tones, tags, the zero-width non-joiner: never a grapheme's first character
    spacingMark,  // a vowel sign written beside its letter: also kept with what comes before it
    joiner,       // the zero-width joiner
    prepend,      // a sign written before the number or letter it belongs to
    regional,     // half a flag
    pictograph,
    hangulLeading,
    hangulVowel,
    hangulTrailing,
    hangulSyllable,        // a leading consonant and a vowel
    hangulClosedSyllable,  // a leading consonant, a vowel and a trailing consonant
};

bool isPrependSign(char32_t c) {
    return inCodePointRanges(c, {{0x0600, 0x0605},
                                 {0x06DD, 0x06DD},
                                 {0x070F, 0x070F},
                                 {0x0890, 0x0891},
                                 {0x08E2, 0x08E2},
                                 {0x0D4E, 0x0D4E},
                                 {0x110BD, 0x110BD},
                                 {0x110CD, 0x110CD},
                                 {0x111C2, 0x111C3},
                                 {0x1193F, 0x1193F},
                                 {0x11941, 0x11941},
                                 {0x11A3A, 0x11A3A},
                                 {0x11A84, 0x11A89},
                                 {0x11D46, 0x11D46}});
}

// The spacing marks of Myanmar, Tai Tham and Tai Viet that stand as characters of their own.
bool isStandaloneSpacingMark(char32_t c) {
    return inCodePointRanges(c, {{0x102B, 0x102C},
                                 {0x1038, 0x1038},
                                 {0x1062, 0x1064},
                                 {0x1067, 0x106D},
                                 {0x1083, 0x1083},
                                 {0x1087, 0x108C},
                                 {0x108F, 0x108F},
                                 {0x109A, 0x109C},
                                 {0x1A61, 0x1A61},
                                 {0x1A63, 0x1A64},
                                 {0xAA7B, 0xAA7B},
                                 {0xAA7D, 0xAA7D},
                                 {0x11720, 0x11721}});
}

GraphemeKind hangulKind(char32_t c) {
    if (inCodePointRanges(c, {{0x1100, 0x115F}, {0xA960, 0xA97C}}))
        return GraphemeKind::hangulLeading;
    if (inCodePointRanges(c, {{0x1160, 0x11A7}, {0xD7B0, 0xD7C6}}))
        return GraphemeKind::hangulVowel;
    if (inCodePointRanges(c, {{0x11A8, 0x11FF}, {0xD7CB, 0xD7FB}}))
        return GraphemeKind::hangulTrailing;
    if (c >= 0xAC00 && c <= 0xD7A3)
        return (c - 0xAC00) % 28 == 0 ? GraphemeKind::hangulSyllable : GraphemeKind::hangulClosedSyllable;
    return GraphemeKind::other;
}

GraphemeKind graphemeKindOf(char32_t c) {
    if (c == '\r')
        return GraphemeKind::carriageReturn;
    if (c == '\n')
        return GraphemeKind::lineFeed;
    if (c == 0x200D)
        return GraphemeKind::joiner;
    if (c == 0x200C || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F))
        return GraphemeKind::extend;  // the non-joiner, the skin tones, the tags
    if (c >= 0x1F1E6 && c <= 0x1F1FF)
        return GraphemeKind::regional;
    if (isPrependSign(c))
        return GraphemeKind::prepend;
    if (c == 0x0E33 || c == 0x0EB3)
        return GraphemeKind::spacingMark;  // Thai and Lao SARA AM
    switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing:
            return GraphemeKind::extend;
        case QChar::Mark_SpacingCombining:
            return isStandaloneSpacingMark(c) ? GraphemeKind::other : GraphemeKind::spacingMark;
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return GraphemeKind::control;
        default:
            break;
    }
    if (const GraphemeKind hangul = hangulKind(c); hangul != GraphemeKind::other)
        return hangul;
    return isEmojiBase(c) ? GraphemeKind::pictograph : GraphemeKind::other;
}

// The scripts whose consonants a virama joins into one conjunct (Devanagari, Bengali, Gujarati, Oriya,
// Telugu, Malayalam), and their viramas.
bool isConjunctScript(char32_t c) {
    return inCodePointRanges(c, {{0x0900, 0x09FF}, {0x0A80, 0x0B7F}, {0x0C00, 0x0C7F}, {0x0D00, 0x0D7F}});
}

bool isConjunctVirama(char32_t c) {
    return c == 0x094D || c == 0x09CD || c == 0x0ACD || c == 0x0B4D || c == 0x0C4D || c == 0x0D4D;
}

bool isConjunctConsonant(char32_t c) {
    return isConjunctScript(c) && QChar::category(c) == QChar::Letter_Other;
}

bool isHangulJoined(GraphemeKind before, GraphemeKind kind) {
    using enum GraphemeKind;
    switch (before) {
        case hangulLeading:
            return kind == hangulLeading || kind == hangulVowel || kind == hangulSyllable ||
                   kind == hangulClosedSyllable;
        case hangulSyllable:
        case hangulVowel:
            return kind == hangulVowel || kind == hangulTrailing;
        case hangulClosedSyllable:
        case hangulTrailing:
            return kind == hangulTrailing;
        default:
            return false;
    }
}

}  // namespace

bool isEmojiBase(char32_t c) {
    return inCodePointRanges(c, {{0x1F000, 0x1FAFF},
                                 {0x2190, 0x21FF},
                                 {0x2300, 0x23FF},
                                 {0x24C2, 0x24C2},
                                 {0x25A0, 0x27BF},
                                 {0x2934, 0x2935},
                                 {0x2B00, 0x2BFF},
                                 {0x00A9, 0x00A9},
                                 {0x00AE, 0x00AE},
                                 {0x203C, 0x203C},
                                 {0x2049, 0x2049},
                                 {0x2122, 0x2122},
                                 {0x2139, 0x2139},
                                 {0x3030, 0x3030},
                                 {0x303D, 0x303D},
                                 {0x3297, 0x3297},
                                 {0x3299, 0x3299}});
}

std::size_t graphemeEnd(std::string_view text, std::size_t start) {
    using enum GraphemeKind;
    char32_t c = 0;
    const std::size_t first = decodeUtf8At(text, start, c);
    if (first == 0)
        return start + 1;
    GraphemeKind before = graphemeKindOf(c);
    std::size_t regionals = before == regional ? 1 : 0;  // regional indicators in a row, up to here
    bool pictographRun = before == pictograph;           // a pictograph and its extending marks
    bool pictographJoined = false;                       // ... and a joiner right after them
    bool consonantRun = isConjunctConsonant(c);          // a consonant and the marks after it
    bool viramaSeen = false;                             // ... among which a virama
    std::size_t end = start + first;
    while (end < text.size()) {
        const std::size_t length = decodeUtf8At(text, end, c);
        if (length == 0)
            break;
        const GraphemeKind kind = graphemeKindOf(c);
        const bool conjunct = consonantRun && viramaSeen && isConjunctConsonant(c);
        bool joined;
        if (before == carriageReturn && kind == lineFeed)
            joined = true;
        else if (before == control || before == carriageReturn || before == lineFeed || kind == control ||
                 kind == carriageReturn || kind == lineFeed)
            joined = false;
        else
            joined = isHangulJoined(before, kind) || kind == extend || kind == joiner || kind == spacingMark ||
                     before == prepend || conjunct || (pictographJoined && kind == pictograph) ||
                     (before == regional && kind == regional && regionals % 2 == 1);
        if (!joined)
            break;
        regionals = kind == regional ? regionals + 1 : 0;
        pictographJoined = pictographRun && kind == joiner;
        pictographRun = kind == pictograph || (pictographRun && kind == extend);
        if (isConjunctConsonant(c)) {
            consonantRun = true;
            viramaSeen = false;
        } else if (consonantRun && (isConjunctVirama(c) || kind == extend || kind == joiner)) {
            viramaSeen = viramaSeen || isConjunctVirama(c);
        } else {
            consonantRun = false;
            viramaSeen = false;
        }
        before = kind;
        end += length;
    }
    return end;
}

std::size_t graphemeCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at = graphemeEnd(text, at))
        ++count;
    return count;
}

}  // namespace quorvane
