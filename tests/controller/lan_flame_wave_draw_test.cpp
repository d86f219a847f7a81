// A Flame Wave that fells both champions in a network match between two copies joined through real sockets:
// whichever seat's person casts it, both copies end in the same draw and keep it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "match/game_manager.h"
#include "model/player_state.h"
#include "rules/vision_pass.h"
#include "rules/win_condition.h"
#include "support/lan_match_pair.h"
#include "support/packaged_cards.h"

namespace quorvane::testing {
namespace {

using Side = LanMatchPair::Side;

GameModeConfig waveSeat(GameModeConfig config) {
    config.showPreBattleIntro = false;
    return config;
}

Side& waveSideOf(LanMatchPair& pair, Player seat) {
    return seat == Player::player1 ? pair.host() : pair.client();
}

// Each seat's Hellfire Djinn, away from where the seats set up, put alike on both copies before the mulligan.
std::string djinnOf(Player seat) {
    return std::string("wave_djinn_") + std::string(enumName(seat));
}

void placeDjinns(GameState& state) {
    for (const auto& [seat, cell] :
         {std::pair{Player::player1, Position{9, 2}}, std::pair{Player::player2, Position{5, 12}}}) {
        Tile* tile = state.getTile(cell);
        tile->type = TileType::grass;
        tile->upgrade.reset();
        state.placeUnit(std::make_shared<UnitOnBoard>(packagedCard("unit_black_043"), djinnOf(seat), seat, cell), cell);
    }
}

// Both copies in the battle turn of `seat`'s Djinn, its person waiting to act; each side's person ends its main
// phases and its other units' turns on the way. The Djinn.
UnitRef reachBattleTurnOf(LanMatchPair& pair, Player seat) {
    pair.setUpBothSeats(12);
    const auto actingUnit = [&](Side& side) -> UnitRef {
        const UnitRef& unit = side.harness->match().turns().currentBattleUnit();
        return side.state().phase == GamePhase::battlePhase && unit && unit->instanceId == djinnOf(seat) ? unit
                                                                                                         : nullptr;
    };
    const bool reached =
        pair.passUntil([&](Side& side) { return actingUnit(side) != nullptr; },
                       [&] {
                           const UnitRef onHost = actingUnit(pair.host());
                           const UnitRef onClient = actingUnit(pair.client());
                           return onHost && onClient && onHost->instanceId == onClient->instanceId &&
                                  waveSideOf(pair, seat).harness->match().turns().isWaitingForBattleAction();
                       });
    EXPECT_TRUE(reached);
    return actingUnit(waveSideOf(pair, seat));
}

// The first way from the unit along which the next two cells lie on the board.
std::optional<Position> lineStep(const GameState& state, Position from) {
    for (const Position step : {Position{-1, 0}, Position{1, 0}, Position{0, -1}, Position{0, 1}}) {
        const Position near{from.row + step.row, from.col + step.col};
        const Position far{near.row + step.row, near.col + step.col};
        if (state.getTile(near) && state.getTile(far))
            return step;
    }
    return std::nullopt;
}

// Run alike on both copies: the acting Djinn's seat has Flow for its wave, and both champions, at their last
// HP, stand on the next two cells of a line of open grass from it (the acting seat's first).
void prepareWave(GameState& state, const UnitRef& actor, Position step) {
    state.getPlayerState(actor->owner).flow = 20;
    const Position cells[] = {{actor->position.row + step.row, actor->position.col + step.col},
                              {actor->position.row + 2 * step.row, actor->position.col + 2 * step.col}};
    const Player seats[] = {actor->owner, actor->owner == Player::player1 ? Player::player2 : Player::player1};
    for (const Position cell : cells) {
        if (const UnitRef there = state.getUnitAt(cell))
            state.removeUnit(there);
        Tile* tile = state.getTile(cell);
        tile->type = TileType::grass;
        tile->upgrade.reset();
        tile->traps.clear();
    }
    for (int at = 0; at < 2; ++at) {
        const UnitRef champion = state.getPlayerState(seats[at]).champion;
        state.removeUnit(champion);
        champion->position = cells[at];
        ASSERT_TRUE(state.placeUnit(champion, cells[at]));
        champion->currentHp = 1;
    }
    calculateVision(state, Player::player1);
    calculateVision(state, Player::player2);
}

TEST(LanFlameWave, AWaveThroughBothChampionsIsTheSameDrawOnBothCopies) {
    for (const Player caster : {Player::player1, Player::player2}) {
        SCOPED_TRACE(caster == Player::player1 ? "cast by the host's person" : "cast by the client's person");
        LanMatchPlan plan;
        plan.seed = 12;
        plan.deckCardIds = std::vector<std::string>(60, "unit_black_003");
        plan.arrange = placeDjinns;
        LanMatchPair pair(plan, waveSeat(GameModeConfig::lanHost("Host", "Client")),
                          waveSeat(GameModeConfig::lanClient("Client", "Host")));
        ASSERT_TRUE(pair.ready());
        const UnitRef unit = reachBattleTurnOf(pair, caster);
        ASSERT_TRUE(unit);
        Side& acting = waveSideOf(pair, caster);
        const std::optional<Position> step = lineStep(acting.state(), unit->position);
        ASSERT_TRUE(step);
        for (Side* side : {&pair.host(), &pair.client()})
            prepareWave(side->state(), side->state().getUnitById(unit->instanceId), *step);
        const Position aim{unit->position.row + step->row, unit->position.col + step->col};

        ActionResult result =
            acting.harness->post(game_action::UseBattleAbility{caster, unit->instanceId, nullptr, aim});
        ASSERT_TRUE(result.applied()) << result.error().value_or("");
        EXPECT_EQ(runTask(ActionResult::finish(std::move(result))), std::nullopt);
        // As the person's input does once the ability has run.
        acting.harness->post(game_action::EndBattleTurn{caster, false});
        ASSERT_TRUE(pair.runUntil([&] {
            return pair.host().state().phase == GamePhase::gameOver &&
                   pair.client().state().phase == GamePhase::gameOver && !pair.flight().any() &&
                   pair.host().harness->session().result().handled && pair.client().harness->session().result().handled;
        }));
        // Long after, nothing has moved the result on either copy.
        runTask(sleepFor(pair.time().clock(), 200'000));
        for (Side* side : {&pair.host(), &pair.client()}) {
            SCOPED_TRACE(side == &pair.host() ? "host's copy" : "client's copy");
            const MatchResult& ended = side->harness->session().result();
            EXPECT_FALSE(ended.winnerSeat);
            EXPECT_EQ(ended.winnerName, "Draw");
            EXPECT_EQ(ended.reason, GameOverResult::draw().reason);
            EXPECT_EQ(side->state().phase, GamePhase::gameOver);
            for (const Player seat : {Player::player1, Player::player2})
                EXPECT_EQ(side->state().getUnitById(side->state().getPlayerState(seat).champion->instanceId), nullptr);
        }
    }
}

}  // namespace
}  // namespace quorvane::testing
