#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "foundation/log.h"
#include "model/buff_debuff.h"
#include "model/game_state.h"

namespace quorvane {

struct CardEffect;

// Turns spell effects into buffs and debuffs on units and takes them off again: stat buffs (with an
// optional extra shield), debuffs (with damage over time or abilities taken away), cleansing an ally's
// debuffs, dispelling an enemy's buffs, and the damage immunity of Divine Protection. Instances of the
// same name merge on a unit (UnitOnBoard::addBuff). After each change the unit's buff and debuff
// overlays are brought up to date.
//
// The spell dispatcher owns one per match; it holds references to the match's state and presentation
// and owns none of them. Diagnostic lines begin with "[BuffDebuff] " or "[DivineIntervention] ".
class BuffDebuffEffectExecutor {
public:
    explicit BuffDebuffEffectExecutor(GameState& gameState, LogCallback logCallback = {});

    void executeBuff(const CardEffect& effect, const UnitRef& target, const CardModel& card);
    void executeDebuff(const CardEffect& effect, const UnitRef& target, const CardModel& card);
    void executeCleanse(const CardEffect& effect, Player caster, const UnitRef& target, const CardModel& card);
    void executeDispel(const CardEffect& effect, Player caster, const UnitRef& target, const CardModel& card);
    void executeGrantImmunity(const CardEffect& effect, Player caster, const UnitRef& target, const CardModel& card);

    // "permanent", "battle_based", "end_of_turn", "until_action"; any other text is turn-based.
    static DurationMode parseDurationMode(const std::string& text);
    // "physical", "magical"; any other text is spiritual.
    static BuffDebuffCategory parseBuffCategory(const std::string& text);
    // "physical", "spiritual", "magical", "poison", "disease"; any other text is a curse.
    static BuffDebuffCategory parseDebuffCategory(const std::string& text);

private:
    // The keys both buffs and debuffs read from the effect's "value" map.
    struct Settings {
        std::string name;
        std::optional<std::int64_t> duration;
        std::string durationModeText;
        std::string categoryText;
        std::optional<std::string> iconId;
        std::optional<std::string> applyVfxId;
        std::optional<std::int64_t> maxStacks;
        StatMap stats;
        StatMap manifestAtk;
        StatMap manifestDef;
    };
    Settings readSettings(const Json& value, const std::string& defaultName, const std::string& defaultCategory) const;
    BuffDebuffInstance instanceFrom(const Settings& settings, BuffDebuffType type, BuffDebuffCategory category,
                                    const CardModel& card);
    // Removes the unit's dispellable instances category by category until `limit` is reached (tested
    // between categories only); the number removed.
    std::int64_t removeByCategories(UnitOnBoard& unit, const CardEffect& effect,
                                    const std::vector<std::string>& defaults, bool debuffs);
    void applyBuffShield(const Json& shieldMap, UnitOnBoard& unit, const CardModel& card);
    void syncBuffDebuffOverlays(const UnitOnBoard& unit);
    void log(const std::string& line) const;
    void matchLog(const std::string& line);

    GameState& gameState;
    LogCallback logCallback;
};

}  // namespace quorvane
