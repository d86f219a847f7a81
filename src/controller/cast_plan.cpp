#include "controller/cast_plan.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "controller/casting_candidates.h"
#include "match/game_manager.h"
#include "model/game_state.h"
#include "model/seat_sight.h"
#include "rules/cost_rules.h"

namespace quorvane {
namespace {

CastPlan refuse(std::string text) {
    return CastPlan{std::move(text), input_mode::Idle{}};
}

CastPlan aim(PersonInputMode mode) {
    return CastPlan{std::nullopt, std::move(mode)};
}

// The other seat has a unit `seat` sees that is not a structure.
bool seesEnemyUnit(const GameState& game, Player seat) {
    const SeatSight sight(game, seat);
    const Player other = seat == Player::player1 ? Player::player2 : Player::player1;
    const std::vector<UnitRef> units = game.getPlayerUnits(other);
    return std::any_of(units.begin(), units.end(), [&sight](const UnitRef& unit) {
        return !(unit->card->stats && unit->card->stats->isStructure) && sight.knowsUnit(*unit);
    });
}

}  // namespace

CastPlan planCast(const GameManager& match, Player seat, const std::shared_ptr<const CardModel>& card, int handIndex) {
    const GameState& game = match.state();
    if (card->isTrap()) {
        // Nothing is paid before the cell is clicked: the Flow is looked at now.
        const int cost = getEffectiveCost(game, *card, seat);
        if (game.getPlayerState(seat).flow < cost)
            return refuse("Not enough Flow (need " + std::to_string(cost) + ")");
        std::vector<Position> cells = casting_candidates::trapCells(game, seat, *card);
        if (cells.empty())
            return refuse("No valid trap positions for " + card->name);
        return aim(input_mode::TrapPlacement{card, std::move(cells)});
    }
    if (card->requiresTribute()) {
        std::vector<UnitRef> candidates = match.validTributeTargets(*card, seat);
        const int required = card->castCost ? card->castCost->count : 0;
        if (static_cast<int>(candidates.size()) < required)
            return refuse("Not enough units to tribute (need " + std::to_string(required) + ", have " +
                          std::to_string(candidates.size()) + ")");
        // Even with every unit it may sacrifice gone, the unit would have no cell to stand on.
        if (card->isUnit() && match.validSummonPlacements(*card, seat, candidates).empty())
            return refuse("No valid placement positions for " + card->name);
        return aim(input_mode::TributeSelection{card, std::move(candidates), {}, required});
    }
    if (card->requiresDiscard()) {
        const int required = card->castCost->count;
        const int available = static_cast<int>(game.getPlayerState(seat).hand.size()) - 1;
        if (available < required)
            return refuse("Need " + std::to_string(required) + " card(s) to discard (have " +
                          std::to_string(available) + ")");
        return aim(input_mode::DiscardCostSelection{card, handIndex, required, {}});
    }
    if (card->isItem()) {
        std::vector<UnitRef> units = game.getPlayerUnits(seat);
        if (units.empty())
            return refuse("No valid targets for " + card->name);
        return aim(input_mode::UnitTargeting{card, std::move(units)});
    }
    if (card->requiresFaceUpLumenarSocketTarget()) {
        std::vector<SocketReference> slots = casting_candidates::socketTargets(game, true);
        if (slots.empty())
            return refuse("No face-up lumenar socket targets");
        return aim(input_mode::SocketTargeting{card, std::move(slots)});
    }
    if (card->requiresLumenarSocketTarget()) {
        std::vector<SocketReference> slots = casting_candidates::socketTargets(game);
        if (slots.empty())
            return refuse("No valid lumenar socket targets");
        return aim(input_mode::SocketTargeting{card, std::move(slots)});
    }
    if (card->requiresDualLumenarSocketTarget()) {
        std::vector<SocketReference> slots = casting_candidates::socketTargets(game);
        if (slots.size() < 2)
            return refuse("Need at least 2 socketed cards to cast");
        return aim(input_mode::DualSocketTargeting{card, std::move(slots), {}});
    }
    if (card->requiresSwapTarget()) {
        std::vector<UnitRef> units = casting_candidates::swapTargets(game, seat);
        if (units.size() < 2)
            return refuse("Not enough valid units to swap (need at least 2)");
        return aim(input_mode::SwapTargeting{card, std::move(units), {}});
    }
    if (card->requiresVisibleTileTarget()) {
        std::vector<Position> cells = casting_candidates::visibleCells(game, seat);
        if (cells.empty())
            return refuse("No visible tiles to target");
        return aim(input_mode::CellTargeting{card, std::move(cells)});
    }
    if (card->requiresTilePlacement()) {
        std::vector<Position> cells = casting_candidates::spellPlacementCells(match, *card, seat);
        if (cells.empty())
            return refuse("No valid placement positions");
        return aim(input_mode::CellTargeting{card, std::move(cells)});
    }
    const bool karmicBalance = std::any_of(card->effects.begin(), card->effects.end(),
                                           [](const CardEffect& effect) { return effect.effect == "karmic_balance"; });
    if (karmicBalance && game.player1.scrapPile.empty() && game.player2.scrapPile.empty())
        return refuse("Both scrap piles are empty");
    // A unit needs a cell whether or not it also aims at a unit: a unit that has none would wait for a
    // placement that no click can give.
    if (card->isUnit() && match.validSummonPlacements(*card, seat).empty())
        return refuse("No valid placement positions for " + card->name);
    if (card->requiresUnitTarget()) {
        std::vector<UnitRef> targets = casting_candidates::spellTargets(game, *card, seat);
        if (targets.empty())
            return refuse("No valid targets for " + card->name);
        return aim(input_mode::UnitTargeting{card, std::move(targets)});
    }
    // A card that strikes every enemy in sight has nothing to strike while none is seen.
    if (card->targetingRequirement() == "all_visible_enemies" && !seesEnemyUnit(game, seat))
        return refuse("No visible targets");
    return aim(input_mode::Idle{});
}

}  // namespace quorvane
