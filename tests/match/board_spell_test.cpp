// The spells that change the board or both decks: poker gambit, tile upgrades, the hostile token,
// structures, karmic balance and position swaps.

#include <nlohmann/json.hpp>

#include "executor_fixture.h"
#include "foundation/random.h"
#include "match/spell_effect_executor.h"
#include "model/card_effect.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::ExecutorFixture;
using testing::makeEffect;
using testing::runTask;
using Lines = std::vector<std::string>;
using Cards = std::vector<std::shared_ptr<const CardModel>>;

// Builds a card whose cost also serves as its rank and its karma weight. The id is made from the
// name before the name is moved out, so these two steps can't trade places. The suit is fixed to
// hearts, which makes five such cards a flush, and a cost of 2 shows up in the gambit log as 2♥.
std::shared_ptr<const CardModel> costCard(int cost, std::string name, std::string karma = "neutral") {
    auto card = std::make_shared<CardModel>();
    card->id = "card_" + name;
    card->name = std::move(name);
    card->type = "spell";
    card->karma = std::move(karma);
    card->cost = cost;
    card->suit = "hearts";
    return card;
}

// Wraps one effect in a spell, for values that a packaged card would not carry, such as an unknown
// upgrade or token id. The fizzle lines expected from these spells don't contain the name "Board
// Spell", as their wording comes from the effect and not from the card.
std::shared_ptr<const CardModel> spellOf(CardEffect effect) {
    auto card = std::make_shared<CardModel>();
    card->id = "spell_board";
    card->name = "Board Spell";
    card->type = "spell";
    card->karma = "neutral";
    card->effects = {std::move(effect)};
    return card;
}

// Five cards of the given costs, named after their position.
Cards fiveOf(std::vector<int> costs, const std::string& prefix) {
    Cards cards;
    // The index becomes part of the name, so a test can tell equal costs apart: costs 9, 8, 3, 8
    // with prefix "h" give h0, h1, h2, h3, and h1 and h3 both cost 8. The deck length follows the
    // cost list, so four costs give a deck of four.
    for (std::size_t index = 0; index < costs.size(); ++index)
        cards.push_back(costCard(costs[index], prefix + std::to_string(index)));
    return cards;
}

// Runs spells against the fixture's match through one executor that is given the address of the
// hooks. A test can therefore set a hook in its body, after the executor exists, and still see it
// called.
class BoardSpellTest : public ExecutorFixture {
protected:
    BoardSpellTest() {
        hooks.tokenCardLookup = testing::packagedToken;
        hooks.onStateChanged = [this] { ++stateChanges; };
    }

    // Runs the spell's coroutine to its end before returning, so the log, the units and the
    // counters can be read on the next line. Leaving the targets empty is how the tests reach the
    // "no position" and "no target" branches.
    void cast(std::shared_ptr<const CardModel> card, CardActivationTargets targets = {},
              Player caster = Player::player1) {
        runTask(executor.executeSpellEffects(
            CardActivation(caster, std::move(card), CardActivationType::spell, std::move(targets))));
    }

    testing::SlotExecutorHooks hooks;
    SpellEffectExecutor executor{match.state(), diagnosticsSink(), &hooks};
    // Goes up once per state-changed callback. A fizzled spell is expected to leave it alone, and
    // a spell that takes effect to raise it by one, however many log lines it writes.
    int stateChanges = 0;
};

// ---- Poker gambit ----

TEST_F(BoardSpellTest, AGambitNeedsFiveCardsInEachDeck) {
    // Player 2 is one card short. Player 1's deck must still hold five afterwards, which shows
    // that both decks are measured before a card leaves either of them.
    match.deck(Player::player1, fiveOf({1, 2, 3, 4, 5}, "a")).deck(Player::player2, fiveOf({1, 2, 3, 4}, "b"));
    cast(testing::packagedCard("minor_arcana/spell_neutral_jokers_gambit"));
    EXPECT_EQ(newLog(), Lines{"  → Joker's Gambit fizzled (not enough cards in deck)"});
    EXPECT_EQ(match->player1.deck.size(), 5u);
    EXPECT_EQ(stateChanges, 0);
}

