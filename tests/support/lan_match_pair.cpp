/*
 * Joins two controllers over a loopback socket and drives both on one virtual clock. The
 * constructor connects, builds the host's match, sends its start message and builds the client's
 * match from it; `ready_` is set at the very end. The send and receive callbacks raise the
 * counters in `flight_`, and the clock stands still while these differ, which the waits and
 * `settle` rely on. Taking a side down goes link first, then match, then connection.
 */
#include "support/lan_match_pair.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <gtest/gtest.h>

#include "controller/network_game_start.h"
#include "controller/remote_player_controller.h"
#include "foundation/random.h"
#include "net/match_messages.h"

namespace quorvane::testing {

namespace {

// This is eight times `kFrameLostAfterRealMs`, which leaves a test time to go on after a lost
// frame and fail on its effect.
constexpr std::int64_t kLanRealTimeLimitMs = 240'000;

// The condition is looked at every 250 ms of virtual time, and before the first delay, so one that
// already holds costs no time. Both functions are taken by value because the coroutine needs them
// after each suspension.
QCoro::Task<void> waitUntil(Clock& clock, std::function<bool()> timedOut, std::function<bool()> done) {
    while (!done() && !timedOut())
        co_await clock.delay(250);
}

// The local computer seat keeps its hand and places its champion and castle on cells drawn from a
// seeded generator, telling the peer each step, as a person's clicks would.
void computerKeepsHand(LanMatchPair::Side& side) {
    side.state().getPlayerState(side.localSeat()).mulliganUsed = true;
    GameActionMessage kept;
    kept.action = "mulligan_done";
    kept.cardIndex = 0;
    side.harness->posting().announce(kept);
    side.harness->match().apply(game_action::EndMulligan{});
}

void placeChampionAndCastle(LanMatchPair::Side& side, Random& random) {
    GameManager& setup = side.harness->match();
    // The position queries below take no seat, so the turn is put on the local seat before they
    // are asked.
    side.state().currentPlayer = side.localSeat();
    const std::vector<Position> champions = setup.validChampionPositions();
    // A failed `ASSERT` returns from this function alone: the test is marked failed, and the side
    // is left without the remaining pieces.
    ASSERT_FALSE(champions.empty());
    const Position champion = champions[static_cast<std::size_t>(random.nextInt(static_cast<int>(champions.size())))];
    ASSERT_EQ(setup.apply(game_action::PlaceChampion{side.localSeat(), champion}).error(), std::nullopt);
    // The peer hears of a placement only after the local copy has accepted it, so a refused one is
    // never sent.
    side.harness->posting().announce(GameActionMessage::placeChampion(champion.row, champion.col));
    // The castle's cells are asked for once the champion stands, so they are worked out on the
    // board that holds it.
    const std::vector<Position> castles = setup.validCastlePositions();
    ASSERT_FALSE(castles.empty());
    const Position castle = castles[static_cast<std::size_t>(random.nextInt(static_cast<int>(castles.size())))];
    ASSERT_EQ(setup.apply(game_action::PlaceCastle{side.localSeat(), castle}).error(), std::nullopt);
    side.harness->posting().announce(GameActionMessage::placeCastle(castle.row, castle.col));
}

}  // namespace

// Port 0 lets the system pick a free port, which is read back once hosting has started, so test
// processes running side by side do not compete for one.
LanMatchPair::LanMatchPair(const LanMatchPlan& plan, GameModeConfig hostConfig, GameModeConfig clientConfig)
    : matchTimeLimitMs_(plan.virtualLimitMs),
      lanHost_(LanHostConfig{.bindAddress = QHostAddress::LocalHost, .port = 0}) {
    real_.start();
    sinceFlightMoved_.start();
    wakeUp_.start(1'000);
    startMicros_ = time_.clock().nowMicros();
    // Besides an empty flight, a lost frame or a reached limit lets the clock go on; without these
    // two, a frame that never arrived would hold a wait forever.
    time_.clock().setHoldWhile([this] { return flight_.any() && !frameLost() && !timedOut(); });
    const ControllerCardPool pool = packagedControllerPool();

    lanHost_.startHosting();
    connection_ = std::make_unique<GameConnection>(&time_.clock());
    // The host gives a new connection a while to ask to join: virtual time stands still until it has.
    flight_.joining = true;
    // A failed connection or join is recorded by `EXPECT`, but the constructor carries on; the
    // missing start message then leaves `ready_` false.
    EXPECT_TRUE(runTask(connection_->connect("ws://127.0.0.1:" + std::to_string(lanHost_.port()))));
    const GameConnection::JoinOutcome joined =
        runTask(connection_->join(JoinRequest{plan.clientName, "0.1.0"}, GameConnection::kLanJoinTimeoutMs));
    flight_.joining = false;
    EXPECT_TRUE(joined.joined()) << joined.reason;

    // The host builds its match first and sends it.
    if (!plan.deckCardIds.empty()) {
        hostConfig.p1DeckCardIds = plan.deckCardIds;
        hostConfig.p2DeckCardIds = plan.deckCardIds;
    }
    host_ = std::make_unique<Side>(time_.clock(), hostConfig);
    host_->harness->session().setGameSeed(plan.seed);
    host_->link = std::make_unique<NetworkMatchLink>(*host_->harness, [this](const GameMessage& message) {
        // The frame is counted before it is handed over, so the clock is already held when the
        // socket gets it.
        ++flight_.hostSent;
        lanHost_.sendToClient(message);
    });
    lanHost_.onGameAction = [this](const GameActionMessage& action) {
        ++flight_.hostReceived;
        host_->link->handleClientAction(action);
    };
    lanHost_.onGameOver = [this](const GameOverMessage& over) {
        ++flight_.hostReceived;
        host_->link->handlePeerMessage(over);
    };
    lanHost_.onClientDisconnected = [this] {
        if (host_->link)
            host_->link->handleOpponentDisconnected();
    };
    host_->harness.initialize(pool);
    EXPECT_FALSE(host_->harness->status().initError());

    // The client waits for it, then builds the same match.
    client_ = std::make_unique<Side>(time_.clock(), std::move(clientConfig));
    std::optional<GameStartMessage> start;
    connection_->onMessage = [this, &start](const GameMessage& message) {
        ++flight_.clientReceived;
        if (const auto* received = message.getIf<GameStartMessage>()) {
            if (!start)
                start = *received;
        } else if (client_->link) {
            client_->link->handlePeerMessage(message);
        }
    };
    // The start message does not go through the host's link, so it has to be counted by hand to
    // match the client's count on arrival.
    ++flight_.hostSent;
    lanHost_.sendToClient(NetworkGameStart::fromMatch(host_->state(), 2, static_cast<std::uint32_t>(plan.seed)));
    runTask(waitUntil(
        time_.clock(), [this] { return timedOut(); }, [&] { return start.has_value(); }));
    if (!start)
        return;
    EXPECT_EQ(NetworkGameStart::adopt(*client_->harness, *start, pool), std::nullopt);
    client_->harness.initialize(pool);
    EXPECT_FALSE(client_->harness->status().initError());
    if (plan.arrange) {
        plan.arrange(host_->state());
        plan.arrange(client_->state());
    }
    connection_->onDisconnected = [this](const std::string&) {
        if (client_->link)
            client_->link->handleOpponentDisconnected();
    };
    client_->link = std::make_unique<NetworkMatchLink>(*client_->harness, [this](const GameMessage& message) {
        // The host's end counts only these two kinds, in `onGameAction` and `onGameOver`. Counting
        // another kind here would leave, say, 5 sent against 4 received, and hold virtual time
        // until the frame was taken for lost.
        if (message.is<GameActionMessage>() || message.is<GameOverMessage>())
            ++flight_.clientSent;
        connection_->send(message);
    });
    ready_ = true;
}

std::vector<std::string> LanMatchPair::Side::partings() const {
    std::vector<std::string> lines;
    for (const std::string& line : harness.console)
        if (line.find(RemotePlayerController::kPartedLine) != std::string::npos)
            lines.push_back(line);
    return lines;
}

LanMatchPair::~LanMatchPair() {
    for (const auto& [name, side] : {std::pair{"host", host_.get()}, std::pair{"client", client_.get()}})
        if (side)
            for (const std::string& line : side->partings())
                ADD_FAILURE() << "the " << name << "'s copy parted from its peer's: " << line;
    // For a side that has already left, these steps run a second time, so `dispose`, `disconnect`
    // and `stopHosting` must bear being repeated.
    if (host_)
        host_->link.reset();
    if (client_)
        client_->link.reset();
    if (host_)
        host_->harness->dispose();
    if (client_)
        client_->harness->dispose();
    connection_->onMessage = nullptr;
    connection_->onDisconnected = nullptr;
    connection_->disconnect();
    lanHost_.onGameAction = nullptr;
    lanHost_.onGameOver = nullptr;
    lanHost_.onClientDisconnected = nullptr;
    lanHost_.stopHosting();
    // The hold reads `flight_` and the timers, which are declared after `time_` and so are
    // destroyed before it; the clock must not keep the function.
    time_.clock().setHoldWhile(nullptr);
    // The closed sockets' last events are handled while their objects still stand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The deferred deletes are sent explicitly first, since `processEvents` does not by itself
    // promise to deliver them.
    QCoreApplication::processEvents();
}

bool LanMatchPair::timedOut() const {
    // A match limit of zero or less means no limit of match time; the real-time limit still
    // applies.
    return real_.elapsed() >= kLanRealTimeLimitMs || (matchTimeLimitMs_ > 0 && matchTimeMs() >= matchTimeLimitMs_);
}

bool LanMatchPair::frameLost() const {
    // A change in any counter, in either direction, restarts the wait, so a long idle spell before
    // a frame is sent does not count against it. With 7 sent and 6 received, unchanged for 30,000
    // ms, the frame is lost. `joining` is left out, so a slow join is never taken for a lost
    // frame.
    if (!(flight_ == lastFlight_)) {
        lastFlight_ = flight_;
        sinceFlightMoved_.restart();
    }
    const bool framesOnTheirWay = flight_.toClient() || flight_.toHost();
    return framesOnTheirWay && sinceFlightMoved_.elapsed() >= kFrameLostAfterRealMs;
}

std::int64_t LanMatchPair::matchTimeMs() const {
    return (time_.clock().nowMicros() - startMicros_) / 1000;
}

bool LanMatchPair::runUntil(const std::function<bool()>& done) {
    runTask(waitUntil(
        time_.clock(), [this] { return timedOut(); }, done));
    // The condition is evaluated afresh, so it may still hold after a time-out. One with effects,
    // such as that of `passUntil`, therefore acts once more here.
    return done();
}

void LanMatchPair::endOwnMainPhase(Side& side) {
    UnifiedGameController& c = *side.harness;
    const GameState& state = c.match().state();
    const Player local = side.localSeat();
    if (c.personInput().discardRequestSeat() == local) {
        const int hand = static_cast<int>(state.getPlayerState(local).hand.size());
        std::vector<int> last;
        // With 9 cards in hand and 2 to discard, this picks indices 7 and 8.
        for (int index = hand - state.getPlayerState(local).cardsToDiscard(); index < hand; ++index)
            last.push_back(index);
        c.personInput().discardForHandLimit(last);
    } else if (c.match().turns().awaitsMainPhaseEnd(local) && !c.status().endTurnQueued()) {
        // The callers poll, so the check for a queued end keeps a later look from queuing a second
        // one.
        c.actions().endTurn();
    }
}

void LanMatchPair::endOwnTurn(Side& side) {
    endOwnMainPhase(side);
    UnifiedGameController& c = *side.harness;
    const GameState& state = c.match().state();
    const Player local = side.localSeat();
    // There may be no current battle unit, hence the null test before its owner is read.
    const UnitRef& unit = c.match().turns().currentBattleUnit();
    if (state.phase == GamePhase::battlePhase && unit && unit->owner == local &&
        c.match().turns().isWaitingForBattleAction())
        c.post(game_action::EndBattleTurn{local, true});
}

bool LanMatchPair::passUntil(const std::function<bool(Side&)>& keeps, const std::function<bool()>& reached) {
    return runUntil([&] {
        // Neither side acts while a frame travels, since the state it would act on may be about to
        // change.
        if (flight_.any())
            return false;
        for (Side* side : {host_.get(), client_.get()})
            if (!keeps(*side))
                endOwnTurn(*side);
        return reached();
    });
}

void LanMatchPair::setUpBothSeats(std::uint64_t seed, Player stalling, Stall stall) {
    // The two seats draw from separate generators, so a stalling seat does not shift the other's
    // cells. For seed 10 they start from 11 and 12.
    Random hostCells(seed + 1), clientCells(seed + 2);
    const auto stops = [&](Side& side, Stall at) { return stall == at && side.localSeat() == stalling; };
    for (Side* side : {client_.get(), host_.get()})
        if (!stops(*side, Stall::mulligan))
            computerKeepsHand(*side);
    // The wait below needs both copies in set-up, which a seat that keeps its mulligan open holds
    // back.
    if (stall == Stall::mulligan)
        return;
    runUntil([&] { return host_->state().phase == GamePhase::setup && client_->state().phase == GamePhase::setup; });
    if (!stops(*host_, Stall::setup))
        placeChampionAndCastle(*host_, hostCells);
    if (!stops(*client_, Stall::setup))
        placeChampionAndCastle(*client_, clientCells);
}

void LanMatchPair::leave(Side& side) {
    side.link.reset();
    side.harness->dispose();
    if (&side == host_.get()) {
        // Only frames towards the side that left stop counting. What it sent before still holds
        // virtual time until the other end has handled it.
        flight_.hostGone = true;
        lanHost_.onGameAction = nullptr;
        lanHost_.onGameOver = nullptr;
        lanHost_.onClientDisconnected = nullptr;
        lanHost_.stopHosting();
    } else {
        flight_.clientGone = true;
        connection_->onMessage = nullptr;
        connection_->onDisconnected = nullptr;
        connection_->disconnect();
    }
}

void LanMatchPair::settle() {
    // The wait ends on the same counters that hold the clock, so the frames are taken in at a
    // standstill.
    time_.clock().runUntil([this] { return !flight_.any() || timedOut(); });
}

}  // namespace quorvane::testing
