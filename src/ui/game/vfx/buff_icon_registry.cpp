/*
 * Finds the icon font glyph, and for some entries a colour, for a buff. Two constant tables, one
 * by icon id and one by category, are built on first use and then only read. The lookup tries the
 * id first and uses the category when the id is absent or unknown.
 */
#include "ui/game/vfx/buff_icon_registry.h"
#include "ui/theme_game.h"

#include <string_view>
#include <unordered_map>

namespace quorvane {
namespace {

// Code points of the icon font.
constexpr char16_t kSpeed = 0xe9e4, kContentCut = 0xe14e, kAutoAwesome = 0xe65f, kBolt = 0xea0b, kGavel = 0xe90e,
                   kShield = 0xe9e0, kCrisisAlert = 0xebe9, kFlag = 0xe153, kAutoFixHigh = 0xe663, kAcUnit = 0xeb3b,
                   kPark = 0xea63, kTrendingDown = 0xe8e3, kScience = 0xea4b, kWaterDrop = 0xe798, kStar = 0xe838,
                   kVolumeOff = 0xe04f, kVisibilityOff = 0xe8f5, kFavorite = 0xe87d, kLocalFire = 0xef55,
                   kRadioChecked = 0xe837, kFlashOn = 0xe3e7, kSecurity = 0xe32a, kAir = 0xefd8,
                   kHourglassBottom = 0xea5c, kRemoveRedEye = 0xe417, kWater = 0xf084, kFitnessCenter = 0xeb43,
                   kSelfImprovement = 0xea78, kCoronavirus = 0xf221;
constexpr Argb kGreen = theme::colors::buffIcon;

// The keys are views of string literals, which live as long as the program; a key made from a
// temporary string would dangle. Matching is exact, including case. Empty braces mean the entry
// names no colour of its own. If two rows had the same key, only one would be kept, without an
// error.
const std::unordered_map<std::string_view, BuffIconEntry>& iconsById() {
    static const std::unordered_map<std::string_view, BuffIconEntry> table{
        {"buff_burst_of_speed", {kSpeed, {}}},
        {"buff_sharpen_blade", {kContentCut, {}}},
        {"buff_celestial_blessing", {kAutoAwesome, {}}},
        {"buff_swift_charge", {kBolt, {}}},
        {"buff_divine_judgment", {kGavel, {}}},
        {"buff_divine_protection", {kShield, {}}},
        {"buff_ambush", {kCrisisAlert, {}}},
        {"buff_battle_banner_atk", {kFlag, {}}},
        {"buff_rune_absorption", {kAutoFixHigh, {}}},
        {"debuff_frozen", {kAcUnit, {}}},
        {"debuff_rooted", {kPark, {}}},
        {"debuff_curse_weakness", {kTrendingDown, {}}},
        {"debuff_poison", {kScience, {}}},
        {"debuff_bleed", {kWaterDrop, theme::colors::bleedIcon}},
        {"debuff_stun", {kStar, {}}},
        {"debuff_silence", {kVolumeOff, {}}},
        {"debuff_blind", {kVisibilityOff, {}}},
        {"aura_heal", {kFavorite, kGreen}},
        {"aura_atk", {kLocalFire, theme::colors::attackAuraIcon}},
        {"buff_aura", {kRadioChecked, {}}},
        {"buff_regen", {kFavorite, kGreen}},
        {"buff_power", {kFlashOn, {}}},
        {"debuff_weak", {kTrendingDown, {}}},
        {"buff_blessed", {kAutoAwesome, {}}},
        {"buff_shield", {kShield, {}}},
        {"buff_speed", {kSpeed, {}}},
        {"buff_defense", {kSecurity, {}}},
        {"buff_flying", {kAir, {}}},
        {"buff_invisible", {kVisibilityOff, {}}},
        {"debuff_slow", {kHourglassBottom, {}}},
        {"debuff_root", {kPark, {}}},
        {"debuff_curse", {kRemoveRedEye, {}}},
        {"status_stealth", {kVisibilityOff, {}}},
        {"status_flying", {kAir, {}}},
        {"status_waterlogged", {kWater, {}}},
    };
    return table;
}

// The coarser table, with one glyph for a whole category. A new category needs a row here, or
// buffs with an unknown id in it get no icon.
const std::unordered_map<std::string_view, BuffIconEntry>& iconsByCategory() {
    static const std::unordered_map<std::string_view, BuffIconEntry> table{
        {"physical", {kFitnessCenter, {}}}, {"spiritual", {kSelfImprovement, {}}}, {"magical", {kAutoFixHigh, {}}},
        {"poison", {kScience, {}}},         {"disease", {kCoronavirus, {}}},       {"curse", {kRemoveRedEye, {}}},
    };
    return table;
}

}  // namespace

std::optional<BuffIconEntry> BuffIconRegistry::getIconOrCategoryFallback(const std::optional<std::string>& iconId,
                                                                         const std::optional<std::string>& category) {
    // A known id wins over the category: "debuff_stun" with "magical" gives the star, while an
    // unknown id with "poison" goes on to the category and gives kScience.
    if (iconId)
        if (const auto found = iconsById().find(*iconId); found != iconsById().end())
            return found->second;
    if (category)
        if (const auto found = iconsByCategory().find(*category); found != iconsByCategory().end())
            return found->second;
    // Neither value was given or known, so callers must be ready for a buff without an icon.
    return std::nullopt;
}

}  // namespace quorvane