TEST_F(BoardSpellTest, TheWinnerKeepsItsChoiceOrItsThreeDearestCards) {
    // Five hearts each: a flush; the higher cards win. Both decks hold exactly five cards.
    const Cards high = fiveOf({9, 8, 3, 8, 5}, "h");
    // The rank orders are 9, 8, 8, 5, 3 for the high hand and 9, 6, 4, 3, 2 for the low one. The
    // top cards tie at 9, so the second card decides, 8 against 6. The low costs also skip 5, so
    // they don't form a straight.
    const Cards low = fiveOf({2, 3, 4, 6, 9}, "l");
    struct Case {
        std::string name;
        Cards player1Deck;
        Cards player2Deck;
        // Indexes into the revealed five cards, or no value when the dialog gives no list. They
        // are paired with the picker below, because the answer counts only if the picker is the
        // winning seat.
        std::optional<std::vector<int>> answer;
        Player picker;
        Player winner;
        Lines kept;
    };
    // In the first case the picks 4, 0, 9 keep h0 and h4: index 9 is out of range and is dropped,
    // and the hand follows deck order instead of pick order. Without a usable answer the three
    // dearest stay, which for costs 9, 8, 3, 8, 5 are h0, h1 and h3. The last case shows that
    // picking two cards is enough.
    const std::vector<Case> cases{
        {"player 1 chooses", high, low, std::vector<int>{4, 0, 9}, Player::player1, Player::player1, {"h0", "h4"}},
        {"player 1 gives no list", high, low, std::nullopt, Player::player1, Player::player1, {"h0", "h1", "h3"}},
        // Picks made for the losing seat are ignored; equal costs keep their deck order.
        {"player 1's picks when player 2 wins",
         low,
         high,
         std::vector<int>{2},
         Player::player1,
         Player::player2,
         {"h0", "h1", "h3"}},
        {"player 2's picks when player 1 wins",
         high,
         low,
         std::vector<int>{2},
         Player::player2,
         Player::player1,
         {"h0", "h1", "h3"}},
        {"player 2 chooses", low, high, std::vector<int>{2, 4}, Player::player2, Player::player2, {"h2", "h4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new match for each case keeps hands, decks and log lines from one case out of the
        // next, so the hand and the last log line can be compared exactly.
        testing::MatchFixture board{testing::MatchFixture::Options{.clock = &time.clock()}};
        showEffectsOf(board);
        testing::SlotExecutorHooks localHooks;
        SpellEffectExecutor local{board.state(), {}, &localHooks};
        board.deck(Player::player1, c.player1Deck).deck(Player::player2, c.player2Deck);
        int asked = 0;
        // The captures live in the closure stored in the hook, not in the coroutine's own frame.
        // The local hooks, the counter and the case must therefore outlive the run below, which
        // they do because runTask finishes inside this loop pass.
        localHooks.onPokerGambitChoice = [&](PokerGambitState state) -> QCoro::Task<PokerGambitDialogResult> {
            ++asked;
            // The sign is seen from player 1's seat: 1 when player 1 wins, -1 when player 2 wins,
            // and 0 for the tie in the next test.
            EXPECT_EQ(state.comparison, c.winner == Player::player1 ? 1 : -1);
            EXPECT_FALSE(state.revealOnly);
            co_return PokerGambitDialogResult{c.answer, false, c.picker};
        };
        // Player 2 casts in all the cases, even where player 1 wins. That pins the wording of the
        // result line to the seat: "You win!" stands for player 1, whoever played the card.
        runTask(local.executeSpellEffects(
            CardActivation(Player::player2, testing::packagedCard("minor_arcana/spell_neutral_jokers_gambit"),
                           CardActivationType::spell)));
        EXPECT_EQ(asked, 1);
        Lines hand;
        for (const auto& card : board->getPlayerState(c.winner).hand)
            hand.push_back(card->name);
        EXPECT_EQ(hand, c.kept);
        // The winner's unpicked cards go back to its own deck: three kept leave 5 - 3 = 2, and two
        // kept leave 3. The loser gets all five back, so its deck ends at the size it began with.
        EXPECT_EQ(board->getPlayerState(c.winner).deck.size(), 5 - c.kept.size());
        EXPECT_EQ(board->getPlayerState(c.winner == Player::player1 ? Player::player2 : Player::player1).deck.size(),
                  5u);
        const std::string who = c.winner == Player::player1 ? "You win!" : "Enemy wins!";
        EXPECT_NE(std::find(board->log.begin(), board->log.end(), "  → " + who), board->log.end());
        EXPECT_EQ(board->log.back(), "  → Remaining cards shuffled back into decks");
    }
}

// Equal ranks in one suit can't be separated, so the comparison is 0. The choice hook is still
// called on a tie, and its default answer has no effect on the single card that each player draws.
TEST_F(BoardSpellTest, AGambitRevealsBothHandsAndATieDrawsOneCardEach) {
    match.deck(Player::player1, fiveOf({2, 4, 6, 8, 10}, "a")).deck(Player::player2, fiveOf({2, 4, 6, 8, 10}, "b"));
    bool asked = false;
    hooks.onPokerGambitChoice = [&](PokerGambitState state) -> QCoro::Task<PokerGambitDialogResult> {
        // Records the comparison and not just the call, so the check further down fails both when
        // the hook is skipped and when it is called with a winner.
        asked = state.comparison == 0;
        co_return PokerGambitDialogResult{};
    };
    cast(testing::packagedCard("minor_arcana/spell_neutral_jokers_gambit"));
    const Lines log = newLog();
    // The size is asserted before the lines are indexed, since reading past the end of a shorter
    // log would be undefined. Entries 2 and 4 are counted here but their text is not checked.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[0], "  → Joker's Gambit reveals the top 5 cards!");
    EXPECT_EQ(log[1], "  Your hand: a0 (2♥), a1 (4♥), a2 (6♥), a3 (8♥), a4 (10♥)");
    EXPECT_EQ(log[3], "  Enemy hand: b0 (2♥), b1 (4♥), b2 (6♥), b3 (8♥), b4 (10♥)");
    EXPECT_EQ(log[5], "  → It's a tie! Both players draw 1 card.");
    EXPECT_EQ(log[6], "  → You drew a card");
    EXPECT_EQ(log[7], "  → Enemy drew a card");
    EXPECT_TRUE(asked);
    EXPECT_EQ(match->player1.hand.size(), 1u);
    // The five revealed cards return to the deck before the draw, so 5 - 1 = 4 remain. The test
    // checks counts alone, because the shuffle makes the drawn card's name unpredictable.
    EXPECT_EQ(match->player2.deck.size(), 4u);
    EXPECT_EQ(stateChanges, 1);
}

// ---- Tile upgrades ----

TEST_F(BoardSpellTest, TileUpgradesFizzleInOrderAndABridgeBesideBuildersRefundsOnce) {
    // Two builders who work with wood stand on both sides of (8, 7). A refund paid per builder
    // would give 2 flow there, so the layout tells "once per upgrade" from "once per builder".
    CardEffect builder = makeEffect("passive", "builder", Json{{"materials", Json::array({"wood"})}});
    match.place({.card = {.name = "Carpenter", .effects = {builder}}, .at = {8, 6}});
    match.place({.card = {.name = "Joiner", .effects = {builder}}, .at = {8, 8}});
    match.flow(Player::player1, 2);
    auto bridge = testing::packagedCard("minor_arcana/spell_neutral_raise_bridge");
    auto bush = testing::packagedCard("minor_arcana/spell_neutral_overgrowth");
    cast(bridge);
    cast(bridge, {.targetPosition = Position{15, 3}});
    // The tile at (8, 7) exists and is free, so the unknown upgrade name is the only reason left
    // to fizzle. The bridge placed on the same tile afterwards shows that the failed attempt left
    // nothing behind.
    cast(spellOf(makeEffect("on_play", "place_tile_upgrade", "stone_wall")), {.targetPosition = Position{8, 7}});
    // Reading the log also moves the mark forward: the next newLog call returns just the lines
    // written after this one. Dropping or adding a read changes what the later comparisons see.
    EXPECT_EQ(newLog(),
              (Lines{"  → Tile upgrade spell fizzled (no position)", "  → Tile upgrade spell fizzled (no tile)",
                     "  → Tile upgrade spell fizzled (unknown upgrade)"}));
    EXPECT_EQ(stateChanges, 0);

    cast(bridge, {.targetPosition = Position{8, 7}});
    cast(bush, {.targetPosition = Position{8, 7}});
    EXPECT_EQ(newLog(), (Lines{"  → Placed Wood Bridge at Position(8, 7)", "  → Builder refund: +1 Flow",
                               "  → Tile upgrade spell fizzled (tile already upgraded)"}));
    // The flow was set to 2 and one refund makes 3. The card's cost isn't part of the sum, since
    // these calls run the effects alone.
    EXPECT_EQ(match->player1.flow, 3);
    EXPECT_EQ(match->getTile({8, 7})->upgrade->owner, Player::player1);

    // The cell is one step from Carpenter at (8, 6), yet no refund line appears and the flow stays
    // at 3. Standing beside a builder is thus not enough by itself to earn the refund.
    cast(bush, {.targetPosition = Position{9, 6}});
    EXPECT_EQ(newLog(), Lines{"  → Placed Bush at Position(9, 6)"});
    EXPECT_EQ(match->player1.flow, 3);
}

// ---- Hostile token ----

TEST_F(BoardSpellTest, TheHostileTokenAppearsWhereTheMatchsGeneratorSays) {
    auto haunted = testing::packagedCard("minor_arcana/spell_black_051");
    std::vector<Position> cells;
    for (int copy = 0; copy < 2; ++copy) {
        // Both passes use the same seed, so the token must land on the same cell twice. A source
        // of randomness outside the match would break that.
        testing::MatchFixture board{testing::MatchFixture::Options{.seed = 77, .clock = &time.clock()}};
        showEffectsOf(board);
        testing::SlotExecutorHooks localHooks;
        localHooks.tokenCardLookup = testing::packagedToken;
        SpellEffectExecutor local{board.state(), {}, &localHooks};
        // Taken before the cast, because the summoned token then occupies one of these cells and
        // the list would no longer be the one the executor chose from.
        const std::vector<Position> candidates = local.getHostileTokenSpawnPositions();
        ASSERT_GT(candidates.size(), 10u);
        // A second generator with the match's seed predicts the cell from its first draw. This
        // holds as long as nothing in the match draws before the spell does, so an extra draw in
        // the setup or in the spell makes the test fail.
        Random expected(77);
        runTask(local.executeSpellEffects(CardActivation(Player::player2, haunted, CardActivationType::spell)));
        const UnitRef token = board->getUnitById("hostile_token_1");
        ASSERT_TRUE(token);
        EXPECT_EQ(token->position,
                  candidates[static_cast<std::size_t>(expected.nextInt(static_cast<int>(candidates.size())))]);
        EXPECT_TRUE(token->hasStatus("hostile_to_all"));
        // The token is hostile to all through its status, while its owner is still the caster's
        // seat. Code that decides sides by owner alone would miss the status.
        EXPECT_EQ(token->owner, Player::player2);
        cells.push_back(token->position);
    }
    // Both entries exist here, because a failed ASSERT inside the loop leaves the whole test at
    // once.
    EXPECT_EQ(cells[0], cells[1]);
}

TEST_F(BoardSpellTest, TheHostileTokenAvoidsWallCellsAndTheirNeighboursAndNeedsAFreeCell) {
    const std::vector<Position> candidates = executor.getHostileTokenSpawnPositions();
    // Goes through both seats' walls, since the token belongs to neither side's attack and must
    // keep its distance from both. The neighbour list is tested cell by cell, so one bad candidate
    // is enough to fail.
    for (Player seat : {Player::player1, Player::player2})
        for (Position wall : match->getWallPositions(seat)) {
            EXPECT_EQ(std::find(candidates.begin(), candidates.end(), wall), candidates.end());
            for (Position near : wall.allNeighbors())
                EXPECT_EQ(std::find(candidates.begin(), candidates.end(), near), candidates.end());
        }
    int n = 0;
    // Puts a unit on every candidate cell so that the search finds nothing. The running number
    // gives each filler its own id.
    for (Position cell : candidates)
        match.place({.at = cell, .id = "filler_" + std::to_string(n++)});
    cast(testing::packagedCard("minor_arcana/spell_black_051"));
    // The board is still full at this point, yet the line reports the missing token and not the
    // missing tiles. The token is therefore looked up before the free cells are considered.
    cast(spellOf(makeEffect("on_play", "summon_hostile_token", "token_unknown")));
    EXPECT_EQ(newLog(),
              (Lines{"  → Haunted Grounds fizzled (no valid tiles)", "  → Haunted Grounds fizzled (token not found)"}));
}

// ---- Structures ----

TEST_F(BoardSpellTest, AFireTotemCarriesAutoNovaAndItsTimerAndBadCellsFizzle) {
    auto totem = testing::packagedCard("minor_arcana/spell_neutral_fire_totem");
    match.place({.at = {9, 9}});
    match->tiles[Position{9, 10}].type = TileType::blocked;
    // This effect is built without a value, and the occupied cell is still what gets reported. The
    // position is judged before the structure to build matters.
    cast(spellOf(makeEffect("on_play", "summon_structure")), {.targetPosition = Position{9, 9}});
    cast(totem, {.targetPosition = Position{9, 10}});
    cast(totem);
    EXPECT_EQ(newLog(),
              (Lines{"  → Structure spell fizzled (position occupied)",
                     "  → Structure spell fizzled (position blocked)", "  → Structure spell fizzled (no position)"}));

    cast(totem, {.targetPosition = Position{10, 9}}, Player::player2);
    const UnitRef built = match->getUnitAt({10, 9});
    ASSERT_TRUE(built);
    EXPECT_EQ(newLog(), Lines{"  → Summoned Fire Totem at Position(10, 9)"});
    // Player 2 cast the totem, and the id prefix carries that seat.
    EXPECT_TRUE(built->instanceId.starts_with("player2_token_"));
    EXPECT_TRUE(built->hasStatus("auto_nova"));
    // The totem's lifetime is an ordinary buff: it starts at 3 and names the effect that destroys
    // the unit when it runs out. It is marked as not dispellable, as removing the timer would
    // leave the totem standing for good.
    ASSERT_EQ(built->buffs.size(), 1u);
    EXPECT_EQ(built->buffs[0].name, "Fire Totem Timer");
    EXPECT_EQ(built->buffs[0].remainingDuration, 3);
    EXPECT_EQ(built->buffs[0].onExpireEffect, "destroy_unit");
    EXPECT_FALSE(built->buffs[0].canBeDispelled);
    // The three fizzles above added nothing, so the single count comes from the totem that was
    // built.
    EXPECT_EQ(stateChanges, 1);
}

// ---- Karmic balance ----

TEST_F(BoardSpellTest, KarmicBalanceHealsOrHarmsByTheScrapPilesKarma) {
    struct Case {
        int white;
        int black;
        bool immune;
        std::int64_t hpAfter;
        Lines lines;
    };
    // The remainder is player 1's white cost minus player 2's black cost, and its sign picks
    // healing or damage. 7 - 2 = 5 would heal 5, but Golem goes from 6 to its maximum of 9, so the
    // line says 3. 0 - 9 = -9 stops at 0 health. For an immune unit the line still names the 4
    // damage while the health stays at 6.
    const std::vector<Case> cases{
        {3,
         5,
         false,
         4,
         {"  → Karma tally: P1=3, P2=-5, remainder=-2", "  → Karmic Balance dealt 2 psychic damage to Golem (6 → 4)"}},
        {7,
         2,
         false,
         9,
         {"  → Karma tally: P1=7, P2=-2, remainder=5", "  → Karmic Balance healed Golem for 3 HP (6 → 9)"}},
        {2,
         2,
         false,
         6,
         {"  → Karma tally: P1=2, P2=-2, remainder=0", "  → Karmic Balance fizzled (karma in perfect balance)"}},
        {0,
         4,
         true,
         6,
         {"  → Karma tally: P1=0, P2=-4, remainder=-4", "  → Karmic Balance dealt 4 psychic damage to Golem (6 → 6)"}},
        {0,
         9,
         false,
         0,
         {"  → Karma tally: P1=0, P2=-9, remainder=-9", "  → Karmic Balance dealt 9 psychic damage to Golem (6 → 0)",
          "  → Golem was destroyed!"}},
    };
    auto karmic = testing::packagedCard("minor_arcana/spell_neutral_karmic_balance");
    for (const Case& c : cases) {
        testing::MatchFixture board{testing::MatchFixture::Options{.clock = &time.clock()}};
        showEffectsOf(board);
        // This executor gets no hooks, so the killing case also shows that a unit at 0 health
        // leaves the board without a defeat callback to remove it.
        SpellEffectExecutor local{board.state(), {}};
        auto golem = board.place({.card = {.name = "Golem", .hp = 9}, .owner = Player::player2});
        // Three below the maximum of 9, which leaves room for healing and lets the cap show.
        golem->currentHp = 6;
        if (c.immune)
            golem->addStatusEffect("damage_immune");
        // The neutral card of cost 4 must not count: the first case tallies 3 for player 1, not 7.
        board->player1.scrapPile = {costCard(c.white, "w", "white"), costCard(4, "n")};
        board->player2.scrapPile = {costCard(c.black, "b", "black")};
        runTask(local.executeSpellEffects(
            CardActivation(Player::player1, karmic, CardActivationType::spell, {.targetUnit = golem})));
        EXPECT_EQ(board->log, c.lines);
        EXPECT_EQ(golem->currentHp, c.hpAfter);
        EXPECT_EQ(board->getUnitById(golem->instanceId) != nullptr, c.hpAfter > 0);
    }
    const Lines effects = played();
    EXPECT_NE(std::find(effects.begin(), effects.end(), "default_damage"), effects.end());
}

// With a defeat hook set, the hook is what takes the unit off the board. The destroyed line must
// still be the last one, and the game-over check must run once, not once per step of the removal.
TEST_F(BoardSpellTest, AKarmicBalanceKillLeavesThroughTheDeathPathWithItsLine) {
    auto karmic = testing::packagedCard("minor_arcana/spell_neutral_karmic_balance");
    Lines defeated;
    int checks = 0;
    hooks.onUnitDefeated = [&](const UnitRef& unit, const UnitRef&) {
        defeated.push_back(unit->card->name);
        match->removeUnit(unit);
    };
    hooks.onCheckGameOver = [&checks] { ++checks; };
    auto golem = match.place({.card = {.name = "Golem", .hp = 2}, .owner = Player::player2});
    // Player 1's scrap pile is left empty, so the remainder is 0 - 5 = -5, more than Golem's 2
    // health.
    match->player2.scrapPile = {costCard(5, "b", "black")};
    cast(karmic, {.targetUnit = golem});
    EXPECT_EQ(newLog().back(), "  → Golem was destroyed!");
    EXPECT_EQ(defeated, Lines{"Golem"});
    EXPECT_EQ(checks, 1);
}

TEST_F(BoardSpellTest, KarmicBalanceFizzlesWithoutItsTarget) {
    auto karmic = testing::packagedCard("minor_arcana/spell_neutral_karmic_balance");
    auto golem = match.place({.card = {.name = "Golem"}});
    cast(karmic);
    match->removeUnit(golem);
    // Another unit takes the removed Golem's cell before the cast. Looking up the cell alone would
    // find someone there, so the fizzle proves that the target itself is checked.
    match.place({.at = golem->position});
    cast(karmic, {.targetUnit = golem});
    EXPECT_EQ(newLog(),
              (Lines{"  → Karmic Balance fizzled (no target)", "  → Karmic Balance fizzled (target removed)"}));
}

// ---- Swaps ----

TEST_F(BoardSpellTest, SwappedUnitsTradeCellsAndCannotAttackThisTurn) {
    auto swap = testing::packagedCard("minor_arcana/spell_neutral_planar_swap");
    auto knight = match.place({.card = {.name = "Knight"}, .at = {7, 7}});
    auto orc = match.place({.card = {.name = "Orc"}, .owner = Player::player2, .at = {3, 4}});
    cast(swap, {.targetUnit = knight});
    // Naming the same unit twice is treated like a missing second target, so a unit can't be
    // swapped with itself and lose its attack for nothing.
    cast(swap, {.targetUnit = knight, .swapTargetUnit = knight});
    EXPECT_EQ(newLog(),
              (Lines{"  → Planar Swap fizzled (missing targets)", "  → Planar Swap fizzled (missing targets)"}));

    cast(swap, {.targetUnit = knight, .swapTargetUnit = orc});
    EXPECT_EQ(newLog(), Lines{"  → Swapped Knight and Orc!"});
    EXPECT_EQ(knight->position, (Position{3, 4}));
    EXPECT_EQ(orc->position, (Position{7, 7}));
    // The position is kept twice, in the unit and in the board's lookup by cell. Both are checked,
    // because updating one without the other would leave units that can't be found where they
    // stand.
    EXPECT_EQ(match->getUnitAt({3, 4}), knight);
    EXPECT_EQ(match->getUnitAt({7, 7}), orc);
    EXPECT_TRUE(knight->hasAttacked && orc->hasAttacked);
}

// Every cell a unit covers names that unit, and no cell names a unit that does not cover it.
void expectConsistentIndex(const GameState& state) {
    std::size_t covered = 0;
    for (const UnitRef& unit : state.allUnits())
        for (Position cell : unit->getOccupiedPositions()) {
            EXPECT_EQ(state.getUnitAt(cell), unit) << unit->instanceId << " at " << cell;
            ++covered;
        }
    // The loop proves that the covered cells point to their unit, and this count catches entries
    // left over from an old position. With a 2x2 Giant and a 1x1 Imp the index must hold 4 + 1 = 5
    // entries.
    EXPECT_EQ(state.unitsByPosition.size(), covered);
}

TEST_F(BoardSpellTest, SwapsOfLargerUnitsReindexEveryCellOrChangeNothing) {
    auto swap = testing::packagedCard("minor_arcana/spell_neutral_planar_swap");
    auto giant = match.place({.card = {.name = "Giant", .width = 2, .height = 2}, .at = {7, 7}});
    auto imp = match.place({.card = {.name = "Imp"}, .owner = Player::player2, .at = {3, 3}});
    // The stored position is a corner, so the Giant moves from 7 and 8 on both axes to 3 and 4,
    // while the Imp fills just one of the four cells given up. The other three must vanish from
    // the index.
    cast(swap, {.targetUnit = giant, .swapTargetUnit = imp});
    EXPECT_EQ(giant->position, (Position{3, 3}));
    EXPECT_EQ(imp->position, (Position{7, 7}));
    expectConsistentIndex(match.state());

    // The giant would land on another unit: neither moves.
    auto rock = match.place({.card = {.name = "Rock"}, .at = {10, 10}});
    // From (10, 10) the 2x2 Giant would also cover (11, 11), where Post stands. Rock's own cell
    // would be given up by the swap, so Post is what blocks it.
    auto post = match.place({.card = {.name = "Post"}, .at = {11, 11}});
    cast(swap, {.targetUnit = giant, .swapTargetUnit = rock});
    EXPECT_EQ(newLog().back(), "  → Planar Swap fizzled (no room)");
    EXPECT_EQ(giant->position, (Position{3, 3}));
    EXPECT_EQ(rock->position, (Position{10, 10}));
    // A swap without room must not cost the attack either. Rock is the one to ask, since the Giant
    // already lost its attack in the first swap.
    EXPECT_FALSE(rock->hasAttacked);
    expectConsistentIndex(match.state());
    (void)post;
}

}  // namespace
}  // namespace quorvane
