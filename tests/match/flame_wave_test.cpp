// A Flame Wave through the match's door: it strikes every cell of its line before anything leaves the board,
// and the end is decided once, after the blow: a wave that fells both champions is a draw, whichever seat's
// champion stands first in the line.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/random.h"
#include "match/game_manager.h"
#include "model/match_event.h"
#include "rules/vision_pass.h"
#include "rules/win_condition.h"
#include "support/packaged_cards.h"
#include "support/recording_event_sink.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

constexpr Position kWaveDjinnCell{7, 7};
// The wave's line from the Djinn toward row 0: three cells.
constexpr Position kWaveNear{6, 7};
constexpr Position kWaveFar{5, 7};

// A started match in player 1's battle turn of a Hellfire Djinn, Flow to pay for its wave.
struct WaveBoard {
    explicit WaveBoard(Clock& clock)
        : context(std::make_shared<MatchContext>(clock, std::make_shared<Random>(3))), game(context) {
        std::vector<CardRef> deck;
        for (int i = 0; i < 30; ++i)
            deck.push_back(makeUnitCard({.id = "wave_deck_" + std::to_string(i), .name = "Deck"}));
        game.initializeGame(makeUnitCard({.id = "alice_champion", .name = "Alice Champion", .isHeroUnit = true}), deck,
                            "Alice", makeUnitCard({.id = "bob_champion", .name = "Bob Champion", .isHeroUnit = true}),
                            deck, "Bob", {.debugMode = true, .player1IsAI = true, .player2IsAI = true});
        game.apply(game_action::EndMulligan{});
        GameState& state = game.arrangeState();
        for (int row = 3; row <= 9; ++row)
            for (int col = 5; col <= 9; ++col) {
                if (const UnitRef unit = state.getUnitAt({row, col}))
                    state.removeUnit(unit);
                Tile* tile = state.getTile({row, col});
                tile->type = TileType::grass;
                tile->upgrade.reset();
            }
        djinn = std::make_shared<UnitOnBoard>(packagedCard("minor_arcana/unit_black_043"), "djinn", Player::player1,
                                              kWaveDjinnCell);
        if (!state.placeUnit(djinn, kWaveDjinnCell))
            throw std::logic_error("cannot place the Djinn");
        state.player1.flow = 5;
        state.phase = GamePhase::battlePhase;
        game.arrangeBattleUnit(djinn);
        context->events = events;
    }

    // The seat's champion, at `hp`, moved to `cell`.
    UnitRef champion(Player seat, Position cell, std::int64_t hp) {
        GameState& state = game.arrangeState();
        const UnitRef unit = state.getPlayerState(seat).champion;
        state.removeUnit(unit);
        unit->position = cell;
        if (!state.placeUnit(unit, cell))
            throw std::logic_error("cannot move the champion to " + cell.toString());
        unit->currentHp = hp;
        calculateVision(state, Player::player1);
        calculateVision(state, Player::player2);
        return unit;
    }

    std::shared_ptr<MatchContext> context;
    GameManager game;
    std::shared_ptr<RecordingEventSink> events = std::make_shared<RecordingEventSink>();
    UnitRef djinn;
};

// The results the match reported.
std::vector<match_events::GameOver> resultsOf(const RecordingEventSink& sink) {
    std::vector<match_events::GameOver> results;
    for (const MatchEvent& event : sink.events)
        if (const auto* over = std::get_if<match_events::GameOver>(&event))
            results.push_back(*over);
    return results;
}

TEST(FlameWave, StrikesTheWholeLineThenDecidesOnceABothChampionsWaveIsADraw) {
    struct Case {
        const char* name;
        std::int64_t ownHp, enemyHp;
        bool ownFirst;  // the caster's champion stands nearer the Djinn
        GameOverResult result;
    };
    const GameOverResult draw = GameOverResult::draw();
    const std::vector<Case> cases = {
        {"both champions, the caster's first", 1, 1, true, draw},
        {"both champions, the enemy's first", 1, 1, false, draw},
        {"the enemy champion only", 5, 1, true,
         GameOverResult::victory(Player::player1, "Bob's Champion was defeated!")},
        {"the caster's champion only", 1, 5, false,
         GameOverResult::victory(Player::player2, "Alice's Champion was defeated!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualTime time;
        WaveBoard board(time.clock());
        const UnitRef own = board.champion(Player::player1, c.ownFirst ? kWaveNear : kWaveFar, c.ownHp);
        const UnitRef enemy = board.champion(Player::player2, c.ownFirst ? kWaveFar : kWaveNear, c.enemyHp);
        ActionResult result = board.game.apply(
            game_action::UseBattleAbility{Player::player1, board.djinn->instanceId, nullptr, kWaveNear});
        ASSERT_TRUE(result.applied()) << result.error().value_or("");
        ASSERT_TRUE(result.sequence);

        auto wave = std::move(*result.sequence);
        // The flames sweep first: the line is struck only once they are through.
        EXPECT_EQ(own->currentHp, c.ownHp);
        EXPECT_EQ(enemy->currentHp, c.enemyHp);
        EXPECT_EQ(runTask(std::move(wave)), std::nullopt);

        const GameState& state = board.game.state();
        // The wave's 2 fire damage: the champions have no fire defence.
        EXPECT_EQ(own->currentHp, std::max<std::int64_t>(0, c.ownHp - 2));
        EXPECT_EQ(enemy->currentHp, std::max<std::int64_t>(0, c.enemyHp - 2));
        const GameOverResult decided = quorvane::checkGameOver(state);
        EXPECT_TRUE(decided.isOver);
        EXPECT_EQ(decided.winner, c.result.winner);
        EXPECT_EQ(decided.reason, c.result.reason);
        const std::vector<match_events::GameOver> reported = resultsOf(*board.events);
        if (c.result.winner) {
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(reported.front().winner, c.result.winner);
            EXPECT_EQ(reported.front().reason, c.result.reason);
        } else {
            // Nobody is named the winner: the draw is the turn loop's to end.
            EXPECT_TRUE(reported.empty());
            EXPECT_EQ(state.getUnitById(own->instanceId), nullptr);
            EXPECT_EQ(state.getUnitById(enemy->instanceId), nullptr);
        }
    }
}

}  // namespace
}  // namespace quorvane::testing
