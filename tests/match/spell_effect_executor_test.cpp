/*
 * Casts spells through SpellEffectExecutor and checks what they leave in the match, the log, the
 * hooks and the virtual clock. One broad test runs the whole packaged pool on a fresh board per
 * spell, looking up a check by effect id; the others use small handmade spells or single packaged
 * cards for order, limits, targets and fizzles. A cast wraps the card and its targets in a
 * CardActivation and runs the resulting task to its end, so the assertions after it see the
 * finished state. Pauses pass on the virtual clock, which lets tests compare exact durations.
 */
#include "match/spell_effect_executor.h"

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "executor_fixture.h"
#include "model/card_effect.h"
#include "support/packaged_card_pool.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::ExecutorFixture;
using testing::makeEffect;
using testing::makeSpellCard;
using testing::runTask;
using Lines = std::vector<std::string>;

// The effects run in the order of this vector, which the tests rely on when they compare log
// lines.
std::shared_ptr<const CardModel> spellWith(std::vector<CardEffect> effects, std::string name = "Test Spell",
                                           int cost = 2, std::string karma = "neutral") {
    auto card = std::make_shared<CardModel>();
    card->id = "spell_made";
    card->name = std::move(name);
    card->type = "spell";
    card->karma = std::move(karma);
    card->cost = cost;
    card->effects = std::move(effects);
    return card;
}

// Whole milliseconds: the division drops any remainder, so 200999 microseconds reads as 200.
std::int64_t nowMs(VirtualClock& clock) {
    return clock.nowMicros() / 1000;
}

CardEffect onPlay(std::string id, std::optional<Json> value = std::nullopt,
                  std::optional<std::string> target = std::nullopt) {
    CardEffect effect = makeEffect("on_play", std::move(id), std::move(value));
    effect.target = std::move(target);
    return effect;
}

BuffDebuffInstance spellStatus(std::string id, BuffDebuffType type, BuffDebuffCategory category) {
    BuffDebuffInstance instance;
    // The id is copied here and moved on the next line. Swapping the two lines would copy from a
    // string that has already been moved from.
    instance.id = id;
    instance.name = std::move(id);
    instance.type = type;
    instance.category = category;
    instance.durationMode = DurationMode::permanent;
    return instance;
}

class SpellEffectTest : public ExecutorFixture {
protected:
    // Every test in this class starts with 3 Flow for player1, the figure that the skipped
    // on_death effect must leave alone.
    SpellEffectTest() {
        hooks.tokenCardLookup = testing::packagedToken;
        match.flow(Player::player1, 3);
    }

    // Runs the coroutine to completion before returning, pauses included, so callers may assert at
    // once.
    void cast(std::shared_ptr<const CardModel> card, CardActivationTargets targets = {},
              Player caster = Player::player1) {
        runTask(executor.executeSpellEffects(
            CardActivation(caster, std::move(card), CardActivationType::spell, std::move(targets))));
    }

    // The sink also receives lines from other sources, so the comparison keeps those with the
    // spell executor's own prefix, in their original order.
    Lines spellDiagnostics() const {
        Lines lines;
        for (const std::string& line : diagnostics)
            if (line.starts_with("[SpellEffect]"))
                lines.push_back(line);
        return lines;
    }

    // Declared before the executor, which is given its address. Tests fill in further callbacks
    // after construction, and the executor sees them because it works with this same object.
    testing::SlotExecutorHooks hooks;
    SpellEffectExecutor executor{match.state(), diagnosticsSink(), &hooks};
};

