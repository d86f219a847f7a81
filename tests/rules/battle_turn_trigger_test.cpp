/*
 * Runs BattleTurnTriggerSystem through its two entry points, the start of a battle turn for one
 * unit and the end of a battle phase for a seat's units. The fixture holds a match, a system whose
 * log goes into a shared vector, and a visibility test that asks the match at call time. A test
 * places a card from packaged data or inline JSON, triggers it, then compares the returned buffs
 * and messages with what is left on the unit. Buffs, counters and log lines carry over from call
 * to call, so the order of calls within a test matters.
 */
#include "rules/battle_turn_trigger_system.h"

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

class BattleTurnTriggerTest : public ::testing::Test {
protected:
    MatchFixture match;
    Lines lines;
    // The sink writes to lines through this, so lines has to stay declared above system: it is
    // then built first and destroyed last.
    BattleTurnTriggerSystem system{[this](const std::string& line) { lines.push_back(line); }};
    // Looks the cell up in the match when the system asks, so a seen() or unseen() between two
    // calls changes the outcome of the second without a new system.
    BattleTurnTriggerSystem::VisibilityTest visible = [this](Position cell, Player seat) {
        return match->isVisibleTo(cell, seat);
    };

    UnitRef packaged(const std::string& path, Position at = {7, 7}) {
        return match.place({.cardRef = packagedCard(path), .at = at});
    }
    UnitRef withEffect(const std::string& effect, Position at = {7, 7}) {
        return match.place(
            {.card = {.id = "stalker", .name = "Stalker", .hp = 10, .effects = {effectFromJson(effect)}}, .at = at});
    }
    // The phase fills both the first and the third argument, so a check on appliedBattlePhase
    // cannot tell which of the two it came from.
    BattleTurnTriggerResult start(UnitOnBoard& unit, std::int64_t phase = 4) {
        return system.processBattleTurnStart(phase, visible, phase, unit);
    }
    // Hands over player1's units alone. The placed units belong to that seat unless a test names
    // another owner, which is why the tests reach them without setting one.
    BattleTurnTriggerResult end() {
        return system.processBattlePhaseEnd(match->getPlayerUnits(Player::player1), visible);
    }
    // Player2 is the enemy seat for these units. The unit's present cell is what gets marked, so a
    // unit that moved afterwards would need another call.
    void seen(const UnitRef& unit) { match.sees(Player::player2, {unit->position}); }
    // Empties player2's whole visible set, which hides all units from that seat and not just one.
    void unseen() { match->visiblePositions[Player::player2].clear(); }
};

// Follows one troll through three starts: 12 + 2 = 14, then a heal cut short by the maximum of 15,
// then no heal at all.
TEST_F(BattleTurnTriggerTest, PackagedTrollRegrowsUpToItsMaximum) {
    auto troll = packaged("minor_arcana/unit_black_048");  // heal_self 2, card HP 15
    troll->currentHp = 12;
    BattleTurnTriggerResult result = start(*troll);
    EXPECT_EQ(troll->currentHp, 14);
    EXPECT_EQ(result.messages, Lines{"Carrion Troll healed 2 HP"});
    EXPECT_TRUE(result.hasEffects());
    EXPECT_EQ(lines, (Lines{"[BattleTurnTriggerSystem] Processing heal_self from Carrion Troll",
                            "[BattleTurnTriggerSystem]   Carrion Troll healed 2 HP (14/15)"}));

    // From 14 a full heal would give 16; the cap at 15 leaves 1, and the message reports the
    // amount really gained rather than the card's 2.
    EXPECT_EQ(start(*troll).messages, Lines{"Carrion Troll healed 1 HP"});
    lines.clear();
    // At 15/15 the effect is still processed and logged, but the result stays empty, so callers
    // see nothing to show.
    EXPECT_FALSE(start(*troll).hasEffects());
    EXPECT_EQ(lines.back(), "[BattleTurnTriggerSystem]   Carrion Troll already at full HP, no healing");
}

// Uses one card for each entry point: the troll's effect fires at turn start, the stalker's at
// phase end. The empty log shows that dead units are passed over before an effect is even
// announced.
TEST_F(BattleTurnTriggerTest, DeadUnitsGetNothing) {
    auto troll = packaged("minor_arcana/unit_black_048");
    auto stalker = packaged("minor_arcana/unit_black_006", {3, 3});
    troll->currentHp = 0;
    stalker->currentHp = 0;
    EXPECT_FALSE(start(*troll).hasEffects());
    EXPECT_FALSE(end().hasEffects());
    EXPECT_EQ(troll->currentHp, 0);
    EXPECT_TRUE(stalker->counters.empty());
    EXPECT_TRUE(lines.empty());
}

