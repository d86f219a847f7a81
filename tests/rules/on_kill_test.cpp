/*
 * Tests what a unit gains by killing another: permanent stats, gold, extra attacks, cards, healing
 * and timed buffs. Each call takes the killer, the victim and the turn, then returns a result.
 * Permanent gains and buffs are also written straight onto the killer, so repeated calls on one
 * unit build on each other, while other amounts, such as gold and draws, are only reported. Buff
 * ids come from an id source on a virtual clock, and log lines go to an optional callback.
 */
#include "rules/on_kill_system.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/virtual_clock.h"
#include "model/card_model.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeEffect;
using testing::makeUnit;

// With maxStacks left out, the effect has no cap.
CardEffect onKill(std::string id, std::optional<Json> value = std::nullopt,
                  std::optional<int> maxStacks = std::nullopt) {
    CardEffect effect = makeEffect("on_kill", std::move(id), std::move(value));
    effect.maxStacks = maxStacks;
    return effect;
}

// The 10 hit points are the starting value that the tests on hit point gains count from.
UnitOnBoard killerWith(std::vector<CardEffect> effects) {
    return makeUnit({.id = "reaper", .name = "Reaper", .hp = 10, .effects = std::move(effects)}, "k");
}

// Members are initialised in the order they are declared. The id source is built from the clock
// and the system from the id source, so this order has to stay.
class OnKillTest : public ::testing::Test {
protected:
    std::vector<std::string> lines;
    VirtualClock clock;
    MatchIdSource ids{clock};
    OnKillSystem system{ids, [this](const std::string& line) { lines.push_back(line); }};

    // The reward sits in the victim's card stats, and 0 means no reward. The owner can be changed
    // because a unit of the killer's own side pays nothing.
    UnitOnBoard victim(int gold, Player owner = Player::player2) {
        auto card = testing::makeUnitCard({.id = "goblin", .name = "Goblin"},
                                          [gold](CardModel& c) { c.stats->goldOnKill = gold; });
        return UnitOnBoard(card, "v", owner, {6, 7});
    }
};

TEST_F(OnKillTest, CappedPermanentGainsStopAtMaxStacks) {
    auto killer = killerWith({onKill("permanent_buff", Json{{"atk", 1}}, 3)});
    auto prey = victim(0);
    // The same victim serves for every kill; the system handles the kill it is told about and does
    // not ask for the victim to have run out of hit points.
    for (int kill = 1; kill <= 3; ++kill) {
        OnKillResult result = system.processOnKillEffects(killer, prey, 1);
        EXPECT_EQ(result.statGains, (OnKillSystem::Gains{{"atk", 1}})) << kill;
        EXPECT_EQ(result.killStackCount, kill);
        EXPECT_EQ(result.messages, std::vector<std::string>{"Reaper absorbed power: +1 ATK"});
    }
    lines.clear();
    OnKillResult fourth = system.processOnKillEffects(killer, prey, 1);
    EXPECT_TRUE(fourth.statGains.empty());
    EXPECT_TRUE(fourth.messages.empty());
    // The stack fields are still filled in when the cap stops the gain, so a caller can show 3 of
    // 3 although no stat changed.
    EXPECT_EQ(fourth.killStackCount, 3);
    EXPECT_EQ(fourth.maxKillStacks, 3);
    EXPECT_EQ(fourth.killStackSourceId, "reaper");
    EXPECT_EQ(killer.permanentBonus.atk, 3);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[OnKillSystem] Processing on-kill effects for Reaper killing Goblin",
                         "[OnKillSystem]   Processing effect: permanent_buff",
                         "[OnKillSystem]       Stat atk at max stacks (3 >= 3)",
                         "[OnKillSystem]     -> Permanent buff: At max stacks, no buff applied",
                     }));
}

// The cap is applied to each stat by itself and measured against the bonus already held. Attack
// starts at 2 with a cap of 3, so of the 2 on offer only 1 is granted. The other two stats start
// at 0 and get their full 1. The text under "note" is not a number and is left out.
TEST_F(OnKillTest, CapLimitsEachKeyAndCountsPerKindGains) {
    auto killer =
        killerWith({onKill("permanent_buff", Json{{"atk", 2}, {"strikeDef", 1}, {"hp", 1}, {"note", "x"}}, 3)});
    killer.permanentBonus.atk = 2;
    killer.currentHp = 10;
    auto prey = victim(0);
    OnKillResult result = system.processOnKillEffects(killer, prey, 1);
    EXPECT_EQ(result.statGains, (OnKillSystem::Gains{{"atk", 1}, {"strikeDef", 1}, {"hp", 1}}));
    EXPECT_EQ(killer.permanentBonus.atk, 3);
    // The key strikeDef is stored under "crush" and also labelled Crush, so looking it up under
    // "strike" would be wrong.
    EXPECT_EQ(statOf(killer.permanentBonus.manifestDef, "crush"), 1);
    EXPECT_EQ(killer.permanentBonus.hp, 1);
    // A gain in maximum hit points raises the current ones by the same amount, here from 10 to 11.
    EXPECT_EQ(killer.currentHp, 11);
    EXPECT_EQ(result.messages.back(), "Reaper absorbed power: +1 ATK, +1 Crush DEF, +1 HP");
    // The count equals attack's total of 3, not the 5 that the three totals add up to.
    EXPECT_EQ(result.killStackCount, 3);

    auto guard = killerWith({onKill("permanent_buff", Json{{"slashDef", 1}}, 2)});
    for (int kill = 0; kill < 4; ++kill)
        system.processOnKillEffects(guard, prey, 1);
    // Four kills at 1 each would give 4; the cap of 2 holds for slash defence as well.
    EXPECT_EQ(statOf(guard.permanentBonus.manifestDef, "slash"), 2);
}

