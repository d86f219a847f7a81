/*
 * Checks how the computer player chooses item targets and trap cells, and how its item and trap
 * steps spend the hand. The scoring tests call a single choice through the probe and compare the
 * logged scores or the returned cell. The step tests fill the hand, run the whole step and read
 * the posted actions, the hand, the Flow and the log. Most tests clear the board first, so that
 * only the units they place can affect a score.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "computer/ai_main_phase_fixture.h"
#include "support/packaged_cards.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

// The kind of an item can come from slotType or from subtype, and the target tests use both ways.
// Playing the item costs `cost` plus `equipCost` together.
CardRef itemCard(const std::string& id, int cost, int equipCost, std::optional<std::string> slotType,
                 std::optional<std::string> subtype = std::nullopt) {
    auto card = std::make_shared<CardModel>();
    card->id = id;
    card->name = id;
    card->type = "equipment";
    card->rarity = "common";
    card->cost = cost;
    card->subtype = std::move(subtype);
    ItemConfig config;
    config.equipCost = equipCost;
    config.slotType = std::move(slotType);
    card->itemConfig = config;
    return card;
}

// Changes only the aggression level of the default personality. The tests use values far outside
// the usual middle, 2.0 and -2.0, to force a yes or a no whatever the random draw.
std::shared_ptr<AIPersonality> aggression(double level) {
    auto personality = std::make_shared<AIPersonality>(AIPersonality::defaultPersonality());
    personality->strategy.aggressionLevel = level;
    return personality;
}

// ---- Item target ----

TEST(AIMainPhaseItems, HeroAndFreeSlotsWinAnItemOfNoKind) {
    MainPhaseMatch match;
    match.clearBoard();
    auto hero = match.place(makeUnitCard({.name = "Hero", .isHeroUnit = true, .itemSlots = 3}), {4, 4});
    auto soldier = match.place(makeUnitCard({.name = "Soldier", .itemSlots = 1}), {4, 6});
    DecisionLines lines;
    // The soldier is passed first, so the hero cannot win by its place in the list. Hero status
    // and three free slots against one put it 7 points ahead, 18 to 11.
    EXPECT_EQ(match.probe().itemTarget(*itemCard("charm", 1, 0, "any"), {soldier, hero}), hero);
    EXPECT_TRUE(lines.has("  -> Target scores: Hero=18.0, Soldier=11.0"));
}

TEST(AIMainPhaseItems, ItemKindMeetsRoleWoundsAndTheNearestEnemy) {
    QUORVANE_REQUIRE_TAG_READING();
    struct Case {
        const char* name;
        CardRef item;
        std::vector<std::string> roles;  // of the two candidates, "Left" at (4, 2) and "Right" at (4, 9)
        int rightHp;                     // of 10
        std::optional<Position> enemy;
        // The complete log line. Scores stand in falling order, and equal scores keep the order in
        // which the candidates were passed.
        const char* scores;
    };
    // A candidate with one slot and nothing in its favour scores 11. A fitting role lifts the
    // weapon's attacker to 19, and a fitting role plus wounds lifts the armour's defender to 24.
    // The last two cases agree with a bonus of 10 minus the distance, capped at 5: at distance 7
    // it gives 3, so 14, and at distance 6 it gives 4, so 15.
    const Case cases[] = {
        {"weapon on the attacker",
         itemCard("sword", 1, 0, "weapon"),
         {"defender", "attacker"},
         10,
         {},
         "  -> Target scores: Right=19.0, Left=11.0"},
        {"armour on a wounded defender",
         itemCard("plate", 1, 0, "armor"),
         {"attacker", "defender"},
         4,
         {},
         "  -> Target scores: Right=24.0, Left=11.0"},
        {"consumable heals the wounded",
         itemCard("potion", 1, 0, std::nullopt, "Consumable"),
         {"support", "support"},
         4,
         {},
         "  -> Target scores: Right=16.0, Left=11.0"},
        // Left is 3 cells from the enemy (+5), Right 4 cells (+5 capped) ... both capped: the first wins.
        {"weapon near the enemy",
         itemCard("axe", 1, 0, std::nullopt, "Weapon"),
         {"support", "support"},
         10,
         Position{4, 5},
         "  -> Target scores: Left=16.0, Right=16.0"},
        // Right is 6 cells away (+4), Left 7 cells away (+3).
        {"weapon farther away",
         itemCard("axe", 1, 0, "weapon"),
         {"support", "support"},
         10,
         Position{7, 6},
         "  -> Target scores: Right=15.0, Left=14.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainPhaseMatch match;
        match.clearBoard();
        // Both candidates have the same priority and one slot each, so that only role, wounds and
        // distance can separate them.
        auto left = match.place(taggedUnitCard({.name = "Left", .itemSlots = 1}, c.roles[0], 5), {4, 2});
        auto right = match.place(taggedUnitCard({.name = "Right", .itemSlots = 1}, c.roles[1], 5), {4, 9});
        // Wounds the unit on the board; the card keeps its full hit points.
        right->currentHp = c.rightHp;
        if (c.enemy)
            match.place(makeUnitCard({.name = "Enemy"}), *c.enemy, Player::player1);
        DecisionLines lines;
        match.probe().itemTarget(*c.item, {left, right});
        // On a mismatch the last captured line is printed, with a guard for the case that nothing
        // was logged.
        EXPECT_TRUE(lines.has(c.scores)) << (lines.lines.empty() ? "" : lines.lines.back());
    }
}

// ---- Item step ----

TEST(AIMainPhaseItems, EquipsAtMostTwoThroughTheFacade) {
    MainPhaseMatch match({.personality = aggression(2.0)});  // willing every time
    match.clearBoard();
    // Three slots for three items: neither the slots nor the hand runs out, so the limit per turn
    // is what ends the step.
    auto knight = match.place(makeUnitCard({.name = "Knight", .itemSlots = 3}), {4, 4});
    match.own().hand = {packagedCard("minor_arcana/item_sword_of_dawn"),
                        packagedCard("minor_arcana/item_wardens_charm"),
                        packagedCard("minor_arcana/item_health_potion")};
    DecisionLines lines;
    match.probe().items();

    ASSERT_EQ(match.actionNames(), (std::vector<std::string>{"equip_item", "equip_item"}));
    // The first item comes from position 0 and leaves the hand, which moves the next one down to 0
    // as well.
    EXPECT_EQ(match.actions[0].cardId, "item_sword_of_dawn");
    EXPECT_EQ(match.actions[0].cardIndex, 0);
    EXPECT_EQ(match.actions[1].cardIndex, 0) << "the hand position after the first item left the hand";
    EXPECT_EQ(match.actions[1].unitId, knight->instanceId);
    EXPECT_EQ(knight->equippedItems.size(), 2u);
    EXPECT_TRUE(lines.has("  -> Max items per turn reached"));
    EXPECT_TRUE(lines.has("Item phase complete. Items played: 2"));
}

TEST(AIMainPhaseItems, SkipsWithTheirReasons) {
    struct Case {
        const char* name;
        double aggressionLevel;
        int flow;
        int slots;
        const char* line;
    };
    // Each case breaks one condition and keeps the others met. In the first, cost 2 and equip cost
    // 1 make 3 against a Flow of 2; in the last, the unit has no slot at all.
    const Case cases[] = {
        {"cost and equip cost", 2.0, 2, 1, "  -> Cannot afford (need 3, have 2)"},
        {"unwilling", -2.0, 10, 1, "  -> Decided not to play ("},
        {"no free slot", 2.0, 10, 0, "No units with empty item slots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainPhaseMatch match({.personality = aggression(c.aggressionLevel)});
        match.clearBoard();
        match.place(makeUnitCard({.itemSlots = c.slots}), {4, 4});
        match.own().hand = {itemCard("dear", 2, 1, "any")};
        match.own().flow = c.flow;
        DecisionLines lines;
        match.probe().items();
        // Only the start is compared, because the unwilling line goes on after its bracket. The
        // empty action list then shows that the skip really sent nothing.
        EXPECT_TRUE(lines.hasPrefix(c.line)) << c.line;
        EXPECT_TRUE(match.actions.empty());
    }
}

// ---- Traps ----

TEST(AIMainPhaseTraps, CellScoresFollowBridgeCentreChampionsAndSides) {
    struct Case {
        const char* name;
        std::string targetMode;
        std::vector<Position> cells;
        std::optional<Position> enemyChampion;
        std::optional<Position> ownChampion;
        std::optional<Position> expected;
        // Null where no cell is chosen, since there is no such line to expect.
        const char* chosenLine;
    };
    // The first cell listed is never the expected one, so a choice that merely took the first
    // would fail. Rows 12 and 13 are player 1's deployment rows and are left out for both target
    // modes: the last case passes over (12, 7), the cell beside the own champion, and takes (10,
    // 2).
    const Case cases[] = {
        {"wood bridge in column 7",
         "opponent",
         {{7, 2}, {7, 7}},
         {},
         {},
         Position{7, 7},
         "CHOSEN: Position(7, 7) (score: 33.5)"},
        {"only the own deployment rows", "opponent", {{13, 2}, {12, 11}}, {}, {}, std::nullopt, nullptr},
        {"next to the enemy champion",
         "opponent",
         {{5, 2}, {3, 2}},
         Position{2, 2},
         {},
         Position{3, 2},
         "CHOSEN: Position(3, 2) (score: 23.5)"},
        {"guarding the own champion",
         "opponent",
         {{9, 1}, {9, 12}},
         {},
         Position{10, 12},
         Position{9, 12},
         "CHOSEN: Position(9, 12) (score: 8.5)"},
        {"own-side trap near the own champion",
         "own",
         {{12, 7}, {10, 2}},
         {},
         Position{13, 7},
         Position{10, 2},
         "CHOSEN: Position(10, 2) (score: 6.0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are written from player 1's side, so the computer takes that seat here instead
        // of its usual one.
        MainPhaseMatch match({.seat = Player::player1});
        match.clearBoard();
        // Clearing the board leaves the champion records in place, and these would still count in
        // the score. They are set again only in the cases that name a champion.
        match.state().player1.champion = nullptr;
        match.state().player2.champion = nullptr;
        if (c.enemyChampion)
            match.state().player2.champion = match.place(makeUnitCard(), *c.enemyChampion, Player::player2);
        if (c.ownChampion)
            match.state().player1.champion = match.place(makeUnitCard(), *c.ownChampion);
        // The bridge stands in every case but matters only in the first, the one that offers (7,
        // 7).
        match.state().getTile({7, 7})->upgrade = TileUpgrade::woodBridge();
        auto card = std::make_shared<CardModel>();
        card->id = "test_trap";
        card->name = "Test Trap";
        card->type = "trap";
        TrapConfig config;
        config.targetMode = c.targetMode;
        card->trapConfig = config;
        DecisionLines lines;
        EXPECT_EQ(match.probe().trapCell(c.cells, *card), c.expected);
        // Building a string from a null pointer is not allowed, so the case without a choice must
        // skip this check.
        if (c.chosenLine) {
            EXPECT_TRUE(lines.has(c.chosenLine)) << (lines.lines.empty() ? "" : lines.lines.front());
        }
    }
}

TEST(AIMainPhaseTraps, AnEnemyTrapOnTheCellCostsForty) {
    MainPhaseMatch match({.seat = Player::player1});
    match.clearBoard();
    match.state().player1.champion = nullptr;
    match.state().player2.champion = nullptr;
    // The trap belongs to the other player and lies on the cell listed first. The choice has to
    // move to (3, 2), although that cell is farther from the centre column.
    TileTrap enemyTrap;
    enemyTrap.owner = Player::player2;
    match.state().getTile({3, 7})->traps.push_back(enemyTrap);
    auto card = std::make_shared<CardModel>();
    // This card has no trap configuration, so the choice must also work without a target mode.
    card->type = "trap";
    EXPECT_EQ(match.probe().trapCell({{3, 7}, {3, 2}}, *card), Position(3, 2));
}

TEST(AIMainPhaseTraps, SetsAtMostTwoOnTheBoard) {
    MainPhaseMatch match;
    const CardRef net = packagedCard("minor_arcana/trap_snare_net");
    // Three equal traps with Flow to spare: one is left in hand because of the limit of two, not
    // for want of Flow. The drop from 10 to 8 shows a price of 1 each.
    match.own().hand = {net, packagedCard("minor_arcana/trap_snare_net"), packagedCard("minor_arcana/trap_snare_net")};
    match.own().flow = 10;
    DecisionLines lines;
    match.probe().traps();

    ASSERT_EQ(match.actionNames(), (std::vector<std::string>{"place_trap", "place_trap"}));
    // The cells are read from the actions instead of being fixed in the test. Each one is then
    // checked against both the board and the log.
    for (const GameActionMessage& message : match.actions) {
        ASSERT_TRUE(message.position);
        EXPECT_TRUE(match.state().getTile(*message.position)->hasTrap());
        EXPECT_TRUE(lines.has("Placed trap Snare Net at (" + std::to_string(message.position->row) + ", " +
                              std::to_string(message.position->col) + ")"));
    }
    EXPECT_EQ(match.own().hand.size(), 1u);
    EXPECT_EQ(match.own().flow, 8);
}

TEST(AIMainPhaseTraps, SkipsWithTheirReasons) {
    MainPhaseMatch match;
    match.own().hand = {packagedCard("minor_arcana/trap_ember_runes")};
    // First run: a Flow of 1 against a cost of 2 stops the card at the price check.
    match.own().flow = 1;
    DecisionLines lines;
    match.probe().traps();
    EXPECT_TRUE(lines.has("Cannot afford trap Ember Runes (cost: 2, flow: 1)"));

    // Second run: the Flow is raised so that the card gets past the price check, and the battle
    // phase then leaves it no valid cell. The capture covers both runs, and so does the check for
    // no actions.
    match.own().flow = 10;
    match.state().phase = GamePhase::battlePhase;
    match.probe().traps();
    EXPECT_TRUE(lines.has("No valid positions for trap Ember Runes"));
    EXPECT_TRUE(match.actions.empty());
}

}  // namespace
}  // namespace quorvane::testing
