#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/setup_observer.h"
#include "model/game_state.h"

namespace quorvane {

// The opening of a match: the end of the mulligan, the passage into set-up and the placement of each
// seat's champion and castle inside its starting base (rows 12 to 14 for player 1, 0 to 2 for player 2,
// columns 5 to 9), by hand or automatically for the seats this client's computer plays. One per match,
// on the match's state; its diagnostic lines go to the match context's diagnostics slot.
//
// Outside a network match one shared sub-phase says what the person places next; in a network match each
// seat's own sub-phase decides, and set-up completes once both seats have placed their castles.
class SetupExecutor {
public:
    // `observer` (null: nobody listens) outlives the set-up.
    explicit SetupExecutor(GameState& state, SetupObserver* observer = nullptr);
    SetupExecutor(const SetupExecutor&) = delete;
    SetupExecutor& operator=(const SetupExecutor&) = delete;

    // The words of a placement by a seat that has placed both its champion and its castle.
    static constexpr std::string_view kBothPlacedText = "Champion and Castle placed: waiting for the other player";

    // What the local person places next; read by the screen.
    SetupSubPhase subPhase() const { return subPhase_; }
    // What the seat places next: in a network match its own sub-phase (complete once it placed both, while the
    // other seat may still place), else the shared one.
    SetupSubPhase subPhaseOf(Player seat) const;
    bool isMultiplayer() const { return isMultiplayer_; }

    // A seat flag left out follows `aiPlayer`. Every sub-phase starts again at placeChampion.
    void configure(Player aiPlayer, bool debug, bool multiplayer, std::optional<bool> seat1IsAI = std::nullopt,
                   std::optional<bool> seat2IsAI = std::nullopt);

    // The seat this client plays in a network match: the one seat that is not marked as AI.
    std::optional<Player> localSide() const;

    // Ends the mulligan phase once every seat this client answers for is done (a network match waits for
    // the other side's report, which calls this again); then the match enters set-up. Nothing happens
    // outside the mulligan phase.
    void endMulliganPhase();
    // Phase `setup`: the local seat of a network match becomes the current player; with debug mode the
    // computer seats are placed at once.
    void transitionToSetupPhase();

    // Anchors where the seat's (the current player's when absent) champion (castle) may stand, row by row
    // from row 0.
    std::vector<Position> getValidChampionPositions(std::optional<Player> seat = std::nullopt) const;
    std::vector<Position> getValidCastlePositions(std::optional<Player> seat = std::nullopt) const;

    // Every check of the placements below, in their order and with their words, changing nothing.
    std::optional<std::string> checkChampionPlacement(Position position,
                                                      std::optional<Player> forPlayer = std::nullopt) const;
    std::optional<std::string> checkCastlePlacement(Position position,
                                                    std::optional<Player> forPlayer = std::nullopt) const;
    // Without `forPlayer` the current player places; the remote player names the opponent's seat. The
    // player-facing reason when refused, with nothing changed.
    std::optional<std::string> placeChampionDuringSetup(Position position,
                                                        std::optional<Player> forPlayer = std::nullopt);
    std::optional<std::string> placeCastleDuringSetup(Position position,
                                                      std::optional<Player> forPlayer = std::nullopt);
    // The current player's champion on row 13, column 7.
    std::optional<std::string> placeKingDuringSetup();

    // Places the champion and castle of every computer seat; with two computer seats set-up completes.
    void aiAutoPlaceSetup();

    // A network match whose local seat is done while the other seat is not.
    bool isWaitingForRemoteSetup() const;

private:
    // Tests arrange a set-up through it (tests/support).
    friend struct GameManagerProbe;

    SetupSubPhase& ownSubPhase(Player seat) { return seat == Player::player1 ? player1SubPhase_ : player2SubPhase_; }
    const SetupSubPhase& ownSubPhase(Player seat) const {
        return seat == Player::player1 ? player1SubPhase_ : player2SubPhase_;
    }
    void setSharedSubPhase(SetupSubPhase value, bool announce);
    void completeSetup();
    std::vector<Position> validAnchors(Player seat, const CardModel* card, bool keepCentreExitFree) const;
    void autoPlaceForPlayer(Player seat);
    bool placeChampionForPlayer(Player seat, Position cell);
    bool placeCastleForPlayer(Player seat, Position cell);
    // The seat's champion (or castle) as it would stand on the cell; null when the seat has no card for it.
    std::shared_ptr<UnitOnBoard> pieceFor(Player seat, Position cell, bool champion) const;
    // The board takes that piece on the cell: its id is free and its whole footprint free.
    bool pieceFits(Player seat, Position cell, bool champion) const;
    bool placePiece(Player seat, Position cell, bool champion);
    void log(const std::string& message) const;

    GameState& state_;
    SetupObserver* observer_ = nullptr;
    SetupSubPhase subPhase_ = SetupSubPhase::placeChampion;
    bool debugMode_ = false;    // this client plays the computer seats itself
    bool player1IsAI_ = false;  // seat 1 is not played by a person at this client
    bool player2IsAI_ = true;
    bool isMultiplayer_ = false;
    SetupSubPhase player1SubPhase_ = SetupSubPhase::placeChampion;
    SetupSubPhase player2SubPhase_ = SetupSubPhase::placeChampion;
};

}  // namespace quorvane
