/*
 * Maps a number's type, and for damage also its damage kind, to colours, sign, font and display
 * time. forTypeWithManifest() picks the case and the local style() helper fills the struct. The
 * display time set here is what the controller uses to schedule the number's removal.
 */
#include "presentation/hitsplat_style.h"

#include <array>
#include <utility>

namespace quorvane {
namespace {

struct KindColors {
    std::string_view kind;
    Argb primary;
    Argb secondary;
};

// The size is written out: a row beyond ten does not compile, while removing one without lowering
// the size leaves a zeroed row that the lookup still visits.
constexpr std::array<KindColors, 10> kKindColors{{
    {"slash", 0xFFBDBDBD, 0xFF616161},
    {"stab", 0xFF78909C, 0xFF455A64},
    {"crush", 0xFF8D6E63, 0xFF5D4037},
    {"fire", 0xFFFB8C00, 0xFFD84315},
    {"shock", 0xFFFDD835, 0xFFFF8F00},
    {"magic", 0xFFAB47BC, 0xFF7B1FA2},
    {"psychic", 0xFFF06292, 0xFFD81B60},
    {"void", 0xFF512DA8, 0xFF311B92},
    {"poison", 0xFF43A047, 0xFF2E7D32},
    {"physical", 0xFF9E9E9E, 0xFF616161},
}};

constexpr Argb kPlainDamage = 0xFFFF4444;
constexpr Argb kPlainDamageGlow = 0xFF990000;

HitsplatStyle style(Argb primary, Argb secondary, std::optional<std::string> prefix, double size, int weight,
                    std::int64_t durationMs, std::optional<std::string> suffix = std::nullopt) {
    // Positional initialisation: the order here must follow the field order of HitsplatStyle,
    // where the suffix comes before the size.
    return HitsplatStyle{primary, secondary, std::move(prefix), std::move(suffix), size, weight, durationMs};
}

}  // namespace

HitsplatStyle HitsplatStyle::forTypeWithManifest(HitsplatType type, const std::optional<std::string>& manifest) {
    switch (type) {
        case HitsplatType::damage:
            // The match is exact and case-sensitive: "fire" takes its row's colours, "Fire" falls
            // through to plain red. Only the colours depend on the kind; other types ignore the
            // manifest.
            if (manifest)
                for (const KindColors& entry : kKindColors)
                    if (entry.kind == *manifest)
                        return style(entry.primary, entry.secondary, "-", 18, 700, 1200);
            return style(kPlainDamage, kPlainDamageGlow, "-", 18, 700, 1200);
        case HitsplatType::rawDamage:
            return style(0xFFBB44FF, 0xFF7700BB, "-", 18, 700, 1200);
        case HitsplatType::healing:
            return style(0xFF44FF44, 0xFF00AA00, "+", 18, 700, 1200);
        // No sign, since the text may be the word "BLOCKED" instead of a number.
        case HitsplatType::blocked:
            return style(0xFF8888FF, 0xFF4444AA, std::nullopt, 14, 600, 1200);
        // Stays 1500 ms, 300 longer than the other types.
        case HitsplatType::goldGain:
            return style(0xFFFFD700, 0xFFDAA520, "+", 18, 900, 1500, " Gold");
        default:
            // Kinds the match never creates look like plain damage without a sign.
            return style(kPlainDamage, kPlainDamageGlow, std::nullopt, 18, 700, 1200);
    }
}

}  // namespace quorvane
