#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controller/person_input_mode.h"
#include "model/card_activation.h"
#include "model/card_model.h"
#include "model/game_action.h"
#include "model/game_enums.h"

namespace quorvane {

class GameManager;
class GameState;

// What casting a card does for a seat with the match as it stands: refused with the words the person is
// told, or the aiming or choosing mode it opens with its candidates, or (neither) the card is played at
// once. The one rule behind the cast (`PersonInput::onCastCard`, `onCastFromSocket`), the popup's buttons
// and the hand's glow.
struct CastPlan {
    std::optional<std::string> refusal;
    PersonInputMode mode;  // Idle: nothing to aim or choose

    bool refused() const { return refusal.has_value(); }
};

// How the person aims the card: which mode, with which candidates, or the words when the mode would have
// none. Whether the play is allowed is not its question. `handIndex`: where the card stands in the seat's
// hand (a discard cost may not pick it); -1 for a card that is not in the hand (a socketed card).
CastPlan planAim(const GameManager& match, Player seat, const std::shared_ptr<const CardModel>& card, int handIndex);

// The aim of `planAim` narrowed to what the match's door takes (`GameManager::check`): each candidate is
// kept only when the play it makes would be taken, and a plan whose every candidate is refused (or whose
// card, played at once, is refused) carries the door's words. Lit exactly when the press is then taken.
CastPlan planCast(const GameManager& match, Player seat, const std::shared_ptr<const CardModel>& card, int handIndex);

// The same for the seat's socketed card in `slot`: the same aiming as from the hand, each pick asked of the
// door as a cast from that slot.
CastPlan planSocketCast(const GameManager& match, Player seat, int slot);

// Only the refusal of `planCast` (of `planSocketCast`), the same words: the candidates are asked of the door
// only until the cast is lit, so that a lit cast costs one taken pick, not the whole list.
std::optional<std::string> planCastRefusal(const GameManager& match, Player seat,
                                           const std::shared_ptr<const CardModel>& card, int handIndex);
std::optional<std::string> planSocketCastRefusal(const GameManager& match, Player seat, int slot);

// Where a cast card is played from: the seat's hand, or the seat's socket slot.
struct CastSource {
    Player seat = Player::player1;
    std::optional<int> socketSlot;  // none: from the hand
};

// Where the seat casts the card from: its hand when the card is there, else the socket slot that holds it.
CastSource castSourceOf(const GameState& game, Player seat, const std::shared_ptr<const CardModel>& card);

// The act a pick of the hand card makes: a summon, an equip, or a spell cast.
GameAction handPlay(Player seat, const std::shared_ptr<const CardModel>& card, CardActivationTargets targets);
// The act a completed aim makes: a cast from the socket slot, a trap set on its cell, else `handPlay`.
GameAction castAct(const CastSource& from, const std::shared_ptr<const CardModel>& card, CardActivationTargets targets);

}  // namespace quorvane
