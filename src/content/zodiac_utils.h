#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

enum class ZodiacElement { fire, earth, air, water };

template <>
struct EnumTraits<ZodiacElement> {
    static constexpr std::string_view typeName = "ZodiacElement";
    static constexpr std::array values{
        std::pair{ZodiacElement::fire, std::string_view("fire")},
        std::pair{ZodiacElement::earth, std::string_view("earth")},
        std::pair{ZodiacElement::air, std::string_view("air")},
        std::pair{ZodiacElement::water, std::string_view("water")},
    };
};

// How a zodiac sign is shown: name, one-character symbol, element and an opaque colour (0xFFRRGGBB).
struct ZodiacData {
    std::string_view name;
    std::string_view symbol;
    ZodiacElement element;
    std::uint32_t color;

    bool operator==(const ZodiacData&) const = default;
};

// Display lookups of the twelve signs; the sign is matched in any letter case.
class ZodiacUtils {
public:
    static constexpr std::uint32_t kUnknownColor = 0xFF9E9E9E;

    static std::optional<ZodiacData> getData(std::string_view sign);
    static std::uint32_t getColor(std::string_view sign);  // grey for an unknown sign
    static std::string getSymbol(std::string_view sign);   // "?" for an unknown sign
};

}  // namespace quorvane
