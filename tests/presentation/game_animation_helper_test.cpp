/*
 * Checks how GameAnimationHelper turns a card's vfxConfig into effects, waits and callbacks for
 * attacks, deaths, summons and level-ups. The fixture runs on virtual time, so elapsed
 * milliseconds can be compared exactly. It learns which effects were started from the log of
 * VfxController, and what the animation queue did from the helper's own log. A typical test builds
 * units with unitWith, runs a coroutine to its end with runTask, then compares the effect ids and
 * the times.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "presentation/game_animation_helper.h"
#include "presentation/vfx_controller.h"
#include "presentation_test_support.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::makeUnitCard;
using testing::runFor;
using testing::runTask;

// The name serves as card id and card name, and the unit id adds "_1", so "Goblin" becomes unit
// "Goblin_1". Passing std::nullopt leaves the card without effect settings, which is how tests
// reach the fallback paths. Units belong to player 1 even when they act as defenders.
std::shared_ptr<UnitOnBoard> unitWith(const std::string& name, Position at, std::optional<Json> vfxConfig,
                                      std::string karma = "neutral") {
    auto card = makeUnitCard({.id = name, .name = name, .karma = std::move(karma)},
                             [&](CardModel& model) { model.vfxConfig = std::move(vfxConfig); });
    return std::make_shared<UnitOnBoard>(card, name + "_1", Player::player1, at);
}

class GameAnimationHelperTest : public ::testing::Test {
protected:
    GameAnimationHelperTest() {
        // The log line is the only source for played, so a change to its wording leaves the list
        // empty and fails the tests that expect effects. The id lies between the prefix and ",
        // dbInitialized="; find() counts from the start of the line, hence the prefix length is
        // subtracted to get the length of the id.
        vfx.setLogCallback([this](const std::string& line) {
            const std::string prefix = "[VfxController] playEffect: request.effectId=";
            if (line.rfind(prefix, 0) == 0)
                played.push_back(line.substr(prefix.size(), line.find(", dbInitialized=") - prefix.size()));
        });
        helper.setLogCallback([this](const std::string& line) { lines.push_back(line); });
    }

    bool logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::int64_t now() { return time.clock().nowMs(); }

    // Order matters here: helper is built from vfx and the clock, so both must be declared before
    // it and are destroyed after it.
    testing::VirtualTime time;
    VfxController vfx;
    GameAnimationHelper helper{vfx, time.clock()};
    std::vector<std::string> played;
    std::vector<std::string> lines;
};

TEST_F(GameAnimationHelperTest, WithoutSettingsTheHitAndTheRemovalHappenAtOnce) {
    auto attacker = unitWith("Squire", {7, 7}, std::nullopt);
    auto defender = unitWith("Goblin", {6, 7}, std::nullopt);
    const std::int64_t start = now();
    int hits = 0;
    runTask(helper.playAttackAnimation(
        attacker, "slash", [&] { ++hits; }, defender));
    EXPECT_EQ(hits, 1);
    // Gives the queue a turn without moving the clock, so the finished attack is unregistered. The
    // death below is then expected to register as the single active animation.
    runFor(0);
    int removals = 0;
    runTask(helper.playDeathAnimation([&] { ++removals; }, defender));
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(now(), start);
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(logged("[GameAnimationHelper] playAttackAnimation: Squire \u2192 Goblin (manifest=slash)"));
    EXPECT_TRUE(
        logged("[GameAnimationHelper] [AnimationQueue] Animation registered: attack_Squire_to_Goblin (active: 1)"));
    EXPECT_TRUE(logged("[GameAnimationHelper] [AnimationQueue] Animation registered: death_Goblin_6_7 (active: 1)"));
    runFor(0);
    EXPECT_FALSE(helper.animationQueue().hasActiveAnimations());
}

TEST_F(GameAnimationHelperTest, AMeleeAttackHitsHalfwayAtTheAnimationSpeed) {
    struct Case {
        double multiplier;
        std::int64_t hitAt;
        std::int64_t endAt;
    };
    // The multiplier stretches the duration, so 2.0 is slower, not faster. The hit comes after
    // half of the stretched time and a second wait of equal length follows. At 0.5 the 250 ms
    // become 125, half of that is 62.5 and rounds to 63, and two such waits end at 126 rather than
    // 125.
    for (const Case& c : {Case{1.0, 125, 250}, Case{2.0, 250, 500}, Case{0.5, 63, 126}}) {
        SCOPED_TRACE(c.multiplier);
        // The value is copied into the lambda because helper keeps the function after this case,
        // and the list it came from, are gone.
        helper.speedMultiplier = [m = c.multiplier] { return m; };
        auto attacker = unitWith("Squire", {7, 7}, Json{{"attack", {{"vfx_id", "slash_arc"}, {"duration_ms", 250}}}});
        auto defender = unitWith("Goblin", {6, 7}, std::nullopt);
        played.clear();
        const std::int64_t start = now();
        std::optional<std::int64_t> hitAt;
        runTask(helper.playAttackAnimation(
            attacker, std::nullopt, [&] { hitAt = now() - start; }, defender));
        EXPECT_EQ(hitAt, c.hitAt);
        EXPECT_EQ(now() - start, c.endAt);
        EXPECT_EQ(played, std::vector<std::string>{"slash_arc"});
    }
}

TEST_F(GameAnimationHelperTest, AKindOfItsOwnWinsOverTheGeneralAttack) {
    // An entry under manifest_attacks is looked up by the manifest passed to the call. "slash" has
    // one and takes its 100 ms; "stab" has none and falls back to the general attack, whose
    // projectile decides the timing.
    const Json settings = {{"attack", {{"vfx_id", "bolt"}, {"projectile", {{"vfx_id", "arrow_flight"}}}}},
                           {"manifest_attacks", {{"slash", {{"vfx_id", "slash_arc"}, {"duration_ms", 100}}}}}};
    auto attacker = unitWith("Ranger", {7, 7}, settings);
    auto defender = unitWith("Goblin", {5, 7}, std::nullopt);

    std::int64_t start = now();
    runTask(helper.playAttackAnimation(
        attacker, "slash", [] {}, defender));
    EXPECT_EQ(now() - start, 100);
    EXPECT_EQ(played, std::vector<std::string>{"slash_arc"});

    // The general attack flies: two cells in a line at speed 500 take 512 ms, and the hit lands then.
    played.clear();
    start = now();
    std::optional<std::int64_t> hitAt;
    runTask(helper.playAttackAnimation(
        attacker, "stab", [&] { hitAt = now() - start; }, defender));
    // Unlike a melee attack, which hits halfway, the flight ends with the hit, so both times are
    // equal.
    EXPECT_EQ(hitAt, 512);
    EXPECT_EQ(now() - start, 512);
    EXPECT_EQ(played, (std::vector<std::string>{"bolt", "arrow_flight"}));
    EXPECT_TRUE(
        logged("[GameAnimationHelper] [AnimationOrchestrator]   Projectile phase: arrow_flight from "
               "Position(7, 7) to Position(5, 7)"));
}

TEST_F(GameAnimationHelperTest, ProjectileFlightTimes) {
    struct Case {
        Position from;
        Position to;
        double speed;
        std::int64_t ms;
    };
    // The time grows with the square of the distance: at speed 500 it is 128 ms times the squared
    // distance in cells. One cell gives 128, a diagonal step 2 x 128 = 256, three cells 9 x 128 =
    // 1152. The result is held between 100 and 2000 ms: four cells would need 2048 and get 2000,
    // and one cell at speed 1000 would need 64 and gets 100. Speed 0 yields the upper limit
    // instead of a division by zero.
    for (const Case& c :
         {Case{{7, 7}, {7, 8}, 500, 128}, Case{{7, 7}, {7, 9}, 500, 512}, Case{{7, 7}, {8, 8}, 500, 256},
          Case{{7, 7}, {7, 10}, 500, 1152}, Case{{7, 7}, {7, 11}, 500, 2000}, Case{{7, 7}, {7, 7}, 500, 100},
          Case{{7, 7}, {7, 8}, 1000, 100}, Case{{7, 7}, {7, 8}, 0, 2000}}) {
        SCOPED_TRACE(c.to.toString() + " at " + std::to_string(c.speed));
        EXPECT_EQ(AnimationOrchestrator::projectileFlightMs(c.from, c.to, c.speed), c.ms);
    }
}

TEST_F(GameAnimationHelperTest, ADeathRemovesTheUnitAfterItsEffectThenLeavesTheCorpse) {
    auto unit = unitWith("Goblin", {6, 7},
                         Json{{"death", {{"vfx_id", "dust_burst"}, {"duration_ms", 300}, {"corpse_vfx_id", "bones"}}}});
    helper.speedMultiplier = [] { return 2.0; };
    const std::int64_t start = now();
    std::optional<std::int64_t> removedAt;
    std::size_t effectsAtRemoval = 0;
    // The callback notes how many effects had started when the unit was removed. One means that
    // dust_burst had played and bones had not, so the corpse effect comes after the removal. The
    // removal itself waits 300 x 2.0 = 600 ms.
    runTask(helper.playDeathAnimation(
        [&] {
            removedAt = now() - start;
            effectsAtRemoval = played.size();
        },
        unit));
    EXPECT_EQ(removedAt, 600);
    EXPECT_EQ(effectsAtRemoval, 1u);
    EXPECT_EQ(played, (std::vector<std::string>{"dust_burst", "bones"}));
}

TEST_F(GameAnimationHelperTest, LevelUpEffectByEntryOrKarma) {
    struct Case {
        std::optional<Json> settings;
        std::string karma;
        std::string effect;
    };
    // Karma picks the effect only when the card has no settings. Once a level_up entry exists, a
    // missing vfx_id or one that is not a string gives level_up_neutral, whatever the karma: the
    // white card with an empty entry shows this.
    for (const Case& c : {Case{std::nullopt, "white", "level_up_white"}, Case{std::nullopt, "black", "level_up_black"},
                          Case{std::nullopt, "neutral", "level_up_neutral"},
                          Case{Json{{"level_up", Json::object()}}, "white", "level_up_neutral"},
                          Case{Json{{"level_up", {{"vfx_id", "crown"}}}}, "black", "crown"},
                          Case{Json{{"level_up", {{"vfx_id", 7}}}}, "black", "level_up_neutral"}}) {
        played.clear();
        // Not a task to wait for: the effect is recorded by the time the call returns, and nothing
        // stays registered in the queue.
        helper.playLevelUpVfx(*unitWith("Hero", {3, 3}, c.settings, c.karma));
        EXPECT_EQ(played, std::vector<std::string>{c.effect}) << c.karma;
    }
    EXPECT_FALSE(helper.animationQueue().hasActiveAnimations());
}

TEST_F(GameAnimationHelperTest, ImmediateAttackEffectWithItemEffectsBySunAndMoon) {
    auto both = makeUnitCard({.id = "moonblade", .name = "Moonblade"}, [](CardModel& card) {
        card.vfxConfig =
            Json{{"on_equipped_unit_attacks", {{"vfx_id_sun", "sun_flare"}, {"vfx_id_moon", "moon_flare"}}}};
    });
    auto sunOnly = makeUnitCard({.id = "sunbrand", .name = "Sunbrand"}, [](CardModel& card) {
        card.vfxConfig = Json{{"on_equipped_unit_attacks", {{"vfx_id_sun", "sun_flare"}}}};
    });
    auto attacker = unitWith("Squire", {7, 7}, std::nullopt);
    attacker->equippedItems.insert({0, EquippedItem(both)});
    attacker->equippedItems.insert({1, EquippedItem(sunOnly)});
    // Read from the card's stats rather than spelled out, so the test does not depend on the
    // default attack effect of the fixture card.
    const std::string attackEffect = attacker->card->stats->effectiveAttackVfxId();

    std::int64_t start = now();
    // The last argument selects the phase, true for sun and false for moon. Both items define a
    // sun effect, so it plays twice. In the moon phase the second item has no effect of its own
    // and attack_slash takes its place. Two item effects do not lengthen the attack beyond 500 ms.
    runTask(helper.playAttackVfx(attacker, {6, 7}, true));
    EXPECT_EQ(now() - start, 500);
    EXPECT_EQ(played, (std::vector<std::string>{attackEffect, "sun_flare", "sun_flare", "damage_received"}));

    played.clear();
    // Emptied so that the count below covers the moon attack alone; the fallback to attack_slash
    // must not be logged as a moon effect.
    lines.clear();
    runTask(helper.playAttackVfx(attacker, {6, 7}, false));
    EXPECT_EQ(played, (std::vector<std::string>{attackEffect, "moon_flare", "attack_slash", "damage_received"}));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[GameAnimationHelper]   Using moon phase item VFX: moon_flare"),
              1);
}

TEST_F(GameAnimationHelperTest, AnAttackerWithoutStatsRegistersNothing) {
    auto bare =
        std::make_shared<UnitOnBoard>(testing::makeCardWithoutStats(), "bare_1", Player::player1, Position{7, 7});
    // The missing stats must be noticed before the first log line, since even a registration
    // message would make lines non-empty.
    runTask(helper.playAttackVfx(bare, {6, 7}, true));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(played.empty());
}

TEST_F(GameAnimationHelperTest, SummonAndImmediateDeathWaitTheirDurationAndTheQueueWaitsForThem) {
    auto card = makeUnitCard({.id = "imp", .name = "Imp"}, [](CardModel& model) {
        model.vfxConfig = Json{{"summon", {{"vfx_id", "portal"}, {"duration_ms", 800}}}};
    });
    const std::int64_t start = now();
    std::optional<std::int64_t> summonEnd;
    std::optional<std::int64_t> deathEnd;
    // A lambda coroutine reaches its captures through the lambda object, not through a copy in its
    // own frame. The three lambdas are therefore named locals that outlive the run, which runTask
    // finishes before the scope ends.
    auto summon = [&]() -> QCoro::Task<void> {
        co_await helper.playSummonVfx(card, {4, 4});
        summonEnd = now() - start;
    };
    auto death = [&]() -> QCoro::Task<void> {
        co_await helper.playDeathVfx(card, {4, 5});
        deathEnd = now() - start;
    };
    auto both = [&]() -> QCoro::Task<void> {
        // Both are started before the wait begins, so the queue already lists the two animations
        // when waitForAllAnimations looks at it. Waiting for each in turn would give the second a
        // later end time.
        spawnDetached(summon(), "test");
        spawnDetached(death(), "test");
        co_await helper.waitForAllAnimations();
    };
    runTask(both());
    // The summon takes its configured 800 ms. The card has no death entry, so the death uses
    // death_fade and 500 ms. The end times are independent because the two overlap.
    EXPECT_EQ(summonEnd, 800);
    EXPECT_EQ(deathEnd, 500);
    EXPECT_FALSE(helper.animationQueue().hasActiveAnimations());
    EXPECT_TRUE(logged("[GameAnimationHelper] [AnimationQueue] waitForAllAnimations: Complete"));
    EXPECT_EQ(played, (std::vector<std::string>{"portal", "death_fade"}));
    EXPECT_TRUE(logged("[GameAnimationHelper] [AnimationQueue]   Active: summon_vfx_Imp_4_4, death_vfx_Imp_4_5"));
}

}  // namespace
}  // namespace quorvane