// A key such as fireAtk leaves the flat modifiers and lands under "fire" in the manifest map,
// while atk and def stay flat. The buff's name is the part of the description before the colon,
// and its own description is rebuilt from the changes with their signs.
TEST_F(BattleTurnTriggerTest, StatBuffSplitsFlatAndPerKindChangesAndReplacesItself) {
    auto hound = withEffect(R"({"trigger":"on_battle_phase_start","effect":"buff_stats",
        "description":"Ambush : strikes from the dark","duration":"battle_based",
        "stat_mods":{"stat_changes":{"atk":2,"fireAtk":1,"def":-1}}})");
    BattleTurnTriggerResult result = start(*hound, 3);

    ASSERT_EQ(result.buffs.size(), 1u);
    const BuffDebuffInstance& buff = result.buffs[0];
    // The id joins effect name and unit instance and holds no phase number, so the start in phase
    // 4 further down names the same buff again.
    EXPECT_EQ(buff.id, "battle_turn_buff_stats_" + hound->instanceId);
    EXPECT_EQ(buff.name, "Ambush");
    EXPECT_EQ(buff.description, "+2 atk, +1 fireAtk, -1 def");
    EXPECT_EQ(buff.statModifiers, (StatMap{{"atk", 2}, {"def", -1}}));
    EXPECT_EQ(buff.manifestAtkModifiers, (StatMap{{"fire", 1}}));
    EXPECT_EQ(buff.durationMode, DurationMode::battleBased);
    // The JSON gives no count beside battle_based, and the buff then lasts 1.
    EXPECT_EQ(buff.remainingDuration, 1);
    EXPECT_EQ(buff.iconId, "buff_ambush");
    EXPECT_EQ(buff.applyVfxId, "buff_stealth");
    EXPECT_EQ(buff.appliedBattlePhase, 3);
    EXPECT_EQ(buff.sourceName, "Stalker");
    EXPECT_EQ(result.messages, Lines{"Stalker gains Ambush: +2 atk, +1 fireAtk, -1 def"});
    EXPECT_EQ(lines.back(),
              "[BattleTurnTriggerSystem]   Applied buff: +2 atk, +1 fireAtk, -1 def to Stalker "
              "(duration: battle_based)");
    // The flat +2 counts here; the +1 for fire does not, or the sum would be atk + 3.
    EXPECT_EQ(hound->effectiveAtkWithItems(), hound->atk + 2);

    // A second start must swap the buff, not stack it: one entry remains, now stamped with phase
    // 4, and the bonus is still 2 instead of 4.
    start(*hound, 4);
    ASSERT_EQ(hound->buffs.size(), 1u);
    EXPECT_EQ(hound->buffs[0].appliedBattlePhase, 4);
    EXPECT_EQ(hound->effectiveAtkWithItems(), hound->atk + 2);
}

// Pairs duration texts with the mode and length they yield. An absent text and an unknown one both
// fall back to endOfTurn, and so does the camel-case "turnBased", because the match is on the
// exact spelling "turn_based". That one gives a length of 1, while the other rows leave
// maxDuration unset.
TEST_F(BattleTurnTriggerTest, StatBuffDurationTexts) {
    struct Case {
        const char* duration;  // null: absent
        DurationMode mode;
        std::optional<std::int64_t> turns;
    };
    const Case cases[] = {
        {nullptr, DurationMode::endOfTurn, std::nullopt},     {"permanent", DurationMode::permanent, std::nullopt},
        {"turn_based", DurationMode::turnBased, 1},           {"turnBased", DurationMode::endOfTurn, std::nullopt},
        {"two_turns", DurationMode::endOfTurn, std::nullopt},
    };
    for (const Case& c : cases) {
        MatchFixture fresh;
        Json effect = {{"trigger", "on_battle_phase_start"},
                       {"effect", "buff_stats"},
                       {"stat_mods", {{"stat_changes", {{"speed", 1}}}}}};
        // A null duration leaves the key out altogether, so the row tests a missing field and not
        // a JSON null.
        if (c.duration)
            effect["duration"] = c.duration;
        UnitOnBoard unit = testing::makeUnit({.effects = {CardEffect::fromJson(effect)}});
        BattleTurnTriggerResult result = system.processBattleTurnStart(1, visible, 1, unit);
        ASSERT_EQ(result.buffs.size(), 1u);
        // The text names the failing row, as all rows share these lines; the fallback word keeps a
        // null pointer out of the stream.
        EXPECT_EQ(result.buffs[0].durationMode, c.mode) << (c.duration ? c.duration : "absent");
        EXPECT_EQ(result.buffs[0].maxDuration, c.turns) << (c.duration ? c.duration : "absent");
    }
}

