#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "match/executor_hooks.h"
#include "model/game_state.h"

namespace quorvane {

struct CardEffect;

// Item cards on units: which units can take an item, equipping one from the hand, taking it off, using
// an equipped item's activated ability, and what becomes of a unit's items when it dies. It also runs
// the item triggers: on equip, on unequip, on activation, on item destroyed and, for possessed items, on
// spirit released with its two area effects (damage to adjacent enemies; the light burst that hurts
// adjacent enemies and heals adjacent allies).
//
// One per match, made by the match facade. It holds references to the match's state and presentation
// and owns none of them; operations that a rule can refuse return the player-facing error text.
class ItemSystemExecutor {
public:
    // The hooks' game-over test runs after a spirit's release; their death path takes a unit this brought
    // to 0 HP (without one the unit simply leaves the board); they clear a dying holder's overlays.
    explicit ItemSystemExecutor(GameState& gameState, LogCallback logCallback = {}, ExecutorHooks* hooks = nullptr);

    // An item whose activation is for the battle phase only; any other is used in the main phase.
    static bool isBattlePhaseOnly(const CardModel& card);
    // The item may be activated in this phase (its cooldown, uses and cost aside).
    static bool isUsableInPhase(const CardModel& card, GamePhase phase) {
        return phase == (isBattlePhaseOnly(card) ? GamePhase::battlePhase : GamePhase::mainPhase);
    }

    // The current player's living units that can equip the card; empty for a card that is not an item.
    std::vector<UnitRef> getValidEquipTargets(const CardModel& card) const;
    // From the current player's hand onto one of its living units, in the main phase, for the card's
    // effective cost plus its equip cost.
    std::optional<std::string> equipItemToUnit(const std::shared_ptr<const CardModel>& card, const UnitRef& unit);
    // Every check of `equipItemToUnit`, in its order and with its words, changing nothing.
    std::optional<std::string> checkEquip(const std::shared_ptr<const CardModel>& card, const UnitOnBoard* unit) const;
    // Possessed items go back to the hand, others to the scrap pile.
    std::optional<std::string> unequipItemFromUnit(const UnitRef& unit, std::int64_t slot);
    // Every check of `unequipItemFromUnit` (the seat's own unit, its main phase, an item in the slot), changing
    // nothing.
    std::optional<std::string> checkUnequip(const UnitOnBoard* unit, std::int64_t slot) const;
    std::optional<std::string> useItemAbility(const UnitRef& unit, std::int64_t slot);
    // Every check of `useItemAbility`, in its order and with its words, changing nothing.
    std::optional<std::string> checkItemUse(const UnitOnBoard* unit, std::int64_t slot) const;
    // Every item of a dying unit is lost to its owner's scrap pile; possessed items first release their
    // spirit around the unit, which is still on the board.
    void handleEquippedItemsOnDeath(UnitOnBoard& unit);
    // The card's "on_equip" effects on its new holder; also run after an equip by card activation.
    void executeItemEquipEffects(const CardModel& card, UnitOnBoard& holder);

private:
    // The Flow an equip costs the current player: the card and its equip cost.
    std::int64_t equipDue(const CardModel& card) const;
    void executeItemUnequipEffects(const CardModel& card, const UnitOnBoard& holder);
    void executeItemActivateEffects(const CardModel& card, UnitOnBoard& holder);
    void executeItemDestroyedEffects(const CardModel& card);
    void executeItemSpiritReleasedEffects(const CardModel& card, UnitOnBoard& holder);
    void healByValue(const CardEffect& effect, UnitOnBoard& holder);
    void executeDealDamageNearby(const CardEffect& effect, UnitOnBoard& holder);
    void executeSpiritLightBurst(const CardEffect& effect, UnitOnBoard& holder);
    // Raw damage to an enemy next to a spirit; a unit that falls leaves the board.
    void spiritHit(const UnitRef& unit, std::int64_t damage, const std::string& line);
    void log(const std::string& line) const;

    GameState& gameState;
    LogCallback logCallback;
    ExecutorHooks& hooks_;
};

}  // namespace quorvane
