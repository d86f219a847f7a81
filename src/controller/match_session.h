#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller/match_seat.h"
#include "controller/match_setup.h"
#include "match/game_manager.h"

namespace quorvane {

class AIController;
class RemoteSeat;
class UnifiedGameController;

// The result of a match as the controller records it: once per match, by the game-over handling, the
// silent-peer rule or the peer's own report. The rating fields are set by the online match screen.
struct MatchResult {
    // The winning seat; none for a draw.
    std::optional<Player> winnerSeat;
    // A seat's player name, or "Draw".
    std::optional<std::string> winnerName;
    std::optional<std::string> reason;
    bool handled = false;
    // Online, this copy's own end of the match (by its rules, or the peer's silence) waits for the game
    // server's result, the one every window shows: until it comes nothing is shown.
    bool awaitingReferee = false;
    std::optional<int> eloChange;
    std::optional<int> newElo;

    // The screen shows this result: one is recorded and it waits for no game server.
    bool shown() const { return winnerName.has_value() && !awaitingReferee; }
};

// One match of the controller: its set-up, the match facade, the two seats and the result. The facade is
// built with the session and kept for its life; the seats are made again for every set-up.
class MatchSession {
public:
    using CardRef = std::shared_ptr<const CardModel>;
    using CardPool = std::vector<CardRef>;

    MatchSession(std::shared_ptr<MatchContext> context, MatchHooks* hooks);
    ~MatchSession();
    MatchSession(const MatchSession&) = delete;
    MatchSession& operator=(const MatchSession&) = delete;

    GameManager& match() { return *match_; }
    const GameManager& match() const { return *match_; }

    // ---- Set-up ----

    // The shared seed of a network match, set before the set-up.
    const std::optional<std::uint64_t>& gameSeed() const { return gameSeed_; }
    void setGameSeed(std::uint64_t seed) { gameSeed_ = seed; }
    // Chooses the set-up for the mode from the pool (from the seed when one is set).
    MatchSetup chooseSetup(const CardPool& cardPool, const GameModeConfig& config, std::string_view component);
    // Sets the match up on the facade from the choices.
    void begin(MatchSetup setup, std::string_view component);
    // Makes both seats for the mode: a person's where a person here plays, the peer's where it does, else
    // a computer's with its computer player (when `withComputers`) playing through the controller.
    void createSeats(UnifiedGameController& controller, bool withComputers);

    // ---- Seats ----

    MatchSeat& seat(Player seat) const { return *seats_[seat == Player::player1 ? 0 : 1]; }
    AIController* computerPlayerOf(Player seat) const;
    // Stops both seats (a computer turn that runs ends at its next wait).
    void stopSeats();
    // The remote player of the peer's seat: handed over by the network match link for its life (not owned).
    RemoteSeat* remoteSeat() const { return remote_; }
    void setRemoteSeat(RemoteSeat* remote) { remote_ = remote; }

    // ---- Result ----

    const MatchResult& result() const { return result_; }
    // The result as a test or a prepared scene lays it out, bypassing the rules that record it.
    MatchResult& arrangeResult() { return result_; }
    // Records the result (the winner's seat, none for a draw) and marks it handled; it waits for nobody.
    void recordResult(std::optional<Player> winner, std::string winnerName, std::optional<std::string> reason);
    void markResultHandled() { result_.handled = true; }
    // The result held is this copy's own and waits for the game server's (the next `recordResult`).
    void awaitReferee() { result_.awaitingReferee = true; }
    void recordRating(int newElo, int change);
    // Forgets the result of an earlier set-up (the rating stays).
    void clearResult();

private:
    std::shared_ptr<MatchContext> context_;
    std::unique_ptr<GameManager> match_;
    std::array<std::unique_ptr<MatchSeat>, 2> seats_;
    RemoteSeat* remote_ = nullptr;
    std::optional<std::uint64_t> gameSeed_;
    MatchResult result_;
};

}  // namespace quorvane