// Every spell of the packaged pool, cast on one small board: each reaches its handler and changes the
// match, and none fizzles.
TEST_F(SpellEffectTest, EverySpellOfThePackagedPoolTakesEffect) {
    using Check = std::function<bool(GameState&, const UnitRef& ally, const UnitRef& enemy)>;
    const auto enemyHurt = [](GameState&, const UnitRef&, const UnitRef& enemy) { return enemy->currentHp < 12; };
    const auto allyHealed = [](GameState&, const UnitRef& ally, const UnitRef&) { return ally->currentHp > 5; };
    const auto enemyDebuffed = [](GameState&, const UnitRef&, const UnitRef& enemy) { return !enemy->debuffs.empty(); };
    // The ally enters with one buff, Guard, so a new one shows as a count above 1. Testing for a
    // non-empty list would pass without any effect.
    const auto allyBuffed = [](GameState&, const UnitRef& ally, const UnitRef&) { return ally->buffs.size() > 1; };
    // Each check compares against the prepared board below: the ally has 5 of 12 HP, the enemy 12,
    // and player1 has 3 Flow. The keys are effect ids, so a packaged spell with a new effect needs
    // an entry here.
    const std::map<std::string, Check> checks{
        {"damage", enemyHurt},
        {"damage_all_enemies", enemyHurt},
        {"damage_all_visible_enemies", enemyHurt},
        {"damage_tile_area", enemyHurt},
        {"heal", allyHealed},
        {"heal_target", allyHealed},
        {"heal_lowest_ally", allyHealed},
        {"heal_all_allies", allyHealed},
        {"apply_debuff", enemyDebuffed},
        {"debuff_stats", enemyDebuffed},
        {"apply_buff", allyBuffed},
        {"buff_stats", allyBuffed},
        {"grant_damage_immunity",
         [](GameState&, const UnitRef& ally, const UnitRef&) { return ally->isDamageImmune(); }},
        {"apply_shield", [](GameState&, const UnitRef& ally, const UnitRef&) { return !ally->shields.empty(); }},
        {"cleanse_debuffs", [](GameState&, const UnitRef& ally, const UnitRef&) { return ally->debuffs.empty(); }},
        {"dispel_buffs", [](GameState&, const UnitRef&, const UnitRef& enemy) { return enemy->buffs.empty(); }},
        {"draw_cards", [](GameState& state, const UnitRef&, const UnitRef&) { return state.player1.hand.size() == 2; }},
        {"gain_flow", [](GameState& state, const UnitRef&, const UnitRef&) { return state.player1.flow > 3; }},
        {"destroy",
         [](GameState& state, const UnitRef&, const UnitRef& enemy) { return !state.getUnitById(enemy->instanceId); }},
        {"destroy_lumenar_socket",
         [](GameState& state, const UnitRef&, const UnitRef&) { return !state.player2.sockets[0]; }},
        {"destroy_two_lumenar_sockets",
         [](GameState& state, const UnitRef&, const UnitRef&) {
             return !state.player2.sockets[0] && !state.player2.sockets[1];
         }},
        {"swap_positions",
         [](GameState&, const UnitRef& ally, const UnitRef&) {
             // This is the cell where the enemy started, so the ally standing on it proves the
             // exchange.
             return ally->position == Position{6, 7};
         }},
        {"karmic_balance", allyHealed},
        {"summon_structure",
         [](GameState& state, const UnitRef&, const UnitRef&) {
             return state.getUnitAt({9, 9}) != nullptr;
         }},
        {"summon_hostile_token",
         [](GameState& state, const UnitRef&, const UnitRef&) {
             // The token's cell is not known in advance, so the whole board is searched for a unit
             // with the status.
             for (const UnitRef& unit : state.allUnits())
                 if (unit->hasStatus("hostile_to_all"))
                     return true;
             return false;
         }},
        {"place_tile_upgrade",
         [](GameState& state, const UnitRef&, const UnitRef&) {
             return state.getTile({10, 10})->upgrade.has_value();
         }},
        {"poker_gambit", [](GameState& state, const UnitRef&,
                            const UnitRef&) { return state.player1.hand.size() + state.player2.hand.size() > 0; }},
    };

    std::vector<std::shared_ptr<const CardModel>> spells;
    for (const testing::PackagedCard& packaged : testing::PackagedCardPool::instance().cards)
        if (packaged.card->type == "spell")
            spells.push_back(packaged.card);
    // A lower bound, so that a pool which failed to load cannot pass by giving the loop nothing to
    // do.
    ASSERT_GE(spells.size(), 29u);
    for (const auto& spell : spells) {
        SCOPED_TRACE(spell->id);
        // A new board per spell keeps damage, drawn cards and destroyed sockets from one cast out
        // of the next. The clock is the fixture's own and is shared.
        testing::MatchFixture board{testing::MatchFixture::Options{.clock = &time.clock()}};
        HitsplatController numbers;
        testing::presentEvents(board.context())->numbers = &numbers;
        showEffectsOf(board);
        testing::SlotExecutorHooks localHooks;
        localHooks.tokenCardLookup = testing::packagedToken;
        SpellEffectExecutor local{board.state(), {}, &localHooks};
        auto ally = board.place({.card = {.name = "Squire", .hp = 12}, .at = {7, 7}, .id = "squire"});
        auto enemy =
            board.place({.card = {.name = "Orc", .hp = 12}, .owner = Player::player2, .at = {6, 7}, .id = "orc"});
        // At 5 of 12 HP the ally has room to be healed; at full HP the healing checks could not
        // succeed.
        ally->currentHp = 5;
        // Guard and Hex give the ally something of each sort: Hex must go when debuffs are
        // cleansed, and Guard is the one buff that allyBuffed allows for.
        ally->addBuff(spellStatus("Guard", BuffDebuffType::buff, BuffDebuffCategory::physical));
        ally->addDebuff(spellStatus("Hex", BuffDebuffType::debuff, BuffDebuffCategory::curse));
        // Unweave names the category "buff", which reads as spiritual.
        enemy->addBuff(spellStatus("Ward", BuffDebuffType::buff, BuffDebuffCategory::spiritual));
        // Both units' cells are made visible to player1, so effects limited to visible enemies can
        // reach the Orc.
        board.sees(Player::player1, {{6, 7}, {7, 7}});
        board.flow(Player::player1, 3);
        std::vector<std::shared_ptr<const CardModel>> deck;
        // Six cards for each seat, costing 1 to 6, so drawing does not run out for lack of a deck.
        for (int cost = 1; cost <= 6; ++cost)
            deck.push_back(makeSpellCard(cost, "neutral", "filler_" + std::to_string(cost)));
        board.deck(Player::player1, deck).deck(Player::player2, deck);
        board->player1.scrapPile.push_back(makeSpellCard(3, "white"));
        auto socketCard = makeSpellCard(1, "neutral", "socketed");
        // Fills slots 0 and 1, the same two slots that the targets below point at.
        for (int slot = 0; slot < 2; ++slot)
            board->player2.sockets[static_cast<std::size_t>(slot)] =
                SocketedCard("p2_socket_" + std::to_string(slot), socketCard, Player::player2, slot, 1);

        CardActivationTargets targets;
        const std::string target = spell->effects.front().target.value_or("");
        // The || binds tighter than ?:, so either of the two words picks the enemy. Any other
        // word, or none, gives the ally.
        targets.targetUnit = target == "target_enemy_unit" || target == "target_unit" ? enemy : ally;
        targets.swapTargetUnit = enemy;
        targets.targetSocketOwner = targets.targetSocketOwner2 = Player::player2;
        targets.targetSocketSlot = 0;
        targets.targetSocketSlot2 = 1;
        const std::string first = spell->effects.front().effect;
        // The cell follows from the first effect: a structure goes to (9, 9), a tile upgrade to
        // (10, 10), and anything else to (6, 7), where the Orc stands, so area damage hits it. The
        // checks for structures and upgrades read these same cells.
        targets.targetPosition = first == "summon_structure"     ? Position{9, 9}
                                 : first == "place_tile_upgrade" ? Position{10, 10}
                                                                 : Position{6, 7};

        runTask(local.executeSpellEffects(CardActivation(Player::player1, spell, CardActivationType::spell, targets)));
        // The checks run after the whole spell has finished, so each effect's result must still be
        // visible once the later effects have run.
        for (const CardEffect& effect : spell->effects) {
            SCOPED_TRACE(effect.effect);
            auto check = checks.find(effect.effect);
            // Looking up a missing check would dereference the end iterator, so the test has to
            // stop here and not merely record a failure.
            ASSERT_NE(check, checks.end()) << "no check for this effect";
            EXPECT_TRUE(check->second(board.state(), ally, enemy));
        }
        // A spell can satisfy its check and still log a fizzle for another part, so the full log
        // is searched as well.
        for (const std::string& line : board->log)
            EXPECT_EQ(line.find("fizzled"), std::string::npos) << line;
    }
}

