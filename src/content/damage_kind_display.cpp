/*
 * Turns the text name of a damage kind into what is shown for it, using one constant table. The
 * three public functions share the lookup in find and differ in what they do without a match: the
 * name is built from the kind's own text, while icon and colour have fixed defaults. The rows view
 * string literals, so a returned icon stays valid for the whole run.
 */
#include "content/damage_kind_display.h"

#include <array>

#include <QString>

namespace quorvane {
namespace {

struct DamageKindRow {
    std::string_view kind;
    std::string_view displayName;
    std::string_view icon;
    std::uint32_t color;
};

constexpr std::array<DamageKindRow, 10> kDamageKinds{{
    {"slash", "Slash", "content_cut", 0xFFBDBDBD},          // grey 400
    {"stab", "Stab", "arrow_upward", 0xFF78909C},           // blue grey 400
    {"crush", "Crush", "fitness_center", 0xFF8D6E63},       // brown 400
    {"fire", "Fire", "local_fire_department", 0xFFFB8C00},  // orange 600
    {"shock", "Shock", "bolt", 0xFFFDD835},                 // yellow 600
    {"magic", "Magic", "auto_fix_high", 0xFFAB47BC},        // purple 400
    {"psychic", "Psychic", "psychology", 0xFFF06292},       // pink 300
    {"void", "Void", "dark_mode", 0xFF512DA8},              // deep purple 700
    {"poison", "Poison", "science", 0xFF43A047},            // green 600
    {"physical", "Physical", "sports_mma", 0xFF9E9E9E},     // grey 500
}};

constexpr std::string_view kUnknownIcon = "help_outline";
constexpr std::uint32_t kUnknownColor = 0xFFBDBDBD;  // grey 400

// The result points into the constant table and never dangles; null is what sends callers to their
// defaults.
const DamageKindRow* find(std::string_view kind) {
    for (const auto& row : kDamageKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

}  // namespace

std::string getManifestDisplayName(std::string_view kind) {
    if (const DamageKindRow* row = find(kind))
        return std::string(row->displayName);
    // An empty kind has no first letter to capitalise and shows as empty.
    QString text = QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size()));
    if (text.isEmpty())
        return {};
    // Works on characters, not UTF-8 bytes, so an accented first letter stays whole; "frost"
    // becomes "Frost".
    return (text.left(1).toUpper() + text.mid(1)).toStdString();
}

std::string_view getManifestIcon(std::string_view kind) {
    const DamageKindRow* row = find(kind);
    return row ? row->icon : kUnknownIcon;
}

std::uint32_t getManifestColor(std::string_view kind) {
    const DamageKindRow* row = find(kind);
    return row ? row->color : kUnknownColor;
}

}  // namespace quorvane
