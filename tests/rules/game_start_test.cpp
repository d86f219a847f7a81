/*
 * Checks what castles, relics and units give at game start, at turn start and when a unit is
 * summoned. Cards come either from short JSON effects or from the packaged data, go through the
 * static functions of `GameStartSystem`, and are judged by the returned totals, log lines and
 * visuals. Castle and relic checks need only a card or a single unit, while the unit and summon
 * checks build a board with `MatchFixture` and pass in its units, and its tiles where the terrain
 * counts.
 */
#include "rules/game_start_system.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/match_fixture.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::effectFromJson;
using testing::MatchFixture;
using testing::packagedCard;

using Lines = std::vector<std::string>;

// Parses each JSON text into an effect of a castle card, keeping the order given. The name is what
// the expected log lines start with.
std::shared_ptr<const CardModel> cardWith(std::vector<const char*> effects, std::string name = "Keep") {
    return testing::makeUnitCard({.name = std::move(name), .subtype = "castle", .isCastle = true},
                                 [&](CardModel& card) {
                                     for (const char* effect : effects)
                                         card.effects.push_back(effectFromJson(effect));
                                 });
}

UnitOnBoard castleOf(std::shared_ptr<const CardModel> card) {
    return UnitOnBoard(std::move(card), "castle", Player::player1, {13, 7});
}

TEST(GameStartTest, CastleFlowAndDrawsAddUpWithOneLineEach) {
    // Only the first two effects count. The third has the turn-start trigger, so its 5 cards must
    // not be added, and the game-start heal yields neither a total nor a line.
    auto castle = castleOf(cardWith({R"({"trigger":"on_game_start","effect":"gain_flow","value":2})",
                                     R"({"trigger":"on_game_start","effect":"draw_cards","int_value":1})",
                                     R"({"trigger":"on_turn_start","effect":"draw_cards","value":5})",
                                     R"({"trigger":"on_game_start","effect":"heal","value":5})"}));
    GameStartResult result = GameStartSystem::processGameStartEffects(castle, "Alice");
    EXPECT_EQ(result.flowBonus, 2);
    EXPECT_EQ(result.extraCards, 1);
    EXPECT_EQ(result.logs, (Lines{"Keep: Alice starts with +2 Max Flow", "Keep: Alice draws 1 extra card"}));
    // A draw without visuals adds to `extraCards` but asks for no pop-up.
    EXPECT_TRUE(result.drawEffects.empty());
}

TEST(GameStartTest, RelicsSayAdditionalFlowAndCardsMayWriteTheirOwnLine) {
    // A relic's line says "additional Flow" where a castle's says "Max Flow".
    auto coin = packagedCard("minor_arcana/relic_sunstone_coin");
    EXPECT_EQ(GameStartSystem::processRelicGameStartEffects("Bob", *coin).logs,
              Lines{"Sunstone Coin: Bob starts with +1 additional Flow"});
    auto chalice = packagedCard("minor_arcana/relic_chalice_of_flow");
    GameStartResult own = GameStartSystem::processRelicGameStartEffects("Bob", *chalice);
    EXPECT_EQ(own.flowBonus, 1);
    EXPECT_EQ(own.logs, Lines{"Chalice of Flow: Bob raises the Chalice of Flow."});

    // The card's own message replaces the standard line, and every `{player}` in it is filled in,
    // not just the first.
    auto twice = cardWith({R"({"trigger":"on_game_start","effect":"draw_cards","value":3,
                               "action_log":{"message":"{player} and {player} again"}})"});
    EXPECT_EQ(GameStartSystem::processGameStartEffects(castleOf(twice), "Player 1").logs,
              Lines{"Keep: Player 1 and Player 1 again"});
}

