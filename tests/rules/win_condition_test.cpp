/*
 * Runs the game-over rules over a table of champion and castle HP for two seats. Each row is
 * turned into two PlayerState objects by seat(), which builds its pieces with piece(), and the
 * outcome of checkGameOver is compared with the expected GameOverResult. getWinner and isGameOver
 * are asked about the same states, so the three functions must agree.
 */
#include "rules/win_condition.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/player_state.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

// A piece's state in a case: not placed yet, or on the board with this many HP.
using Hp = std::optional<int>;
constexpr Hp kNotPlaced = std::nullopt;

std::shared_ptr<UnitOnBoard> piece(Hp hp, Player owner, const std::string& id) {
    // Tests whether a value is present, not the value itself, so 0 HP gives a fallen piece on the
    // board while kNotPlaced gives a null pointer.
    if (!hp)
        return nullptr;
    auto unit = std::make_shared<UnitOnBoard>(testing::makeUnit({}, id, owner));
    // Set after the unit is built, so a case can start at 0 or below, such as -7.
    unit->currentHp = *hp;
    return unit;
}

// The name also appears in the expected reasons: seat "Ana" yields "Ana's Champion was defeated!".
PlayerState seat(Player player, const std::string& name, Hp championHp, Hp castleHp) {
    PlayerState state(player, name, testing::makeUnitCard(), nullptr, {});
    state.champion = piece(championHp, player, name + "_champion");
    state.castle = piece(castleHp, player, name + "_castle");
    return state;
}

TEST(WinCondition, EveryWayAMatchCanStandOrEnd) {
    struct Case {
        const char* label;
        Hp champion1, castle1, champion2, castle2;
        GameOverResult expected;
    };
    const std::vector<Case> cases{
        {"set-up: nothing placed", kNotPlaced, kNotPlaced, kNotPlaced, kNotPlaced, GameOverResult::ongoing()},
        {"everyone standing", 30, 40, 1, 1, GameOverResult::ongoing()},
        {"player 1's champion falls", 0, 40, 30, 40,
         GameOverResult::victory(Player::player2, "Ana's Champion was defeated!")},
        {"player 2's castle falls", 30, 40, 30, 0,
         GameOverResult::victory(Player::player1, "Bo's Castle was destroyed!")},
        {"HP below 0 counts as fallen", 30, 40, -7, 40,
         GameOverResult::victory(Player::player1, "Bo's Champion was defeated!")},
        {"champion and castle of one seat: the champion text", 0, 0, 30, 40,
         GameOverResult::victory(Player::player2, "Ana's Champion was defeated!")},
        {"a castle falls before any champion is placed", kNotPlaced, 0, kNotPlaced, 40,
         GameOverResult::victory(Player::player2, "Ana's Castle was destroyed!")},
        {"both champions", 0, 40, 0, 40, GameOverResult::draw()},
        {"one champion and the other castle", 0, 40, 30, 0, GameOverResult::draw()},
        {"one castle and the other champion", 30, 0, 0, 40, GameOverResult::draw()},
        {"both castles", 30, 0, 30, 0, GameOverResult::draw()},
    };
    for (const Case& c : cases) {
        // Adds the row's label to a failure message, since the rows share the same expectations.
        SCOPED_TRACE(c.label);
        PlayerState player1 = seat(Player::player1, "Ana", c.champion1, c.castle1);
        PlayerState player2 = seat(Player::player2, "Bo", c.champion2, c.castle2);
        const GameOverResult result = checkGameOver(player1, player2);
        EXPECT_EQ(result.isOver, c.expected.isOver);
        EXPECT_EQ(result.winner, c.expected.winner);
        EXPECT_EQ(result.reason, c.expected.reason);
        EXPECT_EQ(getWinner(player1, player2), c.expected.winner);
        EXPECT_EQ(isGameOver(player1, player2), c.expected.isOver);
    }
    // The draw rows compare checkGameOver with draw() itself, so the wording is pinned here as a
    // literal.
    EXPECT_EQ(GameOverResult::draw().reason, "Both players lost simultaneously!");
}

}  // namespace
}  // namespace quorvane
