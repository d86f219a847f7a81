/*
 * Runs the computer's whole main phase on one crowded board and checks the order of its steps, its
 * passive mode and what happens when sending an action fails. buildBusyMainPhase gives every step
 * something to do, and willingPersonality removes the chance that an item is held back. One test
 * compares the complete action list and the order of the phase headings, another expects a wait
 * and no action, and the last makes one kind of action throw and checks how far the run still
 * gets.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "computer/ai_main_phase_fixture.h"
#include "support/packaged_cards.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

std::shared_ptr<AIPersonality> willingPersonality() {
    auto personality = std::make_shared<AIPersonality>(AIPersonality::defaultPersonality());
    personality->strategy.aggressionLevel = 2.0;  // every item willingness roll passes
    return personality;
}

// The id identifies the card in actions, while the log uses the name, here "Stone Post". Material
// and terrain match the builder and the grass cells that buildBusyMainPhase lays out, and without
// those the card has nowhere to go.
CardRef stoneStructure(const std::string& id) {
    return makeUnitCard({.id = id, .name = "Stone Post", .move = 1}, [](CardModel& card) {
        card.cost = 1;
        card.material = "stone";
        card.stats->placementTerrain = std::vector<std::string>{"grass"};
    });
}

// Player 2 with a 2x2 piece shut in its base, a builder, a unit that raises tokens, an enemy in sight
// and a hand for every step; spells it cannot pay keep the hand over its limit for the socket step.
void buildBusyMainPhase(MainPhaseMatch& match) {
    // Makes the token known to the game before any ability is used, since one of the units placed
    // below raises tokens.
    match.game.registerTokenCards({packagedToken("token_zombie")});
    match.clearBoardButWalls();
    // Player 2's gate is at (3, 7). The piece is two cells wide and cannot pass it, so the walls
    // at (3, 6) and (3, 8) come down. Its two item slots leave room for the sword.
    match.place(makeUnitCard({.name = "Siege Ox", .move = 2, .itemSlots = 2, .width = 2, .height = 2}), {1, 6});
    match.place(packagedCard("minor_arcana/unit_white_016"), {5, 3});
    for (Position cell : Position{5, 3}.orthogonalNeighbors())
        match.state().getTile(cell)->type = TileType::grass;
    match.place(packagedCard("minor_arcana/unit_black_040"), {6, 10});
    match.place(makeUnitCard({.name = "Scout"}), {6, 13}, Player::player1);
    // The order matters: Stone Post is expected as entry [0] in the logged hand.
    std::vector<CardRef> hand = {stoneStructure("stone_post"), packagedCard("minor_arcana/item_sword_of_dawn"),
                                 packagedCard("minor_arcana/trap_snare_net"),
                                 packagedCard("minor_arcana/socket_black_072")};
    // Each of these costs 11 and the player starts with 10 Flow, so none can be cast and all seven
    // are still in hand when the socket step comes. With the four cards above, the hand starts at
    // 11.
    for (int i = 0; i < 7; ++i)
        hand.push_back(makeSpellCard(11, "neutral", "dear_spell_" + std::to_string(i)));
    match.own().hand = hand;
}

TEST(AIMainPhase, OneSeededRunPlaysEveryStepThroughTheFacade) {
    MainPhaseMatch match({.personality = willingPersonality()});
    buildBusyMainPhase(match);
    DecisionLines lines;
    match.probe().mainPhase();

    // The full list fixes both which actions are sent and their order. Walls fall before the
    // summon, and the ability comes last.
    EXPECT_EQ(match.actionNames(),
              (std::vector<std::string>{"demolish_wall", "demolish_wall", "summon", "equip_item", "place_trap",
                                        "socket", "socket", "toggle_socket", "activate_ability"}));
    EXPECT_EQ(match.actions[0].position, Position(3, 6));
    EXPECT_EQ(match.actions[1].position, Position(3, 8));
    EXPECT_EQ(match.actions[5].cardId, "socket_black_072");
    EXPECT_EQ(match.actions[6].cardId, "dear_spell_0") << "hand management sheds an unaffordable card";
    const std::vector<std::string> phases = {
        "--- Main Phase Actions Start ---",   "Hand contents:",
        "--- Summon Phase Start ---",         "--- Spell Phase Start ---",
        "--- Item Phase Start ---",           "--- Trap Phase Start ---",
        "--- Socket Phase Start ---",         "--- Activated Ability Phase Start ---",
        "--- Main Phase Actions Complete ---"};
    // Starting at -1 lets the first heading sit at index 0. Each index must exceed the one before,
    // so a heading that is missing or out of order fails.
    int previous = -1;
    for (const std::string& phase : phases) {
        const int at = lines.indexOf(phase);
        EXPECT_GT(at, previous) << phase;
        previous = at;
    }
    EXPECT_TRUE(lines.has("  [0] Stone Post (unit, cost: 1)"));
    // Of the 10 Flow, 4 remain. The first 1 subtracted is the Stone Post; the unaffordable spells
    // cost nothing because they are never cast.
    EXPECT_EQ(match.own().flow, 10 - 1 - 2 - 1 - 2);
    EXPECT_EQ(match.own().occupiedSocketCount(), 2);
}

TEST(AIMainPhase, PassiveModeOnlyWaits) {
    // Uses the same board and personality as the full run, so there is plenty to do and the mode
    // alone explains the empty action list.
    MainPhaseMatch match({.personality = willingPersonality(), .config = {.mode = AIMode::passive}});
    buildBusyMainPhase(match);
    DecisionLines lines;
    const auto before = match.time.clock().nowMicros();
    match.probe().mainPhase();
    EXPECT_EQ(lines.lines,
              (std::vector<std::string>{"--- Main Phase Actions Start ---", "Passive mode - doing nothing"}));
    // The wait is half a second, measured on the match's own clock in microseconds.
    EXPECT_EQ(match.time.clock().nowMicros() - before, 500'000);
    EXPECT_TRUE(match.actions.empty());
}

// Shows three depths of failure. Summon and item errors are caught for the single card, so the
// step still writes its closing line with a count of 0. Socket and ability errors end their own
// step, which loses its closing line, but the run goes on. Trap and wall errors end the run.
TEST(AIMainPhase, StepsNeverThrowToTheirCaller) {
    struct Case {
        const char* name;
        // Compared with the action name in the message; every other action goes through normally,
        // so the run reaches the failing step in its usual state.
        const char* failingAction;  // the action whose report throws
        std::vector<std::string> errorLines;
        const char* stillWritten;  // a later line that the failure does not prevent
        const char* notWritten;    // a line that the failure skips
    };
    const Case cases[] = {
        {"summon",
         "summon",
         {"ERROR: Exception during summon of Stone Post", "Exception: peer gone"},
         "Summon phase complete. Units summoned this turn: 0",
         nullptr},
        {"item",
         "equip_item",
         {"ERROR: Exception during item equip of Sword of Dawn", "Exception: peer gone"},
         "Item phase complete. Items played: 0",
         nullptr},
        {"socket",
         "socket",
         {"ERROR: Exception during socket phase", "Exception: peer gone"},
         "--- Activated Ability Phase Start ---",
         "Socket phase complete. Sockets occupied: 1/5"},
        {"ability",
         "activate_ability",
         {"ERROR: Exception during activated ability phase", "Exception: peer gone"},
         "--- Main Phase Actions Complete ---",
         "Activated ability phase complete"},
        // The wall and trap steps have no handler of their own: the whole run ends.
        {"trap",
         "place_trap",
         {"ERROR: Exception during main phase actions", "Exception: peer gone"},
         nullptr,
         "--- Socket Phase Start ---"},
        {"wall",
         "demolish_wall",
         {"ERROR: Exception during main phase actions", "Exception: peer gone"},
         nullptr,
         "--- Summon Phase Start ---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainPhaseMatch match({.personality = willingPersonality()});
        buildBusyMainPhase(match);
        // Must be set before mainPhase runs. The lambda refers to the current case by reference,
        // which holds because the post is used only within this round of the loop.
        match.controller->post = recordingPost(match.game, [&](const GameActionMessage& message) {
            if (message.action == c.failingAction)
                throw std::runtime_error("peer gone");
        });
        DecisionLines lines;
        EXPECT_NO_THROW(match.probe().mainPhase());
        const int error = lines.indexOf(c.errorLines[0]);
        ASSERT_GE(error, 0);
        // The second error line has to follow the first directly, so the message is tied to the
        // step that failed.
        EXPECT_EQ(lines.lines[error + 1], c.errorLines[1]);
        // A null pointer in the case means that there is no such line to check; for the trap and
        // wall rows nothing later is expected by name.
        if (c.stillWritten) {
            EXPECT_TRUE(lines.has(c.stillWritten)) << c.stillWritten;
        }
        if (c.notWritten) {
            EXPECT_FALSE(lines.has(c.notWritten)) << c.notWritten;
        }
    }
}

}  // namespace
}  // namespace quorvane::testing