// The two effects are passed over for different reasons: one has the wrong trigger, the other an
// id without a handler. Both show up in the diagnostics, while the match log stays empty and the 2
// Flow are not gained.
TEST_F(SpellEffectTest, OnlyOnPlayEffectsRunAndUnknownIdsAreSkipped) {
    cast(spellWith({makeEffect("on_death", "gain_flow", 2), onPlay("conjure_rabbit")}, "Odd Spell"));
    EXPECT_EQ(spellDiagnostics(),
              (Lines{"[SpellEffect] executeSpellEffects called for Odd Spell", "[SpellEffect]   Effects count: 2",
                     "[SpellEffect]   Target unit: null", "[SpellEffect]   Card impactVfxId: null",
                     "[SpellEffect]   Processing effect: trigger=on_death, effect=gain_flow, target=null",
                     "[SpellEffect]   -> Skipped (trigger != on_play)",
                     "[SpellEffect]   Processing effect: trigger=on_play, effect=conjure_rabbit, target=null",
                     "[SpellEffect] Unknown spell effect: conjure_rabbit"}));
    EXPECT_TRUE(match->log.empty());
    EXPECT_EQ(match->player1.flow, 3);
}

TEST_F(SpellEffectTest, DrawingFinishesWithItsPausesBeforeTheNextEffect) {
    auto orc = match.place({.card = {.name = "Orc", .hp = 10}, .owner = Player::player2, .at = {6, 7}});
    // The deck holds two cards although the spell asks for three, so drawing ends early without a
    // log line for the missing card.
    match.deck(Player::player1, {makeSpellCard(1), makeSpellCard(2)});
    const auto start = nowMs(time.clock());
    // The damage is second in the list, and its log line must come after both draws. Were the
    // draws not awaited, it could slip in during their pause.
    cast(spellWith({onPlay("draw_cards", 3), onPlay("damage", 2, "target_enemy_unit")}), {.targetUnit = orc});
    // Two cards in the deck: two draws, one pause between them.
    EXPECT_EQ(nowMs(time.clock()) - start, 200);
    EXPECT_EQ(newLog(), (Lines{"  → Drew a card", "  → Drew a card", "  → Dealt 2 damage to Orc (10 → 8)"}));
    EXPECT_EQ(match->player1.hand.size(), 2u);
}

