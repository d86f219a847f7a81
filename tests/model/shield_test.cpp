/*
 * Exercises shields on their own, from the three factories through battle-phase ticking to JSON,
 * text and the fog copy. Shields are built through a factory and then read or changed directly
 * through public fields, so a test can set up states that the factories do not produce. The tests
 * that compare whole output strings first set the id by hand, which keeps the expected text fixed.
 */
#include "model/shield.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

TEST(ShieldFactories, EachKindStartsFull) {
    // The one given value fills both currentValue and maxValue, so a new shield starts at 5 of 5.
    ShieldInstance permanent = ShieldInstance::createPermanentShield(
        {.value = 5, .appliedBattlePhase = 3, .displayName = "Aegis", .grantedAbilities = {"taunt"}, .id = "shield_1"});
    EXPECT_EQ(permanent.type, ShieldType::permanent);
    EXPECT_EQ(permanent.currentValue, 5);
    EXPECT_EQ(permanent.maxValue, 5);
    EXPECT_EQ(permanent.appliedBattlePhase, 3);
    EXPECT_FALSE(permanent.remainingDuration.has_value());
    EXPECT_TRUE(permanent.id.starts_with("shield_"));
    EXPECT_TRUE(permanent.hasBonuses());  // one granted ability is enough

    // The duration is a separate argument, not one of the shared parameters. With no grants given,
    // hasBonuses() is false.
    ShieldInstance timed = ShieldInstance::createTimedShield({.value = 2, .id = "shield_2"}, 4);
    EXPECT_EQ(timed.type, ShieldType::timed);
    EXPECT_EQ(timed.remainingDuration, 4);
    EXPECT_FALSE(timed.hasBonuses());

    // The inner braces are the list of kinds, the outer ones the optional around it. Having a
    // filter is what makes isUniversal() false.
    ShieldInstance decaying =
        ShieldInstance::createDecayingShield({.value = 3, .manifestFilter = {{"fire"}}, .id = "shield_3"});
    EXPECT_EQ(decaying.type, ShieldType::decaying);
    EXPECT_FALSE(decaying.isUniversal());
    EXPECT_NE(decaying.id, timed.id);
}

TEST(ShieldTicks, EachKindCountsDownItsOwnWay) {
    ShieldInstance decayingOne = ShieldInstance::createDecayingShield({.value = 1});
    // tickBattlePhase() answers true when the shield has run out: here the value goes from 1 to 0.
    EXPECT_TRUE(decayingOne.tickBattlePhase());

    ShieldInstance decayingThree = ShieldInstance::createDecayingShield({.value = 3});
    EXPECT_FALSE(decayingThree.tickBattlePhase());
    // A decaying shield uses its value as its clock, so one tick takes 3 to 2 and the display
    // shows that value. The third tick reaches 0 and reports the end.
    EXPECT_EQ(decayingThree.durationDisplay(), "2 (decays)");
    EXPECT_FALSE(decayingThree.tickBattlePhase());
    EXPECT_TRUE(decayingThree.tickBattlePhase());

    ShieldInstance timed = ShieldInstance::createTimedShield({.value = 9}, 2);
    EXPECT_EQ(timed.durationDisplay(), "2 phases");
    EXPECT_FALSE(timed.tickBattlePhase());
    EXPECT_TRUE(timed.tickBattlePhase());
    // Ticking an expired shield again is allowed and still answers true. The duration is not
    // clamped: 2, 1, 0, -1.
    EXPECT_TRUE(timed.tickBattlePhase());
    EXPECT_EQ(timed.remainingDuration, -1);

    ShieldInstance endless = ShieldInstance::createPermanentShield({.value = 4});
    endless.type = ShieldType::timed;  // a timed shield without a duration
    EXPECT_FALSE(endless.tickBattlePhase());
    EXPECT_EQ(endless.durationDisplay(), "∞");

    ShieldInstance permanent = ShieldInstance::createPermanentShield({.value = 1});
    // Running out of value does not make a permanent shield expire on a tick; the answer depends
    // on the kind, and the value stays as it was.
    permanent.currentValue = 0;
    EXPECT_FALSE(permanent.tickBattlePhase());
    EXPECT_EQ(permanent.currentValue, 0);
    EXPECT_EQ(permanent.durationDisplay(), "Permanent");
}

TEST(ShieldJson, NineKeysAlwaysAndGrantsWhenPresent) {
    ShieldInstance plain = ShieldInstance::createPermanentShield({.value = 4, .appliedBattlePhase = 2});
    plain.id = "shield_1_2";
    // Absent optionals are written as null, while the three grant keys are left out altogether
    // when empty. Comparing the dumped text also pins the key order.
    EXPECT_EQ(plain.toJson().dump(),
              R"({"id":"shield_1_2","type":"permanent","currentValue":4,"maxValue":4,"remainingDuration":null,)"
              R"("manifestFilter":null,"appliedBattlePhase":2,"sourceCardId":null,"displayName":null})");

    ShieldInstance granting = ShieldInstance::createTimedShield({.value = 3,
                                                                 .displayName = "Ward",
                                                                 .sourceCardId = "spell_1",
                                                                 .manifestFilter = {{"fire", "shock"}},
                                                                 .grantedStats = {{"def", 1}},
                                                                 .grantedManifestDef = {{"fire", 2}},
                                                                 .grantedAbilities = {"taunt"}},
                                                                2);
    granting.id = "shield_3_4";
    EXPECT_EQ(granting.toJson().dump(),
              R"({"id":"shield_3_4","type":"timed","currentValue":3,"maxValue":3,"remainingDuration":2,)"
              R"("manifestFilter":["fire","shock"],"appliedBattlePhase":0,"sourceCardId":"spell_1",)"
              R"("displayName":"Ward","grantedStats":{"def":1},"grantedManifestDef":{"fire":2},)"
              R"("grantedAbilities":["taunt"]})");
}

TEST(ShieldText, NamesValueKindAndFilter) {
    ShieldInstance shield = ShieldInstance::createPermanentShield({.value = 8, .manifestFilter = {{"slash", "stab"}}});
    shield.id = "shield_1_2";
    // Lowering only currentValue shows which number is which: 5 left of a maximum of 8.
    shield.currentValue = 5;
    EXPECT_EQ(shield.toString(), "Shield(shield_1_2: 5/8 permanent [slash+stab])");
    shield.manifestFilter.reset();
    EXPECT_EQ(shield.toString(), "Shield(shield_1_2: 5/8 permanent [universal])");
}

TEST(ShieldFogCopy, CopyOwnsItsCollectionsAndKeepsAnAbsentFilter) {
    ShieldInstance shield = ShieldInstance::createPermanentShield({.value = 5, .grantedStats = {{"atk", 1}}});
    ShieldInstance copy = shield.copyForFog();
    // One change goes into a map and the other into a plain field, both after the copy, so shared
    // storage would show up as atk 4 in the copy.
    shield.grantedStats["atk"] = 4;
    shield.currentValue = 1;
    EXPECT_EQ(copy.id, shield.id);
    EXPECT_FALSE(copy.manifestFilter.has_value());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(copy.grantedStats, (StatMap{{"atk", 1}}));
    EXPECT_EQ(copy.currentValue, 5);
}

}  // namespace
}  // namespace quorvane
