/*
 * Turns a unit's or card's numbers into display-ready text, colours and buffed/debuffed marks, so
 * that widgets need no game rules. Unit figures and rows compare effective values with the card's
 * printed stats, while card figures and rows carry no mark. For attacks, the kinds are chosen
 * first, each is then resolved to power, range and retaliation, and the result is formatted as
 * text. Nothing is kept between calls, so the results are snapshots that must be rebuilt after the
 * unit changes.
 */
#include "ui/game/info/info_stat_rows.h"

#include <algorithm>
#include <cctype>

#include "content/damage_kind_display.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "model/vision_rules.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

// Stands in for an unset vision range both in the text of a card and as the base a unit is
// compared with, so the two must stay in step.
constexpr int kRowsDefaultVision = 5;

std::optional<std::int64_t> rowsWiden(std::optional<int> value) {
    return value ? std::optional<std::int64_t>(*value) : std::nullopt;
}

// Entries keep the map's own iteration order.
template <typename Map>
std::vector<InfoStatRows::ManifestEntry> rowsPositiveEntries(const Map& values) {
    std::vector<InfoStatRows::ManifestEntry> entries;
    for (const auto& [kind, value] : values) {
        // The fraction is cut before the test, so 0.8 becomes 0 and is dropped, while 1.9 is
        // listed as 1.
        const auto whole = static_cast<std::int64_t>(value);
        if (whole > 0)
            entries.push_back({kind, whole, StatModification::none});
    }
    return entries;
}

tsl::ordered_map<std::string, std::int64_t> rowsWholeEffectiveness(const CardStats& stats) {
    tsl::ordered_map<std::string, std::int64_t> result;
    for (const auto& [kind, value] : stats.effectiveness())
        result[kind] = static_cast<std::int64_t>(value);
    return result;
}

// Base is a template parameter because the base maps may differ in type from StatMap. A null base
// means there are no printed stats, and every listed value then counts as buffed.
template <typename Base>
InfoStatRows::ManifestRow rowsComparedRow(std::string label, quint32 color, const StatMap& current, const Base* base) {
    InfoStatRows::ManifestRow row{std::move(label), color, {}};
    for (const auto& [kind, value] : current) {
        // A kind brought down to 0 disappears instead of showing as debuffed, so the row can end
        // up without entries.
        if (value <= 0)
            continue;
        // A kind the card lacks has base 0, so one gained in play is marked buffed: current 2
        // against nothing gives 2 > 0.
        std::int64_t baseValue = 0;
        if (base) {
            const auto found = base->find(kind);
            if (found != base->end())
                baseValue = static_cast<std::int64_t>(found->second);
        }
        row.entries.push_back({kind, value, InfoStatRows::compare(value, baseValue)});
    }
    return row;
}

}  // namespace

std::string InfoStatRows::capitalize(const std::string& text) {
    if (text.empty())
        return text;
    std::string result = text;
    // Only the first byte changes. The cast to unsigned char is needed because toupper is
    // undefined for negative char values, which UTF-8 bytes can be.
    result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
    return result;
}

// No range gives "?", 98 gives "98", and anything from 99 up is shown as unlimited.
std::string InfoStatRows::visionDisplay(std::optional<std::int64_t> range) {
    if (!range)
        return "?";
    return *range >= 99 ? "∞" : std::to_string(*range);
}

// An unknown side yields no mark, so a stat the card leaves unset is never coloured as a change.
StatModification InfoStatRows::compare(std::optional<std::int64_t> current, std::optional<std::int64_t> base) {
    if (!current || !base || *current == *base)
        return StatModification::none;
    return *current > *base ? StatModification::buffed : StatModification::debuffed;
}

