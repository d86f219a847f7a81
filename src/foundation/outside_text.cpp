#include "foundation/outside_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <QChar>

#include "foundation/code_points.h"
#include "foundation/graphemes.h"

namespace quorvane {
namespace {

constexpr std::string_view kCutMark = "…";

std::string hexEscape(const char* format, unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The escape that shows a control character, or nothing for a character shown as it is.
std::string escapeFor(char32_t c) {
    switch (c) {
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            break;
    }
    if (c < 0x20 || c == 0x7F)
        return hexEscape("\\x%02x", static_cast<unsigned>(c));
    // The bidirectional controls (marks, embeddings, overrides, isolates) would reorder what is shown
    // around them: a name could make the text after it read backwards.
    const bool bidiControl =
        c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || bidiControl)
        return hexEscape("\\u{%x}", static_cast<unsigned>(c));
    return {};
}

// Code points that show nothing at all in a name: the default-ignorable code points (format characters,
// bidirectional controls, fillers, variation selectors, tags), the controls that are not white space, and
// the noncharacters at the end of each plane.
bool showsNothing(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    if ((c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF))
        return true;
    static constexpr char32_t kRanges[][2] = {
        {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
        {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
        {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const auto& [first, last] : kRanges)
        if (c >= first && c <= last)
            return true;
    return false;
}

constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kKeycap = 0x20E3;
constexpr char32_t kBlackFlag = 0x1F3F4;
constexpr char32_t kCancelTag = 0xE007F;

bool isJoiner(char32_t c) {
    return c == kZeroWidthNonJoiner || c == kZeroWidthJoiner;
}

// The length in bytes of the tag sequence at text[i] that makes the black flag before it a subdivision's
// flag (England's is the flag, the tags "gbeng" and the cancel tag), or 0 when none starts there.
std::size_t flagTagsAt(std::string_view text, std::size_t i) {
    std::size_t end = i;
    for (std::size_t tags = 0; end < text.size(); ++tags) {
        char32_t c = 0;
        const std::size_t length = decodeUtf8At(text, end, c);
        if (length == 0)
            return 0;
        end += length;
        if (c == kCancelTag)
            return tags > 0 ? end - i : 0;
        if (c < 0xE0020 || c > 0xE007E)
            return 0;
    }
    return 0;
}

// The most bytes a cut name keeps for each character it may hold: room for the longest emoji sequences (a
// couple with skin tones is 35 bytes), and a bound on a name whose letters carry marks without end.
constexpr std::size_t kMaxBytesPerCharacter = 64;

std::size_t bytesAllowed(std::size_t maxCharacters) {
    return maxCharacters > SIZE_MAX / kMaxBytesPerCharacter ? SIZE_MAX : maxCharacters * kMaxBytesPerCharacter;
}

// The longest prefix of a cleaned name that ends at a grapheme boundary and holds at most `maxCharacters`
// graphemes in at most `maxBytes` bytes. Only the graphemes that end before the name's end are sure to be
// whole when the name was not read to its end; the byte bound leaves the last one out then.
std::string cutAtGrapheme(const std::string& name, std::size_t maxCharacters, std::size_t maxBytes) {
    return name.substr(0, graphemesEnd(name, maxCharacters, maxBytes));
}

// A letter or mark of a script whose letters the joiners shape: the joining scripts (Arabic, Syriac,
// N'Ko, Mongolian, ...) and the scripts that build conjuncts (the Indic and South-East Asian scripts).
// The joiners change nothing in Latin, Greek, Cyrillic or the ideographs, where one would only hide a
// difference between two names that look the same.
bool isJoiningLetter(char32_t c) {
    const bool letter = QChar::isLetter(c) || QChar::isMark(c);
    return letter &&
           inCodePointRanges(
               c, {{0x0600, 0x1CFF}, {0xA800, 0xABFF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFE}, {0x10800, 0x11FFF}});
}

bool isIdeograph(char32_t c) {
    return inCodePointRanges(c, {{0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0x20000, 0x3FFFF}});
}

bool isMongolianLetter(char32_t c) {
    return c >= 0x1820 && c <= 0x18AA;
}

bool isEmojiSelector(char32_t c) {
    return c == 0xFE0E || c == 0xFE0F;
}

bool isMongolianSelector(char32_t c) {
    return (c >= 0x180B && c <= 0x180D) || c == 0x180F;
}

bool isIdeographicSelector(char32_t c) {
    return c >= 0xE0100 && c <= 0xE01EF;
}

// Whether a joiner or selector that shows nothing by itself shapes the text around it, and is kept:
// `before` is the character kept just before it (0 at the start of the name or after a space), `base`
// the last kept character that is not a joiner or selector, `after` the next character of the text (0 at
// its end). A joiner stands between two letters of a script it shapes, or (the zero-width joiner)
// between two emoji; a selector follows the base it selects a form of: an emoji (or the digit, # or * of
// a keycap), an ideograph, a Mongolian letter.
bool shapesText(char32_t c, char32_t before, char32_t base, char32_t after) {
    if (isJoiner(c)) {
        if (before == 0 || isJoiner(before))
            return false;
        // What follows must show: a selector or filler after the joiner goes, and leaves it joining nothing.
        if (isJoiningLetter(base) && isJoiningLetter(after) && !showsNothing(after))
            return true;
        // A virama and a joiner at a word's end: an old-style Malayalam chillu (and a half form elsewhere).
        if (c == kZeroWidthJoiner && before == base && isJoiningLetter(base) && QChar::combiningClass(base) == 9)
            return true;
        return c == kZeroWidthJoiner && isEmojiBase(base) && isEmojiBase(after);
    }
    if (before != base)
        return false;  // one selector after its base
    if (isEmojiSelector(c)) {
        const bool keycap = (base == '#' || base == '*' || (base >= '0' && base <= '9')) && after == kKeycap;
        return isEmojiBase(base) || keycap;
    }
    if (isMongolianSelector(c))
        return isMongolianLetter(base);
    if (isIdeographicSelector(c))
        return isIdeograph(base);
    return false;
}

// White space in a name: the ASCII and Unicode spaces and line breaks, and the blank braille pattern,
// which shows as a space.
bool isNameSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x2800 ||
           c == 0x3000;
}

}  // namespace

std::string cleanName(std::string_view text, std::size_t maxCharacters) {
    // The text is read until the name holds more than the bytes its characters may take: what follows could
    // not be kept.
    const std::size_t maxBytes = bytesAllowed(maxCharacters);
    std::string name;
    name.reserve(std::min(text.size(), maxBytes));
    std::size_t characters = 0;  // code points kept: never fewer than the graphemes they make
    bool spacePending = false;
    char32_t before = 0;  // the character kept last, 0 before the first and after a space
    char32_t base = 0;    // the last kept character that is not a joiner or selector
    for (std::size_t i = 0; i < text.size() && name.size() <= maxBytes;) {
        char32_t c = 0;
        const std::size_t length = decodeUtf8At(text, i, c);
        if (length == 0) {
            ++i;  // not UTF-8
            continue;
        }
        const std::string_view piece = text.substr(i, length);
        i += length;
        if (isNameSpace(c)) {
            spacePending = !name.empty();
            continue;
        }
        if (c >= 0xE0020 && c <= kCancelTag && before == kBlackFlag && !spacePending) {
            // A subdivision's flag: its tags are kept whole, after the flag, or not at all.
            if (const std::size_t tags = flagTagsAt(text, i - length); tags > 0) {
                name += text.substr(i - length, tags);
                for (std::size_t k = 0; k < tags; k += 4)
                    ++characters;
                i += tags - length;
                before = kCancelTag;
                continue;
            }
        }
        if (showsNothing(c)) {
            // What follows the joiner or selector in the text: it is kept with it, or the joiner goes too.
            char32_t after = 0;
            for (std::size_t next = i; next < text.size();) {
                const std::size_t step = decodeUtf8At(text, next, after);
                if (step != 0)
                    break;
                ++next;  // not UTF-8: dropped, so what comes after it follows
            }
            if (spacePending || !shapesText(c, before, base, after))
                continue;
            name += piece;
            ++characters;
            before = c;
            continue;
        }
        if (spacePending) {
            name += ' ';
            ++characters;
            spacePending = false;
        }
        name += piece;
        ++characters;
        before = base = c;
    }
    if (characters <= maxCharacters && name.size() <= maxBytes)
        return name;
    // What the cut leaves is cleaned once more: a joiner or a space it ends in goes, as at the end of a name.
    return cleanName(cutAtGrapheme(name, maxCharacters, maxBytes));
}

std::string outsideText(std::string_view text) {
    std::string safe;
    safe.reserve(std::min(text.size(), kMaxOutsideTextBytes));
    std::size_t cutAt = 0;  // the longest whole-character prefix that leaves room for the cut mark
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        std::size_t length = decodeUtf8At(text, i, c);
        std::string escaped;
        std::string_view piece;
        if (length == 0) {
            escaped = hexEscape("\\x%02x", static_cast<unsigned char>(text[i]));
            piece = escaped;
            length = 1;
        } else if (escaped = escapeFor(c); !escaped.empty()) {
            piece = escaped;
        } else {
            piece = text.substr(i, length);
        }
        if (safe.size() + piece.size() > kMaxOutsideTextBytes) {
            safe.resize(cutAt);
            safe += kCutMark;
            return safe;
        }
        safe += piece;
        if (safe.size() + kCutMark.size() <= kMaxOutsideTextBytes)
            cutAt = safe.size();
        i += length;
    }
    return safe;
}

std::string firstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t taken = 0; end < text.size() && taken < count; ++taken) {
        char32_t c = 0;
        std::size_t length = decodeUtf8At(text, end, c);
        end += length == 0 ? 1 : length;
    }
    return std::string(text.substr(0, end));
}

}  // namespace quorvane
