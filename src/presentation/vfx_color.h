#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/json.h"

namespace quorvane {

// A 32-bit colour: alpha in bits 24 to 31, then red, green and blue.
using Argb = std::uint32_t;

inline constexpr Argb kWhite = 0xFFFFFFFF;

// One colour stop of an effect layer.
struct VfxColor {
    Argb color = kWhite;
    double position = 0.0;  // the stop's place from 0 to 1; carried, spaces nothing

    // "#FF0000", "FF0000" and "FFFF0000" are opaque red; "80FF0000" is red at half opacity. The first "#"
    // is dropped, six remaining digits get an opaque alpha, and the rest is read as one hexadecimal
    // number, so "#FFF" is 0x00000FFF. Throws JsonFormatError for text that is not 1 to 8 hex digits.
    static Argb parseHexColor(std::string_view text);
    // "#" and eight lower-case digits: 0xFF4B0082 gives "#ff4b0082".
    static std::string formatHexColor(Argb color);

    // "color" may be a colour text or an integer with the same bit layout; any other kind gives white.
    static VfxColor fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const VfxColor&) const = default;
};

}  // namespace quorvane
