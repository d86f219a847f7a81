#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "support/unit_fixtures.h"

namespace quorvane::testing {

// What MatchFixture::place puts on the board: a unit of a new card made from `card`, or of `cardRef`
// when given.
struct PlacedUnit {
    UnitCardRecipe card{};
    std::shared_ptr<const CardModel> cardRef{};
    Player owner = Player::player1;
    Position at{7, 7};
    std::string id{};  // empty: "<seat>_unit_<n>" from the match's id counter
    UnitPlacement placement{};
};

// A small builder of match states for engine tests: a fresh GameState on the built-in board (no walls
// unless asked for) with its own MatchContext (a seeded generator, the process clock unless another is
// given, no action sink and silent diagnostics), with helpers to place units, hand out cards and set
// Flow, phase and turn.
//
//   MatchFixture match;
//   auto knight = match.place({.card = {.atk = 3}, .at = {7, 7}});
//   auto goblin = match.place({.card = {.hp = 2}, .owner = Player::player2, .at = {6, 7}});
//   match.phase(GamePhase::battlePhase);
class MatchFixture {
public:
    struct Options {
        bool startingWalls = false;
        std::string player1Name = "Alice";
        std::string player2Name = "Bob";
        std::uint64_t seed = 1;
        Clock* clock = nullptr;  // null: the process clock (a test's VirtualTime when it installed one)
    };

    MatchFixture() : MatchFixture(Options{}) {}
    explicit MatchFixture(Options options);

    GameState& state() { return *state_; }
    GameState* operator->() { return state_.get(); }
    MatchContext& context() { return *state_->context; }

    // Places the unit with GameState::placeUnit; throws std::logic_error when the placement is refused,
    // so that a broken set-up fails loudly.
    UnitRef place(PlacedUnit unit);
    // Places the unit as the seat's champion (category champion) and records it on the player state.
    UnitRef placeChampion(Player seat, Position at, UnitCardRecipe card = {});
    // Places the unit as the seat's castle (category building) and records it on the player state.
    UnitRef placeCastle(Player seat, Position at, UnitCardRecipe card = {});

    MatchFixture& hand(Player seat, std::vector<std::shared_ptr<const CardModel>> cards);
    MatchFixture& deck(Player seat, std::vector<std::shared_ptr<const CardModel>> cards);
    MatchFixture& flow(Player seat, int flow, int cap = 10);
    MatchFixture& phase(GamePhase phase);
    MatchFixture& turn(int turnNumber);
    MatchFixture& current(Player seat);
    // Marks the cells as seen by the seat, as a vision pass would.
    MatchFixture& sees(Player seat, std::vector<Position> cells);

private:
    std::unique_ptr<GameState> state_;
};

// A spell card ("spell" type) of the given cost and karma.
std::shared_ptr<const CardModel> makeSpellCard(int cost = 4, std::string karma = "neutral",
                                               std::string id = "spell_test");

}  // namespace quorvane::testing
