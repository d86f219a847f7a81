/*
 * Checks how the computer player values, sockets and arms its socket cards, and how it uses
 * activated abilities. The value and relevance tests call one scoring function through the probe
 * with a board built for each case. The step tests give the seat a hand or a unit, run the whole
 * step and compare posted actions, log lines and the resulting state. Where a step depends on
 * chance, the set-up either makes the outcome certain or the checks accept each possible result.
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

// Builds a socket card of cost 2. With no oneShot value the card gets no socket configuration at
// all; true makes a trigger card and false a continuous one.
CardRef socketCard(const std::string& id, std::optional<bool> oneShot, std::vector<CardEffect> effects) {
    auto card = std::make_shared<CardModel>();
    card->id = id;
    card->name = id;
    card->type = "lumenar_socket";
    card->rarity = "common";
    card->cost = 2;
    if (oneShot) {
        LumenarSocketConfig config;
        config.oneShot = *oneShot;
        card->socketConfig = config;
    }
    card->effects = std::move(effects);
    return card;
}

// ---- Socket value and trigger relevance ----

TEST(AIMainPhaseSockets, CardValueFollowsTheTriggerAndTheBoard) {
    struct Case {
        const char* name;
        CardRef card;
        int turn;
        std::optional<int> championHp;  // of 30; none: no champion
        int ownUnits;                   // besides the champion
        double value;
    };
    // A card without configuration is worth 5, and a trigger with no known condition 8; the other
    // triggers add to that 8. Three pairs mark where a value changes. Summons fall from 11 to 9.5
    // between turns 5 and 6. Champion damage rises from 9.5 to 12 between 18 and 17 of 30 hit
    // points, that is, just below 60 percent. A dying unit is worth 9.5 with three units and 10.5
    // with seven.
    const Case cases[] = {
        {"no socket configuration", socketCard("plain", std::nullopt, {}), 4, 30, 0, 5.0},
        {"trigger without a condition", socketCard("bare", true, {makeEffect("on_play", "draw_card")}), 4, 30, 0, 8.0},
        {"opponent attacks", packagedCard("minor_arcana/socket_black_073"), 4, 30, 0, 12.0},
        {"opponent summons early", packagedCard("minor_arcana/socket_black_070"), 5, 30, 0, 11.0},
        {"opponent summons late", packagedCard("minor_arcana/socket_black_070"), 6, 30, 0, 9.5},
        {"opponent spell", packagedCard("minor_arcana/socket_black_072"), 4, 30, 0, 10.5},
        {"champion damage, no champion", packagedCard("minor_arcana/socket_white_063"), 4, std::nullopt, 0, 8.0},
        {"champion damage, healthy", packagedCard("minor_arcana/socket_white_063"), 4, 18, 0, 9.5},
        {"king damage, wounded", packagedCard("minor_arcana/socket_white_053"), 4, 17, 0, 12.0},
        {"unit dies, three units", packagedCard("minor_arcana/socket_black_071"), 4, std::nullopt, 3, 9.5},
        {"unit dies, many units", packagedCard("minor_arcana/socket_black_071"), 4, std::nullopt, 7, 10.5},
        {"continuous gain_flow", packagedCard("minor_arcana/socket_white_076"), 4, 30, 0, 9.5},
        {"continuous flow_gain", socketCard("spring", false, {makeEffect("start_of_turn", "flow_gain", 1)}), 4, 30, 0,
         9.5},
        {"continuous modify_stat", packagedCard("minor_arcana/socket_white_067"), 4, 30, 0, 8.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainPhaseMatch match;
        match.clearBoard();
        // The record outlives clearBoard, so it is nulled first and set again only when the case
        // gives hit points. Without a champion, the damage trigger stays at the plain 8.
        match.own().champion = nullptr;
        if (c.championHp) {
            match.own().champion =
                match.place(makeUnitCard({.hp = 30}), {1, 7}, std::nullopt, {.category = UnitCategory::champion});
            match.own().champion->currentHp = *c.championHp;
        }
        // Extra units fill row 2 from column 0, so even seven of them stay clear of the champion's
        // cell in row 1.
        for (int i = 0; i < c.ownUnits; ++i)
            match.place(makeUnitCard(), {2, i});
        match.state().turnNumber = c.turn;
        EXPECT_DOUBLE_EQ(match.probe().socketValue(*c.card), c.value);
    }
}

TEST(AIMainPhaseSockets, TriggerRelevanceCountsArmedAndNearbyEnemies) {
    MainPhaseMatch match;
    match.clearBoard();
    match.own().champion =
        match.place(makeUnitCard({.hp = 30}), {1, 7}, std::nullopt, {.category = UnitCategory::champion});
    for (int col : {6, 7, 8, 9})
        match.place(makeUnitCard({.atk = 2}), {3, col}, Player::player1);  // 2, 2, 3, 4 cells from the champion
    // An enemy that cannot attack and stands far from the champion, placed beside the four armed
    // ones.
    match.place(makeUnitCard({.atk = 0}), {10, 1}, Player::player1);
    // One probe serves all the checks: it holds a reference to the controller, so the turn numbers
    // written below are seen at once.
    auto probe = match.probe();
    EXPECT_DOUBLE_EQ(probe.triggerRelevance("when_opponent_attacks"), 0.3) << "four armed units, capped";
    EXPECT_DOUBLE_EQ(probe.triggerRelevance("when_champion_takes_damage"), 0.3);
    EXPECT_DOUBLE_EQ(probe.triggerRelevance("when_opponent_plays_spell"), 0.2);
    EXPECT_DOUBLE_EQ(probe.triggerRelevance("when_ally_attacked"), 0.1);
    // The pairs sit on the edges of the bands: up to turn 3 gives 0.25, turns 4 to 6 give 0.15,
    // and turn 7 gives 0.1.
    const std::pair<int, double> summons[] = {{3, 0.25}, {4, 0.15}, {6, 0.15}, {7, 0.1}};
    for (auto [turn, relevance] : summons) {
        match.state().turnNumber = turn;
        EXPECT_DOUBLE_EQ(probe.triggerRelevance("when_opponent_summons"), relevance) << "turn " << turn;
    }
}

// ---- Socket step ----

TEST(AIMainPhaseSockets, BasicModeSocketsTheMostValuableFirstAndPutsContinuousCardsFaceUp) {
    MainPhaseMatch match;
    // Hand of 5: near the limit, so a trigger socket's chance is 0.7 + 0.3 + relevance, always above 1.
    const CardRef leech = packagedCard("minor_arcana/socket_black_073");
    const CardRef spring = packagedCard("minor_arcana/socket_white_076");
    const CardRef rune = packagedCard("minor_arcana/socket_black_072");
    // The socket cards are held in rising order of value, 9.5, 10.5 and 12, so the step has to
    // reverse them to socket the best first. The two units only bring the hand up to five.
    match.own().hand = {spring, rune, leech, makeUnitCard(), makeUnitCard()};
    std::vector<std::pair<std::string, Player>> faceUp;
    // Records each call with card and seat, so the test can tell that only the continuous card,
    // laid face up, is reported.
    match.controller->onFaceUpContinuousSocket = [&](CardRef card, Player seat) {
        faceUp.emplace_back(card->id, seat);
    };
    DecisionLines lines;
    match.probe().sockets();

    const int sorted = lines.indexOf("Sorted socket cards by AI value:");
    // Must stop the test when the heading is missing, because the lines below are read by their
    // distance from it.
    ASSERT_GE(sorted, 0);
    EXPECT_EQ(lines.lines[sorted + 1], "  Gold Leech: 12.0");
    EXPECT_EQ(lines.lines[sorted + 2], "  Counter Rune: 10.5");
    EXPECT_EQ(lines.lines[sorted + 3], "  Wellspring: 9.5");
    // The 20 percent is the relevance of 0.2 that a spell trigger gets from
    // evaluateTriggerRelevance.
    EXPECT_TRUE(lines.has("  -> Trigger type \"when_opponent_plays_spell\" bonus: +20%"));

    std::vector<std::string> socketed;
    for (const GameActionMessage& message : match.actions) {
        if (message.action == "toggle_socket")
            continue;  // arming or disarming a trigger is told to the peer too
        EXPECT_EQ(message.action, "socket");
        socketed.push_back(message.cardId.value_or("") + (message.faceUp.value_or(false) ? " up" : " down"));
    }
    // Two are certain, the trigger cards. The continuous card's chance is not forced above 1, so a
    // third socket may or may not follow, and the checks on it are conditional.
    ASSERT_GE(socketed.size(), 2u);
    EXPECT_EQ(socketed[0], "socket_black_073 down");
    EXPECT_EQ(socketed[1], "socket_black_072 down");
    // Compares card pointers: the slot holds the same card object as the hand did. Only the
    // continuous card may lie face up.
    for (const SocketedCard* card : match.own().getSocketedCards())
        EXPECT_EQ(card->isFaceUp, card->card == spring);
    if (socketed.size() == 3) {
        EXPECT_EQ(socketed[2], "socket_white_076 up");
        EXPECT_EQ(faceUp, (std::vector<std::pair<std::string, Player>>{{"socket_white_076", Player::player2}}));
        // Slots count from 0, so the third card lands in slot 2.
        EXPECT_TRUE(lines.has("  -> SOCKETED Wellspring in slot 2 (face-up/ACTIVATE)"));
    }
    // Both trigger cards came out of the slot enabled and were switched off by the same step.
    EXPECT_TRUE(lines.has("  Gold Leech: disabling (was true)"));
    // A card socketed on the current turn is not to be enabled yet, the same rule as the "socketed
    // this cycle" case further down.
    for (const SocketedCard* card : match.own().getSocketedCards()) {
        if (card->isTrigger()) {
            EXPECT_FALSE(card->isEnabled);
        }
    }
    EXPECT_TRUE(lines.hasPrefix("Socket phase complete. Sockets occupied: "));
}

TEST(AIMainPhaseSockets, OverTheHandLimitShedsUnaffordableThenCheapCards) {
    MainPhaseMatch match;
    // Fills slots 0 to 2 and leaves 3 and 4 free, which allows exactly two more cards.
    for (int slot = 0; slot < 3; ++slot)
        match.own().sockets[slot].emplace("s" + std::to_string(slot), makeSpellCard(1, "neutral", "old"),
                                          Player::player2, slot, 1);
    const CardRef one = makeSpellCard(1, "neutral", "one");
    const CardRef four = makeSpellCard(4, "neutral", "four");
    const CardRef two = makeSpellCard(2, "neutral", "two");
    // Eight cards, five of them units, with the spells spread between them so that a wrong hand
    // index would show. With a Flow of 3, the spell of cost 4 cannot be played and goes first. Of
    // the two that can be paid for, the cheaper one follows, and the spell of cost 2 stays in
    // hand.
    match.own().hand = {makeUnitCard(), one, makeUnitCard(), four, makeUnitCard(), two, makeUnitCard(), makeUnitCard()};
    match.own().flow = 3;
    DecisionLines lines;
    match.probe().sockets();

    ASSERT_EQ(match.actions.size(), 2u);
    EXPECT_EQ(match.actions[0].cardId, "four");
    // The position in the hand before anything has left it.
    EXPECT_EQ(match.actions[0].cardIndex, 3);
    EXPECT_EQ(match.actions[0].slotIndex, 3);
    EXPECT_EQ(match.actions[0].faceUp, false);
    EXPECT_EQ(match.actions[1].cardId, "one");
    EXPECT_EQ(match.actions[1].slotIndex, 4);
    // Eight cards less the two socketed ones; by then all five slots are taken.
    EXPECT_EQ(match.own().hand.size(), 6u);
    EXPECT_TRUE(lines.has("Still over hand limit, socketing non-lumenar cards..."));
    EXPECT_TRUE(lines.has("  -> SOCKETED four in slot 3 (hand management)"));
    EXPECT_TRUE(lines.has("Socket phase complete. Sockets occupied: 5/5"));
}

TEST(AIMainPhaseSockets, FullSlotsEndTheStepAtOnce) {
    MainPhaseMatch match;
    for (int slot = 0; slot < 5; ++slot)
        match.own().sockets[slot].emplace("s" + std::to_string(slot), packagedCard("minor_arcana/socket_black_072"),
                                          Player::player2, slot, 1);
    // A card the step would otherwise value highly, so only the full slots can hold it back.
    match.own().hand = {packagedCard("minor_arcana/socket_black_073")};
    DecisionLines lines;
    match.probe().sockets();
    // Compares the whole list: the step must log this one line and nothing after it.
    EXPECT_EQ(lines.lines, (std::vector<std::string>{"No empty socket slots available"}));
}

TEST(AIMainPhaseSockets, TriggersAreEnabledOnlyWhenTheirConditionCanComeTrue) {
    struct Case {
        const char* name;
        const char* trigger;
        // Compared with the match's turn, which the fixture sets to 4: a value of 4 means the card
        // was socketed this turn, 3 means it was there before.
        int socketedOn;
        bool enemyArmedNearChampion;
        bool ownWall;
        bool enabled;
    };
    // The first case has every condition met and is still refused, because the card is new this
    // turn. The others differ only in their condition: an armed enemy for attacks, an enemy close
    // by for champion damage, and an own unit other than the champion for a death. A standing wall
    // counts as such a unit. A trigger with no rule of its own is enabled.
    const Case cases[] = {
        {"socketed this cycle", "when_opponent_plays_spell", 4, true, true, false},
        {"opponent spell", "when_opponent_plays_spell", 3, false, false, true},
        {"attacks without armed enemies", "when_opponent_attacks", 3, false, false, false},
        {"attacks with an armed enemy", "when_opponent_attacks", 3, true, false, true},
        {"champion damage, enemy 2 cells away", "when_champion_takes_damage", 3, true, false, true},
        {"champion damage, nobody near", "when_king_takes_damage", 3, false, false, false},
        {"unit dies, a wall stands", "when_your_unit_dies", 3, false, true, true},
        {"unit dies, only the champion", "when_your_unit_dies", 3, false, false, false},
        {"other condition", "when_ally_attacked", 3, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainPhaseMatch match;
        match.clearBoard();
        match.own().champion =
            match.place(makeUnitCard({.hp = 30}), {1, 7}, std::nullopt, {.category = UnitCategory::champion});
        if (c.enemyArmedNearChampion)
            match.place(makeUnitCard({.atk = 2}), {3, 7}, Player::player1);
        // Carries the id of the starting walls and the building category, so it stands in for one
        // of them on the cleared board.
        if (c.ownWall)
            match.place(makeUnitCard({.id = "token_wall"}), {3, 5}, std::nullopt,
                        {.category = UnitCategory::building, .blocksMovement = true});
        // Built on its own and passed straight in; it never occupies one of the player's slots.
        const SocketedCard socketed("s", socketCard("t", true, {makeEffect(c.trigger, "draw_card")}), Player::player2,
                                    0, c.socketedOn);
        EXPECT_EQ(match.probe().shouldEnable(socketed, c.trigger), c.enabled);
    }
}

// ---- Activated abilities ----

TEST(AIMainPhaseAbilities, TokensGoNextToTheNearestEnemy) {
    struct Case {
        const char* name;
        std::vector<Position> enemies;
        Position chosen;
    };
    // With the enemy at (5, 9), cell (5, 7) is 2 away and (5, 5) is 4 away, so the second cell
    // wins. With enemies at (5, 3) and (5, 9), each cell is 2 from its nearest enemy, and the
    // first one listed is kept.
    const Case cases[] = {
        {"one enemy to the right", {{5, 9}}, {5, 7}},
        {"equally close: the earlier cell", {{5, 3}, {5, 9}}, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainPhaseMatch match;
        match.clearBoard();
        for (Position enemy : c.enemies)
            match.place(makeUnitCard(), enemy, Player::player1);
        EXPECT_EQ(match.probe().tokenCell({{5, 5}, {5, 7}}), c.chosen);
    }
    // With no enemy there is nothing to measure, and the cell is drawn from the candidates. The
    // test therefore accepts either.
    MainPhaseMatch empty;
    empty.clearBoard();
    const Position drawn = empty.probe().tokenCell({{5, 5}, {5, 7}});
    EXPECT_TRUE(drawn == Position(5, 5) || drawn == Position(5, 7));
}

TEST(AIMainPhaseAbilities, SummonsATokenThroughTheFacadeAndTriesEachAbilityOnce) {
    MainPhaseMatch match;
    // The token's card has to be known to the game before the ability can put it on the board.
    match.game.registerTokenCards({packagedToken("token_zombie")});
    match.clearBoard();
    // The enemy is placed in the same row, four columns to the right. Of the cells around the
    // caller, (4, 8) is the nearest to it, at distance 3, and this fixes the expected placement.
    auto caller = match.place(packagedCard("minor_arcana/unit_black_040"), {4, 7});
    match.place(makeUnitCard(), {4, 11}, Player::player1);
    DecisionLines lines;
    match.probe().abilities();

    EXPECT_TRUE(lines.has("Gravecaller has 1 activated abilities"));
    EXPECT_TRUE(lines.has("  Ability 0 (summon_token) score: 18.0"));
    EXPECT_TRUE(lines.has("  -> Selected placement: Position(4, 8)"));
    ASSERT_EQ(match.actionNames(), (std::vector<std::string>{"activate_ability"}));
    EXPECT_EQ(match.actions[0].unitId, caller->instanceId);
    // For this action the slot index carries the number of the ability, here the first.
    EXPECT_EQ(match.actions[0].slotIndex, 0);
    EXPECT_EQ(match.actions[0].position, Position(4, 8));
    // No card is named because this ability is paid for in Flow alone, which falls from 10 to 8.
    EXPECT_FALSE(match.actions[0].cardId);
    ASSERT_NE(match.state().getUnitAt({4, 8}), nullptr);
    EXPECT_EQ(match.own().flow, 8);

    // The ability has been used this turn, so the second run must refuse it and leave the action
    // count at one.
    match.probe().abilities();
    EXPECT_TRUE(lines.hasPrefix("  Ability 0 (summon_token) cannot be used: "));
    EXPECT_EQ(match.actions.size(), 1u);
}

TEST(AIMainPhaseAbilities, DiscardCostsTakeTheLeastValuedCardAndNeedAHandOfThree) {
    MainPhaseMatch match;
    match.clearBoard();
    // A barter ability whose author marks it as worth using whatever the hand.
    match.place(
        makeUnitCard({.name = "Barterer",
                      .move = 1,
                      .effects = {effectFromJson(R"({"trigger": "activated_ability", "effect": "discard_for_flow",
                                  "value_map": {"flow_gain": 1}, "cost_config": {"type": "discard_card", "amount": 1},
                                  "ai_hint": {"intent": "buff"}})")}}),
        {4, 7});
    match.own().flow = 5;
    // Two cards are one short of the needed three, so the first run refuses even though a card of
    // low priority is there to give up.
    match.own().hand = {taggedUnitCard({.id = "keep"}, "attacker", 6), taggedUnitCard({.id = "low"}, "attacker", 2)};
    DecisionLines lines;
    match.probe().abilities();
    EXPECT_TRUE(lines.has("  -> Would discard, but hand too small (2)"));
    EXPECT_TRUE(match.actions.empty());

    // Brings the hand to three and ties with "low" at priority 2. The tie goes to the card that
    // comes first in the hand.
    match.own().hand.push_back(taggedUnitCard({.id = "low_too"}, "attacker", 2));
    match.probe().abilities();
    // Both cheap cards were given only an id, so the log shows the default unit name; the action's
    // card id below tells them apart.
    EXPECT_TRUE(lines.has("  -> Discarding Test Unit for cost"));
    ASSERT_EQ(match.actions.size(), 1u);
    EXPECT_EQ(match.actions[0].cardId, "low");
    EXPECT_EQ(match.own().hand.size(), 2u);
    // Once "low" has gone, the equal card moves down to position 1, behind the one of priority 6.
    EXPECT_EQ(match.own().hand[1]->id, "low_too");
}

TEST(AIMainPhaseAbilities, NothingAfterTheEndOfTheMatch) {
    MainPhaseMatch match;
    // The board is not cleared here: the match needs its champions, and the unit has an ability it
    // could otherwise use.
    match.place(packagedCard("minor_arcana/unit_black_040"), {4, 7});
    // A champion at 0 hit points ends the match. The step must notice this before it looks at any
    // unit, hence the comparison with a single line.
    match.state().player1.champion->currentHp = 0;
    DecisionLines lines;
    match.probe().abilities();
    EXPECT_EQ(lines.lines, (std::vector<std::string>{"Game is over - skipping activated ability phase"}));
}

}  // namespace
}  // namespace quorvane::testing
