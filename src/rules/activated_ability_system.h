#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "model/card_model.h"
#include "model/game_enums.h"
#include "rules/ability_usage_tracker.h"
#include "rules/activated_ability.h"

namespace quorvane {

class GameState;
class UnitOnBoard;

struct AbilityCheckResult {
    bool canUse = false;
    std::optional<std::string> reason{};  // only when canUse is false

    static AbilityCheckResult success() { return {true, std::nullopt}; }
    static AbilityCheckResult failure(std::string text) { return {false, std::move(text)}; }
};

struct AbilityUseResult {
    bool success = false;
    std::string message{};
    std::int64_t flowGained = 0;
    std::int64_t hpSacrificed = 0;
    std::int64_t cardsDrawn = 0;

    static AbilityUseResult failure(std::string text) { return {false, std::move(text), 0, 0, 0}; }
};

// The activated abilities of the units' cards: the player starts one by choice and pays its cost (a card,
// Flow, gold, HP or tapping the unit). One per match; it counts the uses of each player turn in its
// tracker, applies the effects on the player's resources (Flow, cards) and leaves a token's placement
// to the match. Its diagnostic lines go to the log callback, prefixed "[ActivatedAbility] ".
class ActivatedAbilitySystem {
public:
    explicit ActivatedAbilitySystem(LogCallback logCallback = {}) : log_(std::move(logCallback)) {}

    // Every "activated_ability" effect of the unit's card, in card order; an ability's index is its place
    // in this list.
    static std::vector<ActivatedAbility> getActivatedAbilities(const UnitOnBoard& unit);
    static bool hasActivatedAbilities(const UnitOnBoard& unit);
    // Whether the effect kind does something when used; a use of any other kind is refused before its
    // cost is paid.
    static bool hasAction(const std::string& effectType);

    AbilityCheckResult canUseAbility(const UnitOnBoard& unit, std::int64_t index, const GameState& state,
                                     GamePhase phase) const;
    // canUseAbility, then the card a discard cost names: chosen ("Must select a card to discard"), in the
    // owner's hand ("Card not in hand") and a copy no play holds ("Card is already being played").
    AbilityCheckResult checkUse(const UnitOnBoard& unit, std::int64_t index, const GameState& state, GamePhase phase,
                                const std::shared_ptr<const CardModel>& cardToDiscard) const;
    // Pays, counts and applies the ability. Callers run checkUse first.
    AbilityUseResult useAbility(UnitOnBoard& unit, std::int64_t index, GameState& state,
                                const std::shared_ptr<const CardModel>& cardToDiscard = nullptr);
    // A new player turn: every count back to 0.
    void resetTurnUsage();

    const AbilityUsageTracker& tracker() const { return tracker_; }

private:
    void log(const std::string& text) const;

    AbilityUsageTracker tracker_;
    LogCallback log_;
};

}  // namespace quorvane
