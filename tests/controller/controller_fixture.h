#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCoro/QCoroTask>

#include "controller/unified_game_controller.h"
#include "foundation/random.h"
#include "model/match_context.h"
#include "rules/vision_pass.h"
#include "support/packaged_card_pool.h"
#include "support/virtual_time.h"

namespace quorvane::testing {

using ControllerCardPool = std::vector<std::shared_ptr<const CardModel>>;

// The packaged cards as one pool, in import order.
inline ControllerCardPool packagedControllerPool() {
    ControllerCardPool pool;
    for (const PackagedCard& card : PackagedCardPool::instance().cards)
        pool.push_back(card.card);
    return pool;
}

inline QCoro::Task<void> sleepFor(Clock& clock, std::int64_t ms) {
    co_await clock.delay(ms);
}

// The peer's seat as a remote player: it counts the waits and disposals asked of it and never ends a wait.
class SilentRemoteSeat : public RemoteSeat {
public:
    explicit SilentRemoteSeat(Player seat) : seat_(seat) {}
    Player remotePlayer() const override { return seat_; }
    QCoro::Task<void> processRemoteMainPhase() override {
        ++mainPhases;
        co_await never.future();
    }
    QCoro::Task<void> processRemoteBattleUnit(std::shared_ptr<UnitOnBoard>) override {
        ++battleUnits;
        co_await never.future();
    }

    void dispose() override { ++disposals; }

    int mainPhases = 0;
    int battleUnits = 0;
    int disposals = 0;
    Completer<void> never;

private:
    Player seat_;
};

// One controller on a virtual clock with a seeded generator; it keeps the console lines, the messages
// shown to the person, the actions sent to the peer, the sounds played and the change notifications.
class ControllerHarness {
public:
    explicit ControllerHarness(Clock& clock, GameModeConfig config, std::uint64_t seed = 1) : clock_(clock) {
        context = std::make_shared<MatchContext>(clock, std::make_shared<Random>(seed));
        context->diagnostics = [this](const std::string& line) { console.push_back(line); };
        controller = std::make_unique<UnifiedGameController>(std::move(config), context);
        controller->screenHooks().onError = [this](const std::string& text) { errors.push_back(text); };
        controller->screenHooks().audio.playSpot = [this](const std::string& spot) { sounds.push_back(spot); };
        controller->screenHooks().audio.setMusicContext = [this](const std::string& music) {
            sounds.push_back("music:" + music);
        };
        controller->screenHooks().audio.stopMusic = [this] { sounds.push_back("music:stop"); };
        QObject::connect(controller.get(), &UnifiedGameController::changed, [this] { ++changes; });
    }

    // The controller goes first: its dispose still reports to the recorders below.
    ~ControllerHarness() { controller.reset(); }
    ControllerHarness(const ControllerHarness&) = delete;
    ControllerHarness& operator=(const ControllerHarness&) = delete;

    UnifiedGameController& operator*() { return *controller; }
    UnifiedGameController* operator->() { return controller.get(); }

    void initialize(ControllerCardPool pool = packagedControllerPool()) {
        runTask(controller->initialize(std::move(pool)));
    }
    // Lets `ms` of virtual time pass, with everything due on the way.
    void advance(std::int64_t ms) { runTask(sleepFor(clock_, ms)); }
    void sendActionsTo(std::vector<GameMessage>& sink) {
        controller->mirror().setSender([&sink](const GameMessage& message) { sink.push_back(message); });
    }
    // Puts a new unit of the card on the board of the running match; fails the set-up loudly when refused.
    UnitRef place(std::shared_ptr<const CardModel> card, Player owner, Position at) {
        GameState& state = controller->match().arrangeState();
        auto unit = std::make_shared<UnitOnBoard>(std::move(card), state.generateInstanceId("test"), owner, at);
        if (!state.placeUnit(unit, at))
            throw std::logic_error("cannot place a unit at " + at.toString());
        return unit;
    }
    bool printed(const std::string& needle) const {
        return std::any_of(console.begin(), console.end(),
                           [&](const std::string& line) { return line.find(needle) != std::string::npos; });
    }

    std::shared_ptr<MatchContext> context;
    std::unique_ptr<UnifiedGameController> controller;
    std::vector<std::string> console;
    std::vector<std::string> errors;
    std::vector<std::string> sounds;
    int changes = 0;

private:
    Clock& clock_;
};

// A test that starts one match of the mode it is given, in virtual time, without the pre-battle intro.
class ControllerMatchTest : public ::testing::Test {
protected:
    ControllerHarness& make(GameModeConfig config) {
        config.showPreBattleIntro = false;
        harness = std::make_unique<ControllerHarness>(time.clock(), std::move(config));
        harness->initialize();
        return *harness;
    }

    VirtualTime time;
    std::unique_ptr<ControllerHarness> harness;
};

// A match of a person (seat 1) against the computer, stopped in the person's main phase with Flow 10:
// the input tests hand out cards, place units and let virtual time pass themselves.
class PersonMainPhase {
public:
    explicit PersonMainPhase(Clock& clock) : harness(clock, personConfig()) {
        harness.initialize();
        GameState& game = state();
        game.phase = GamePhase::mainPhase;
        game.currentPlayer = Player::player1;
        for (PlayerState* player : {&game.player1, &game.player2}) {
            player->flowCap = 10;
            player->flow = 10;
            player->hand.clear();
        }
        harness.sounds.clear();
    }

    GameState& state() { return harness->match().arrangeState(); }
    BoardInteraction& input() { return *harness->interaction(); }
    // Gives the person these cards and selects the first.
    void hold(std::vector<std::shared_ptr<const CardModel>> cards) {
        state().player1.hand = std::move(cards);
        input().selectCard(0);
    }
    // Recomputes both seats' vision after units were placed.
    void see() {
        calculateVision(state(), Player::player1);
        calculateVision(state(), Player::player2);
    }

    ControllerHarness harness;

private:
    static GameModeConfig personConfig() {
        GameModeConfig config = GameModeConfig::debugGameplay(nullptr, true);
        config.showPreBattleIntro = false;
        return config;
    }
};

}  // namespace quorvane::testing
