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

// What casting a card does for a seat with the match as it stands: refused with the words the person is
// told, or the aiming or choosing mode it opens with its candidates, or (neither) the card is played at
// once. The one rule behind the cast (`PersonInput::onCastCard`, `onCastFromSocket`), the popup's buttons
// and the hand's glow.
struct CastPlan {
    std::optional<std::string> refusal;
    PersonInputMode mode;  // Idle: nothing to aim or choose

    bool refused() const { return refusal.has_value(); }
};

// How the person aims the hand card: which mode, with which candidates, or the words when the mode would
// have none. Whether the play is allowed is not its question. `handIndex`: where the card stands in the
// seat's hand (a discard cost may not pick it).
CastPlan planAim(const GameManager& match, Player seat, const std::shared_ptr<const CardModel>& card, int handIndex);

// The aim of `planAim` narrowed to what the match's door takes (`GameManager::check`): each candidate is
// kept only when the play it makes would be taken, and a plan whose every candidate is refused (or whose
// card, played at once, is refused) carries the door's words. Lit exactly when the press is then taken.
CastPlan planCast(const GameManager& match, Player seat, const std::shared_ptr<const CardModel>& card, int handIndex);

// The same for the seat's socketed card in `slot`: unit targeting for a card that aims at a unit, else
// played at once.
CastPlan planSocketCast(const GameManager& match, Player seat, int slot);

// The act a pick of the hand card makes: a summon, an equip, or a spell cast.
GameAction handPlay(Player seat, const std::shared_ptr<const CardModel>& card, CardActivationTargets targets);

}  // namespace quorvane
