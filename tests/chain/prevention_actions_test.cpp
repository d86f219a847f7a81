/*
 * Resolves the actions that answer incoming damage and the bursts that strike the cells around a
 * point. Preventing and reducing change no HP themselves: they put flags and amounts into the
 * result, and the chain reads these to decide how much damage lands. The bursts act at once,
 * hurting enemies, healing allies in one case and taking the dead off the board. A burst gets its
 * centre and the side it fights for from the link's context. Tests also compare the visual
 * effects, the floating numbers and the log, which pile up over a test unless they are cleared.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "chain/damage_answer.h"
#include "effect_action_fixture.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::effectOf;
using testing::packagedCard;
using Played = std::vector<std::pair<std::string, Position>>;

// Three units from which an action may choose whom to protect: one for the context's defender, one
// for its champion and one as the link's target.
class PreventionActionsTest : public testing::EffectActionTest {
protected:
    // These initialisers run after the parent fixture is built, so `match` is ready for use.
    UnitRef defender = match.place({.card = {.name = "Squire", .hp = 8}, .at = {7, 7}});
    UnitRef champion = match.placeChampion(Player::player1, {12, 7}, {.name = "Queen", .hp = 20});
    UnitRef bystander = match.place({.card = {.name = "Page", .hp = 5}, .at = {9, 9}});

    // Takes the unit off the board only. The reference stays valid, so a context can go on naming
    // a unit that has left.
    void remove(const UnitRef& unit) { match->removeUnit(unit); }
};

// One way to fill the contexts of a link, with the name of the unit that should end up protected.
struct ProtectCase {
    const char* label;
    std::function<void(ChainLink&)> arrange;
    std::string protectedName;  // empty: a fizzle
};

// The order is the context's defender, then its champion, then the link's target. The champion is
// tried only when the context has no usable defender entry.
TEST_F(PreventionActionsTest, PreventDamageProtectsTheDefenderElseTheChampionElseTheTarget) {
    const std::vector<ProtectCase> cases{
        {"defender in context",
         [&](ChainLink& link) {
             link.contextData = ContextData{{"defender", defender}};
         },
         "Squire"},
        {"champion only",
         [&](ChainLink& link) {
             link.contextData = ContextData{{"champion", champion}};
         },
         "Queen"},
        {"effect context when the link has none",
         [&](ChainLink& link) {
             link.effect.contextData = ContextData{{"champion", champion}};
         },
         "Queen"},
        {"no context: the target", [&](ChainLink&) {}, "Page"},
        {"a gone defender skips the champion",
         [&](ChainLink& link) {
             // The entry exists but its unit has left. The search then jumps to the target, Page,
             // and doesn't turn to the champion even though she is on the board.
             auto gone = match.place({.card = {.name = "Ghost"}, .at = {1, 1}});
             remove(gone);
             link.contextData = ContextData{{"defender", gone}, {"champion", champion}};
         },
         "Page"},
        {"a defender entry of another kind counts as absent",
         [&](ChainLink& link) {
             // Text where a unit is expected counts as no entry at all, so here the champion is
             // tried, unlike with a defender who has left.
             link.contextData = ContextData{{"defender", std::string("Squire")}, {"champion", champion}};
         },
         "Queen"},
    };
    for (const ProtectCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Page is the target in every case, so that name comes out only when the context has
        // yielded nobody.
        ChainLink chainLink = link("prevent_damage_to_defender", std::nullopt, bystander);
        c.arrange(chainLink);
        EffectResolutionResult result = resolve(chainLink);
        ASSERT_TRUE(result.isSuccess) << result.message;
        EXPECT_EQ(result.message, "Test Effect protected " + c.protectedName + " from damage");
        EXPECT_TRUE(std::get<bool>(result.data->at("preventDamage")));
        const auto protectedId = std::get<std::string>(result.data->at("protectedUnitId"));
        // Looking the id up on the board proves that the result names a unit still in play.
        EXPECT_EQ(match->getUnitById(protectedId)->card->name, c.protectedName);
    }
    // The action only reports protection, so nobody's HP moves.
    EXPECT_EQ(defender->currentHp, 8);
    EXPECT_EQ(champion->currentHp, 20);
    EXPECT_EQ(bystander->currentHp, 5);
}

// Squire is still on the board, but neither context nor target names him, so he isn't picked as a
// last resort.
TEST_F(PreventionActionsTest, PreventDamageFizzlesWhenNobodyIsLeftAndLogsItsSearch) {
    remove(champion);
    remove(bystander);
    ChainLink chainLink = link("prevent_damage", std::nullopt, bystander);
    chainLink.contextData = ContextData{{"champion", champion}, {"damage", 4}};
    // Drops anything logged while the test was arranged, since the whole list is compared below.
    lines.clear();
    EXPECT_EQ(resolve(chainLink).message, "Effect fizzled: Defender no longer exists");
    // The lines follow the search step by step: both contexts, the champion who is named but gone,
    // the fallback to the target, then the fizzle. The damage of 4 plays no part when nobody is
    // protected.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "Resolving: Test Effect (action: prevent_damage)", "=== _resolvePreventDamageToDefender CALLED ===",
                  "  link.contextData: {champion: Queen, damage: 4}", "  link.effect.contextData: null",
                  "  link.targetUnit: Page", "  Merged contextData: {champion: Queen, damage: 4}",
                  "  Found champion in context: Queen", "  Current champion on board: null (not found)",
                  "  Trying fallback to link.targetUnit", "  Fallback defender: null",
                  "  ERROR: No defender found - effect fizzles", "Result: Effect fizzled: Defender no longer exists"}));
    // A fizzle must not show a barrier or a number.
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(numbersShown().empty());
}

// The blocked amount is known only if the context carries "damage". Without it the log shows "?"
// and the floating text reads "BLOCKED".
TEST_F(PreventionActionsTest, PreventDamageShowsTheBlockedAmountAndTheBarrier) {
    ChainLink withDamage = linkOf(effectOf(packagedCard("minor_arcana/socket_white_051")));
    withDamage.contextData = ContextData{{"champion", champion}, {"damage", 4}};
    lines.clear();
    EXPECT_EQ(resolve(withDamage).message, "Holy Barrier protected Queen from damage");
    // Counted from the end, because the number of lines before these depends on how the search
    // went. The very last line is the general result.
    EXPECT_EQ(lines.at(lines.size() - 4), "  Playing VFX: holy_barrier at Position(12, 7)");
    EXPECT_EQ(lines.at(lines.size() - 3), "  SUCCESS: Damage prevented for Queen (blocked 4 damage)");
    EXPECT_EQ(lines.at(lines.size() - 2), "  Returning with preventDamage=true");

    // No context this time, so Squire is protected as the link's target.
    ChainLink withoutDamage = link("prevent_damage", std::nullopt, defender);
    lines.clear();
    resolve(withoutDamage);
    EXPECT_EQ(lines.at(lines.size() - 3), "  SUCCESS: Damage prevented for Squire (blocked ? damage)");
    // Covers both runs, as clearing `lines` doesn't clear the numbers or effects. The barriers
    // likewise stand at the two protected units' cells.
    EXPECT_EQ(numbersShown(), (std::vector<std::string>{"4", "BLOCKED"}));
    EXPECT_EQ(effectsPlayed(), (Played{{"holy_barrier", {12, 7}}, {"holy_barrier", {7, 7}}}));
}

// The reduction is reported as given, and the prevention flag is added when the known damage is
// used up or when the effect has no value.
TEST_F(PreventionActionsTest, ReduceDamageCutsByItsAmountAndPreventsOnlyWhenNothingIsLeft) {
    struct Case {
        std::optional<Json> value;
        std::optional<int> damage;  // the damage about to be dealt, when the event names it
        std::string message;
        int reduction;
        bool prevented;
        int lands;  // of 5 damage, by the chain's answer
    };
    // With 5 damage, a reduction of 2 lets 3 land, and 7 still reports 7 though only 5 were due.
    // An unnamed damage leaves a reduction of 2 unflagged. A missing value reports 999 and counts
    // as full prevention, even against 5000 damage, which 999 alone would not cover. An amount of
    // 0 is a success that changes nothing.
    for (const Case& c : {Case{Json(2), 5, "Damage reduced by 2", 2, false, 3},
                          Case{Json(2), std::nullopt, "Damage reduced by 2", 2, false, 3},
                          Case{Json{{"amount", 5}}, 5, "Damage reduced to 0", 5, true, 0},
                          Case{Json(7), 5, "Damage reduced to 0", 7, true, 0},
                          Case{Json{{"amount", 0}}, 5, "Damage reduced by 0", 0, false, 5},
                          Case{std::nullopt, std::nullopt, "Damage reduced to 0", 999, true, 0},
                          Case{std::nullopt, 5000, "Damage reduced to 0", 999, true, 0}}) {
        ChainLink reduce = link("reduce_damage", c.value);
        // Without this the link has no context, which is the case of an event that doesn't name
        // its damage.
        if (c.damage)
            reduce.contextData = ContextData{{"champion", champion}, {"damage", *c.damage}};
        EffectResolutionResult result = resolve(reduce);
        EXPECT_TRUE(result.isSuccess);
        EXPECT_EQ(result.message, c.message);
        ASSERT_TRUE(result.data);
        EXPECT_EQ(contextValue<int>(*result.data, "reduceDamage"), c.reduction) << c.message;
        // When some damage is left the flag is absent, not false, so readers have to supply a
        // default of their own.
        EXPECT_EQ(contextValue<bool>(*result.data, "preventDamage"), c.prevented ? std::optional(true) : std::nullopt)
            << c.message;
        // What the chain answers the damage with, read from the result as the chain reads it.
        const DamageAnswer answer{.prevented = contextValue<bool>(*result.data, "preventDamage").value_or(false),
                                  .reduction = contextValue<int>(*result.data, "reduceDamage").value_or(0)};
        // Traces the result through to the damage that lands: 5 - 2 = 3, and a reduction of 7 ends
        // at 0, not below it.
        EXPECT_EQ(answer.apply(5), c.lands) << c.message;
    }
    EXPECT_EQ(champion->currentHp, 20);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(numbersShown().empty());
}

// Uses the effect of a packaged card, so a change to the card's own value shows up here as well.
// The 6 damage must be wiped out entirely.
TEST_F(PreventionActionsTest, SoulShieldLeavesTheChampionNoDamage) {
    ChainLink shield = linkOf(effectOf(packagedCard("minor_arcana/socket_white_063")));
    shield.contextData = ContextData{{"champion", champion}, {"damage", 6}};
    EffectResolutionResult result = resolve(shield);
    EXPECT_EQ(result.message, "Damage reduced to 0");
    EXPECT_EQ(contextValue<bool>(*result.data, "preventDamage"), true);
}

// A burst on (7, 7) for player 1: the defender and bystander of the fixture are cleared away first.
class BurstTest : public PreventionActionsTest {
protected:
    // The inherited units are already placed when this body runs. Clearing them frees the centre
    // cell, while the champion stays at (12, 7), too far away to be reached.
    BurstTest() {
        remove(defender);
        remove(bystander);
    }
    // Sets the whole context on the link itself. The effect's own context stays empty, so what the
    // burst knows comes from the argument.
    ChainLink burstLink(std::string action, std::optional<Json> value, ContextData context) {
        ChainLink chainLink = link(std::move(action), std::move(value));
        chainLink.contextData = std::move(context);
        return chainLink;
    }
    // Owned by player 2, who is the opponent as long as the context names player 1 as the item's
    // owner.
    UnitRef enemy(Position at, int hp = 10, std::string name = "Raider") {
        return match.place({.card = {.name = std::move(name), .hp = hp}, .owner = Player::player2, .at = at});
    }
    UnitRef ally(Position at, int hp = 10) { return match.place({.card = {.name = "Ally", .hp = hp}, .at = at}); }

    // Constant, so tests that need another entry or owner change a copy.
    const ContextData atCentre{{"effectPosition", Position{7, 7}}, {"itemOwner", Player::player1}};
};

// The base of 3 plus the bonus of 1 gives 4 for both damage and healing; the bare value 7 isn't
// used. Raider drops from 10 to 6 and the wounded ally rises from 5 to 9, while the castle and the
// unit at (4, 7) are left alone.
TEST_F(BurstTest, SpiritLightBurstHurtsEnemiesAndHealsWoundedAlliesAround) {
    auto raider = enemy({6, 7});
    auto blessed = enemy({7, 6}, 10, "Saint");
    // The immune unit loses nothing, yet it counts as hit and gets its number, which is why two
    // enemies are reported.
    blessed->addStatusEffect("damage_immune");
    auto wounded = ally({8, 8});
    wounded->currentHp = 5;
    auto healthy = ally({7, 8});
    auto castle = match.placeCastle(Player::player2, {6, 6});
    auto far = enemy({4, 7});
    ContextData context = atCentre;
    context["effectivenessBonus"] = 1;

    EffectResolutionResult result = resolve(burstLink("spirit_light_burst", Json(7), context));
    EXPECT_EQ(result.message, "Spirit light burst: 4 shock damage to 2 enemies (0 killed), healed 1 allies for 4");
    EXPECT_EQ(raider->currentHp, 6);
    EXPECT_EQ(blessed->currentHp, 10);
    EXPECT_EQ(wounded->currentHp, 9);
    EXPECT_EQ(healthy->currentHp, 10);
    EXPECT_EQ(castle->currentHp, castle->maxHp());
    EXPECT_EQ(far->currentHp, 10);
    struct Entry {
        ContextKey key;
        int expected;
    };
    for (auto [key, expected] : {Entry{"damage", 4}, Entry{"healing", 4}, Entry{"enemies_hit", 2},
                                 Entry{"allies_healed", 1}, Entry{"killed", 0}})
        EXPECT_EQ(std::get<int>(result.data->at(key)), expected) << key.text();
    // Two numbers for the enemies hit and one for the ally healed. The ally at full HP gets none
    // and isn't counted.
    EXPECT_EQ(numbersShown(), (std::vector<std::string>{"-4", "-4", "+4"}));
    EXPECT_EQ(effectsPlayed(), (Played{{"lightning_burst", {7, 7}}}));
}

// Giant touches the centre (8, 8) with two of its four cells, (7, 7) and (7, 8), but must be
// struck and counted once.
TEST_F(BurstTest, SpiritLightBurstOfTheRealBladeKillsOnceAndTakesTheDeadOffTheBoard) {
    auto giant = match.place({.card = {.name = "Giant", .hp = 3, .width = 2, .height = 2},
                              .owner = Player::player2,
                              .at = {6, 7}});  // (6, 7), (6, 8), (7, 7) and (7, 8)
    // Stops the test if the unit doesn't cover four cells, since the single hit would then prove
    // nothing.
    ASSERT_EQ(giant->getOccupiedPositions().size(), 4u);
    auto blade = packagedCard("minor_arcana/item_spirit_blade");
    ChainLink chainLink = linkOf(effectOf(blade, 1));
    chainLink.contextData = ContextData{{"effectPosition", Position{8, 8}}, {"itemOwner", Player::player1}};

    EffectResolutionResult result = resolve(chainLink);
    // The message names the healing amount of 3 even though no ally was there to receive it.
    EXPECT_EQ(result.message, "Spirit light burst: 3 shock damage to 1 enemies (1 killed), healed 0 allies for 3");
    // One hit takes 3 - 3 = 0. The dead unit leaves the id lookup, and its card goes to the scrap
    // pile of its owner.
    EXPECT_EQ(giant->currentHp, 0);
    EXPECT_EQ(match->getUnitById(giant->instanceId), nullptr);
    ASSERT_FALSE(match->player2.scrapPile.empty());
    EXPECT_EQ(match->player2.scrapPile.back(), giant->card);
    EXPECT_EQ(numbersShown(), (std::vector<std::string>{"-3"}));
}

// With player 2 as the item's owner, player 1's unit becomes the enemy: 4 - 3 = 1 after the light
// burst, then 1 - 1 = 0 and off the board.
TEST_F(BurstTest, TheItemsOwnerDecidesWhoIsAnEnemy) {
    auto mine = ally({6, 7}, 10);
    mine->currentHp = 4;
    auto theirs = enemy({8, 7});
    ContextData context = atCentre;
    context["itemOwner"] = Player::player2;

    resolve(burstLink("spirit_light_burst", std::nullopt, context));
    EXPECT_EQ(mine->currentHp, 1);
    EXPECT_EQ(theirs->currentHp, 10);
    // Here a bare number is the damage, unlike in spirit_light_burst, which keeps its base of 3.
    auto spirit = resolve(burstLink("deal_damage_to_enemies_nearby", Json(1), context));
    EXPECT_EQ(spirit.message, "Spirit released, dealt 1 damage to 1 adjacent enemies (1 destroyed)");
    EXPECT_EQ(match->getUnitById(mine->instanceId), nullptr);
}

// Amounts below zero are raised to 0. The enemy still counts as hit for 0, but healing for 0
// counts no ally as healed.
TEST_F(BurstTest, NegativeBurstAmountsNeitherHealEnemiesNorWoundAllies) {
    auto raider = enemy({6, 7});
    raider->currentHp = 5;
    auto wounded = ally({8, 8});
    wounded->currentHp = 5;

    auto light = resolve(burstLink("spirit_light_burst", Json{{"base_damage", -5}, {"base_healing", -3}}, atCentre));
    EXPECT_EQ(light.message, "Spirit light burst: 0 shock damage to 1 enemies (0 killed), healed 0 allies for 0");
    auto spirit = resolve(burstLink("deal_damage_to_enemies_nearby", Json(-4), atCentre));
    EXPECT_EQ(spirit.message, "Spirit released, dealt 0 damage to 1 adjacent enemies (0 destroyed)");
    EXPECT_EQ(raider->currentHp, 5);
    EXPECT_EQ(wounded->currentHp, 5);

    ContextData huge = atCentre;
    // Together with a base of 1e300 this would overflow an int. The sum has to stop at the largest
    // int, and the raider's HP ends at 0 instead of going negative.
    huge["effectivenessBonus"] = std::numeric_limits<int>::max();
    auto capped = resolve(burstLink("spirit_light_burst", Json{{"base_damage", 1e300}}, huge));
    EXPECT_EQ(std::get<int>(capped.data->at("damage")), std::numeric_limits<int>::max());
    EXPECT_EQ(raider->currentHp, 0);
}

// Without a value the damage is 2, so Raider falls from 2 to 0 and leaves the board, the other
// enemy goes from 9 to 7 and the ally is spared.
TEST_F(BurstTest, DealDamageToEnemiesNearbyHitsOnlyTheOwnersOpponents) {
    auto raider = enemy({6, 6}, 2);
    auto other = enemy({8, 7}, 9);
    auto friendly = ally({7, 6}, 10);
    // A card that names a visual effect of its own for the release, used in the second run only.
    auto card = testing::makeUnitCard({.id = "item_shadow_test"}, [](CardModel& model) {
        model.vfxConfig = Json{{"on_spirit_released", {{"vfx_id", "holy_barrier"}}}};
    });
    ChainLink chainLink = burstLink("deal_damage_to_enemies_nearby", std::nullopt, atCentre);

    EffectResolutionResult result = resolve(chainLink);
    EXPECT_EQ(result.message, "Spirit released, dealt 2 damage to 2 adjacent enemies (1 destroyed)");
    EXPECT_EQ(std::get<int>(result.data->at("killed")), 1);
    EXPECT_EQ(std::get<int>(result.data->at("damage")), 2);
    EXPECT_EQ(match->getUnitById(raider->instanceId), nullptr);
    EXPECT_EQ(other->currentHp, 7);
    EXPECT_EQ(friendly->currentHp, 10);

    // The first run had no source card and played the default effect, while this one takes the
    // effect from the card. The enemy left with 7 HP gives the second burst somebody to hit.
    chainLink.effect.sourceCard = card;
    resolve(chainLink);
    EXPECT_EQ(effectsPlayed(), (Played{{"explosion_shadow", {7, 7}}, {"holy_barrier", {7, 7}}}));
}

// Separates a burst without a centre, which fizzles, from one with a centre but nobody around,
// which succeeds without data.
TEST_F(BurstTest, BurstsWithoutACellFizzleAndWithoutUnitsDoNothing) {
    EXPECT_EQ(resolve(link("spirit_light_burst")).message, "Effect fizzled: No position for spirit light burst");
    // A number in place of a position counts as no position, just like a missing entry.
    EXPECT_EQ(resolve(burstLink("deal_damage_to_enemies_nearby", std::nullopt, {{"effectPosition", 7}})).message,
              "Effect fizzled: No position for spirit release effect");
    EXPECT_TRUE(effectsPlayed().empty());

    auto light = resolve(burstLink("spirit_light_burst", std::nullopt, atCentre));
    EXPECT_TRUE(light.isSuccess);
    EXPECT_EQ(light.message, "Spirit light burst released but no adjacent units affected");
    // Readers must check that there is data before asking for counts, because a success doesn't
    // guarantee it.
    EXPECT_FALSE(light.data.has_value());
    auto spirit = resolve(burstLink("deal_damage_to_enemies_nearby", std::nullopt, atCentre));
    EXPECT_EQ(spirit.message, "Spirit released but no adjacent enemies to damage");
    EXPECT_FALSE(spirit.data.has_value());
}

}  // namespace
}  // namespace quorvane