std::vector<InfoStatRows::Figure> InfoStatRows::unitFigures(const UnitOnBoard& unit) {
    // The card itself must be present, but its stats may be missing: maximum HP then reads 0 and
    // the other figures lose their marks.
    const CardStats* stats = unit.card->stats ? &*unit.card->stats : nullptr;
    const std::int64_t speed = unit.effectiveSpeedWithItems();
    const std::int64_t move = unit.effectiveMoveWithItems();
    const std::int64_t vision = totalVisionRange(unit);
    return {
        {"HP", std::to_string(unit.currentHp) + "/" + std::to_string(stats ? stats->hp : 0), theme::colors::infoHealth,
         StatModification::none},
        {"SPD", std::to_string(speed), theme::colors::infoSpeed,
         compare(speed, stats ? rowsWiden(stats->speed) : std::nullopt)},
        {"MOV", std::to_string(move), theme::colors::infoMovement,
         compare(move, stats ? rowsWiden(stats->move) : std::nullopt)},
        {"VIS", std::to_string(vision), theme::colors::infoVision,
         compare(vision,
                 stats ? std::optional<std::int64_t>(stats->visionRange.value_or(kRowsDefaultVision)) : std::nullopt)},
    };
}

// Without stats all four figures are "?", whatever the flag says. The flag only decides how an
// unset speed or move reads; an unset vision shows the default range.
std::vector<InfoStatRows::Figure> InfoStatRows::cardFigures(const CardStats* stats, bool unknownAsQuestion) {
    const auto figure = [&](std::optional<int> value) {
        if (value)
            return std::to_string(*value);
        return unknownAsQuestion ? std::string("?") : std::string("0");
    };
    return {
        {"HP", stats ? std::to_string(stats->hp) : "?", theme::colors::infoHealth, StatModification::none},
        {"SPD", stats ? figure(stats->speed) : "?", theme::colors::infoSpeed, StatModification::none},
        {"MOV", stats ? figure(stats->move) : "?", theme::colors::infoMovement, StatModification::none},
        {"VIS", stats ? visionDisplay(stats->visionRange.value_or(kRowsDefaultVision)) : "?", theme::colors::infoVision,
         StatModification::none},
    };
}

std::vector<InfoStatRows::ManifestRow> InfoStatRows::cardManifest(const CardStats& stats) {
    std::vector<ManifestRow> rows;
    // Rows without a positive entry are left out, so a card with no such values returns an empty
    // list.
    const auto add = [&rows](std::string label, quint32 color, std::vector<ManifestEntry> entries) {
        if (!entries.empty())
            rows.push_back({std::move(label), color, std::move(entries)});
    };
    add("ATK", theme::colors::infoAttack, rowsPositiveEntries(stats.manifestAtk()));
    add("DEF", theme::colors::infoDefense, rowsPositiveEntries(stats.manifestDef()));
    add("EFF", theme::colors::infoEffectiveness, rowsPositiveEntries(stats.effectiveness()));
    return rows;
}

// A row is added when the effective map has any key, even if all its values are 0, so unlike a
// card's list this one can hold rows without entries.
std::vector<InfoStatRows::ManifestRow> InfoStatRows::unitManifest(const UnitOnBoard& unit) {
    const CardStats* stats = unit.card->stats ? &*unit.card->stats : nullptr;
    std::vector<ManifestRow> rows;
    const StatMap atk = unit.effectiveManifestAtk();
    const StatMap def = unit.effectiveManifestDef();
    const StatMap eff = unit.effectiveEffectiveness();
    if (!atk.empty()) {
        // The optional owns the base map, which keeps the pointer passed to the row builder valid
        // during the call.
        const auto base = stats ? std::optional(stats->manifestAtk()) : std::nullopt;
        rows.push_back(rowsComparedRow("ATK", theme::colors::infoAttack, atk, base ? &*base : nullptr));
    }
    if (!def.empty()) {
        const auto base = stats ? std::optional(stats->manifestDef()) : std::nullopt;
        rows.push_back(rowsComparedRow("DEF", theme::colors::infoDefense, def, base ? &*base : nullptr));
    }
    if (!eff.empty()) {
        const auto base = stats ? std::optional(rowsWholeEffectiveness(*stats)) : std::nullopt;
        rows.push_back(rowsComparedRow("EFF", theme::colors::infoEffectiveness, eff, base ? &*base : nullptr));
    }
    return rows;
}

