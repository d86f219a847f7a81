#include "ui/game/hand_view_model.h"

#include "controller/match_view.h"
#include "model/game_state.h"
#include "rules/cost_rules.h"
#include "ui/game/card_play_checks.h"

namespace quorvane {

HandViewModel makeHandViewModel(const MatchView& view) {
    HandViewModel model;
    if (!view.hasMatch())
        return model;
    const GameState& game = view.game();
    const DebugGameplayState& input = view.input();
    model.viewed = input.isSpectatorMode ? input.visionPlayer().value_or(game.currentPlayer) : input.humanPlayer;
    model.myTurn = game.currentPlayer == model.viewed;
    model.mainPhase = game.phase == GamePhase::mainPhase;
    const PlayerState& player = game.getPlayerState(model.viewed);
    const std::vector<MatchView::CardRef>& hand = view.handOf(model.viewed);
    model.emptyText = game.phase == GamePhase::setup ? QStringLiteral("Place your King and Castle to begin")
                                                     : QStringLiteral("No cards in hand");
    const bool waitingPlacement = view.isWaitingForPlacement();
    for (std::size_t index = 0; index < hand.size(); ++index) {
        const auto& card = hand[index];
        const int at = static_cast<int>(index);
        HandCardModel entry;
        entry.card = card;
        entry.cost = getEffectiveCost(game, *card, model.viewed);
        entry.selected = input.selectedCardIndex == at;
        entry.affordable = player.flow >= entry.cost;
        entry.possessedEquipped = isPossessedAndEquipped(game, *card, model.viewed);
        entry.playable = entry.affordable && model.mainPhase && model.myTurn && !entry.possessedEquipped &&
                         hasValidSpellTargets(game, *card, input.humanPlayer) &&
                         isPlaceable(view.match(), *card, model.viewed) && !waitingPlacement;
        const bool choosing = input.discardCostCard() != nullptr;
        entry.beingCast = choosing && input.discardCostCardIndex() == at;
        entry.discardCandidate = choosing && !entry.beingCast;
        entry.discardChosen = input.isDiscardSelected(at);
        model.cards.push_back(std::move(entry));
    }
    return model;
}

}  // namespace quorvane