TEST(GameStartTest, DrawAmountsReadTheEffectsInteger) {
    struct Case {
        const char* value;
        std::int64_t cards;
        const char* line;
    };
    // A string holding an integer is parsed, while "two" and 2.5 give no integer and fall back to
    // one card. The lines also cover singular and plural.
    const Case cases[] = {
        {R"("2")", 2, "Keep: Alice draws 2 extra cards"},
        {R"("two")", 1, "Keep: Alice draws 1 extra card"},
        {R"(2.5)", 1, "Keep: Alice draws 1 extra card"},
    };
    for (const Case& c : cases) {
        // The joined string is a temporary that lives until the end of this statement, so its
        // `c_str()` pointer is good only while `cardWith` parses it.
        auto card = cardWith(
            {(std::string(R"({"trigger":"on_game_start","effect":"draw_cards","value":)") + c.value + "}").c_str()});
        GameStartResult result = GameStartSystem::processGameStartEffects(castleOf(card), "Alice");
        EXPECT_EQ(result.extraCards, c.cards) << c.value;
        EXPECT_EQ(result.logs, Lines{c.line}) << c.value;
    }
}

TEST(GameStartTest, ADrawWithVisualsAsksForItsPopUp) {
    // The first effect has complete visuals, and its description becomes the pop-up message. The
    // second has no description and a `hold_ms` that is text.
    auto card = cardWith({R"({"trigger":"on_game_start","effect":"draw_cards","int_value":2,"description":"Scouts",
                              "vfx":{"vfx_id":"card_draw_gold","duration_ms":800},
                              "notification_popup":{"hold_ms":2000}})",
                          R"({"trigger":"on_game_start","effect":"draw_cards","vfx":{"vfx_id":"x","duration_ms":1},
                              "notification_popup":{"hold_ms":"long"}})"});
    GameStartResult result = GameStartSystem::processGameStartEffects(castleOf(card), "Alice");
    ASSERT_EQ(result.drawEffects.size(), 2u);
    const DrawVfxInfo& info = result.drawEffects[0];
    EXPECT_EQ(info.vfxId, "card_draw_gold");
    EXPECT_EQ(info.durationMs, 800);
    EXPECT_EQ(info.cardCount, 2);
    EXPECT_EQ(info.cardName, "Keep");
    EXPECT_EQ(info.message, "Scouts");
    EXPECT_EQ(info.popupConfig, (NotificationPopupConfig{.holdMs = 2000}));
    EXPECT_FALSE(info.position);
    // A pop-up object that does not read loses only the pop-up settings.
    EXPECT_FALSE(result.drawEffects[1].message);
    EXPECT_FALSE(result.drawEffects[1].popupConfig);
}

TEST(GameStartTest, PopUpSettingsReadDefaultsWideningAndCutting) {
    // Only `hold_ms` is given, so the other seven values checked here are the defaults.
    NotificationPopupConfig config = NotificationPopupConfig::fromJson(Json{{"hold_ms", 2000}});
    EXPECT_FALSE(config.anchorOnUnit);
    EXPECT_EQ(config.anchorX, 0.5);
    EXPECT_EQ(config.anchorY, 0.0);
    EXPECT_EQ(config.offsetX, 0.0);
    EXPECT_EQ(config.offsetY, 60.0);
    EXPECT_EQ(config.fadeInMs, 400);
    EXPECT_EQ(config.holdMs, 2000);
    EXPECT_EQ(config.fadeOutMs, 300);

    // The integer 1 widens to 1.0 for a fractional setting, while 250.9 is cut to 250 for a whole
    // number of milliseconds.
    NotificationPopupConfig mixed =
        NotificationPopupConfig::fromJson(Json{{"anchor_x", 1}, {"fade_in_ms", 250.9}, {"anchor_on_unit", true}});
    EXPECT_EQ(mixed.anchorX, 1.0);
    EXPECT_EQ(mixed.fadeInMs, 250);
    EXPECT_EQ(NotificationPopupConfig::fromJson(mixed.toJson()), mixed);
    // All eight settings are written out, including those still at their defaults.
    EXPECT_EQ(mixed.toJson().size(), 8u);
    // Read directly, a setting of the wrong type throws. The draw effect in the test above meets
    // the same kind of mistake but only goes without its pop-up settings.
    EXPECT_THROW(NotificationPopupConfig::fromJson(Json{{"offset_y", "high"}}), JsonFormatError);
}

