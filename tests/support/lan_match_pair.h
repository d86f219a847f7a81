#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller/controller_fixture.h"
#include "controller/network_match_link.h"
#include "net/game_connection.h"
#include "net/lan_game_host.h"
#include "support/headless_lan_match.h"
#include "support/slot_turn_hooks.h"
#include "support/virtual_time.h"

namespace quorvane::testing {

// Two controllers in one process joined through a real LAN host on 127.0.0.1, their matches built from
// the host's start message (and `arrange`d alike): the host's side and the client's, each with its link to
// the peer. Virtual time stands still while a frame is on its way through the sockets, so a wait for a
// state of both copies never outruns the messages that make it. A copy that refuses an act its peer's copy
// took has parted from it: the pair fails the test when it ends.
class LanMatchPair {
public:
    // One side of the match: its controller (with its console lines) and its link to the peer.
    struct Side {
        Side(Clock& clock, GameModeConfig config) : harness(clock, std::move(config)) {}

        GameState& state() { return harness->match().arrangeState(); }
        Player localSeat() { return seatOf(harness->config().localPlayerNumber); }
        // The console lines where this copy refused an act its peer's copy took: the copies parted.
        std::vector<std::string> partings() const;

        ControllerHarness harness;
        std::unique_ptr<SlotTurnHooks> turnHooks;  // in front of the match's own, while the side lasts
        std::unique_ptr<NetworkMatchLink> link;
    };

    // Frames handed to a socket and not yet handled on the other end.
    // Frames towards a side that has left never arrive, and are not counted.
    struct InFlight {
        int hostSent = 0, clientReceived = 0, clientSent = 0, hostReceived = 0;
        bool joining = false;
        bool hostGone = false, clientGone = false;
        bool toClient() const { return !clientGone && hostSent != clientReceived; }
        bool toHost() const { return !hostGone && clientSent != hostReceived; }
        bool any() const { return joining || toClient() || toHost(); }
        bool operator==(const InFlight&) const = default;
    };

    // A frame not handled on the other end while no frame moved for this much real time is lost: virtual time
    // stops waiting for it, so that a test fails on what the frame should have made instead of running into
    // its real-time limit.
    static constexpr std::int64_t kFrameLostAfterRealMs = 30'000;

    // `hostConfig` and `clientConfig` are the two sides' seats; the plan gives the seed, the decks and the
    // arrangement. `ready` is false when the client never got its start message.
    LanMatchPair(const LanMatchPlan& plan, GameModeConfig hostConfig, GameModeConfig clientConfig);
    ~LanMatchPair();
    LanMatchPair(const LanMatchPair&) = delete;
    LanMatchPair& operator=(const LanMatchPair&) = delete;

    bool ready() const { return ready_; }
    Side& host() { return *host_; }
    Side& client() { return *client_; }
    VirtualTime& time() { return time_; }
    const InFlight& flight() const { return flight_; }
    // The real-time limit is reached, or the plan's limit of match time.
    bool timedOut() const;
    // A frame on its way was lost (see kFrameLostAfterRealMs).
    bool frameLost() const;
    // Match time since the pair was built.
    std::int64_t matchTimeMs() const;

    // Lets virtual time pass until `done` holds (or the real-time limit is reached); true when it holds.
    bool runUntil(const std::function<bool()>& done);
    // The side's person ends its own main phase as END TURN does, once the turn loop waits for that end (the last
    // cards going when the hand-limit discard asks).
    static void endOwnMainPhase(Side& side);
    // As `endOwnMainPhase`, and the person skips its own unit's battle turn.
    static void endOwnTurn(Side& side);
    // A person on each seat ends every main phase and unit battle turn of its own on the way (`endOwnTurn`), but
    // where `keeps` holds for its side, until `reached` holds with no frame on its way; true when it does.
    bool passUntil(const std::function<bool(Side&)>& keeps, const std::function<bool()>& reached);
    // Where a seat's opening stops short: it never ends its mulligan, or never places its pieces.
    enum class Stall { none, mulligan, setup };
    // Each side's seat keeps its hand and places its champion and castle on cells drawn from the seed, telling
    // the peer each step, as a person's clicks would; but the `stalling` seat stops where `stall` says.
    void setUpBothSeats(std::uint64_t seed, Player stalling = Player::player1, Stall stall = Stall::none);
    // Lets the frames on their way arrive, without letting virtual time pass.
    void settle();
    // The side's player closes the window: its link and match go, its end of the connection closes (after what
    // it sent), and the other side is told that its peer left.
    void leave(Side& side);

private:
    std::int64_t matchTimeLimitMs_ = 0;
    VirtualTime time_;
    std::int64_t startMicros_ = 0;
    QElapsedTimer real_;
    InFlight flight_;
    // The frames in flight when the count last moved, and the real time since.
    mutable InFlight lastFlight_;
    mutable QElapsedTimer sinceFlightMoved_;
    // Wakes the event loop now and then while virtual time waits for frames, so that the real-time limits
    // are looked at even when nothing arrives.
    QTimer wakeUp_;
    LanGameHost lanHost_;
    std::unique_ptr<GameConnection> connection_;
    std::unique_ptr<Side> host_, client_;
    bool ready_ = false;
};

}  // namespace quorvane::testing
