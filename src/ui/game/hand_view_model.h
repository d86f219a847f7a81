#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "controller/match_view.h"
#include "model/game_enums.h"

namespace quorvane {

struct CardModel;

// One card of the hand strip as the viewed player sees it.
struct HandCardModel {
    std::shared_ptr<const CardModel> card;
    int cost = 0;
    bool selected = false;
    bool affordable = false;
    bool playable = false;
    bool possessedEquipped = false;
    bool possessedLoose = false;  // a possessed item that is not equipped: it returns to the hand
    bool storyGlow = false;       // a story match's playable card glows green
    bool discardCandidate = false;
    bool discardChosen = false;
    bool beingCast = false;

    friend bool operator==(const HandCardModel&, const HandCardModel&) = default;
};

// The hand strip: whose hand, whether it is their turn (the strip is dimmed otherwise), the cards, and
// the text of an empty hand.
struct HandViewModel {
    Player viewed = Player::player1;
    bool myTurn = false;
    bool mainPhase = false;
    bool storyMatch = false;
    // In a story match, the first affordable card of the viewed player's own main phase, when it can be
    // played: where the pointer bounces until the player taps a card.
    std::optional<int> hintIndex;
    std::vector<HandCardModel> cards;
    QString emptyText;

    friend bool operator==(const HandViewModel&, const HandViewModel&) = default;
};

// The viewed player: the spectated seat (the current player under show-all), else the human player.
HandViewModel makeHandViewModel(const MatchView& view);

}  // namespace quorvane
