/*
 * Plays small effects through a VfxController and checks what it signals, logs and returns. SetUp
 * stores five effects as an asset file, has the shared VfxDatabase read them, then connects
 * lambdas that record the controller's signals in vectors, with times counted from origin. A test
 * calls a play method, lets the fixture's clock run with runFor or runTask, and compares the
 * vectors. Time has to run before they are read, because effects are announced on a later turn;
 * tests that expect an instance to end also call the controller's initialize().
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "presentation/vfx_controller.h"
#include "sound_fixture.h"

namespace quorvane {
namespace {

using testing::runFor;
using testing::runTask;

class VfxControllerTest : public testing::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // Lengths follow from the layers: t_timed lasts max(0.5 + 1.0, 0.2) = 1.5 s and t_sound
        // 0.1 + 0.3 = 0.4 s. The layer of t_zero has no length, so its total_duration of 0.3 s
        // counts instead.
        write("assets/vfx/effects/misc.json", R"({"effects": [
            {"id": "t_timed", "layers": [{"delay": 0.5, "duration": 1.0}, {"duration": 0.2}]},
            {"id": "t_zero", "total_duration": 0.3, "layers": [{"delay": 0, "duration": 0}]},
            {"id": "t_screen", "layers": [{"duration": 0.1, "screen": {"flash": true}},
                                          {"delay": 0.25, "duration": 0.1, "screen": {"shake": true}}]},
            {"id": "t_sound", "layers": [{"duration": 0.3, "sfx_id": "ping"}, {"duration": 0.3, "sfx_id": ""},
                                         {"delay": 0.1, "duration": 0.3, "sfx_id": "ping"}]},
            {"id": "t_travel", "requires_source": true, "layers": [{"duration": 0.8}]}]})");
        rescanAssets();
        // The catalogue is shared by the whole process and loads once, so it has to be emptied
        // before initialize() will read the asset file written above.
        VfxDatabase::resetForTesting();
        VfxDatabase::instance().initialize();

        controller = std::make_unique<VfxController>();
        controller->setLogCallback([this](const std::string& line) { lines.push_back(line); });
        QObject::connect(controller.get(), &VfxController::onEffectStarted,
                         [this](const VfxInstance& instance) { started.push_back(instance); });
        QObject::connect(controller.get(), &VfxController::onEffectEnded,
                         [this](const std::string& id) { ended.emplace_back(id, time.clock().nowMs() - origin); });
        QObject::connect(controller.get(), &VfxController::onScreenEffect, [this](const VfxScreenConfig& config) {
            screens.emplace_back(config.shake ? "shake" : "flash", time.clock().nowMs() - origin);
        });
        origin = time.clock().nowMs();
    }
    void TearDown() override {
        // Destroying the controller first ends its signal connections while the fixture and the
        // vectors they write to still exist.
        controller.reset();
        SoundFixture::TearDown();
    }

    bool logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    std::unique_ptr<VfxController> controller;
    std::vector<std::string> lines;
    std::vector<VfxInstance> started;
    std::vector<std::pair<std::string, std::int64_t>> ended;
    std::vector<std::pair<std::string, std::int64_t>> screens;
    std::int64_t origin = 0;
};

TEST_F(VfxControllerTest, InstancesAreNumberedAndUnknownEffectsPlayNothing) {
    auto first = controller->play("t_zero", {1, 1});
    auto second = controller->play("t_zero", {2, 2}, Position{3, 3});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->id, "vfx_0");
    EXPECT_EQ(second->id, "vfx_1");
    EXPECT_EQ(second->source, (Position{3, 3}));
    EXPECT_TRUE(started.empty());  // announced on a later turn
    runFor(0);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].id, "vfx_1");

    lines.clear();
    EXPECT_EQ(controller->playDamage("nope", {4, 5}), std::nullopt);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "[VfxController] playDamage called: effectId=nope, position=Position(4, 5)");
    EXPECT_EQ(lines[1], "[VfxController] playEffect: request.effectId=nope, dbInitialized=true");
    EXPECT_EQ(lines[2], "[VfxController] VFX not found: nope");
    EXPECT_EQ(lines[3].rfind("[VfxController] Available VFX: t_timed, t_zero, t_screen, t_sound, t_travel, ", 0), 0u);
    // Nine commas and the closing dots show that the list is cut short, since the catalogue holds
    // far more effects than that. Effects from the asset file come ahead of the built-in ones.
    EXPECT_EQ(std::count(lines[3].begin(), lines[3].end(), ','), 9);
    EXPECT_EQ(lines[3].substr(lines[3].size() - 3), "...");
    EXPECT_EQ(lines[4], "[VfxController] playDamage failed - no instance created");
    EXPECT_EQ(controller->activeInstances().size(), 2u);
}

TEST_F(VfxControllerTest, InstancesEndAtTheFirstCleanUpTickAfterTheirLength) {
    controller->initialize();
    controller->initialize();  // a second call starts no second timer
    controller->play("t_timed", {1, 1});
    controller->play("t_zero", {1, 1});
    runFor(2000);
    // The shorter effect ends first although it was started second: 0.3 s gives 300 and 0.5 + 1.0
    // s gives 1500.
    EXPECT_EQ(ended, (std::vector<std::pair<std::string, std::int64_t>>{{"vfx_1", 300}, {"vfx_0", 1500}}));
    EXPECT_TRUE(controller->activeInstances().empty());
}

TEST_F(VfxControllerTest, ScreenEffectsArePublishedAtTheirLayersDelay) {
    // The controller's initialize() is not called here, so delayed screen effects do not depend on
    // the clean-up timer. A delay of 0.25 s reports at 250 ms.
    controller->play("t_screen", {0, 0});
    runFor(400);
    EXPECT_EQ(screens, (std::vector<std::pair<std::string, std::int64_t>>{{"flash", 0}, {"shake", 250}}));
}

TEST_F(VfxControllerTest, LayerSoundsPlayAndStopWithTheirInstance) {
    start();
    controller->initialize();
    auto instance = controller->play("t_sound", {0, 0});
    runFor(0);
    EXPECT_EQ(engine->voices.size(), 1u);  // the layer with an empty sound id starts none
    runFor(100);
    EXPECT_EQ(engine->voices.size(), 2u);
    EXPECT_EQ(instance->sfxHandles->size(), 2u);  // copies share the handle list
    EXPECT_EQ(engine->playing().size(), 2u);
    // The instance is over at 0.1 + 0.3 = 0.4 s. The clock now reaches 500 ms, which leaves room
    // for the clean-up tick that ends it.
    runFor(400);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_TRUE(engine->playing().empty());
}

TEST_F(VfxControllerTest, AbilitySequencesYieldTheirWaits) {
    struct Case {
        std::string effect;
        Position target;
        int wait;
        bool fromCaster;
    };
    const Position caster{10, 5};
    // The wait is 500 ms for the cast plus the length of the target effect, 800 ms for t_travel:
    // 1300. A missing effect adds nothing. An effect aimed at the caster's own cell gets no
    // source, even though its definition asks for one.
    for (const Case& c : {Case{"t_travel", {6, 5}, 1300, true}, Case{"t_travel", caster, 1300, false},
                          Case{"missing", {6, 5}, 500, false}}) {
        SCOPED_TRACE(c.effect);
        started.clear();
        std::int64_t before = time.clock().nowMs();
        EXPECT_EQ(runTask(controller->playAbilitySequence(caster, "white", c.effect, c.target)), c.wait);
        // The task itself lasts just the 500 ms of the cast. Its result counts that time too, so
        // when 1300 comes back, 800 ms of the effect are still ahead.
        EXPECT_EQ(time.clock().nowMs() - before, 500);
        runFor(0);
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started[0].definition->id, "ability_cast_white");
        EXPECT_EQ(started[0].target, caster);
        if (c.effect == "missing") {
            EXPECT_EQ(started.size(), 1u);
            EXPECT_TRUE(logged("[VfxController] Warning: Target effect not found: missing"));
            continue;
        }
        ASSERT_EQ(started.size(), 2u);
        EXPECT_EQ(started[1].target, c.target);
        EXPECT_EQ(started[1].source.has_value(), c.fromCaster);
    }
}

TEST_F(VfxControllerTest, HealSequencesBySize) {
    const Position caster{10, 5}, target{9, 5};
    // The 500 ms cast and 0.5 s of ability_heal_small give 1000. An empty colour picks the neutral
    // cast.
    EXPECT_EQ(runTask(controller->playHealAbilitySequence(caster, "small", "", target)), 1000);
    runFor(0);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].definition->id, "ability_cast_neutral");
    EXPECT_EQ(started[1].definition->id, "ability_heal_small");
    EXPECT_EQ(started[1].target, target);
    EXPECT_FALSE(started[1].source);

    started.clear();
    int wait = runTask(controller->playHealAbilitySequence(caster, "beam", "black", target));
    runFor(0);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].definition->id, "ability_heal_beam");
    EXPECT_EQ(started[1].source, caster);
    EXPECT_EQ(wait, std::llround(started[1].definition->calculatedDuration() * 1000) + 500);
}

TEST_F(VfxControllerTest, CustomSequenceReadsItsSettingsAndFallsBack) {
    const Position caster{10, 5}, target{8, 5};
    Json config = {{"castEffectId", "t_zero"}, {"targetEffectId", "t_timed"}, {"useProjectile", true}};
    // The settings win over the arguments: t_timed replaces t_travel, so the result is 500 + 1500
    // = 2000. The cast still counts as 500 ms although t_zero lasts 300.
    EXPECT_EQ(runTask(controller->playCustomAbilitySequence(caster, "t_travel", "white", target, config)), 2000);
    runFor(0);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].definition->id, "t_zero");
    EXPECT_EQ(started[1].definition->id, "t_timed");
    EXPECT_EQ(started[1].source, caster);  // the projectile setting makes it travel

    started.clear();
    Json unknown = {{"targetEffectId", "gone"}, {"useProjectile", false}};
    // Without castEffectId the colour picks the cast. An unknown target effect gives way to the
    // small damage effect, not to the t_travel argument: 500 + 400 = 900.
    EXPECT_EQ(runTask(controller->playCustomAbilitySequence(caster, "t_travel", "black", target, unknown)), 900);
    runFor(0);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].definition->id, "ability_cast_black");
    EXPECT_EQ(started[1].definition->id, "ability_damage_small");
    EXPECT_TRUE(logged("[VfxController] Warning: Custom effect not found: gone, using default"));
}

TEST_F(VfxControllerTest, ScreenPositionsKeepTheInstanceAndDropParameters) {
    VfxInstance instance = *controller->play("t_zero", {1, 2});
    instance.params.insert("scale", 2);
    VfxInstance placed = instance.withScreenPositions(std::nullopt, QPointF(40, 60));
    EXPECT_EQ(placed.id, instance.id);
    EXPECT_EQ(placed.targetOffset, QPointF(40, 60));
    EXPECT_FALSE(placed.sourceOffset);
    EXPECT_TRUE(placed.params.isEmpty());
    EXPECT_EQ(placed.sfxHandles, instance.sfxHandles);
    // An empty argument keeps the offset already set, so placing the source leaves the target at
    // (40, 60).
    VfxInstance moved = placed.withScreenPositions(QPointF(1, 1), std::nullopt);
    EXPECT_EQ(moved.targetOffset, QPointF(40, 60));
}

}  // namespace
}  // namespace quorvane
