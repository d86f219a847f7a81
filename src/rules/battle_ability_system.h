#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/card_model.h"
#include "model/game_state.h"
#include "model/position.h"
#include "rules/battle_ability.h"

namespace quorvane {

// Whether a unit can use its battle ability now, and on which cells.
struct BattleAbilityCheckResult {
    bool canUse = false;
    std::optional<std::string> reason{};  // only when canUse is false
    // The placement cells of a token ability or the line cells of a line ability; else empty.
    std::vector<Position> validPositions{};

    static BattleAbilityCheckResult success(std::vector<Position> cells = {}) {
        return {true, std::nullopt, std::move(cells)};
    }
    static BattleAbilityCheckResult failure(std::string text) { return {false, std::move(text), {}}; }
};

// What one use of a battle ability did. A failure after the cost was paid still reports the payment.
struct BattleAbilityResult {
    bool success = false;
    std::string message{};
    std::vector<std::shared_ptr<const CardModel>> discardedCards{};
    std::int64_t flowPaid = 0;
    std::int64_t hpSacrificed = 0;
    UnitRef summonedUnit{};
    std::int64_t healedAmount = 0;
    std::optional<Position> targetPosition{};
    std::optional<std::string> targetUnitId{};
    std::vector<Position> linePositions{};  // the cells a line ability hits; the executor deals the damage

    static BattleAbilityResult failure(std::string text);
};

// What a use of a battle ability was checked to aim at, or why it is refused.
struct BattleAbilityCheck {
    std::optional<std::string> refusal{};
    std::shared_ptr<const CardModel> token{};  // a token ability: the token's card
    UnitRef targetUnit{};                      // a heal or a debuff: the unit on the target cell
    std::vector<Position> lineCells{};         // a line ability: the cells its line hits
};

// The battle ability a unit may use in its own turn of the battle phase: summoning a token beside it,
// healing or debuffing one unit, buffing itself, or choosing a line of cells for area damage. Stateless;
// the use pays its cost and changes the match state directly, then reports what it did. Diagnostic
// lines go to the match's diagnostics slot, prefixed "[BattleAbility] ".
class BattleAbilitySystem {
public:
    // Token id → the token's card, or null when the id is unknown.
    using TokenCardLookup = std::function<std::shared_ptr<const CardModel>(const std::string&)>;

    // The first "battle_ability" effect of the unit's card; none when it has none.
    static std::optional<BattleAbility> getBattleAbility(const UnitOnBoard& unit);
    static bool hasBattleAbility(const UnitOnBoard& unit) { return getBattleAbility(unit).has_value(); }

    static BattleAbilityCheckResult canUseBattleAbility(const UnitOnBoard& unit, const GameState& state);
    // Every check of `useBattleAbility`, in its order and with its words, changing nothing: the ability and
    // whether it can be used now, the chosen Flow, the target (a unit the seat knows on the cell, in range and
    // offered; a token's cells free as the seat knows them; a line's direction), then the cost. A token sent
    // onto a unit the seat could not see is refused last, "Something unseen blocks this tile".
    static BattleAbilityCheck checkBattleAbility(const UnitOnBoard& unit, const GameState& state,
                                                 const std::shared_ptr<const CardModel>& cardToDiscard,
                                                 std::optional<Position> target, const TokenCardLookup& tokenLookup,
                                                 std::optional<std::int64_t> chosenCost);
    // `chosenCost` is the Flow picked for a variable cost; it must lie within the ability's minimum and
    // maximum (a fixed Flow cost accepts only its own amount).
    static BattleAbilityResult useBattleAbility(const UnitRef& unit, GameState& state,
                                                const std::shared_ptr<const CardModel>& cardToDiscard,
                                                std::optional<Position> target, const TokenCardLookup& tokenLookup,
                                                std::optional<std::int64_t> chosenCost = std::nullopt);

    // The cells from the caster's anchor toward the clicked cell (same row or column); empty otherwise.
    static std::vector<Position> getLineFromClickedPosition(const UnitOnBoard& unit, const GameState& state,
                                                            const BattleAbility& ability, Position clicked);
    // The lines up, down, left and right, joined in that order.
    static std::vector<Position> getValidLineAoePositions(const UnitOnBoard& unit, const GameState& state,
                                                          const BattleAbility& ability);
    static std::vector<UnitRef> getValidDebuffTargets(const UnitOnBoard& unit, const GameState& state,
                                                      const BattleAbility& ability);
    static std::vector<UnitRef> getValidHealTargets(const UnitOnBoard& unit, const GameState& state,
                                                    const BattleAbility& ability);
    // The free orthogonal neighbours of the caster's anchor on the board: left, right, up, down.
    static std::vector<Position> getValidTokenPlacements(const UnitOnBoard& unit, const GameState& state);
};

}  // namespace quorvane
