#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "model/game_state.h"
#include "model/unit_bonus.h"

namespace quorvane {

struct CardEffect;

// What one shield spell puts on a unit: how much it absorbs, its kind ("permanent", "timed" or
// "decaying"; other texts make a permanent shield), a timed shield's battle phases, the damage kinds it
// takes (empty: all) and what it grants while it lasts.
struct ShieldGrant {
    std::int64_t amount = 0;
    std::string shieldType = "permanent";
    std::optional<std::int64_t> duration{};
    std::vector<std::string> manifestFilter{};
    StatMap grantedStats{};
    StatMap grantedManifestAtk{};
    StatMap grantedManifestDef{};
    std::vector<std::string> grantedAbilities{};
};

// Builds a shield from an "apply_shield" spell effect and puts it in front of the target's shields;
// shields never merge, so two casts give two shields. The spell dispatcher owns one per match; it holds
// references to the match's state and presentation and owns none of them. Diagnostic lines begin with
// "[ShieldEffect] ".
class ShieldEffectExecutor {
public:
    explicit ShieldEffectExecutor(GameState& gameState, LogCallback logCallback = {});

    void execute(const CardEffect& effect, const UnitRef& target, const CardModel& card);
    void applyToUnit(UnitOnBoard& unit, const ShieldGrant& grant, const CardModel& card);

    // "slashAtk" → "Slash ATK" and the like for the named per-kind keys; other names unchanged.
    static std::string formatStatName(const std::string& stat);

private:
    void log(const std::string& line) const;

    GameState& gameState;
    LogCallback logCallback;
};

}  // namespace quorvane