// Explicit basic attack kinds win and are returned unfiltered, even at zero power. Otherwise the
// kinds with positive effective attack are used.
std::vector<std::string> InfoStatRows::attackKinds(const UnitOnBoard& unit) {
    if (!unit.basicAttackManifests.empty())
        return unit.basicAttackManifests;
    std::vector<std::string> kinds;
    for (const auto& [kind, value] : unit.effectiveManifestAtk())
        if (value > 0)
            kinds.push_back(kind);
    return kinds;
}

// Either pointer may be null. Power comes from the unit when there is one, else from the stats.
std::vector<InfoStatRows::AttackEntry> InfoStatRows::attacks(const std::vector<std::string>& kinds,
                                                             const UnitOnBoard* unit, const CardStats* stats) {
    const CardStats* unitStats = unit && unit->card->stats ? &*unit->card->stats : nullptr;
    // The unit's own card decides first and the passed stats are the fallback. If neither names a
    // kind, the empty optional equals no string and no entry is flagged.
    std::optional<std::string> retaliation;
    if (unitStats && unitStats->retaliateManifest)
        retaliation = unitStats->retaliateManifest;
    else if (stats && stats->retaliateManifest)
        retaliation = stats->retaliateManifest;
    const CardStats* rangeStats = unitStats ? unitStats : stats;
    std::vector<AttackEntry> entries;
    for (const std::string& kind : kinds) {
        // Power 0 and range 1 are the defaults, and the range stays 1 when the kind has no attack
        // config.
        AttackEntry entry{kind, 0, 1, retaliation == kind};
        if (unit) {
            entry.atk = unit->getEffectiveManifestAtk(kind);
        } else if (stats) {
            // Held in a local so that find and end refer to the same map.
            const auto values = stats->manifestAtk();
            const auto found = values.find(kind);
            entry.atk = found == values.end() ? 0 : found->second;
        }
        if (rangeStats)
            if (const auto config = rangeStats->getAttackConfig(kind))
                entry.range = config->range;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string InfoStatRows::attackText(const AttackEntry& entry) {
    return capitalize(entry.kind) + " (" + std::to_string(entry.atk) + "⚔ Range " + std::to_string(entry.range);
}

// A unit without manifest stats shows one plain attack number. Otherwise each kind is listed as
// name and power, separated by spaces, with "ATK 0" when there are no kinds.
std::string InfoStatRows::strikeText(const UnitOnBoard& unit) {
    if (!unit.hasManifestStats())
        return "ATK " + std::to_string(unit.effectiveAtkWithItems());
    std::string text;
    for (const AttackEntry& entry : attacks(attackKinds(unit), &unit, nullptr))
        text += (text.empty() ? "" : " ") + getManifestDisplayName(entry.kind) + " " + std::to_string(entry.atk);
    return text.empty() ? "ATK 0" : text;
}

InfoStatRows::Level InfoStatRows::level(const UnitOnBoard& unit) {
    Level result;
    result.level = unit.level;
    result.hero = unit.card->stats && unit.card->stats->isHeroUnit;
    // The bar is for heroes below the top level, though the experience fields are filled in for
    // every unit.
    result.showBar = result.hero && unit.level < UnitOnBoard::kMaxLevel;
    result.exp = unit.exp;
    result.needed = unit.expForNextLevel();
    // A requirement below 1 counts as full, which also avoids dividing by zero. Otherwise 30 of
    // 120 gives 0.25, and surplus experience such as 150 of 120 is held at 1.0.
    result.fraction = result.needed < 1
                          ? 1.0
                          : std::clamp(static_cast<double>(unit.exp) / static_cast<double>(result.needed), 0.0, 1.0);
    return result;
}

}  // namespace quorvane
