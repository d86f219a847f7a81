/*
 * Edits hands, Flow, units and the phase of a running match directly. Each edit refuses at once
 * when there is no match, and answers with nullopt on success or a readable reason on refusal.
 * Units already on the board are named by their cell, so a caller needs no unit reference to
 * change one.
 */
#include <algorithm>
#include <limits>

#include "match/game_manager.h"
#include "model/board_layout.h"
#include "rules/unit_move.h"

// The facade's scripted edits: a story's scripted actions and the development aids change a running
// match through them, outside its rules.

namespace quorvane {

namespace {

// Upper bound for both hit point edits below. A unit without a card or printed stats counts as 1,
// so its hit points can be set to 0 or 1 and nothing else.
std::int64_t printedHpOf(const UnitOnBoard& unit) {
    return unit.card && unit.card->stats ? unit.card->stats->hp : 1;
}

// "(row, col)"
std::string cellWords(Position cell) {
    return "(" + std::to_string(cell.row) + ", " + std::to_string(cell.col) + ")";
}

}  // namespace

std::optional<std::string> GameManager::putCardInHand(Player seat, CardRef card) {
    if (!gameState)
        return "No match";
    if (!card)
        return "No card";
    gameState->getPlayerState(seat).hand.push_back(std::move(card));
    return std::nullopt;
}

// A draw that yields no card is read as an empty deck.
std::optional<std::string> GameManager::drawCardToHand(Player seat) {
    if (!gameState)
        return "No match";
    if (!gameState->getPlayerState(seat).drawCard())
        return "Deck is empty!";
    return std::nullopt;
}

// The index counts from 0: a hand of three cards takes 0 to 2 and refuses -1 and 3.
std::optional<std::string> GameManager::scrapHandCard(Player seat, std::int64_t index) {
    if (!gameState)
        return "No match";
    PlayerState& player = gameState->getPlayerState(seat);
    if (index < 0 || index >= static_cast<std::int64_t>(player.hand.size()))
        return "No hand card at index " + std::to_string(index);
    const auto at = player.hand.begin() + index;
    // The erase invalidates the iterator, so the card is copied out first and then moved to the
    // scrap pile.
    CardRef card = *at;
    player.hand.erase(at);
    player.scrapPile.push_back(std::move(card));
    return std::nullopt;
}

// The mode decides what happens above the seat's cap. With a cap of 10 and an amount of 12, clamp
// stores 10, raise stores 12 and lifts the cap to 12, and any other mode stores 12 and leaves the
// cap at 10.
std::optional<std::string> GameManager::setFlow(Player seat, std::int64_t amount, FlowCap cap) {
    if (!gameState)
        return "No match";
    PlayerState& player = gameState->getPlayerState(seat);
    if (cap == FlowCap::clamp) {
        // This mode does not refuse: -3 becomes 0. The clamp works on 64 bits before the cast, so
        // a huge amount ends at the cap instead of wrapping.
        player.flow = static_cast<int>(std::clamp<std::int64_t>(amount, 0, player.flowCap));
        return std::nullopt;
    }
    if (amount < 0)
        return "Flow cannot be negative";
    // Tested before the narrowing cast below, which could not hold a larger value.
    if (amount > std::numeric_limits<int>::max())
        return "Flow is too large";
    player.flow = static_cast<int>(amount);
    if (cap == FlowCap::raise && player.flowCap < player.flow)
        player.flowCap = player.flow;
    return std::nullopt;
}

// The unit carries its own target cell, so its position must be set before the call.
std::optional<std::string> GameManager::placeNewUnit(const UnitRef& unit) {
    if (!gameState)
        return "No match";
    if (!unit || !unit->card)
        return "No unit";
    const Position cell = unit->position;
    if (!board_layout::isOnBoard(cell))
        return "Cell " + cellWords(cell) + " is off the board";
    if (gameState->getUnitAt(cell))
        return "Cell " + cellWords(cell) + " is already occupied";
    // The instance id must be unique on the board; the same unit cannot be placed a second time on
    // another cell.
    if (gameState->getUnitById(unit->instanceId))
        return "Unit " + unit->instanceId + " is already on the board";
    if (!gameState->placeUnit(unit, cell))
        return "The board cannot take the unit at " + cellWords(cell);
    // Runs after the placement, so that the recomputation starts from a board that already holds
    // the unit.
    recomputeVision();
    return std::nullopt;
}

std::optional<std::string> GameManager::removeUnitAt(Position cell) {
    if (!gameState)
        return "No match";
    const UnitRef unit = gameState->getUnitAt(cell);
    if (!unit)
        return "No unit at " + cellWords(cell);
    gameState->removeUnit(unit);
    return std::nullopt;
}

std::optional<std::string> GameManager::relocateUnit(Position from, Position to) {
    if (!gameState)
        return "No match";
    const UnitRef unit = gameState->getUnitAt(from);
    if (!unit)
        return "No unit at " + cellWords(from);
    // Moving a unit to its own cell is refused here as well, because the unit itself is found
    // there.
    if (gameState->getUnitAt(to))
        return "Cell " + cellWords(to) + " is already occupied";
    // Qualified so that lookup finds the free function of the namespace, whatever the class itself
    // declares.
    if (!quorvane::moveUnit(*gameState, unit, to))
        return "The unit at " + cellWords(from) + " cannot move to " + cellWords(to);
    return std::nullopt;
}

// The amount is added to the present value, so a negative one lowers it. Hit points alone are kept
// within bounds; the other four stats take the sum as it comes.
std::optional<std::string> GameManager::changeUnitStat(Position cell, UnitStat stat, std::int64_t amount) {
    if (!gameState)
        return "No match";
    const UnitRef unit = gameState->getUnitAt(cell);
    if (!unit)
        return "No unit at " + cellWords(cell);
    switch (stat) {
        case UnitStat::hp:
            // At 7 of 10 printed hit points, +5 gives 10 and -9 gives 0. Reaching 0 just writes
            // the number: no defeat is started from here.
            unit->currentHp = std::clamp<std::int64_t>(unit->currentHp + amount, 0, printedHpOf(*unit));
            break;
        case UnitStat::atk:
            unit->atk += amount;
            break;
        case UnitStat::def:
            unit->def += amount;
            break;
        case UnitStat::speed:
            unit->speed += amount;
            break;
        case UnitStat::move:
            unit->move += amount;
            break;
    }
    return std::nullopt;
}

// Sets an absolute value within the bounds that changeUnitStat keeps: with 10 printed, 25 is
// stored as 10 and -4 as 0.
std::optional<std::string> GameManager::setUnitHp(Position cell, std::int64_t hp) {
    if (!gameState)
        return "No match";
    const UnitRef unit = gameState->getUnitAt(cell);
    if (!unit)
        return "No unit at " + cellWords(cell);
    unit->currentHp = std::clamp<std::int64_t>(hp, 0, printedHpOf(*unit));
    return std::nullopt;
}

std::optional<std::string> GameManager::forcePhase(GamePhase phase) {
    if (!gameState)
        return "No match";
    // Writes the field and nothing else: this method tells neither the hooks nor the watcher, and
    // runs none of the phase's steps.
    gameState->phase = phase;
    return std::nullopt;
}

}  // namespace quorvane
