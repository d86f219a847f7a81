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
    // The rules' questions about the viewed seat's own cards (cost, targets, placement).
    const GameState& rules = view.match().state();
    const DebugGameplayState& input = view.input();
    model.viewed = input.isSpectatorMode ? input.visionPlayer().value_or(view.currentSeat()) : input.humanPlayer;
    model.myTurn = view.currentSeat() == model.viewed;
    model.mainPhase = view.phase() == GamePhase::mainPhase;
    const int flow = view.seatAsSeen(model.viewed).flow;
    const std::vector<MatchView::CardRef>& hand = view.handOf(model.viewed);
    model.emptyText = view.phase() == GamePhase::setup ? QStringLiteral("Place your King and Castle to begin")
                                                       : QStringLiteral("No cards in hand");
    const bool waitingPlacement = view.isWaitingForPlacement();
    for (std::size_t index = 0; index < hand.size(); ++index) {
        const auto& card = hand[index];
        const int at = static_cast<int>(index);
        HandCardModel entry;
        entry.card = card;
        entry.cost = getEffectiveCost(rules, *card, model.viewed);
        entry.selected = input.selectedCardIndex == at;
        entry.affordable = flow >= entry.cost;
        entry.possessedEquipped = isPossessedAndEquipped(rules, *card, model.viewed);
        entry.playable = entry.affordable && model.mainPhase && model.myTurn && !entry.possessedEquipped &&
                         hasValidSpellTargets(rules, *card, input.humanPlayer) &&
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
