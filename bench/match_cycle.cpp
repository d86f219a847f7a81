#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include "bench_support.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/virtual_clock.h"
#include "match/game_manager.h"

namespace {

using namespace quorvane;

std::shared_ptr<const CardModel> benchUnitCard(const std::string& id, int speed) {
    auto card = std::make_shared<CardModel>();
    card->id = id;
    card->name = id;
    card->type = "unit";
    CardStats stats;
    stats.hp = 30;
    stats.speed = speed;
    card->stats = std::move(stats);
    return card;
}

// Every seat is played by the computer, which takes 600 ms of virtual time for each main phase and battle
// turn; the loop ends after the first battle phase.
class ComputerSeatsOnly final : public MatchHooks {
public:
    ComputerSeatsOnly(Clock& clock, GameManager*& game) : clock_(clock), game_(game) {}
    bool isNonLocalTurn() const override { return true; }
    bool isPlayedElsewhere(Player) const override { return true; }
    QCoro::Task<void> playMainPhaseElsewhere() override { co_await clock_.delay(600); }
    QCoro::Task<void> playBattleUnitElsewhere(UnitRef) override { co_await clock_.delay(600); }
    void phaseChanged(GamePhase phase) override {
        if (phase == GamePhase::postCombatPhase)
            clock_.singleShot(0, [this] { game_->stopLoop(); });
    }

private:
    Clock& clock_;
    GameManager*& game_;
};

// One cycle of the turn loop (both seats' turns and the shared battle phase) with 20 units on the board,
// every seat played by the computer, in virtual time; the match is reset after its first battle phase.
void BM_MatchCycle(benchmark::State& bench) {
    bench::ensureCoreApplication();
    auto previous = Log::setCaptureHook([](const std::string&) {});
    VirtualClock clock;
    GameManager* running = nullptr;
    ComputerSeatsOnly hooks(clock, running);
    GameManager game(std::make_shared<MatchContext>(clock, std::make_shared<Random>(1)), &hooks);
    running = &game;
    game.setRandomSeed(1);
    for (auto _ : bench) {
        bench.PauseTiming();
        game.initializeGame(benchUnitCard("champion_a", 3), bench::spellDeck("a"), "A", benchUnitCard("champion_b", 3),
                            bench::spellDeck("b"), "B", {.debugMode = true, .player1IsAI = true, .player2IsAI = true});
        game.apply(game_action::EndMulligan{});
        GameState& state = game.arrangeState();
        for (int i = 0; i < 16; ++i) {
            const Player owner = i % 2 == 0 ? Player::player1 : Player::player2;
            auto unit = std::make_shared<UnitOnBoard>(benchUnitCard("unit_" + std::to_string(i), i % 5),
                                                      state.generateInstanceId("u"), owner,
                                                      Position{5 + (i / 8) * 3, 3 + i % 8});
            state.placeUnit(unit, unit->position);
        }
        bench.ResumeTiming();
        QCoro::waitFor(game.startTurnProcessing());
    }
    Log::setCaptureHook(previous);
}
BENCHMARK(BM_MatchCycle)->Unit(benchmark::kMicrosecond);

}  // namespace
