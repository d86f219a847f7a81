/*
 * Runs the set-up of a match, from the end of the mulligan to the last castle. Hand placements go
 * through a check, then placePiece, then a step of the sub-phases; placements for computer seats
 * pick their own cells and go straight to placePiece, the one spot here that puts a unit on the
 * board. state_.currentPlayer stands in wherever a call names no seat, so several methods set it
 * before placing. configure comes first, because the seat flags and sub-phases it sets steer
 * everything after it. The observer hears of placed units, shared sub-phase changes and the end of
 * set-up.
 */
#include "match/setup_executor.h"
#include "match/executor_support.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/enum_names.h"
#include "model/footprint.h"

namespace quorvane {

namespace {

using executor_support::flagText;

constexpr int kBoardSize = 15;
// The middle of columns 0 to 14, with seven columns on either side.
constexpr int kCentreColumn = 7;

// The base cell next to the opening the starting walls leave; a castle never covers it.
Position centreExit(Player seat) {
    // Row 12 is the front row of player 1's base; player 2's row mirrors it: 14 - 12 = 2.
    return seat == Player::player1 ? Position(12, kCentreColumn) : Position(2, kCentreColumn);
}

// The middle row of the base, directly behind the centre exit, so a 1x1 champion here leaves both
// the exit and the preferred castle cell free.
Position preferredChampionCell(Player seat) {
    return seat == Player::player1 ? Position(13, kCentreColumn) : Position(1, kCentreColumn);
}

// The back row of the base, directly behind the preferred champion cell.
Position preferredCastleCell(Player seat) {
    return seat == Player::player1 ? Position(14, kCentreColumn) : Position(0, kCentreColumn);
}

// A seat without a card, or a card without stats, counts as 1x1, so the anchor search still works;
// pieceFor is what turns down a seat that has no card.
std::pair<int, int> sizeOf(const CardModel* card) {
    if (!card || !card->stats)
        return {1, 1};
    return {card->stats->width, card->stats->height};
}

// The first cell nearest to column 7 and the preferred row; list order among equals; none when empty.
std::optional<Position> nearest(const std::vector<Position>& cells, int preferredRow) {
    // Columns plus rows, no diagonals: with preferred row 13, cell (12, 5) is 2 + 1 = 3 away and
    // (13, 6) is 1 away.
    auto distance = [preferredRow](Position cell) {
        return std::abs(cell.col - kCentreColumn) + std::abs(cell.row - preferredRow);
    };
    // min_element keeps the first of equal minima, so the order of the list breaks ties: in a
    // row-by-row list (13, 6) wins over (13, 8).
    auto best =
        std::min_element(cells.begin(), cells.end(), [&](Position a, Position b) { return distance(a) < distance(b); });
    // An empty list yields end(), which must not be dereferenced.
    if (best == cells.end())
        return std::nullopt;
    return *best;
}

}  // namespace

SetupExecutor::SetupExecutor(GameState& state, SetupObserver* observer) : state_(state), observer_(observer) {}

void SetupExecutor::configure(Player aiPlayer, bool debug, bool multiplayer, std::optional<bool> seat1IsAI,
                              std::optional<bool> seat2IsAI) {
    debugMode_ = debug;
    isMultiplayer_ = multiplayer;
    // With aiPlayer player2 and no flags given, seat 1 becomes false and seat 2 true. Explicit
    // flags can also mark both seats or neither.
    player1IsAI_ = seat1IsAI.value_or(aiPlayer == Player::player1);
    player2IsAI_ = seat2IsAI.value_or(aiPlayer == Player::player2);
    // Only the sub-phases are rewound; pieces already on the board stay there.
    subPhase_ = SetupSubPhase::placeChampion;
    player1SubPhase_ = SetupSubPhase::placeChampion;
    player2SubPhase_ = SetupSubPhase::placeChampion;
}

std::optional<Player> SetupExecutor::localSide() const {
    // Equal flags single out no seat, so callers must handle an empty result even in a network
    // match.
    if (!isMultiplayer_ || player1IsAI_ == player2IsAI_)
        return std::nullopt;
    return player1IsAI_ ? Player::player2 : Player::player1;
}

void SetupExecutor::endMulliganPhase() {
    // Makes repeated calls harmless: once the phase has moved on, the transition does not run
    // again.
    if (state_.phase != GamePhase::mulligan)
        return;
    if (isMultiplayer_) {
        // Only the local seat is marked here. If the other seat's mulliganUsed is still false, the
        // test below returns and the match stays in the mulligan until a later call finds both
        // set.
        if (auto local = localSide())
            state_.getPlayerState(*local).mulliganUsed = true;
        if (!state_.player1.mulliganUsed || !state_.player2.mulliganUsed)
            return;
    } else {
        state_.player1.mulliganUsed = true;
        state_.player2.mulliganUsed = true;
    }
    transitionToSetupPhase();
}

void SetupExecutor::transitionToSetupPhase() {
    state_.phase = GamePhase::setup;
    state_.log.push_back("Setup Phase: Place your Champion");
    if (isMultiplayer_) {
        // Placements that name no seat act for the current player, so it has to be the local seat
        // before the person places anything.
        if (auto local = localSide())
            state_.currentPlayer = *local;
    } else if (debugMode_) {
        aiAutoPlaceSetup();
    }
}

// Tries each board cell as an anchor and keeps those whose whole footprint is usable. The
// row-by-row order matters: nearest breaks its ties by it.
std::vector<Position> SetupExecutor::validAnchors(Player seat, const CardModel* card, bool keepCentreExitFree) const {
    const Position exit = centreExit(seat);
    const auto [width, height] = sizeOf(card);
    auto usable = [&](Position cell) {
        // The exit is tested per footprint cell, so a large castle is refused when any part of it
        // would cover the exit, not just its anchor.
        return state_.isValidSetupPosition(cell, seat) && !(keepCentreExitFree && cell == exit);
    };
    std::vector<Position> anchors;
    for (int row = 0; row < kBoardSize; ++row) {
        for (int col = 0; col < kBoardSize; ++col) {
            const Position anchor(row, col);
            if (width == 1 && height == 1) {
                if (usable(anchor))
                    anchors.push_back(anchor);
                continue;
            }
            const std::vector<Position> cells = computeFootprint(anchor, width, height);
            // all_of is true for an empty range, so without the first test an anchor with no
            // footprint would count as valid.
            if (!cells.empty() && std::all_of(cells.begin(), cells.end(), usable))
                anchors.push_back(anchor);
        }
    }
    return anchors;
}

std::vector<Position> SetupExecutor::getValidChampionPositions(std::optional<Player> seat) const {
    const Player placing = seat.value_or(state_.currentPlayer);
    // A champion may stand on the centre exit, hence false; the castle search passes true.
    return validAnchors(placing, state_.getPlayerState(placing).championCard.get(), false);
}

std::vector<Position> SetupExecutor::getValidCastlePositions(std::optional<Player> seat) const {
    const Player placing = seat.value_or(state_.currentPlayer);
    const auto castleCard = state_.getCastleCardForPlayer(placing);
    return validAnchors(placing, castleCard.get(), true);
}

std::optional<std::string> SetupExecutor::checkChampionPlacement(Position position,
                                                                 std::optional<Player> forPlayer) const {
    if (state_.phase != GamePhase::setup)
        return "Not in setup phase";
    const Player seat = forPlayer.value_or(state_.currentPlayer);
    // In a network match the seats place independently, so each is judged by its own progress;
    // otherwise the shared sub-phase decides whichever seat is named.
    const SetupSubPhase deciding = isMultiplayer_ ? ownSubPhase(seat) : subPhase_;
    // Tested before the next condition, which would otherwise answer a seat that is done with both
    // pieces with the champion message.
    if (deciding == SetupSubPhase::complete)
        return std::string(kBothPlacedText);
    if (deciding != SetupSubPhase::placeChampion)
        return "Already placed Champion";
    // The anchor is in the seat's base; a larger champion the board cannot take is refused just the same.
    if (!state_.isValidSetupPosition(position, seat) || !pieceFits(seat, position, true))
        return "Invalid position for Champion";
    return std::nullopt;
}

std::optional<std::string> SetupExecutor::placeChampionDuringSetup(Position position, std::optional<Player> forPlayer) {
    if (auto refusal = checkChampionPlacement(position, forPlayer))
        return refusal;
    const Player seat = forPlayer.value_or(state_.currentPlayer);
    // The board can still refuse the unit after the check; returning here leaves the sub-phase at
    // placeChampion, so the seat can try again.
    if (!placeChampionForPlayer(seat, position))
        return "Invalid position for Champion";

    ownSubPhase(seat) = SetupSubPhase::placeCastle;
    // A placement that names its seat, as the remote player's does, must not move the local
    // person's shared sub-phase on to the castle.
    if (!forPlayer)
        setSharedSubPhase(SetupSubPhase::placeCastle, true);
    state_.log.push_back(state_.getPlayerState(seat).name + " placed Champion at " + position.toString());
    if (!forPlayer)
        state_.log.push_back("Now place your Castle");
    return std::nullopt;
}

std::optional<std::string> SetupExecutor::checkCastlePlacement(Position position,
                                                               std::optional<Player> forPlayer) const {
    if (state_.phase != GamePhase::setup)
        return "Not in setup phase";
    const Player seat = forPlayer.value_or(state_.currentPlayer);
    const SetupSubPhase deciding = isMultiplayer_ ? ownSubPhase(seat) : subPhase_;
    if (deciding == SetupSubPhase::complete)
        return std::string(kBothPlacedText);
    if (deciding != SetupSubPhase::placeCastle)
        return "Must place Champion first";
    // The list covers the base, the exit and the whole footprint; pieceFits adds that the seat has
    // a castle card, its unit id is unused and the cells are free.
    const std::vector<Position> valid = getValidCastlePositions(seat);
    if (std::find(valid.begin(), valid.end(), position) == valid.end() || !pieceFits(seat, position, false))
        return "Invalid position for Castle (must be in starting base, not occupied, and not blocking center exit)";
    return std::nullopt;
}

std::optional<std::string> SetupExecutor::placeCastleDuringSetup(Position position, std::optional<Player> forPlayer) {
    if (auto refusal = checkCastlePlacement(position, forPlayer))
        return refusal;
    const Player seat = forPlayer.value_or(state_.currentPlayer);
    if (!placeCastleForPlayer(seat, position))
        return "Invalid position for Castle (must be in starting base, not occupied, and not blocking center exit)";

    // Must be set before the test below: in a network match the second seat to finish finds both
    // sub-phases complete and so ends set-up, whichever seat it is.
    ownSubPhase(seat) = SetupSubPhase::complete;
    state_.log.push_back(state_.getPlayerState(seat).name + " placed Castle at " + position.toString());
    if (!isMultiplayer_ ||
        (player1SubPhase_ == SetupSubPhase::complete && player2SubPhase_ == SetupSubPhase::complete)) {
        // Not announced as a sub-phase change; the observer hears of the end through setupComplete
        // instead.
        setSharedSubPhase(SetupSubPhase::complete, false);
        completeSetup();
    } else if (!forPlayer) {
        log("Local player setup done, waiting for opponent...");
        state_.log.push_back("Waiting for opponent to place units...");
    }
    return std::nullopt;
}

std::optional<std::string> SetupExecutor::placeKingDuringSetup() {
    return placeChampionDuringSetup(Position(13, kCentreColumn));
}

void SetupExecutor::aiAutoPlaceSetup() {
    log(std::string("aiAutoPlaceSetup called, p1IsAI: ") + flagText(player1IsAI_) +
        ", p2IsAI: " + flagText(player2IsAI_));
    if (player1IsAI_)
        autoPlaceForPlayer(Player::player1);
    if (player2IsAI_)
        autoPlaceForPlayer(Player::player2);
    if (player1IsAI_ && player2IsAI_) {
        log("Both players are AI, setup complete");
        // Unlike the end by a hand-placed castle, this one is announced, so the observer gets
        // subPhaseChanged first and setupComplete after it.
        setSharedSubPhase(SetupSubPhase::complete, true);
        completeSetup();
        return;
    }
    // At most one seat is a computer's here. If it is seat 1, player 2 places next; if it is seat
    // 2, or neither, player 1 does.
    state_.currentPlayer = player1IsAI_ ? Player::player2 : Player::player1;
    log("Switched currentPlayer to " + displayForm(state_.currentPlayer) + " for human setup");
}

SetupSubPhase SetupExecutor::subPhaseOf(Player seat) const {
    return isMultiplayer_ ? ownSubPhase(seat) : subPhase_;
}

bool SetupExecutor::isWaitingForRemoteSetup() const {
    const auto local = localSide();
    if (!local)
        return false;
    const bool bothDone = player1SubPhase_ == SetupSubPhase::complete && player2SubPhase_ == SetupSubPhase::complete;
    return ownSubPhase(*local) == SetupSubPhase::complete && !bothDone;
}

// The value is stored before the observer is told, so an observer that reads subPhase() during the
// call sees the new one.
void SetupExecutor::setSharedSubPhase(SetupSubPhase value, bool announce) {
    subPhase_ = value;
    if (announce && observer_)
        observer_->subPhaseChanged(value);
}

// Only reports; state_.phase is not changed here.
void SetupExecutor::completeSetup() {
    if (observer_)
        observer_->setupComplete();
}

// Places both pieces without touching any sub-phase, so in a match against the computer the shared
// one still stands at placeChampion for the person. A refused piece is only logged, and the castle
// is tried even when the champion was refused.
void SetupExecutor::autoPlaceForPlayer(Player seat) {
    PlayerState& player = state_.getPlayerState(seat);
    const auto [width, height] = sizeOf(player.championCard.get());
    log("Auto-placing for " + displayForm(seat) + ", champion size: " + std::to_string(width) + "x" +
        std::to_string(height));

    const Position championPreferred = preferredChampionCell(seat);
    // The position searches below name no seat and so read currentPlayer; it is switched for their
    // sake and restored at the end.
    const Player remembered = state_.currentPlayer;
    state_.currentPlayer = seat;

    Position championCell = championPreferred;
    // A 1x1 champion takes the preferred cell directly if it is valid. A larger one is searched
    // for, but the preferred cell has distance 0 and still wins when it is a valid anchor. With no
    // anchor at all the preferred cell is tried, and placePiece decides.
    if (!(width == 1 && height == 1 && state_.isValidSetupPosition(championPreferred, seat)))
        championCell = nearest(getValidChampionPositions(), championPreferred.row).value_or(championPreferred);
    if (placeChampionForPlayer(seat, championCell)) {
        state_.log.push_back(player.name + " placed Champion");
        log("AI placed Champion at " + championCell.toString() + " for " + displayForm(seat));
    } else {
        log("Could not place Champion at " + championCell.toString() + " for " + displayForm(seat));
    }

    const Position castlePreferred = preferredCastleCell(seat);
    // Computed after the champion's turn, from the board as it then stands.
    const std::vector<Position> castleCells = getValidCastlePositions();
    Position castleCell = castlePreferred;
    if (std::find(castleCells.begin(), castleCells.end(), castlePreferred) == castleCells.end())
        castleCell = nearest(castleCells, castlePreferred.row).value_or(castlePreferred);
    if (placeCastleForPlayer(seat, castleCell)) {
        state_.log.push_back(player.name + " placed Castle");
        log("AI placed Castle at " + castleCell.toString() + " for " + displayForm(seat));
    } else {
        log("Could not place Castle at " + castleCell.toString() + " for " + displayForm(seat));
    }

    state_.currentPlayer = remembered;
}

bool SetupExecutor::placeChampionForPlayer(Player seat, Position cell) {
    return placePiece(seat, cell, true);
}

bool SetupExecutor::placeCastleForPlayer(Player seat, Position cell) {
    return placePiece(seat, cell, false);
}

// Builds a fresh unit on every call and leaves the board alone, so it serves both for trying a
// cell and for the real placement.
std::shared_ptr<UnitOnBoard> SetupExecutor::pieceFor(Player seat, Position cell, bool champion) const {
    const PlayerState& player = state_.getPlayerState(seat);
    std::shared_ptr<const CardModel> card = champion ? player.championCard : state_.getCastleCardForPlayer(seat);
    if (!card)
        return nullptr;
    // The id depends only on the seat and the kind of piece, which lets pieceFits refuse a second
    // champion or castle of the same seat.
    const std::string side(enumName(seat));
    const UnitPlacement placement = champion ? UnitPlacement{.category = UnitCategory::champion, .zIndex = 15}
                                             : UnitPlacement{.category = UnitCategory::building, .zIndex = 10};
    return std::make_shared<UnitOnBoard>(card, side + (champion ? "_champion" : "_castle"), seat, cell, placement);
}

bool SetupExecutor::pieceFits(Player seat, Position cell, bool champion) const {
    const std::shared_ptr<UnitOnBoard> piece = pieceFor(seat, cell, champion);
    // The null test comes first because the other two read the piece.
    return piece && !state_.getUnitById(piece->instanceId) &&
           state_.cellsAreFree(piece->getOccupiedPositions(), nullptr);
}

// A piece the board refuses (a footprint cell off the board, blocked or taken) is not recorded, so that a
// seat never holds a champion or castle that does not stand on the board.
bool SetupExecutor::placePiece(Player seat, Position cell, bool champion) {
    if (!pieceFits(seat, cell, champion))
        return false;
    // The unit built inside pieceFits was only a trial; this one is shared by the board and the
    // seat's record.
    const std::shared_ptr<UnitOnBoard> unit = pieceFor(seat, cell, champion);
    if (!state_.placeUnit(unit, cell))
        return false;
    // Recorded only after the board has accepted the unit, and before the observer is told, so a
    // listener finds the piece in both places.
    PlayerState& player = state_.getPlayerState(seat);
    (champion ? player.champion : player.castle) = unit;
    if (observer_)
        observer_->unitPlaced(unit, unit->card);
    return true;
}

// These lines go to diagnostics and stay out of state_.log; state_.context must be set by the time
// anything is logged.
void SetupExecutor::log(const std::string& message) const {
    state_.context->diagnose("SetupExecutor", message);
}

}  // namespace quorvane