TEST_F(OnKillTest, UncappedGainsApplyEveryTimeEvenBelowOne) {
    // Without a cap, zero and negative values pass through unchanged. After two kills speed is at
    // -2 and poison attack at 4.
    auto killer = killerWith({onKill("permanent_buff", Json{{"def", 0}, {"speed", -1}, {"poisonAtk", 2}})});
    auto prey = victim(0);
    system.processOnKillEffects(killer, prey, 1);
    OnKillResult second = system.processOnKillEffects(killer, prey, 1);
    EXPECT_EQ(killer.permanentBonus.speed, -2);
    EXPECT_EQ(statOf(killer.permanentBonus.manifestAtk, "poison"), 4);
    // The message shows this kill's gain, not the total. Poison attack has no label of its own, so
    // its raw key is printed, and the zero is still listed.
    EXPECT_EQ(second.messages.back(), "Reaper absorbed power: +0 DEF, -1 Speed, +2 poisonAtk");
    EXPECT_EQ(second.maxKillStacks, 0);
}

TEST_F(OnKillTest, GoldFromTheVictimAndBonusEffects) {
    auto killer = killerWith({onKill("gain_gold", 2), onKill("gain_gold", 2)});
    OnKillResult result = system.processOnKillEffects(killer, victim(3), 1);
    // The victim's 3 gold and two bonus effects of 2 each make 7. The victim's gold is reported
    // first.
    EXPECT_EQ(result.goldEarned, 7);
    EXPECT_EQ(result.messages.front(), "Earned 3 gold for defeating Goblin");

    auto plain = killerWith({});
    EXPECT_EQ(system.processOnKillEffects(plain, victim(3, Player::player1), 1).goldEarned, 0) << "same owner";
    OnKillResult worthless = system.processOnKillEffects(plain, victim(0), 1);
    EXPECT_EQ(worthless.goldEarned, 0);
    EXPECT_TRUE(worthless.messages.empty());
    EXPECT_FALSE(worthless.hasEffects());
}

// Most amounts default to 1 and fractions are cut, so rampage gives 1 + 2 = 3 and draws give 1 + 2
// = 3. Healing is the exception: without a value it adds nothing and writes no message, so only
// the 4 counts.
TEST_F(OnKillTest, SimpleEffectsSumTheirAmountsWithDefaults) {
    auto killer =
        killerWith({onKill("rampage"), onKill("rampage", 2.7), onKill("draw_card"), onKill("draw_cards", 2),
                    onKill("heal_on_kill"), onKill("heal_on_kill", 4), onKill("gain_flow"),
                    onKill("permanent_buff_atk"), onKill("permanent_buff_def", 2), onKill("gain_hp_on_kill", 3),
                    onKill("return_to_hand"), onKill("move_to_target_tile"), onKill("sing")});
    OnKillResult result = system.processOnKillEffects(killer, victim(0), 1);
    EXPECT_EQ(result.extraAttacks, 3);
    EXPECT_EQ(result.cardsToDraw, 3);
    EXPECT_EQ(result.healAmount, 4);
    EXPECT_EQ(result.flowGained, 1);
    EXPECT_TRUE(result.returnToHand);
    EXPECT_TRUE(result.moveToTargetTile);
    // The single-stat effects end up in the same list of gains as permanent_buff, in the order
    // they were applied.
    EXPECT_EQ(result.statGains, (OnKillSystem::Gains{{"atk", 1}, {"def", 2}, {"hp", 3}}));
    EXPECT_EQ(killer.permanentBonus.def, 2);
    // The unit starts with 10 hit points, and the permanent gain of 3 goes to its current ones
    // too. The healing of 4 is only reported, or this would be 17.
    EXPECT_EQ(killer.currentHp, 13);
    EXPECT_EQ(result.messages, (std::vector<std::string>{
                                   "Reaper goes on a rampage! +1 attack(s)",
                                   "Reaper goes on a rampage! +2 attack(s)",
                                   "Reaper draws 1 card(s)",
                                   "Reaper draws 2 card(s)",
                                   "Reaper heals for 4 HP",
                                   "Reaper absorbs 1 flow",
                                   "Reaper gained +1 permanent ATK",
                                   "Reaper gained +2 permanent DEF",
                                   "Reaper gained +3 max HP",
                                   "Reaper returns to hand",
                                   "Reaper tramples into position",
                               }));
    EXPECT_EQ(lines.back(), "[OnKillSystem]     -> Unknown on_kill effect: sing");
}

