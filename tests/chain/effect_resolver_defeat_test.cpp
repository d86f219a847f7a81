/*
 * Checks what happens once an action leaves a unit without HP. A shared table sets up one killing
 * blow per action, and two tests run through it on a fresh board each time. With a listener for
 * defeats, the listener must get the unit and its killer once, and the unit stays where it is.
 * Without a listener, the unit goes from the board to its owner's scrap pile. The last test has
 * the listener remove a second victim before the resolver reports it.
 */
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "resolver_action_fixture.h"

namespace quorvane {
namespace {

using testing::MatchFixture;
using testing::ResolverActionTest;
using UnitRef = EffectResolver::UnitRef;

// A link that takes the victim's last HP, with the unit that it names as the one dealing the blow.
struct Blow {
    ChainLink link;
    UnitRef victim;
    // Null where nobody is credited: the two bursts that start from a position, and the unit that
    // pays with its own HP.
    UnitRef killer;
};

// The caster stands on (7, 7); the victim, 3 HP, on (7, 8).
struct DefeatCase {
    const char* label;
    // Gets an empty board and must place every unit the link needs, since nothing carries over
    // from another case.
    std::function<Blow(MatchFixture&)> arrange;
};

UnitRef caster(MatchFixture& board) {
    return board.place({.card = {.name = "Caster", .hp = 9}, .at = {7, 7}});
}
UnitRef victim(MatchFixture& board, Player owner = Player::player2) {
    return board.place({.card = {.id = "card_victim", .name = "Victim", .hp = 3}, .owner = owner, .at = {7, 8}});
}

// Built on first use and shared by the tests. The lambdas capture nothing, so each can run again
// on another board with the same outcome. Every link takes 5 HP from a unit that has 3, so the
// blow is lethal in all cases.
const std::vector<DefeatCase>& defeatCases() {
    using testing::makeLink;
    static const std::vector<DefeatCase> cases{
        {"deal_damage",
         [](MatchFixture& board) {
             auto source = caster(board);
             auto target = victim(board);
             return Blow{makeLink("deal_damage", {.value = Json(5), .source = source, .target = target}), target,
                         source};
         }},
        {"damage_killer",
         [](MatchFixture& board) {
             auto source = caster(board);
             // The unit to be hit is passed in the link context under "killerUnit" and not as the
             // target. Credit for its defeat goes to the source.
             auto killer = victim(board);
             return Blow{
                 makeLink("damage_killer",
                          {.value = Json(5), .source = source, .linkContext = ContextData{{"killerUnit", killer}}}),
                 killer, source};
         }},
        {"deal_damage_area",
         [](MatchFixture& board) {
             auto source = caster(board);
             auto target = victim(board);
             // The link names no target, so the action has to find the victim on the cell next to
             // the source.
             return Blow{makeLink("deal_damage_area", {.value = Json{{"damage", 5}}, .source = source}), target,
                         source};
         }},
        {"damage_all_visible_enemies",
         [](MatchFixture& board) {
             auto source = caster(board);
             auto target = victim(board);
             // The victim's cell is put in player 1's sight first; no other case needs this.
             board.sees(Player::player1, {{7, 8}});
             return Blow{makeLink("damage_all_visible_enemies", {.value = Json(5), .source = source}), target, source};
         }},
        {"deal_damage_all_enemies",
         [](MatchFixture& board) {
             auto source = caster(board);
             auto target = victim(board);
             return Blow{makeLink("deal_damage_all_enemies", {.value = Json(5), .source = source}), target, source};
         }},
        {"spirit_light_burst",
         [](MatchFixture& board) {
             // There is no source unit. The burst starts from (7, 7), one cell away from the
             // victim, so the expected killer is null.
             auto target = victim(board);
             return Blow{
                 makeLink("spirit_light_burst", {.value = Json{{"base_damage", 5}},
                                                 .linkContext = ContextData{{"effectPosition", Position{7, 7}}}}),
                 target, nullptr};
         }},
        {"deal_damage_to_enemies_nearby",
         [](MatchFixture& board) {
             auto target = victim(board);
             return Blow{makeLink("deal_damage_to_enemies_nearby",
                                  {.value = Json(5), .linkContext = ContextData{{"effectPosition", Position{7, 7}}}}),
                         target, nullptr};
         }},
        {"sacrifice_hp_draw",
         [](MatchFixture& board) {
             // The payer is the source and the victim at once: it owes 5 HP and has 3. It is not
             // reported as its own killer.
             auto payer = victim(board, Player::player1);
             return Blow{makeLink("sacrifice_hp_draw", {.value = Json(5), .source = payer}), payer, nullptr};
         }},
        {"buff_target",
         [](MatchFixture& board) {
             auto source = caster(board);
             auto target = victim(board);
             // Losing HP through a negative buff has to end in the same death handling as damage,
             // with the source as the killer.
             return Blow{makeLink("buff_target", {.value = Json{{"hp", -5}}, .source = source, .target = target}),
                         target, source};
         }},
        {"buff_adjacent",
         [](MatchFixture& board) {
             auto source = caster(board);
             // This victim is on the caster's own side, and the caster still counts as its killer.
             auto ally = victim(board, Player::player1);
             return Blow{makeLink("buff_adjacent", {.value = Json{{"hp", -5}}, .source = source}), ally, source};
         }},
    };
    return cases;
}

class DefeatTest : public ResolverActionTest {
protected:
    void SetUp() override {
        ResolverActionTest::SetUp();
        withoutPresentation();
    }
};

TEST_F(DefeatTest, AUnitWithoutHpLeftGoesToTheMatchsDeathHandlingWithWhoeverDealtTheBlow) {
    for (const DefeatCase& c : defeatCases()) {
        MatchFixture board;
        const Blow blow = c.arrange(board);
        std::vector<std::pair<UnitRef, UnitRef>> defeated;
        // Set anew on each pass because it refers to that pass's list. It only records and removes
        // nothing, which the last check of the loop depends on.
        heard.onUnitDefeated = [&](const UnitRef& unit, const UnitRef& killer) { defeated.emplace_back(unit, killer); };
        EXPECT_TRUE(resolver.resolve(blow.link, board.state()).isSuccess) << c.label;
        EXPECT_LE(blow.victim->currentHp, 0) << c.label;
        // Stops here on a wrong count, as the lines below read the first entry. A second entry
        // would mean the same death was reported twice.
        ASSERT_EQ(defeated.size(), 1u) << c.label;
        EXPECT_EQ(defeated[0].first, blow.victim) << c.label;
        EXPECT_EQ(defeated[0].second, blow.killer) << c.label;
        // Taking the unit off the board is the death handling's part.
        EXPECT_EQ(board->getUnitById(blow.victim->instanceId), blow.victim) << c.label;
    }
}

TEST_F(DefeatTest, WithoutDeathHandlingTheUnitSimplyLeavesTheBoard) {
    for (const DefeatCase& c : defeatCases()) {
        MatchFixture board;
        const Blow blow = c.arrange(board);
        EXPECT_TRUE(resolver.resolve(blow.link, board.state()).isSuccess) << c.label;
        // The blow still holds the victim, so its id and owner can be read after it has left the
        // board.
        EXPECT_EQ(board->getUnitById(blow.victim->instanceId), nullptr) << c.label;
        EXPECT_EQ(board->getUnitAt({7, 8}), nullptr) << c.label;
        ASSERT_EQ(board->getPlayerState(blow.victim->owner).scrapPile.size(), 1u) << c.label;
        EXPECT_EQ(board->getPlayerState(blow.victim->owner).scrapPile[0]->id, "card_victim") << c.label;
        // A caster may remain, but nobody with zero HP or less may be left standing.
        for (const UnitRef& unit : board->allUnits())
            EXPECT_GT(unit->currentHp, 0) << c.label << ": " << unit->card->name;
    }
}

TEST_F(DefeatTest, AUnitTakenAlongByAnEarlierDeathIsNotDefeatedTwice) {
    MatchFixture board;
    auto source = caster(board);
    auto first = board.place({.card = {.name = "First", .hp = 2}, .owner = Player::player2, .at = {3, 3}});
    auto second = board.place({.card = {.name = "Second", .hp = 2}, .owner = Player::player2, .at = {3, 5}});
    std::vector<std::string> defeated;
    heard.onUnitDefeated = [&](const UnitRef& unit, const UnitRef&) {
        defeated.push_back(unit->card->name);
        // The first one's death takes the other along.
        board->removeUnit(first);
        // Second is off the board before its own turn comes, so the resolver has to notice that
        // and not report it.
        board->removeUnit(second);
    };
    EffectResolutionResult result = resolver.resolve(
        testing::makeLink("deal_damage_all_enemies", {.value = Json(2), .source = source}), board.state());
    // Both units had 2 HP and took 2 damage, so the message counts two destroyed although only
    // First reached the listener.
    EXPECT_EQ(result.message, "Dealt 2 damage to 2 enemy units (2 destroyed)");
    EXPECT_EQ(defeated, (std::vector<std::string>{"First"}));
}

}  // namespace
}  // namespace quorvane
