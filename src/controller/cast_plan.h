#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controller/person_input_mode.h"
#include "model/card_model.h"
#include "model/game_enums.h"

namespace quorvane {

class GameManager;

// What casting a hand card does for a seat with the match as it stands: refused with the words the person
// is told, or the aiming or choosing mode it opens with its candidates, or (neither) the card is played at
// once. The one rule behind both the cast (`PersonInput::onCastCard`) and the popup's CAST button, which
// is greyed with the refusal whenever the cast would be refused. The Flow of a card that is not a trap is
// the door's to check, when the card is played.
struct CastPlan {
    std::optional<std::string> refusal;
    PersonInputMode mode;  // Idle: nothing to aim or choose

    bool refused() const { return refusal.has_value(); }
};

// `handIndex`: where the card stands in the seat's hand (a discard cost may not pick it).
CastPlan planCast(const GameManager& match, Player seat, const std::shared_ptr<const CardModel>& card, int handIndex);

}  // namespace quorvane
