#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "presentation/hitsplat_type.h"
#include "presentation/vfx_color.h"

namespace quorvane {

// The look of a floating combat number.
struct HitsplatStyle {
    Argb primaryColor = 0xFFFF4444;      // text and halo
    std::optional<Argb> secondaryColor;  // glow
    std::optional<std::string> prefix;   // "-", "+"
    std::optional<std::string> suffix;   // " Gold"
    double fontSize = 18;
    int fontWeight = 700;
    std::int64_t displayDurationMs = 1200;  // how long the number stays

    // Damage numbers take the colours of their damage kind ("fire", "physical", ...); a kind outside the
    // table, or none, gives the plain red look.
    static HitsplatStyle forTypeWithManifest(HitsplatType type, const std::optional<std::string>& manifest);

    bool operator==(const HitsplatStyle&) const = default;
};

}  // namespace quorvane
