// The item operations: equip targets, equipping, unequipping, activation and the items of a dying unit.
// The item triggers are in item_system_executor_triggers.cpp.

#include "match/item_system_executor.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "match/effect_value_reader.h"
#include "match/executor_support.h"
#include "model/card_model.h"
#include "model/match_requests.h"
#include "rules/cost_rules.h"

namespace quorvane {
namespace {

// Shared by equipping and activation. The cost is 64-bit because a card cost plus an equip cost
// may exceed an int.
std::string notEnoughFlow(std::int64_t cost, int flow) {
    return "Not enough Flow (need " + std::to_string(cost) + ", have " + std::to_string(flow) + ")";
}

}  // namespace

// The hooks are kept by reference, so the object passed in must outlive this executor. Null
// selects the shared fallback hooks, which lets the other methods call them without a null test.
ItemSystemExecutor::ItemSystemExecutor(GameState& gameState, LogCallback logCallback, ExecutorHooks* hooks)
    : gameState(gameState), logCallback(std::move(logCallback)), hooks_(hooks ? *hooks : unansweredExecutorHooks()) {}

// Takes the diagnostic lines, which are dropped when there is no callback. Lines for the match log
// go straight to the game state instead.
void ItemSystemExecutor::log(const std::string& line) const {
    if (logCallback)
        logCallback(line);
}

// Looks at ownership, life and whether the unit can take the card, but not at phase, hand or Flow.
// A unit listed here can therefore still be refused by checkEquip.
std::vector<UnitRef> ItemSystemExecutor::getValidEquipTargets(const CardModel& card) const {
    std::vector<UnitRef> targets;
    if (!card.isItem())
        return targets;
    for (const UnitRef& unit : gameState.getPlayerUnits(gameState.currentPlayer))
        if (unit->currentHp >= 1 && unit->canEquipItem(card))
            targets.push_back(unit);
    return targets;
}

// The first failing test decides the message, so the order matters to what the player reads. The
// null and item tests come first because the later ones dereference the card and the unit.
std::optional<std::string> ItemSystemExecutor::checkEquip(const std::shared_ptr<const CardModel>& card,
                                                          const UnitOnBoard* unit) const {
    if (!card || !card->isItem())
        return "Card is not an item";
    if (!unit || unit->owner != gameState.currentPlayer)
        return "Can only equip items to your own units";
    if (gameState.phase != GamePhase::mainPhase)
        return "Can only equip items during Main Phase";
    const PlayerState& player = gameState.getCurrentPlayerState();
    // Shared pointers compare by address: the very card object must be in the hand, and another
    // object with equal contents does not match.
    if (std::find(player.hand.begin(), player.hand.end(), card) == player.hand.end())
        return "Item not in hand";
    if (!player.hasFreeCopyInHand(card))
        return "Card is already being played";
    // A unit that has fallen, or is no longer on the board, takes no item.
    const UnitRef& standing = gameState.getUnitById(unit->instanceId);
    if (unit->currentHp < 1 || standing.get() != unit || !unit->canEquipItem(*card))
        return "Unit cannot equip this item";
    if (player.flow < equipDue(*card))
        return notEnoughFlow(equipDue(*card), player.flow);
    if (unit->findSlotForItem(*card) < 0)
        return "No available slot for this item";
    return std::nullopt;
}

// Each part is raised to 0 separately, so a discount that takes the card below zero cannot pay for
// the equip cost. An effective cost of -1 with an equip cost of 2 is due 2; 3 with 2 is due 5.
// Both the check and the payment use this sum, which keeps them in agreement.
std::int64_t ItemSystemExecutor::equipDue(const CardModel& card) const {
    const std::int64_t equipCost = card.itemConfig ? std::max(card.itemConfig->equipCost, 0) : 0;
    return std::max<std::int64_t>(getEffectiveCost(gameState, card, gameState.currentPlayer), 0) + equipCost;
}

// Checks everything first, then pays, takes the card from the hand and equips it. A refusal by the
// unit itself undoes the payment and the hand change, so a returned error leaves Flow and hand as
// they were.
std::optional<std::string> ItemSystemExecutor::equipItemToUnit(const std::shared_ptr<const CardModel>& card,
                                                               const UnitRef& unit) {
    if (auto refusal = checkEquip(card, unit.get()))
        return refusal;
    PlayerState& player = gameState.getCurrentPlayerState();
    // Position, cost and slot are all worked out before anything changes, from the same state that
    // checkEquip has just accepted.
    auto inHand = std::find(player.hand.begin(), player.hand.end(), card);
    const std::int64_t cost = equipDue(*card);
    const std::int64_t slot = unit->findSlotForItem(*card);

    const int flowBefore = player.flow;
    player.spendFlow(executor_support::asInt(cost));
    // Kept as an index because erasing from the hand invalidates the iterator, and the rollback
    // needs the old place.
    const std::ptrdiff_t handIndex = inHand - player.hand.begin();
    player.hand.erase(inHand);
    if (!unit->equipItem(card, slot, gameState.isSunCycle())) {
        // Refused: the hand is as it was, its order too (a peer's copy never saw the attempt).
        player.flow = flowBefore;
        player.hand.insert(player.hand.begin() + handIndex, card);
        return "Failed to equip item";
    }
    requestEffect(*gameState.context, card->equipVfxId().value_or("equipment_equip"), unit->position);
    gameState.log.push_back(player.name + " equipped " + card->name + " to " + unit->card->name);
    // Runs once the item is on the unit and the equip line is logged, so a heal it triggers
    // appears after that line.
    executeItemEquipEffects(*card, *unit);
    return std::nullopt;
}

std::optional<std::string> ItemSystemExecutor::checkUnequip(const UnitOnBoard* unit, std::int64_t slot) const {
    if (!unit || unit->owner != gameState.currentPlayer)
        return "Can only unequip from your own units";
    if (gameState.phase != GamePhase::mainPhase)
        return "Can only unequip items during Main Phase";
    if (!unit->getEquippedItem(slot))
        return "No item in that slot";
    return std::nullopt;
}

// The unequip triggers run while the item is still on the unit; only then is it detached and sent
// to the hand or the scrap pile.
std::optional<std::string> ItemSystemExecutor::unequipItemFromUnit(const UnitRef& unit, std::int64_t slot) {
    if (auto refusal = checkUnequip(unit.get(), slot))
        return refusal;
    const EquippedItem* equipped = unit->getEquippedItem(slot);
    // A copy of the shared pointer keeps the card alive and usable after the slot entry is gone.
    const std::shared_ptr<const CardModel> card = equipped->card;
    executeItemUnequipEffects(*card, *unit);
    // Must be read before unequipItem, since the pointer leads into the unit's own item entry. The
    // overlay was tied to the unit and this card, so both ids are given to remove it.
    if (equipped->killStacks > 0)
        requestOverlay(*gameState.context, {.kind = match_events::OverlayChanged::Kind::killStacks,
                                            .unitId = unit->instanceId,
                                            .sourceId = card->id,
                                            .removed = true});
    const std::optional<EquippedItem> removed = unit->unequipItem(slot, gameState.isSunCycle());
    if (!removed)
        return "Failed to unequip item";
    PlayerState& player = gameState.getCurrentPlayerState();
    if (removed->getDestinationOnUnequip() == ItemDestination::hand) {
        player.hand.push_back(card);
        gameState.log.push_back(card->name + " (possessed) returned to hand");
    } else {
        player.scrapPile.push_back(card);
        gameState.log.push_back(card->name + " sent to scrap");
    }
    requestEffect(*gameState.context, card->unequipVfxId().value_or("equipment_equip"), unit->position);
    return std::nullopt;
}

bool ItemSystemExecutor::isBattlePhaseOnly(const CardModel& card) {
    // One matching activation effect is enough to bind the whole item to the battle phase. The
    // same condition on another trigger does not count, and the string test comes before the read
    // because a condition may be other JSON, on which the read would throw.
    return std::any_of(card.effects.begin(), card.effects.end(), [](const CardEffect& effect) {
        return effect.trigger.id() == EffectTrigger::onItemActivate && effect.condition &&
               effect.condition->is_string() && effect.condition->get<std::string>() == "battle_phase_only";
    });
}

std::optional<std::string> ItemSystemExecutor::checkItemUse(const UnitOnBoard* unit, std::int64_t slot) const {
    if (!unit || unit->owner != gameState.currentPlayer)
        return "Can only use items on your own units";
    const EquippedItem* item = unit->getEquippedItem(slot);
    if (!item)
        return "No item in that slot";
    const std::shared_ptr<const CardModel> card = item->card;
    if (isBattlePhaseOnly(*card)) {
        if (gameState.phase != GamePhase::battlePhase)
            return "Can only use " + card->name + " during Battle Phase";
    } else if (gameState.phase != GamePhase::mainPhase) {
        return "Can only use items during Main Phase";
    }
    // Sorts out why activation is refused. Cooldown is named first; with no cooldown, a use count
    // other than 0 means uses are not the obstacle, so the item has no ability, while exactly 0
    // means they have run out.
    if (!item->canActivate()) {
        if (item->currentCooldown > 0)
            return "Item is on cooldown (" + std::to_string(item->currentCooldown) + " turns remaining)";
        if (item->remainingUses != 0)
            return "Item has no activated ability";
        return "Item has no uses remaining";
    }
    // A missing or negative activation cost counts as 0, so it can never add Flow. useItemAbility
    // works out its payment in the same way.
    const std::int64_t cost = std::max(card->itemConfig->activateCost.value_or(0), 0);
    if (gameState.getCurrentPlayerState().flow < cost)
        return notEnoughFlow(cost, gameState.getCurrentPlayerState().flow);
    return std::nullopt;
}

std::optional<std::string> ItemSystemExecutor::useItemAbility(const UnitRef& unit, std::int64_t slot) {
    if (auto refusal = checkItemUse(unit.get(), slot))
        return refusal;
    EquippedItem* item = unit->getEquippedItem(slot);
    const std::shared_ptr<const CardModel> card = item->card;
    PlayerState& player = gameState.getCurrentPlayerState();
    const std::int64_t cost = std::max(card->itemConfig->activateCost.value_or(0), 0);

    player.spendFlow(executor_support::asInt(cost));
    // The use is counted before the effects run, but a spent item stays equipped until they are
    // done.
    const bool spent = item->use();
    executeItemActivateEffects(*card, *unit);
    // Activating in the battle phase taps the unit; in the main phase its tapped state is left
    // alone.
    if (gameState.phase == GamePhase::battlePhase)
        unit->isTapped = true;
    gameState.log.push_back(player.name + " activated " + card->name);
    if (spent) {
        // Detaching the item ends the life of the entry behind the item pointer, so from here on
        // the separately held card is used.
        unit->unequipItem(slot, gameState.isSunCycle());
        player.scrapPile.push_back(card);
        gameState.log.push_back(card->name + " was consumed");
    }
    return std::nullopt;
}

// For each card the destroyed trigger runs first, then the spirit release if it is possessed, then
// the move to the scrap pile. The holder keeps its items and its position until the loop ends, as
// the area effects are centred on it.
void ItemSystemExecutor::handleEquippedItemsOnDeath(UnitOnBoard& unit) {
    hooks_.clearBuffDebuffOverlays(unit);
    requestOverlay(*gameState.context, {.unitId = unit.instanceId, .allRemoved = true});
    // The cards are copied out so that the triggers run over a separate list and not over the
    // unit's item map.
    std::vector<std::shared_ptr<const CardModel>> cards;
    for (const auto& [slot, item] : unit.equippedItems)
        cards.push_back(item.card);
    // The pile belongs to the unit's owner, who need not be the current player: a unit can die on
    // its opponent's turn.
    PlayerState& owner = gameState.getPlayerState(unit.owner);
    for (const auto& card : cards) {
        executeItemDestroyedEffects(*card);
        if (card->itemConfig && card->itemConfig->possessed)
            executeItemSpiritReleasedEffects(*card, unit);
        owner.scrapPile.push_back(card);
        gameState.log.push_back(card->name + " was lost!");
    }
    unit.equippedItems.clear();
}

}  // namespace quorvane
