#include "match/match_invariants.h"

#include <functional>

#include "model/game_state.h"
#include "model/player_state.h"
#include "model/unit_on_board.h"
#include "rules/win_condition.h"

namespace quorvane {
namespace {

// Every place a card of the match can lie, each card once per copy found there. Champions and castles
// are the seats' own and not counted. Once the match is decided, the fallen champion or castle that stays
// standing for the result still wears the items its death already sent to the scrap pile: those are not
// counted again.
void forEachPlacedCard(const GameState& state, bool decided, const std::function<void(const CardModel*)>& visit) {
    for (const PlayerState* player : {&state.player1, &state.player2}) {
        for (const auto* zone : {&player->deck, &player->hand, &player->scrapPile})
            for (const auto& card : *zone)
                visit(card.get());
        for (const auto& slot : player->sockets)
            if (slot)
                visit(slot->card.get());
    }
    for (const UnitRef& unit : state.allUnits()) {
        const PlayerState& owner = state.getPlayerState(unit->owner);
        if (unit != owner.champion && unit != owner.castle)
            visit(unit->card.get());
        if (decided && unit->currentHp <= 0)
            continue;
        for (const auto& [slot, item] : unit->equippedItems)
            visit(item.card.get());
    }
}

}  // namespace

MatchInvariants::MatchInvariants(const GameState& state) {
    forEachPlacedCard(state, false, [this](const CardModel* card) { ++copies_[card]; });
    grantedWithinCap_[0] = state.player1.flowGrantedPastCap;
    grantedWithinCap_[1] = state.player2.flowGrantedPastCap;
}

std::vector<std::string> MatchInvariants::violations(const GameState& state, bool mainPhaseEnded) {
    std::vector<std::string> found;
    const bool decided = isGameOver(state);
    std::unordered_map<const CardModel*, std::size_t> seen;
    forEachPlacedCard(state, decided, [&seen](const CardModel* card) { ++seen[card]; });
    for (const auto& [card, count] : seen) {
        auto census = copies_.find(card);
        // Cards that joined later (tokens, a champion's card) have no census to keep.
        if (census != copies_.end() && count > census->second)
            found.push_back(card->name + " lies in " + std::to_string(count) + " places for " +
                            std::to_string(census->second) + " copies");
    }

    std::size_t indexedCells = 0;
    for (const UnitRef& unit : state.allUnits()) {
        // The blow that decides the match leaves the fallen champion or castle standing for the result.
        if (unit->currentHp <= 0 && !decided)
            found.push_back(unit->instanceId + " stands with " + std::to_string(unit->currentHp) + " HP");
        if (unit->currentHp > unit->maxHp())
            found.push_back(unit->instanceId + " has " + std::to_string(unit->currentHp) + " HP of " +
                            std::to_string(unit->maxHp()));
        for (const Position& cell : unit->getOccupiedPositions()) {
            ++indexedCells;
            if (!state.getTile(cell))
                found.push_back(unit->instanceId + " covers " + cell.toString() + ", off the board");
            auto indexed = state.unitsByPosition.find(cell);
            if (indexed == state.unitsByPosition.end() || indexed->second != unit)
                found.push_back(unit->instanceId + " is not indexed at " + cell.toString());
        }
    }
    if (indexedCells != state.unitsByPosition.size())
        found.push_back("the cell index holds " + std::to_string(state.unitsByPosition.size()) + " cells for " +
                        std::to_string(indexedCells) + " footprint cells");

    for (const PlayerState* player : {&state.player1, &state.player2}) {
        long long& grantedWithinCap = grantedWithinCap_[player == &state.player1 ? 0 : 1];
        if (player->flow <= player->flowCap)
            grantedWithinCap = player->flowGrantedPastCap;
        const long long pastCapAllowed = player->flowGrantedPastCap - grantedWithinCap;
        if (player->flow < 0 || player->flow > player->flowCap + pastCapAllowed)
            found.push_back(player->name + " has Flow " + std::to_string(player->flow) + " of " +
                            std::to_string(player->flowCap) +
                            (pastCapAllowed > 0 ? " (" + std::to_string(pastCapAllowed) + " past the cap granted)"
                                                : std::string()));
        if (mainPhaseEnded && player->player == state.currentPlayer && player->hand.size() > PlayerState::kHandLimit)
            found.push_back(player->name + " holds " + std::to_string(player->hand.size()) + " cards");
    }
    return found;
}

}  // namespace quorvane
