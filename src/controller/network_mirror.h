#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controller/peer_silence.h"
#include "net/game_message.h"

namespace quorvane {

// What the match controller tells the network peer of its match and shows of the peer's acting: every
// message of this client goes out through `broadcastLocalAction` to the link's sender (called by the one
// path of acts, `ActionPost`, alone), and while one of the peer's units acts its banner text is held here.
// Without a sender a broadcast goes nowhere: silently in a match without network, with a warning line in
// a network match whose sender has gone. The silence limit of the match is counted here too, from the
// acts that go out and those of the peer that the link's remote player takes.
class NetworkMirror {
public:
    using Send = std::function<void(const GameMessage&)>;
    using Log = std::function<void(std::string_view component, const std::string& line)>;
    // (text, title) of the banner shown while a remote unit acts.
    using ActingStatus = std::pair<std::string, std::string>;

    // `onTick` is called once a second while a silence count is shown.
    NetworkMirror(Log log, Clock& clock, std::function<void()> onTick)
        : log_(std::move(log)), silence_(clock, std::move(onTick)) {}

    // The peer's sender, set by the network match link for its life; null disconnects.
    void setSender(Send send) {
        hadSender_ = hadSender_ || static_cast<bool>(send);
        send_ = std::move(send);
    }
    bool isConnected() const { return static_cast<bool>(send_); }

    // Logs the message and hands it to the sender.
    void broadcastLocalAction(const GameMessage& message);

    const std::optional<ActingStatus>& remoteActingStatus() const { return actingStatus_; }
    void setRemoteActingStatus(std::optional<ActingStatus> status) { actingStatus_ = std::move(status); }

    PeerSilence& silence() { return silence_; }
    const PeerSilence& silence() const { return silence_; }

private:
    Log log_;
    PeerSilence silence_;
    Send send_;
    bool hadSender_ = false;  // a sender was set once: this is a network match
    std::optional<ActingStatus> actingStatus_;
};

}  // namespace quorvane
