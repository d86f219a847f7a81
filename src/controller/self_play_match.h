#pragma once

// A whole match of two computer seats, driven through the controller as the spectated-match screen
// drives it, in whatever time the process-wide clock gives (virtual in tests and benchmarks), with the
// match's invariants checked on request; or run by the match facade alone, its seats played by the
// computer through hooks and nothing shown. Shared by the controller tests, the soak and the self-play
// benchmark.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "ai/ai_personality_manager.h"
#include "computer/computer_seat_hooks.h"
#include "controller/match_setup.h"
#include "controller/unified_game_controller.h"
#include "foundation/random.h"
#include "match/match_invariants.h"
#include "model/match_context.h"
#include "model/match_event_sink.h"
#include "model/unit_on_board.h"
#include "rules/win_condition.h"

namespace quorvane::selfplay {

struct SelfPlayOptions {
    std::uint64_t seed = 1;
    int maxCycles = 200;  // a match still running after this many cycles counts as stalled
    bool checkInvariants = false;
    LogCallback diagnostics{};  // the match's console lines; none keeps it silent
    // Called with the controller after each of its changes, as a screen's view would read it.
    std::function<void(const UnifiedGameController&)> onChange{};
    // The seats' personalities; none: the registry's default.
    GameModeConfig::PersonalityRef player1Personality{};
    GameModeConfig::PersonalityRef player2Personality{};
};

struct SelfPlayResult {
    bool finished = false;  // reached game over within the cycle bound
    int cycles = 0;
    std::string winner;
    std::string reason;
    std::vector<std::string> actionLog;   // the match's text log, in order
    std::vector<std::string> violations;  // invariant failures, "<when>: <what>"
    std::size_t checks = 0;
};

// A digest of a match's text log (64-bit FNV-1a over its lines, each ended by a newline), as 16 hex digits:
// two runs of the same seed compare by it without keeping whole logs.
inline std::string actionLogDigest(const std::vector<std::string>& log) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    auto add = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    };
    for (const std::string& line : log) {
        for (char c : line)
            add(static_cast<unsigned char>(c));
        add('\n');
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4)
        text[static_cast<std::size_t>(i)] = kHex[hash & 0xf];
    return text;
}

// Records the rules of MatchInvariants that the state breaks, after "<when>: ".
inline void checkMatchInvariants(MatchInvariants& invariants, const GameState& state, bool mainPhaseEnded,
                                 const std::string& when, SelfPlayResult& result) {
    ++result.checks;
    for (const std::string& what : invariants.violations(state, mainPhaseEnded))
        if (result.violations.size() < 20)
            result.violations.push_back(when + ": " + what);
}

inline QCoro::Task<void> selfPlayWait(Clock& clock, std::int64_t ms) {
    co_await clock.delay(ms);
}

// Plays one seeded match to its end (or the cycle bound) and returns what happened.
inline QCoro::Task<SelfPlayResult> playSelfMatch(std::vector<std::shared_ptr<const CardModel>> pool,
                                                 SelfPlayOptions options) {
    Clock& clock = Clock::instance();
    auto context = std::make_shared<MatchContext>(clock, std::make_shared<Random>(options.seed));
    context->diagnostics = options.diagnostics;
    UnifiedGameController controller(
        GameModeConfig::aiVsAi(false, options.player1Personality, options.player2Personality), context);
    controller.screenHooks().audio = {};
    SelfPlayResult result;

    co_await controller.initialize(std::move(pool));
    if (controller.status().initError()) {
        result.reason = *controller.status().initError();
        co_return result;
    }
    const GameState* state = controller.match().hasMatch() ? &controller.match().state() : nullptr;
    if (!state) {
        result.reason = "No match was set up";
        co_return result;
    }
    MatchInvariants invariants(*state);
    if (options.checkInvariants) {
        // Every change, and each new phase (the controller reports a phase change through `changed()`).
        auto lastPhase = std::make_shared<std::optional<GamePhase>>();
        QObject::connect(&controller, &UnifiedGameController::changed, [&, lastPhase] {
            if (!controller.match().hasMatch())
                return;
            const GameState& now = controller.match().state();
            checkMatchInvariants(invariants, now, false, "change", result);
            if (*lastPhase == now.phase)
                return;
            *lastPhase = now.phase;
            checkMatchInvariants(invariants, now, now.phase == GamePhase::endPhase,
                                 std::string(enumName(now.phase)) + " of cycle " + std::to_string(now.turnNumber),
                                 result);
        });
    }

    if (options.onChange)
        QObject::connect(&controller, &UnifiedGameController::changed, [&controller, &options] {
            if (controller.match().hasMatch())
                options.onChange(controller);
        });

    // What the spectated-match screen does once the match is ready.
    controller.actions().endMulliganPhase();
    co_await controller.startTurnProcessing();
    while (!controller.session().result().handled && state->phase != GamePhase::gameOver &&
           state->turnNumber <= options.maxCycles)
        co_await selfPlayWait(clock, 1000);

    result.finished = controller.session().result().handled || state->phase == GamePhase::gameOver;
    result.cycles = state->turnNumber;
    result.winner = controller.session().result().winnerName.value_or("");
    result.reason = controller.session().result().reason.value_or("");
    result.actionLog = state->log;
    controller.dispose();
    co_return result;
}