TEST(GameStartTest, TurnIntervalsFireFromTheirFirstTurn) {
    // Returns the turns from 1 to 9 on which a castle with the given condition draws cards.
    auto every = [](const char* condition) {
        auto card =
            cardWith({(std::string(R"({"trigger":"on_turn_start","effect":"draw_cards",)") + condition + "}").c_str()});
        UnitOnBoard castle = castleOf(card);
        std::vector<int> turns;
        for (int turn = 1; turn <= 9; ++turn)
            if (GameStartSystem::processTurnStartEffects(castle, turn, "Alice").cardsToDraw > 0)
                turns.push_back(turn);
        return turns;
    };
    // Without `min_turn` the count starts at turn 1, then adds the interval: 1, 4, 7.
    EXPECT_EQ(every(R"("effect_condition":{"type":"turn_interval","params":{"interval":3}})"),
              (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(every(R"("effect_condition":{"type":"turn_interval","params":{"interval":3,"min_turn":2}})"),
              (std::vector<int>{2, 5, 8}));
    // A negative interval counts by its size: -2 from turn 4 gives 4, 6, 8.
    EXPECT_EQ(every(R"("effect_condition":{"type":"turn_interval","params":{"interval":-2,"min_turn":4}})"),
              (std::vector<int>{4, 6, 8}));
    // Interval 0 fires once, on `min_turn`, and must not end in a division by zero.
    EXPECT_EQ(every(R"("effect_condition":{"type":"turn_interval","params":{"interval":0,"min_turn":2}})"),
              (std::vector<int>{2}));
    // A condition of another type does not hold the castle's draw back, so it fires on every turn.
    EXPECT_EQ(every(R"("effect_condition":{"type":"on_tile_type","params":{}})"),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // The packaged castle draws nothing on turn 2 and one card on turn 3, and its line names the
    // turn.
    UnitOnBoard sanctum(packagedCard("minor_arcana/castle_king_spades"), "c", Player::player1, {13, 7});
    EXPECT_EQ(GameStartSystem::processTurnStartEffects(sanctum, 2, "Alice").cardsToDraw, 0);
    TurnStartResult third = GameStartSystem::processTurnStartEffects(sanctum, 3, "Alice");
    EXPECT_EQ(third.cardsToDraw, 1);
    EXPECT_EQ(third.logs, Lines{"Sanctum of Renewal: Alice draws 1 card (Turn 3)"});
}

TEST(GameStartTest, UnitFlowCountsEachCoveredCellOnTheNamedTiles) {
    MatchFixture match;
    auto flowEffect = effectFromJson(R"({"trigger":"on_turn_start","effect":"flow_gain","int_value":1,
                           "effect_condition":{"type":"on_tile_type","params":{"tile_types":["grass"]}}})");
    // The first four cells are the whole 2 by 2 area under Big; the fifth is for the opponent's
    // unit, which stands on matching grass and must still not count for player 1.
    for (Position cell : {Position{9, 9}, Position{9, 10}, Position{10, 9}, Position{10, 10}, Position{3, 3}})
        match->tiles[cell].type = TileType::grass;
    match->tiles[Position{11, 3}].type = TileType::water;
    auto big = match.place({.card = {.name = "Big", .width = 2, .height = 2, .effects = {flowEffect}}, .at = {9, 9}});
    // Has the same effect and owner as Big but stands on water, which is not among the named
    // tiles.
    match.place({.card = {.name = "Wader", .effects = {flowEffect}}, .at = {11, 3}});
    match.place({.card = {.name = "Theirs", .effects = {flowEffect}}, .owner = Player::player2, .at = {3, 3}});

    UnitTurnStartResult result =
        GameStartSystem::processUnitTurnStartEffects(match->unitsByPosition, Player::player1, "Alice", match->tiles);
    EXPECT_EQ(result.flowGain, 4);
    // Big is listed once per matching cell, with one log line each, so a reader of `units` must
    // expect repeats.
    EXPECT_EQ(result.units, (std::vector<UnitRef>(4, big)));
    EXPECT_EQ(result.logs, Lines(4, "Big: Alice gains +1 Flow"));
}

TEST(GameStartTest, PackagedRiverSpiritGainsFlowOnlyOnTheRiver) {
    MatchFixture match;
    match->tiles[Position{7, 2}].type = TileType::river;
    match->tiles[Position{9, 2}].type = TileType::grass;
    auto spirit = packagedCard("minor_arcana/unit_white_017");
    // Both units share one card, so the tile under them is all that can make the difference.
    auto wet = match.place({.cardRef = spirit, .at = {7, 2}});
    match.place({.cardRef = spirit, .at = {9, 2}});
    UnitTurnStartResult result =
        GameStartSystem::processUnitTurnStartEffects(match->unitsByPosition, Player::player1, "Alice", match->tiles);
    EXPECT_EQ(result.flowGain, 1);
    EXPECT_EQ(result.units, std::vector<UnitRef>{wet});
}

TEST(GameStartTest, PackagedSanctumGivesItsBonusPerTouchingCellToItsOwnSide) {
    MatchFixture match;
    // The packaged castle (passive summon_bonus_hp 2), two cells wide: (12, 7) and (12, 8).
    Json wide = testing::packagedCardJson("minor_arcana/castle_king_spades");
    // The width is changed in the JSON before the model is built, which keeps the packaged effects
    // as they are.
    wide["stats"]["width"] = 2;
    auto sanctum = CardModel::sharedFromJson(wide);
    match.place({.cardRef = sanctum, .at = {12, 7}, .placement = {.category = UnitCategory::building}});
    // (12, 7) is straight ahead and (12, 8) is diagonal, and both count as touching: 2 + 2 = 4.
    const Position twoTouch{11, 7};  // touches both cells
    SummonBonusResult bonus = GameStartSystem::getSummonBonusHp(match->unitsByPosition, twoTouch, Player::player1);
    EXPECT_EQ(bonus.bonusHp, 4);
    EXPECT_EQ(bonus.sourceName, "Sanctum of Renewal");
    EXPECT_EQ(bonus.message, "Sanctum of Renewal grants +4 HP to summoned unit");

    // The same cell asked for by the other side: no bonus, and name and message stay unset.
    SummonBonusResult enemy = GameStartSystem::getSummonBonusHp(match->unitsByPosition, twoTouch, Player::player2);
    EXPECT_EQ(enemy.bonusHp, 0);
    EXPECT_FALSE(enemy.sourceName);
    EXPECT_FALSE(enemy.message);
}

TEST(GameStartTest, SummonBonusValuesAreCutOrParsed) {
    struct Case {
        Json value;
        std::int64_t bonus;
    };
    // 1.9 is cut to 1 and "3" is parsed; text that is no number, a negative value and an object
    // all give 0.
    const Case cases[] = {{1.9, 1}, {"3", 3}, {"lots", 0}, {-2, 0}, {Json::object(), 0}};
    for (const Case& c : cases) {
        MatchFixture match;
        // `int_value` 9 is there as a decoy: the bonus must come from `value`, even where that
        // yields 0.
        Json effect = {{"trigger", "passive"}, {"effect", "summon_bonus_hp"}, {"value", c.value}, {"int_value", 9}};
        match.place(
            {.card = {.name = "Keep", .subtype = "castle", .effects = {CardEffect::fromJson(effect)}}, .at = {12, 7}});
        // (11, 7) touches the one-cell castle at (12, 7) once, so the bonus equals the value as
        // read.
        EXPECT_EQ(GameStartSystem::getSummonBonusHp(match->unitsByPosition, {11, 7}, Player::player1).bonusHp, c.bonus)
            << c.value.dump();
    }
}

}  // namespace
}  // namespace quorvane
