#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controller/network_game_state_bridge.h"
#include "controller/peer_claims.h"
#include "controller/remote_player_controller.h"
#include "foundation/task_guard.h"
#include "net/game_message.h"

namespace quorvane {

class UnifiedGameController;

// Joins a network match's controller to its peer, whatever carries the messages (the LAN host's client
// slot, or the connection of a LAN or online client): a remote player plays the other seat and answers
// through `send`, the controller's local actions go out through `send`, and the peer's messages come in
// through the handler of the seat. A diagnostics bridge reports the peer's phase next to the local one.
//
// The link is made once the controller exists and is installed as its remote player until the link is
// destroyed; the owner keeps it no longer than the controller.
class NetworkMatchLink {
public:
    using Send = std::function<void(const GameMessage&)>;

    NetworkMatchLink(UnifiedGameController& controller, Send send);
    ~NetworkMatchLink();
    NetworkMatchLink(const NetworkMatchLink&) = delete;
    NetworkMatchLink& operator=(const NetworkMatchLink&) = delete;

    // LAN host: a game action of the joined client, applied by the remote player and answered with an
    // "action_result".
    void handleClientAction(const GameActionMessage& message);
    // LAN and online clients: every message of the connection but "game_start" (the set-up waits for that
    // one); the LAN host: the client's "game_over". The peer's actions are applied without an answer; only
    // those the remote player takes answer the peer's silence (`PeerSilence`), whatever else it sends. The
    // peer's "game_over" is a claim, judged by `PeerClaims`: taken (a match that has not come to its end here
    // within `kSettleLimitMs` then ends with the peer's reason), held while this copy may still reach that end
    // itself, or refused with a log line while the match goes on. Online it is the game server's result, the
    // one this window shows, whatever this copy held. Online, an act of this seat that the server refuses
    // means this window's match has parted from the server's: the player is told so.
    void handlePeerMessage(const GameMessage& message);
    // The peer is gone for good. A match without a result ends with this seat as the winner and the
    // reason "Opponent disconnected", and true is returned (the screen then tells the player); after a
    // result it changes nothing. While this copy still settles what the peer sent before it left (its acts
    // running or waiting here, or its claim held), the leaving waits for them, up to `kSettleLimitMs`: a match
    // they decide keeps its result, and one they leave undecided then ends for the leaving, told to
    // `setOnOpponentLeft`'s handler; false is returned meanwhile. Either way the match goes no further: its
    // loop ends, the peer's actions are no longer taken and nothing more is sent.
    bool handleOpponentDisconnected();
    // Told when the peer's leaving ends the match once this copy has settled the peer's last acts.
    void setOnOpponentLeft(std::function<void()> handler) { onOpponentLeft_ = std::move(handler); }
    // This seat's own connection to the game server is lost: the peer may still be playing, so nobody is
    // recorded as the winner; the remote seat's waits are released. True when the match had no result.
    bool handleConnectionLost();

    // Online: the game server refused an act this window had applied; the window has said so.
    bool partedFromReferee() const { return partedFromReferee_; }

    static constexpr std::int64_t kSettleLimitMs = PeerClaims::kSettleLimitMs;
    // How often a wait for the match to settle looks again.
    static constexpr std::int64_t kSettleStepMs = 250;

    RemotePlayerController& remotePlayer() { return *remote_; }
    const NetworkGameStateBridge& stateBridge() const { return bridge_; }

private:
    void log(const std::string& line) const;
    bool online() const;
    void routeOpponentAction(const GameActionMessage& action);
    // The peer's act that hands the move over to this seat has arrived (the end of the peer's main phase or of
    // its unit's turn, or its picks of a gambit this seat cast): this seat's count starts there, however late
    // this copy takes it.
    void noteHandOver(const GameMessage& message);
    // This copy's match is over (by its rules, a result or the controller's end).
    bool decidedHere() const;
    PeerClaims::Facts claimFacts(const GameOverMessage& claim, bool settleTimeOver) const;
    // Neither copy can bear out the other's end (`PeerClaims::Verdict::noWinner`): this copy ends with no winner,
    // and tells the peer so unless the peer told it.
    void endWithNoWinner(bool tellPeer);
    void receiveClaim(const GameOverMessage& claim);
    QCoro::Task<void> holdClaim();
    // Lets match time pass in steps while `waiting` holds, for `kSettleLimitMs` at most.
    QCoro::Task<void> settleWhile(std::function<bool()> waiting);
    void settleClaim(const GameOverMessage& claim, const PeerClaims::Judgement& judgement);
    void recordPeerResult(const GameOverMessage& message);
    QCoro::Task<void> endWhenSettled(std::string reason);
    // Online: what this window sends of the match goes through here; its own "game_over" waits for the
    // server's result.
    void sendToReferee(const Send& send, const GameMessage& message);
    QCoro::Task<void> awaitRefereeResult();
    void takeRefereeResult(const GameOverMessage& result);
    void partFromReferee(const std::string& action, const std::string& reason);
    // The peer's acts still run or wait to run here, or its claim is held.
    bool settlingPeer() const;
    QCoro::Task<void> endWhenLeavingSettled();
    void endForLeaving();

    UnifiedGameController& controller_;
    std::unique_ptr<RemotePlayerController> remote_;
    NetworkGameStateBridge bridge_;
    bool peerGone_ = false;
    std::optional<GameOverMessage> heldClaim_;
    bool partedFromReferee_ = false;
    std::function<void()> onOpponentLeft_;
    TaskGuard guard_;
};

}  // namespace quorvane
