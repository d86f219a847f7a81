#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/card_model.h"
#include "model/game_enums.h"
#include "model/player_state.h"

namespace quorvane {

class GameManager;

// The socket tiles' castable borders between two rebuilds of a screen: the refusal of a cast from each of a
// seat's slots (`planSocketCastRefusal`), planned again only when something a plan reads has moved. What it
// reads is taken as a list of values (the seat; the state's change count and the board's tiles; phase, turn
// and the spells still resolving; each seat's Flow, hand, held cards and socket slots; each unit's place, HP,
// statuses, buffs and items) and compared whole; while it stands still (a hover onto another cell), the
// answers are kept. Owned beside the match's views, each of which reads it through its parts.
class SocketCastMemo {
public:
    // The refusal of the seat's cast from the slot, as `planSocketCastRefusal` answers it now.
    std::optional<std::string> refusal(const GameManager& match, Player seat, int slot) const;
    // How many plans it has made, for the benchmarks and the tests.
    std::uint64_t plansMade() const { return plansMade_; }

private:
    struct Answer {
        std::shared_ptr<const CardModel> card;
        std::optional<std::string> refusal;
    };

    mutable std::vector<std::uint64_t> inputs_;
    mutable std::array<std::optional<Answer>, PlayerState::kSocketSlotCount> answers_{};
    mutable std::uint64_t plansMade_ = 0;
};

}  // namespace quorvane
