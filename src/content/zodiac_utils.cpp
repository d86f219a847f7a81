/*
 * Looks up how a zodiac sign is displayed in one constant table. The lookup by sign scans the rows
 * in order, and the colour and symbol lookups go through it and add their own fallback. A sign is
 * therefore known to all three or to none.
 */
#include "content/zodiac_utils.h"

namespace quorvane {
namespace {

struct ZodiacRow {
    std::string_view key;
    ZodiacData data;
};

// Keys must stay in lower case, because only the caller's text is folded. The views point at
// string literals, so a returned copy of the data stays valid for the whole run.
constexpr std::array<ZodiacRow, 12> kSigns{{
    {"aries", {"Aries", "\u2648", ZodiacElement::fire, 0xFFFF6B6B}},
    {"taurus", {"Taurus", "\u2649", ZodiacElement::earth, 0xFF4ECDC4}},
    {"gemini", {"Gemini", "\u264A", ZodiacElement::air, 0xFFFFE66D}},
    {"cancer", {"Cancer", "\u264B", ZodiacElement::water, 0xFFC0C0C0}},
    {"leo", {"Leo", "\u264C", ZodiacElement::fire, 0xFFFFD700}},
    {"virgo", {"Virgo", "\u264D", ZodiacElement::earth, 0xFF8B7355}},
    {"libra", {"Libra", "\u264E", ZodiacElement::air, 0xFFFFB6C1}},
    {"scorpio", {"Scorpio", "\u264F", ZodiacElement::water, 0xFF8B0000}},
    {"sagittarius", {"Sagittarius", "\u2650", ZodiacElement::fire, 0xFF9370DB}},
    {"capricorn", {"Capricorn", "\u2651", ZodiacElement::earth, 0xFF2F4F4F}},
    {"aquarius", {"Aquarius", "\u2652", ZodiacElement::air, 0xFF00CED1}},
    {"pisces", {"Pisces", "\u2653", ZodiacElement::water, 0xFF7B68EE}},
}};

// The keys are plain ASCII, so folding ASCII letters is all that matching them needs.
bool equalsIgnoringCase(std::string_view text, std::string_view lowerKey) {
    // Equal lengths keep the index below within both texts; an empty sign matches no row.
    if (text.size() != lowerKey.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // For "Leo", 'L' becomes 'l' and the other letters pass unchanged, so it equals "leo".
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerKey[i])
            return false;
    }
    return true;
}

}  // namespace

std::optional<ZodiacData> ZodiacUtils::getData(std::string_view sign) {
    for (const auto& row : kSigns)
        if (equalsIgnoringCase(sign, row.key))
            return row.data;
    return std::nullopt;
}

std::uint32_t ZodiacUtils::getColor(std::string_view sign) {
    auto data = getData(sign);
    return data ? data->color : kUnknownColor;
}

std::string ZodiacUtils::getSymbol(std::string_view sign) {
    auto data = getData(sign);
    return data ? std::string(data->symbol) : std::string("?");
}

}  // namespace quorvane
