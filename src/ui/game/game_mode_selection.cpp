/*
 * Builds the one-line text of a game setup choice, in which an unset deck or AI name reads
 * "random", just as an undrawn side does.
 */
#include "ui/game/game_mode_selection.h"

namespace quorvane {

std::string_view playerSideName(PlayerSide side) {
    switch (side) {
        case PlayerSide::sun:
            return "sun";
        case PlayerSide::moon:
            return "moon";
        case PlayerSide::random:
            break;
    }
    return "random";
}

std::string GameModeSelection::toString() const {
    return "GameModeSelection(deck: " + deckName.value_or("random") + ", ai: " + aiName.value_or("random") +
           ", side: " + std::string(playerSideName(side)) + ")";
}

}  // namespace quorvane