// The condition is tested after the effect is announced and before a buff is built, so a spotted
// hound leaves three log lines and an empty result.
TEST_F(BattleTurnTriggerTest, PackagedMoonHoundAmbushesOnlyWhileUnseen) {
    auto hound = packaged("minor_arcana/unit_black_047");
    seen(hound);
    EXPECT_FALSE(start(*hound).hasEffects());
    EXPECT_EQ(lines, (Lines{"[BattleTurnTriggerSystem] Processing buff_stats from Moon Hound",
                            "[BattleTurnTriggerSystem]   Checking not_visible_to_enemies: position=Position(7, 7), "
                            "visible=true",
                            "[BattleTurnTriggerSystem]   Condition not met, skipping"}));
    // The same unit succeeds once hidden: a failed condition uses nothing up, and the next start
    // tests it afresh.
    unseen();
    BattleTurnTriggerResult result = start(*hound);
    ASSERT_EQ(result.buffs.size(), 1u);
    EXPECT_EQ(result.buffs[0].name, "Ambush");
    EXPECT_EQ(result.buffs[0].durationMode, DurationMode::endOfTurn);
}

// Puts three unusable effects on one card, and the log shows that skipping one does not stop the
// next. An unknown condition type counts as met, so "roar" gets past it and is dropped later, at
// the unknown effect name.
TEST_F(BattleTurnTriggerTest, StatBuffWithoutChangesAndUnknownNamesAreSkipped) {
    auto unit = match.place(
        {.card = {
             .effects = {
                 effectFromJson(R"({"trigger":"on_battle_phase_start","effect":"buff_stats"})"),
                 effectFromJson(
                     R"({"trigger":"on_battle_phase_start","effect":"buff_stats","stat_mods":{"stat_changes":{}}})"),
                 effectFromJson(
                     R"({"trigger":"on_battle_phase_start","effect":"roar","effect_condition":{"type":"at_dusk"}})")}}});
    EXPECT_FALSE(start(*unit).hasEffects());
    EXPECT_EQ(lines, (Lines{"[BattleTurnTriggerSystem] Processing buff_stats from Test Unit",
                            "[BattleTurnTriggerSystem]   buff_stats has no stat_mods, skipping",
                            "[BattleTurnTriggerSystem] Processing buff_stats from Test Unit",
                            "[BattleTurnTriggerSystem]   buff_stats stat_changes is empty, skipping",
                            "[BattleTurnTriggerSystem] Processing roar from Test Unit",
                            "[BattleTurnTriggerSystem]   Unknown condition type: at_dusk, treating as met",
                            "[BattleTurnTriggerSystem]   Unknown on_battle_phase_start effect: roar"}));
}

