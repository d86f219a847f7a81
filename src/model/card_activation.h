#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/enum_names.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct CardModel;
class GameState;
class UnitOnBoard;

// The kind of a card play. No play from the hand makes an `effect` activation; `socket` is the face-up
// socket banner's own.
enum class CardActivationType { summon, spell, trap, effect, equipment, socket };

// Everything a play may aim at; each is absent (null for units) unless the play chose it.
struct CardActivationTargets {
    std::optional<Position> targetPosition{};                                 // summon cell, trap cell, tile of a spell
    std::shared_ptr<UnitOnBoard> targetUnit{};                                // target unit of a spell or item
    std::shared_ptr<UnitOnBoard> swapTargetUnit{};                            // the second unit of a swap
    std::optional<std::vector<std::shared_ptr<UnitOnBoard>>> tributeUnits{};  // sacrificed as the cast cost
    std::optional<Player> targetSocketOwner{};
    std::optional<int> targetSocketSlot{};  // 0 to 4
    std::optional<Player> targetSocketOwner2{};
    std::optional<int> targetSocketSlot2{};
    std::optional<std::vector<int>> discardedCardIndices{};  // hand positions discarded as the cast cost
};

// One card play: the card, who plays it, the kind of play and every target chosen for it.
struct CardActivation : CardActivationTargets {
    std::shared_ptr<const CardModel> card;
    Player player = Player::player1;
    CardActivationType type = CardActivationType::spell;
    // The card was played from its player's hand, which holds it as being played until it resolves.
    bool fromHand = false;

    CardActivation(Player activatingPlayer, std::shared_ptr<const CardModel> playedCard, CardActivationType playType,
                   CardActivationTargets targets = {})
        : CardActivationTargets(std::move(targets)),
          card(std::move(playedCard)),
          player(activatingPlayer),
          type(playType) {}

    bool requiresTribute() const { return tributeUnits && !tributeUnits->empty(); }
    // Only a summon's cell can be hidden: the other seat sees it when the cell is visible to it.
    bool canOpponentSeeTarget(const GameState& gameState) const;
    // Every play but a summon the other seat cannot see can be answered.
    bool canOpponentRespond(const GameState& gameState) const;
};

// What one viewer's activation display may show.
struct CardActivationDisplayInfo {
    std::shared_ptr<const CardModel> card;
    CardActivationType type = CardActivationType::spell;
    bool showTarget = false;
    std::optional<Position> targetPosition;  // absent whenever showTarget is false
};

template <>
struct EnumTraits<CardActivationType> {
    static constexpr std::string_view typeName = "CardActivationType";
    static constexpr std::array values{std::pair{CardActivationType::summon, std::string_view("summon")},
                                       std::pair{CardActivationType::spell, std::string_view("spell")},
                                       std::pair{CardActivationType::trap, std::string_view("trap")},
                                       std::pair{CardActivationType::effect, std::string_view("effect")},
                                       std::pair{CardActivationType::equipment, std::string_view("equipment")},
                                       std::pair{CardActivationType::socket, std::string_view("socket")}};
};

}  // namespace quorvane