TEST_F(OnKillTest, ApplyBuffCreatesRefreshesOrFails) {
    // The stat named "bad" holds text, so it must be missing from both the stored modifiers and
    // the message.
    const Json rage = {
        {"name", "Rage"},          {"category", "physical"},         {"duration_mode", "battle_based"},
        {"duration", 2},           {"stacking", "refresh_duration"}, {"icon_id", "buff_power"},
        {"vfx_apply", "rage_vfx"}, {"manifest_atk", {{"slash", 2}}}, {"stats", {{"def", 1}, {"bad", "x"}}}};
    auto killer = killerWith({onKill("apply_buff", rage)});
    OnKillResult first = system.processOnKillEffects(killer, victim(0), 4);
    // The size is asserted first because taking the front of an empty vector is undefined.
    ASSERT_EQ(killer.buffs.size(), 1u);
    const BuffDebuffInstance& buff = killer.buffs.front();
    EXPECT_TRUE(first.buffApplied);
    EXPECT_EQ(first.buffId, buff.id);
    EXPECT_EQ(first.buffName, "Rage");
    EXPECT_EQ(first.buffIconId, "buff_power");
    EXPECT_EQ(first.buffVfxId, "rage_vfx");
    EXPECT_EQ(buff.category, BuffDebuffCategory::physical);
    EXPECT_EQ(buff.durationMode, DurationMode::battleBased);
    EXPECT_EQ(buff.remainingDuration, 2);
    EXPECT_EQ(buff.sourceCardId, "reaper");
    EXPECT_EQ(buff.appliedTurn, 4);
    EXPECT_EQ(buff.statModifiers, (StatMap{{"def", 1}}));
    EXPECT_EQ(first.messages, std::vector<std::string>{"Reaper gained Rage (+2 slash ATK, +1 DEF) for 2 turns"});

    // The duration is lowered by hand so that a refresh can be seen. It goes back to the full 2
    // rather than to 1 + 2 = 3, and the existing buff keeps its id instead of a second one being
    // added.
    killer.buffs.front().remainingDuration = 1;
    OnKillResult second = system.processOnKillEffects(killer, victim(0), 5);
    EXPECT_EQ(killer.buffs.size(), 1u);
    EXPECT_EQ(killer.buffs.front().remainingDuration, 2);
    EXPECT_EQ(second.buffId, first.buffId);
    EXPECT_EQ(second.messages, std::vector<std::string>{"Reaper's Rage refreshed (2 turns)"});

    // Names are matched with their case, so "Physical" is not recognised and the category becomes
    // magical. The name falls back to "Buff". No duration mode is given and the duration is text,
    // so the buff is permanent and has no remaining turns.
    auto odd = killerWith({onKill("apply_buff", Json{{"category", "Physical"}, {"duration", "long"}})});
    system.processOnKillEffects(odd, victim(0), 1);
    ASSERT_EQ(odd.buffs.size(), 1u);
    EXPECT_EQ(odd.buffs.front().name, "Buff");
    EXPECT_EQ(odd.buffs.front().category, BuffDebuffCategory::magical);
    EXPECT_EQ(odd.buffs.front().durationMode, DurationMode::permanent);
    EXPECT_EQ(odd.buffs.front().remainingDuration, std::nullopt);

    auto broken = killerWith({onKill("apply_buff", Json("rage"))});
    OnKillResult failed = system.processOnKillEffects(broken, victim(0), 1);
    // The flag is set even though the value is not an object and no buff was made. Code that needs
    // the buff itself must therefore check buffId, since hasEffects is true here as well.
    EXPECT_TRUE(failed.buffApplied);
    EXPECT_EQ(failed.buffId, std::nullopt);
    EXPECT_TRUE(failed.messages.empty());
    EXPECT_TRUE(failed.hasEffects());
    EXPECT_EQ(lines.back(), "[OnKillSystem]     -> apply_buff: Invalid value (not a Map)");
}

// Both strike keys are labelled Crush, a key without a label is printed as it is, and a negative
// value brings its own sign.
TEST(OnKillFormat, LabelsAndSigns) {
    EXPECT_EQ(OnKillSystem::formatBuffs({{"atk", 2}, {"slashDef", 1}}), "+2 ATK, +1 Slash DEF");
    EXPECT_EQ(OnKillSystem::formatBuffs({{"strikeAtk", -1}, {"voidDef", 3}}), "-1 Crush ATK, +3 voidDef");
}

// The log callback may be left out; the effects must then still be worked out in full.
TEST(OnKillWithoutCallback, StaysSilent) {
    VirtualClock clock;
    MatchIdSource ids(clock);
    OnKillSystem silent(ids);
    auto killer = killerWith({onKill("rampage")});
    auto prey = makeUnit({.name = "Prey"}, "p", Player::player2);
    EXPECT_EQ(silent.processOnKillEffects(killer, prey, 1).extraAttacks, 1);
}

}  // namespace
}  // namespace quorvane