// Takes one stalker through the whole cycle with a threshold of 2: the counter goes 0 to 1, back
// to 0 when spotted, then 1 and 2, where Stealthed is granted and the counter returns to 0.
TEST_F(BattleTurnTriggerTest, PackagedStalkerBuildsStealthWhileUnseenAndResetsWhenSpotted) {
    auto stalker = packaged("minor_arcana/unit_black_006");  // stealth_buildup, threshold 2
    const std::string id = stalker->instanceId;

    BattleTurnTriggerResult first = end();
    ASSERT_EQ(first.buffs.size(), 1u);
    EXPECT_EQ(first.buffs[0].id, "shadow_charge_" + id);
    EXPECT_EQ(first.buffs[0].name, "Shadow Charge");
    EXPECT_EQ(first.buffs[0].description, "Building stealth (1/2)");
    EXPECT_EQ(first.buffs[0].iconId, "stealth_charge");
    EXPECT_EQ(first.messages, Lines{"Night Stalker gathers shadows (1/2)"});
    EXPECT_EQ(stalker->counters.at("stealth_buildup"), 1);

    seen(stalker);
    BattleTurnTriggerResult spotted = end();
    EXPECT_EQ(spotted.messages, Lines{"Night Stalker was spotted \u2014 shadow charge reset"});
    ASSERT_EQ(spotted.buffs.size(), 1u);
    EXPECT_EQ(spotted.buffs[0].id, "shadow_charge_reset_" + id);
    EXPECT_EQ(spotted.buffs[0].durationMode, DurationMode::endOfTurn);
    // The counter is set to 0 and its entry kept; at() would throw if the reset erased it.
    EXPECT_EQ(stalker->counters.at("stealth_buildup"), 0);
    // One buff is left although two were given, so the reset notice took the place of the charge
    // buff instead of joining it.
    ASSERT_EQ(stalker->buffs.size(), 1u);
    EXPECT_EQ(stalker->buffs[0].name, "Shadow Charge Reset");

    // Seen again with nothing built up: nothing at all.
    EXPECT_FALSE(end().hasEffects());

    unseen();
    // Brings the counter from 0 to 1 again; the call after it reaches 2. Without this one the next
    // result would be a plain 1/2 charge.
    end();
    BattleTurnTriggerResult hidden = end();
    EXPECT_EQ(hidden.messages, Lines{"Night Stalker fades into the shadows \u2014 gained Stealth!"});
    ASSERT_EQ(hidden.buffs.size(), 1u);
    EXPECT_EQ(hidden.buffs[0].id, "stealth_buildup_" + id);
    EXPECT_EQ(hidden.buffs[0].name, "Stealthed");
    EXPECT_EQ(hidden.buffs[0].description, "Hidden from enemies");
    EXPECT_EQ(hidden.buffs[0].durationMode, DurationMode::permanent);
    EXPECT_TRUE(stalker->hasStatus("Stealthed"));
    EXPECT_EQ(stalker->counters.at("stealth_buildup"), 0);

    lines.clear();
    // Stealthed is permanent, so another unseen phase ends at the status check and starts no new
    // count.
    EXPECT_FALSE(end().hasEffects());
    EXPECT_EQ(lines.back(), "[BattleTurnTriggerSystem]   Night Stalker already Stealthed, skipping buildup");
}

// Same buildup with a threshold of 3, but the reward is timed: battleBased for 2 phases instead of
// permanent.
TEST_F(BattleTurnTriggerTest, PackagedPhantomTurnsInvisibleOnItsThirdUnseenPhase) {
    auto phantom = packaged("minor_arcana/unit_black_007");  // threshold 3, lasts 2 battle phases
    EXPECT_EQ(end().messages, Lines{"Phantom grows more ethereal (1/3)"});
    EXPECT_EQ(end().messages, Lines{"Phantom grows more ethereal (2/3)"});
    BattleTurnTriggerResult third = end();
    EXPECT_EQ(third.messages, Lines{"Phantom vanishes from sight \u2014 gained Invisibility!"});
    ASSERT_EQ(third.buffs.size(), 1u);
    const BuffDebuffInstance& buff = third.buffs[0];
    EXPECT_EQ(buff.id, "invisibility_buildup_" + phantom->instanceId);
    EXPECT_EQ(buff.description, "Invisible for 2 battle phases");
    EXPECT_EQ(buff.durationMode, DurationMode::battleBased);
    // Still the full 2 right after granting, so the phase end that hands out the buff does not
    // count against it.
    EXPECT_EQ(buff.remainingDuration, 2);
    EXPECT_EQ(buff.maxDuration, 2);
    EXPECT_TRUE(phantom->isInvisible());
    // The charge buff of the earlier phases stays beside the new one.
    ASSERT_EQ(phantom->buffs.size(), 2u);
    // Two phases charged, yet one charge buff exists and reads 2/3: the second replaced the first.
    EXPECT_EQ(phantom->buffs[0].name, "Spectral Charge");
    EXPECT_EQ(phantom->buffs[0].description, "Building invisibility (2/3)");
    // Index 1 falls within the first of the three end() calls, hence 1/3.
    EXPECT_EQ(lines[1], "[BattleTurnTriggerSystem]   Phantom unseen \u2014 spectral charge 1/3");
}

// Four stalkers stand in row 7, columns 0 to 3, and column 1 is spotted. Three gain a charge and a
// message; the spotted one had no charge to lose, so it adds neither.
TEST_F(BattleTurnTriggerTest, EveryUnitOfThePhaseIsHandledAndItsBuffsLandAfterwards) {
    std::vector<UnitRef> stalkers;
    for (int col = 0; col < 4; ++col)
        stalkers.push_back(packaged("minor_arcana/unit_black_006", {7, col}));
    seen(stalkers[1]);
    BattleTurnTriggerResult result = end();
    EXPECT_EQ(result.buffs.size(), 3u);
    EXPECT_EQ(result.messages.size(), 3u);
    for (int col : {0, 2, 3})
        EXPECT_EQ(stalkers[col]->buffs.size(), 1u) << col;
    EXPECT_TRUE(stalkers[1]->buffs.empty());
}

}  // namespace
}  // namespace quorvane
