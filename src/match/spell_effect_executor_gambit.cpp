// The poker gambit: the top five cards of both decks meet as poker hands; the winner keeps three.

#include <algorithm>
#include <numeric>

#include "foundation/random.h"
#include "match/executor_support.h"
#include "match/spell_effect_executor.h"
#include "model/card_model.h"
#include "model/match_event_sink.h"

namespace quorvane {
namespace {

using GambitCards = std::vector<std::shared_ptr<const CardModel>>;

// Takes five cards off the top of each deck, rates and compares them as poker hands, logs and
// reports both, then waits for a choice if the hooks offer one. The winner keeps the chosen cards
// and the rest return to their decks; on a tie all ten return and each player draws one. While the
// choice is pending the ten cards are in neither deck and live only in the coroutine's two hands,
// so each path after the wait has to put them back. Player one is always "You" in the texts,
// whoever cast the spell.
constexpr std::size_t kGambitHandSize = 5;

GambitCards takeTopFive(PlayerState& player) {
    // The deck must hold at least five cards, or the iterator would run past its end; the caller
    // checks this. The front of the deck is its top.
    GambitCards cards(player.deck.begin(), player.deck.begin() + kGambitHandSize);
    player.deck.erase(player.deck.begin(), player.deck.begin() + kGambitHandSize);
    return cards;
}

std::vector<PokerCard> asPokerCards(const GambitCards& cards) {
    // Order is kept, so position i here is the same card as position i in the dealt hand.
    std::vector<PokerCard> poker;
    for (const auto& card : cards)
        poker.push_back(cardToPokerCard(card));
    return poker;
}

std::string gambitHandText(const std::vector<PokerCard>& cards) {
    std::vector<std::string> parts;
    for (const PokerCard& card : cards)
        parts.push_back(card.card->name + " (" + card.display() + ")");
    return executor_support::joined(parts, ", ");
}

}  // namespace

std::vector<int> SpellEffectExecutor::autoSelectBest3(const GambitCards& cards) {
    std::vector<int> indices(cards.size());
    std::iota(indices.begin(), indices.end(), 0);
    // A stable sort is what keeps earlier cards first on equal cost: costs 2, 5, 3, 5, 1 give
    // indices 1, 3, 2.
    std::stable_sort(indices.begin(), indices.end(), [&cards](int a, int b) {
        return cards[static_cast<std::size_t>(a)]->cost > cards[static_cast<std::size_t>(b)]->cost;
    });
    // Taking the smaller size keeps resize from padding a list of fewer than three with extra
    // zeros.
    indices.resize(std::min<std::size_t>(indices.size(), 3));
    return indices;
}

QCoro::Task<void> SpellEffectExecutor::executePokerGambitEffect() {
    PlayerState& first = gameState.player1;
    PlayerState& second = gameState.player2;
    // Both decks are checked before either is touched, so a fizzle takes no cards.
    if (first.deck.size() < kGambitHandSize || second.deck.size() < kGambitHandSize) {
        log("[SpellEffect] poker_gambit: Not enough cards in deck(s) (fizzle)");
        matchLog("Joker's Gambit fizzled (not enough cards in deck)");
        co_return;
    }
    const GambitCards handA = takeTopFive(first);
    const GambitCards handB = takeTopFive(second);
    PokerGambitState gambit;
    gambit.playerCards = asPokerCards(handA);
    gambit.opponentCards = asPokerCards(handB);
    gambit.playerResult = evaluateHand(gambit.playerCards);
    gambit.opponentResult = evaluateHand(gambit.opponentCards);
    // A positive result means player one wins, a negative one player two, and zero is a tie.
    gambit.comparison = compareHands(gambit.playerResult, gambit.opponentResult);
    gambit.revealOnly = false;
    const int comparison = gambit.comparison;

    matchLog("Joker's Gambit reveals the top 5 cards!");
    gameState.log.push_back("  Your hand: " + gambitHandText(gambit.playerCards));
    matchLog(gambit.playerResult.description);
    gameState.log.push_back("  Enemy hand: " + gambitHandText(gambit.opponentCards));
    matchLog(gambit.opponentResult.description);
    gameState.context->report(match_events::Reported{.seat = Player::player1,
                                                     .sentence = {"Your hand: " + gambit.playerResult.description},
                                                     .source = handA.front()});
    gameState.context->report(match_events::Reported{.seat = Player::player2,
                                                     .sentence = {"Enemy hand: " + gambit.opponentResult.description},
                                                     .source = handB.front()});

    if (comparison != 0) {
        const Player winnerSeat = comparison > 0 ? Player::player1 : Player::player2;
        const std::string who = winnerSeat == Player::player1 ? "You" : "Enemy";
        PlayerState& winner = gameState.getPlayerState(winnerSeat);
        PlayerState& loser =
            gameState.getPlayerState(winnerSeat == Player::player1 ? Player::player2 : Player::player1);
        const GambitCards& won = winnerSeat == Player::player1 ? handA : handB;
        const GambitCards& lost = winnerSeat == Player::player1 ? handB : handA;
        matchLog(who + " win" + (winnerSeat == Player::player2 ? "s" : "") + "!");

        // This selection stands when no choice is offered, when the answer comes from the other
        // seat, or when it carries no picks.
        std::vector<int> chosen = autoSelectBest3(won);
        if (ExecutorHooks::Step<PokerGambitDialogResult> choice = hooks_.pokerGambitChoice(gambit)) {
            const PokerGambitDialogResult answer = co_await std::move(*choice);
            // Picks count only for the seat that made them, when it is the winner.
            if (answer.seat == winnerSeat && answer.selectedIndices)
                chosen = *answer.selectedIndices;
        }
        GambitCards kept;
        // The walk follows the dealt order, not the order of the picks. Picks of 4, 0, 4 keep
        // cards 0 and 4 once each and send 1, 2 and 3 back; an index outside the hand matches
        // nothing.
        for (std::size_t index = 0; index < won.size(); ++index) {
            if (std::find(chosen.begin(), chosen.end(), static_cast<int>(index)) != chosen.end()) {
                winner.hand.push_back(won[index]);
                kept.push_back(won[index]);
                matchLog(who + " added " + won[index]->name + " to hand");
            } else {
                winner.deck.push_back(won[index]);
            }
        }
        if (!kept.empty())
            gameState.context->report(match_events::Reported{
                .seat = winnerSeat, .sentence = {who + " added " + std::to_string(kept.size()) + " cards to hand"}});
        // The loser gets all five cards back.
        loser.deck.insert(loser.deck.end(), lost.begin(), lost.end());
        // The winner's deck is shuffled first. Both shuffles draw from the same generator, so
        // exchanging them would change the outcome of a seeded match.
        gameState.context->random->shuffle(winner.deck);
        gameState.context->random->shuffle(loser.deck);
        matchLog("Remaining cards shuffled back into decks");
    } else {
        matchLog("It's a tie! Both players draw 1 card.");
        // The answer is awaited but not used, since a tie leaves nothing to pick.
        if (ExecutorHooks::Step<PokerGambitDialogResult> choice = hooks_.pokerGambitChoice(gambit))
            co_await std::move(*choice);
        // The cards go back and the decks are shuffled before anyone draws, so a card just
        // revealed can be the one drawn.
        first.deck.insert(first.deck.end(), handA.begin(), handA.end());
        second.deck.insert(second.deck.end(), handB.begin(), handB.end());
        gameState.context->random->shuffle(first.deck);
        gameState.context->random->shuffle(second.deck);
        if (first.drawCard())
            matchLog("You drew a card");
        if (second.drawCard())
            matchLog("Enemy drew a card");
    }
    log("[SpellEffect] poker_gambit: Complete (comparison=" + std::to_string(comparison) + ")");
    stateChanged();
}

}  // namespace quorvane
