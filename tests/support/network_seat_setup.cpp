/*
 * Carries a network match's local seat through the mulligan and the placing of champion and
 * castle, one call at a time. step looks at the live phase and acts when its flag for that phase
 * is still unset; the placing also waits until the hand has been kept. Game actions go to the
 * GameManager and the matching messages to the controller's posting.
 */
#include "support/network_seat_setup.h"

#include "foundation/random.h"
#include "match/game_manager.h"
#include "model/game_state.h"

namespace quorvane::testing {

namespace {

std::optional<std::string> refusalText(const std::optional<std::string>& refusal, const char* step) {
    // Passes "no refusal" through and otherwise names the step: "cell taken" from "PlaceCastle"
    // becomes "PlaceCastle refused: cell taken".
    if (!refusal)
        return std::nullopt;
    return std::string(step) + " refused: " + *refusal;
}

}  // namespace

std::optional<std::string> NetworkSeatSetup::step(UnifiedGameController& controller, Random& cells) {
    GameManager& game = controller.match();
    if (!game.hasMatch())
        return std::nullopt;
    GameState& state = game.arrangeState();
    const Player seat = seatOf(controller.config().localPlayerNumber);
    if (!kept_ && state.phase == GamePhase::mulligan) {
        // The flag is set before the act, so a refusal is returned once and the step is not tried
        // again on the next call.
        kept_ = true;
        state.getPlayerState(seat).mulliganUsed = true;
        GameActionMessage done;
        done.action = "mulligan_done";
        done.cardIndex = 0;
        controller.posting().announce(done);
        if (auto refused = refusalText(game.apply(game_action::EndMulligan{}).error(), "EndMulligan"))
            return refused;
    }
    // `state` is a reference, so if ending the mulligan above has already moved the match to
    // set-up, the same call goes on to place.
    if (kept_ && !placed_ && state.phase == GamePhase::setup) {
        placed_ = true;
        // The position queries take no seat, so the local seat is made current before they are
        // asked.
        state.currentPlayer = seat;
        const std::vector<Position> champions = game.validChampionPositions();
        if (champions.empty())
            return "no cell for the champion";
        const Position champion = champions[static_cast<std::size_t>(cells.nextInt(int(champions.size())))];
        if (auto refused = refusalText(game.apply(game_action::PlaceChampion{seat, champion}).error(), "PlaceChampion"))
            return refused;
        // Told only once the engine has accepted the cell, so the peer does not hear of a refused
        // placement.
        controller.posting().announce(GameActionMessage::placeChampion(champion.row, champion.col));
        // Asked after the champion stands, so that the castle's cells are worked out on the board
        // with it.
        const std::vector<Position> castles = game.validCastlePositions();
        if (castles.empty())
            return "no cell for the castle";
        const Position castle = castles[static_cast<std::size_t>(cells.nextInt(int(castles.size())))];
        if (auto refused = refusalText(game.apply(game_action::PlaceCastle{seat, castle}).error(), "PlaceCastle"))
            return refused;
        controller.posting().announce(GameActionMessage::placeCastle(castle.row, castle.col));
    }
    return std::nullopt;
}

}  // namespace quorvane::testing
