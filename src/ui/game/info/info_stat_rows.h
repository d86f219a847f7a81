#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QtGlobal>

namespace quorvane {

struct CardStats;
class UnitOnBoard;

// How a shown value compares with its card's value.
enum class StatModification { none, buffed, debuffed };

// The numbers of the info panel's unit and card sections, worked out without any widget: the core
// stats row, the per-kind tables, the attack list and the level line.
struct InfoStatRows {
    struct Figure {
        std::string label;  // "HP", "SPD", "MOV", "VIS"
        std::string text;   // shown verbatim
        quint32 color = 0;
        StatModification modification = StatModification::none;
    };

    struct ManifestEntry {
        std::string kind;  // as stored ("slash")
        std::int64_t value = 0;
        StatModification modification = StatModification::none;
    };
    // One row of a per-kind table; only values above 0 are entries.
    struct ManifestRow {
        std::string label;  // "ATK", "DEF", "EFF"
        quint32 color = 0;
        std::vector<ManifestEntry> entries;
    };

    struct AttackEntry {
        std::string kind;
        std::int64_t atk = 0;
        std::int64_t range = 1;
        bool retaliates = false;  // marked with the shield
    };

    struct Level {
        std::int64_t level = 1;
        bool hero = false;
        bool showBar = false;  // a hero below the top level
        std::int64_t exp = 0;
        std::int64_t needed = 0;
        double fraction = 0;  // filled part of the bar, 0..1
    };

    // "slash" gives "Slash"; the empty text stays empty.
    static std::string capitalize(const std::string& text);
    // "?" without a range, the number below 99, "∞" from 99 up.
    static std::string visionDisplay(std::optional<std::int64_t> range);
    static StatModification compare(std::optional<std::int64_t> current, std::optional<std::int64_t> base);

    // HP "<current>/<card HP>", then speed, move and vision with items and bonuses, each compared with the
    // card (HP never).
    static std::vector<Figure> unitFigures(const UnitOnBoard& unit);
    // The card's own figures, no comparison: "?" for what the card does not give (with `unknownAsQuestion`;
    // otherwise 0 for speed and move), the vision 5 when the card gives none.
    static std::vector<Figure> cardFigures(const CardStats* stats, bool unknownAsQuestion);

    // The card's ATK, DEF and effectiveness (cut to whole numbers) rows; only maps with a value above 0.
    static std::vector<ManifestRow> cardManifest(const CardStats& stats);
    // The unit's effective rows, each entry compared with the card's value (0 when it has none); a map
    // with no value above 0 gives a row without entries.
    static std::vector<ManifestRow> unitManifest(const UnitOnBoard& unit);

    // The kinds a unit attacks with: its basic-attack list, else every kind of effective ATK above 0.
    static std::vector<std::string> attackKinds(const UnitOnBoard& unit);
    // One entry per kind: the ATK (the unit's effective one, else the card's), the range of the kind's
    // attack configuration (1 without), and whether it is the card's retaliation kind.
    static std::vector<AttackEntry> attacks(const std::vector<std::string>& kinds, const UnitOnBoard* unit,
                                            const CardStats* stats);
    // "Slash (3⚔ Range 1" — the caller closes it with ")" (after the shield of the retaliation kind).
    static std::string attackText(const AttackEntry& entry);
    // The unit's attack in one line, as it strikes: each of its attack kinds with its ATK ("Slash 3 Stab 2"),
    // or "ATK 4" for a unit without per-kind attack, which strikes with its plain ATK.
    static std::string strikeText(const UnitOnBoard& unit);

    static Level level(const UnitOnBoard& unit);
};

}  // namespace quorvane
