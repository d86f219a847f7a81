/*
 * Times a computer player's full main phase. Each iteration starts a new match with the timer
 * paused, fills the board, sets phase, seat, turn, hand and flow directly, and lets a fresh
 * AIController run processTurn to its end. A turn can use up cards, flow and free cells, so only
 * the match object, its clock and its random source are kept between iterations. The helpers build
 * the cards in memory, so the run does not depend on packaged card files.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include "bench_support.h"
#include "computer/ai_controller.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/virtual_clock.h"
#include "match/game_manager.h"

namespace {

using namespace quorvane;
using CardRef = std::shared_ptr<const CardModel>;

// adjust is a plain function pointer, so free functions and lambdas without captures fit. It runs
// last and can override whatever was set for the type.
CardRef mainPhaseBenchCard(const std::string& id, const std::string& type, int cost,
                           void (*adjust)(CardModel&) = nullptr) {
    auto card = std::make_shared<CardModel>();
    card->id = id;
    card->name = id;
    card->type = type;
    card->rarity = "common";
    card->karma = "neutral";
    card->cost = cost;
    if (type == "unit") {
        CardStats stats;
        stats.hp = 12;
        stats.atk = 3;
        stats.move = 2;
        stats.speed = 2;
        stats.attackRange = 1;
        stats.itemSlots = 2;
        card->stats = stats;
    }
    if (adjust)
        adjust(*card);
    return card;
}

CardEffect mainPhaseBenchEffect(std::string trigger, std::string effect) {
    CardEffect result;
    result.trigger = std::move(trigger);
    result.effect = std::move(effect);
    result.value = 1;
    return result;
}

// A full hand of every kind the main phase plays: units, an item, a trap, two socket cards and spells.
std::vector<CardRef> mainPhaseBenchHand() {
    // The ten costs add up to 23, against the flow of 10 given to the seat later, which forces a
    // choice among them.
    return {
        mainPhaseBenchCard("bench_soldier", "unit", 2),
        mainPhaseBenchCard("bench_guard", "unit", 3),
        mainPhaseBenchCard("bench_knight", "unit", 4),
        mainPhaseBenchCard("bench_blade", "equipment", 1,
                           [](CardModel& card) {
                               ItemConfig config;
                               config.slotType = "weapon";
                               card.itemConfig = config;
                           }),
        mainPhaseBenchCard("bench_snare", "trap", 1, [](CardModel& card) { card.trapConfig = TrapConfig{}; }),
        mainPhaseBenchCard("bench_leech", "lumenar_socket", 1,
                           [](CardModel& card) {
                               card.socketConfig = LumenarSocketConfig{};
                               card.effects = {mainPhaseBenchEffect("when_opponent_attacks", "drain_gold")};
                           }),
        mainPhaseBenchCard("bench_spring", "lumenar_socket", 3,
                           [](CardModel& card) {
                               LumenarSocketConfig config;
                               config.oneShot = false;
                               card.socketConfig = config;
                               card.effects = {mainPhaseBenchEffect("start_of_turn", "gain_flow")};
                           }),
        mainPhaseBenchCard("bench_bolt", "spell", 2),
        mainPhaseBenchCard("bench_storm", "spell", 5),
        mainPhaseBenchCard("bench_insight", "spell", 1),
    };
}

std::vector<CardRef> mainPhaseBenchDeck(const std::string& prefix) {
    std::vector<CardRef> deck;
    // At cost 9, a filler card drawn during the turn competes with the hand for nearly all of the
    // 10 flow.
    for (int i = 0; i < 30; ++i)
        deck.push_back(mainPhaseBenchCard(prefix + std::to_string(i), "spell", 9));
    return deck;
}

void giveDrawAbility(CardModel& card) {
    card.effects = {mainPhaseBenchEffect("activated_ability", "draw_cards")};
}

// One whole main phase of a computer seat (player 2) with a full hand on a board of 20 units (16 placed,
// the champions and the castles), no pauses, in virtual time. Each repetition is one decision; the p95
// aggregate is the figure to watch.
void BM_ComputerMainPhase(benchmark::State& bench) {
    // QCoro::waitFor below spins a Qt event loop, which needs the application object to exist
    // first.
    bench::ensureCoreApplication();
    auto previous = Log::setCaptureHook([](const std::string&) {});
    VirtualClock clock;
    GameManager game(std::make_shared<MatchContext>(clock, std::make_shared<Random>(3)));
    // Set once per call, outside the loop; with one iteration per call, each repetition begins
    // from the same seed.
    game.setRandomSeed(3);
    AIConfig config;
    config.actionDelayMs = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        game.initializeGame(mainPhaseBenchCard("champion_a", "unit", 0), mainPhaseBenchDeck("a"), "A",
                            mainPhaseBenchCard("champion_b", "unit", 0), mainPhaseBenchDeck("b"), "B",
                            {.debugMode = true, .player1IsAI = true, .player2IsAI = true});
        game.apply(game_action::EndMulligan{});
        // Taken after initializeGame in each iteration, so that the setup below works on the new
        // match.
        GameState& state = game.arrangeState();
        for (int i = 0; i < 16; ++i) {
            const Player owner = i % 2 == 0 ? Player::player1 : Player::player2;
            // Only unit_1 gets the draw ability. Its odd index makes it player2's, so the seat
            // being timed has an activated ability on the board to consider.
            auto card = mainPhaseBenchCard("unit_" + std::to_string(i), "unit", 2, i == 1 ? &giveDrawAbility : nullptr);
            auto unit = std::make_shared<UnitOnBoard>(card, state.generateInstanceId("u"), owner,
                                                      Position{4 + (i / 8) * 5, 3 + i % 8});
            state.placeUnit(unit, unit->position);
        }
        // Both seats see all 15 * 15 = 225 cells. This is written directly; no vision pass is run
        // here.
        for (Player seat : {Player::player1, Player::player2})
            for (int row = 0; row < 15; ++row)
                for (int col = 0; col < 15; ++col)
                    state.visiblePositions[seat].insert(Position{row, col});
        state.phase = GamePhase::mainPhase;
        state.currentPlayer = Player::player2;
        state.turnNumber = 4;
        // Replaces whatever the opening deal gave, so that each run starts from the same ten
        // cards.
        state.player2.hand = mainPhaseBenchHand();
        state.player2.flow = 10;
        state.player2.flowCap = 10;
        AIController computer(Player::player2, game, config);
        bench.ResumeTiming();
        QCoro::waitFor(computer.processTurn());
    }
    Log::setCaptureHook(previous);
}

double mainPhaseP95(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // For 200 values the index is 190, the 191st smallest; the cast drops any fraction. At least
    // one value is expected, which the repetitions supply.
    const std::size_t index = std::min(sorted.size() - 1, static_cast<std::size_t>(sorted.size() * 0.95));
    return sorted[index];
}

BENCHMARK(BM_ComputerMainPhase)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(200)
    ->ComputeStatistics("p95", mainPhaseP95)
    ->ReportAggregatesOnly(true);

}  // namespace