// The sink of a match that nobody watches but that is written from one seat's view: its match log
// leaves out what that seat does not see, as the controller's log of the same match does.
class SeatViewOnlySink final : public MatchEventSink {
public:
    explicit SeatViewOnlySink(Player seat) : seat_(seat) {}
    std::optional<Player> viewingSeat() const override { return seat_; }
    void logAction(const std::string& /*message*/, Player /*seat*/) override {}

private:
    Player seat_;
};

// The same match as `playSelfMatch`, run by the facade alone: the same set-up choices, both seats played
// by the computer through `ComputerSeatHooks`, no controller and no presentation. Invariants are not
// checked here.
inline QCoro::Task<SelfPlayResult> playFacadeMatch(std::vector<std::shared_ptr<const CardModel>> pool,
                                                   SelfPlayOptions options) {
    Clock& clock = Clock::instance();
    auto context = std::make_shared<MatchContext>(clock, std::make_shared<Random>(options.seed));
    context->diagnostics = options.diagnostics;
    const GameModeConfig config = GameModeConfig::aiVsAi(false, nullptr, nullptr);
    context->events = std::make_shared<SeatViewOnlySink>(config.viewingSeat() == 1 ? Player::player1 : Player::player2);
    ComputerSeatHooks hooks;
    GameManager game(context, &hooks);
    SelfPlayResult result;
    try {
        Random random = matchSetupRandom(*context, std::nullopt);
        MatchSetup setup = chooseMatchSetup(pool, config, random, *context, "SelfPlay");
        AIPersonalityManager::instance().loadAll();
        beginMatch(game, std::move(setup), std::nullopt, "SelfPlay");
    } catch (const std::exception& error) {
        result.reason = std::string("Failed to initialize: ") + error.what();
        co_return result;
    }
    for (Player seat : {Player::player1, Player::player2})
        hooks.seat(game,
                   std::make_unique<AIController>(seat, game, AIConfig::matchSeatDefaults(),
                                                  computerSeatPersonality(config, seat == Player::player1 ? 1 : 2)));
    const GameState& state = game.state();

    game.apply(game_action::MulliganDone{Player::player1, false});
    game.apply(game_action::EndMulligan{Player::player1});
    spawnDetached(game.startTurnProcessing(), "SelfPlay");
    while (state.phase != GamePhase::gameOver && state.turnNumber <= options.maxCycles)
        co_await selfPlayWait(clock, 1000);

    result.finished = state.phase == GamePhase::gameOver;
    result.cycles = state.turnNumber;
    if (const GameOverResult over = checkGameOver(state); over.isOver) {
        result.winner = over.winner ? game.getPlayerName(*over.winner) : std::string("Draw");
        result.reason = over.reason.value_or("");
    }
    result.actionLog = state.log;
    game.stopLoop();
    hooks.stop();
    co_return result;
}

}  // namespace quorvane::selfplay
