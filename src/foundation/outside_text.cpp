#include "foundation/outside_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace quorvane {
namespace {

constexpr std::string_view kCutMark = "…";

// The length of the well-formed UTF-8 sequence at text[i] and its code point, or 0 when the byte there
// does not start one (stray continuation bytes, overlong forms, surrogates, values past U+10FFFF).
std::size_t decodeAt(std::string_view text, std::size_t i, char32_t& codePoint) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    char32_t value;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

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

// White space in a name: the ASCII and Unicode spaces and line breaks, and the blank braille pattern,
// which shows as a space.
bool isNameSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x2800 ||
           c == 0x3000;
}

}  // namespace

std::string cleanName(std::string_view text, std::size_t maxCharacters) {
    std::string name;
    name.reserve(std::min(text.size(), maxCharacters * 4));
    std::size_t characters = 0;
    bool spacePending = false;
    for (std::size_t i = 0; i < text.size() && characters < maxCharacters;) {
        char32_t c = 0;
        const std::size_t length = decodeAt(text, i, c);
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
        if (showsNothing(c))
            continue;
        if (spacePending) {
            if (characters + 2 > maxCharacters)
                break;
            name += ' ';
            ++characters;
            spacePending = false;
        }
        name += piece;
        ++characters;
    }
    return name;
}

std::string outsideText(std::string_view text) {
    std::string safe;
    safe.reserve(std::min(text.size(), kMaxOutsideTextBytes));
    std::size_t cutAt = 0;  // the longest whole-character prefix that leaves room for the cut mark
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        std::size_t length = decodeAt(text, i, c);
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
        std::size_t length = decodeAt(text, end, c);
        end += length == 0 ? 1 : length;
    }
    return std::string(text.substr(0, end));
}

}  // namespace quorvane