// The stored Flow is kept between 0 and 10, while the log repeats the request: 4 asked at 10
// leaves 10 but reads "Gained 4 Flow", and -5 at 3 leaves 0. Without a value the gain is 1.
TEST_F(SpellEffectTest, GainFlowStopsAtTheCapButNamesTheAmountAsked) {
    struct Case {
        std::optional<Json> value;
        int flow;
        int after;
        std::string line;
    };
    const std::vector<Case> cases{
        {2, 3, 5, "  → Gained 2 Flow"},
        {std::nullopt, 3, 4, "  → Gained 1 Flow"},
        {4, 10, 10, "  → Gained 4 Flow"},
        {-5, 3, 0, "  → Gained -5 Flow"},
    };
    for (const Case& c : cases) {
        // Sets the starting Flow afresh, so a case does not depend on the result of the one before
        // it.
        match.flow(Player::player1, c.flow);
        cast(spellWith({onPlay("gain_flow", c.value)}));
        EXPECT_EQ(match->player1.flow, c.after) << c.line;
        EXPECT_EQ(newLog(), Lines{c.line});
    }
}

// Whatever word names the aimed unit, the effects that act on one unit act on it: damage, a shield and destroy
// all follow the word's reach, not a list of texts of their own. A word of a group or of the card itself
// leaves the aimed unit unshielded and standing.
TEST_F(SpellEffectTest, EffectsActOnTheAimedUnitWhenTheirWordReachesIt) {
    int placed = 0;
    // Walks the enum's own table of words, so a word added there is tested without a change here.
    for (const auto& [word, text] : EnumTraits<TargetWord>::values) {
        SCOPED_TRACE(std::string(text));
        // Gives each word a new cell, filling rows of 15: the word with index 14 lands on (0, 14)
        // and index 15 on (1, 0). Units that were not destroyed stay on the board, so cells cannot
        // be reused.
        auto orc = match.place(
            {.card = {.name = "Orc", .hp = 10}, .owner = Player::player2, .at = {placed / 15, placed % 15}});
        ++placed;
        // Discards earlier lines, since a word that does not reach the unit leaves its log unread.
        newLog();
        // Destroy has to come last, because the two effects before it need the unit on the board.
        // Damage comes before the shield, so the Orc's HP goes from 10 to 9 with no shield in
        // place.
        cast(spellWith({onPlay("damage", 1, std::string(text)), onPlay("apply_shield", 2, std::string(text)),
                        onPlay("destroy", std::nullopt, std::string(text))}),
             {.targetUnit = orc});
        const bool reaches = reachOf(word) == EffectReach::aimedUnit;
        // The test's own shared pointer keeps the Orc alive after it leaves the board, so its
        // shields can still be counted.
        EXPECT_EQ(orc->shields.size(), reaches ? 1u : 0u);
        EXPECT_EQ(match->getUnitById(orc->instanceId) == nullptr, reaches);
        if (reaches) {
            EXPECT_EQ(newLog(), (Lines{"  → Dealt 1 damage to Orc (10 → 9)", "  → Applied 2 shield to Orc",
                                       "  → Destroyed Orc!"}));
        }
    }
}

