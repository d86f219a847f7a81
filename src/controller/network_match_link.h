#pragma once

#include <functional>
#include <memory>

#include "controller/network_game_state_bridge.h"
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
    // one); the LAN host: the client's "game_over". The peer's actions are applied without an answer. The
    // peer's result of the match is recorded unless this copy holds one already (the first result stands);
    // a match that has not come to its end here within `kSettleLimitMs` then ends with the peer's reason.
    void handlePeerMessage(const GameMessage& message);
    // The peer is gone for good. A match without a result ends with this seat as the winner and the
    // reason "Opponent disconnected", and true is returned (the screen then tells the player); after a
    // result it changes nothing. Either way the match goes no further: its loop ends, the peer's actions
    // are no longer applied and nothing more is sent.
    bool handleOpponentDisconnected();
    // This seat's own connection to the game server is lost: the peer may still be playing, so nobody is
    // recorded as the winner; the remote seat's waits are released. True when the match had no result.
    bool handleConnectionLost();

    static constexpr std::int64_t kSettleLimitMs = 30'000;

    RemotePlayerController& remotePlayer() { return *remote_; }
    const NetworkGameStateBridge& stateBridge() const { return bridge_; }

private:
    void log(const std::string& line) const;
    void routeOpponentAction(const GameActionMessage& action);
    void recordPeerResult(const GameOverMessage& message);
    QCoro::Task<void> endWhenSettled(std::string reason);

    UnifiedGameController& controller_;
    std::unique_ptr<RemotePlayerController> remote_;
    NetworkGameStateBridge bridge_;
    bool peerGone_ = false;
    TaskGuard guard_;
};

}  // namespace quorvane
