/*
 * Turns the match as one player sees it into plain values for the hand strip, read afresh on every
 * call with nothing kept between calls. One pass over the hand fills an entry per card and notes
 * the first one that can be paid for; the pointer's place is decided after the pass from that
 * note.
 */
#include "ui/game/hand_view_model.h"

#include "controller/match_view.h"
#include "model/card_model.h"

namespace quorvane {

HandViewModel makeHandViewModel(const MatchView& view) {
    HandViewModel model;
    // Without a match the defaults come back: no cards, no empty-hand text and no pointer.
    if (!view.hasMatch())
        return model;
    model.viewed = view.rules().viewedSeat();
    model.myTurn = view.currentSeat() == model.viewed;
    model.mainPhase = view.phase() == GamePhase::mainPhase;
    const int flow = view.seatAsSeen(model.viewed).flow;
    const std::vector<MatchView::CardRef>& hand = view.handOf(model.viewed);
    model.emptyText = view.phase() == GamePhase::setup ? QStringLiteral("Place your King and Castle to begin")
                                                       : QStringLiteral("No cards in hand");
    // The mode name has to begin with "Story"; the word further along in the name does not count.
    model.storyMatch = view.config().modeName.rfind("Story", 0) == 0;
    // Only the cost decides the first affordable card: an earlier affordable card that cannot be played
    // shows no pointer at all.
    std::optional<int> firstAffordable;
    for (std::size_t index = 0; index < hand.size(); ++index) {
        const auto& card = hand[index];
        const int at = static_cast<int>(index);
        HandCardModel entry;
        entry.card = card;
        entry.cost = view.rules().costOf(*card);
        entry.selected = view.person().selection().selectedCardIndex == at;
        entry.affordable = flow >= entry.cost;
        entry.possessedEquipped = view.rules().isEquipped(*card);
        entry.possessedLoose =
            card->isItem() && card->itemConfig && card->itemConfig->possessed && !entry.possessedEquipped;
        entry.playable = view.rules().canPlay(card);
        const auto* discard = std::get_if<input_mode::DiscardCostSelection>(&view.person().inputMode());
        // A cost choice that holds no card marks nothing as being cast or as a candidate.
        const bool choosing = discard && discard->card;
        entry.beingCast = choosing && discard->castCardIndex == at;
        entry.discardCandidate = choosing && !entry.beingCast;
        entry.discardChosen = discard && discard->picked(at);
        entry.storyGlow = model.storyMatch && entry.playable;
        if (!firstAffordable && entry.affordable)
            firstAffordable = at;
        model.cards.push_back(std::move(entry));
    }
    // With flow 3 and costs 5, 2 and 1, the pointer can only go to index 1.
    if (model.storyMatch && model.mainPhase && model.myTurn && firstAffordable &&
        model.cards[static_cast<std::size_t>(*firstAffordable)].playable)
        model.hintIndex = firstAffordable;
    return model;
}

}  // namespace quorvane