TEST_F(SpellEffectTest, DestroyNeedsTheUnitTargetAndEndsTheMatchWithAWinner) {
    auto champion = match.placeChampion(Player::player2, {1, 7}, {.name = "Dark Lord"});
    // The caster's side has a champion too, so when the other one falls a seat remains to win.
    match.placeChampion(Player::player1, {13, 7}, {.name = "Hero"});
    auto unmaking = testing::packagedCard("minor_arcana/spell_black_052");
    // A word that does not reach the aimed unit destroys nothing, even with a unit named.
    cast(spellWith({onPlay("destroy", std::nullopt, "all_enemies")}), {.targetUnit = champion});
    EXPECT_TRUE(match->getUnitById(champion->instanceId));
    EXPECT_TRUE(newLog().empty());

    cast(unmaking, {.targetUnit = champion});
    EXPECT_FALSE(match->getUnitById(champion->instanceId));
    // The destroy line precedes the defeat line: the loss is a consequence of the champion leaving
    // the board.
    EXPECT_EQ(newLog(), (Lines{"  → Destroyed Dark Lord!", "Bob's Champion was defeated!"}));
    EXPECT_EQ(match->phase, GamePhase::gameOver);
    // A second destroy of the same (departed) unit neither logs nor scraps its card again.
    const auto scrapped = match->player2.scrapPile.size();
    // The target is still passed as a live pointer, but the board no longer holds it. The executor
    // must go by the board and not by the pointer.
    cast(unmaking, {.targetUnit = champion});
    EXPECT_TRUE(newLog().empty());
    EXPECT_EQ(match->player2.scrapPile.size(), scrapped);

    // With the match's death path in place, the destroyed unit leaves through it.
    auto knight = match.place({.card = {.name = "Knight"}, .owner = Player::player2, .at = {5, 5}});
    std::vector<std::string> defeated;
    // In this test the callback itself takes the unit off the board, so the checks below prove
    // that the executor called it and left the removal to it.
    hooks.onUnitDefeated = [&](const UnitRef& unit, const UnitRef&) {
        defeated.push_back(unit->card->name);
        match->removeUnit(unit);
    };
    // The match is already over at this point, and the cast still takes effect: the executor does
    // not look at the phase.
    cast(unmaking, {.targetUnit = knight});
    EXPECT_EQ(defeated, Lines{"Knight"});
    EXPECT_FALSE(match->getUnitById(knight->instanceId));
}

TEST_F(SpellEffectTest, SocketsAreDestroyedAnnouncedOnceEachAndEmptyOrOddSlotsAreSkipped) {
    auto rune = spellWith({}, "Rune of Warding", 1);
    // Slot 2 is the one filled socket. Slot 3 stays empty and serves as the second target of the
    // first cast.
    match->player2.sockets[2] = SocketedCard("s2", rune, Player::player2, 2, 1);
    std::vector<std::string> events;
    int changes = 0;
    // Counts state notifications, to show that the skipped second slot does not trigger another
    // one.
    hooks.onStateChanged = [&] { ++changes; };
    hooks.onSocketDestroyed = [&](std::shared_ptr<const CardModel> card, Player owner, Player destroyer) {
        events.push_back(card->name + " " + std::string(enumName(owner)) + " " + std::string(enumName(destroyer)));
    };
    auto twin = testing::packagedCard("minor_arcana/spell_neutral_twin_severance");
    const auto start = nowMs(time.clock());
    // One of the two targets is full and the other empty. The full one gives one log line, one
    // event and one state change, and the cast takes 1000 ms in all; the empty one adds nothing to
    // the log.
    cast(twin, {.targetSocketOwner = Player::player2,
                .targetSocketSlot = 2,
                .targetSocketOwner2 = Player::player2,
                .targetSocketSlot2 = 3});
    EXPECT_EQ(newLog(), Lines{"  → Destroyed Rune of Warding from Bob's Lumenar Socket!"});
    EXPECT_EQ(events, Lines{"Rune of Warding player2 player1"});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(nowMs(time.clock()) - start, 1000);
    // The card goes to the scrap pile of the socket's owner, not to that of the caster.
    EXPECT_EQ(match->player2.scrapPile.back(), rune);

    auto severance = testing::packagedCard("minor_arcana/spell_neutral_lumenar_severance");
    // The first cast emptied slot 2, so this one finds nothing there and logs the single fizzle
    // expected below.
    cast(severance, {.targetSocketOwner = Player::player2, .targetSocketSlot = 2});
    // Slots 7 and -1 are outside the socket range and are passed over without a log line, unlike
    // the empty slot above.
    cast(severance, {.targetSocketOwner = Player::player2, .targetSocketSlot = 7});
    cast(twin, {.targetSocketOwner = Player::player1, .targetSocketSlot = -1});
    EXPECT_EQ(newLog(), Lines{"  → Lumenar Severance fizzled (socket empty)"});
    // Still the one event from the first cast: neither a fizzle nor a skipped slot is announced.
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SpellEffectTest, TileAreaDamageWithoutACellFizzles) {
    // The default targets carry no cell, so the spell must stop before it works out an area.
    cast(testing::packagedCard("minor_arcana/spell_neutral_meteor_call"));
    EXPECT_EQ(newLog(), Lines{"  → Spell fizzled: no target position"});
}

}  // namespace
}  // namespace quorvane
