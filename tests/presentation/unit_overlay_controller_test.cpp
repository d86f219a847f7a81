/*
 * Tests how the overlay controller creates, updates, removes and synchronizes the overlays shown
 * on units. Overlays are stored under keys made of unit id, kind and source id, and the expected
 * key lists depend on their insertion order. The fixture listens on three channels: log lines and
 * change notifications arrive during the call, whereas events arrive only once virtual time has
 * run. Tests therefore collect events through takeEvents(), which also empties the list for the
 * next step.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "presentation/unit_overlay_controller.h"
#include "presentation_test_support.h"
#include "support/unit_fixtures.h"

namespace quorvane {
namespace {

using testing::runFor;

// Records the controller's log lines, its change notifications and its events (as their text forms).
class UnitOverlayControllerTest : public ::testing::Test {
protected:
    // Connected in the constructor so that the first call in a test is already recorded.
    UnitOverlayControllerTest() {
        controller.setLogCallback([this](const std::string& line) { lines.push_back(line); });
        QObject::connect(&controller, &UnitOverlayController::changed, [this] { ++notifications; });
        QObject::connect(&controller, &UnitOverlayController::overlayStream,
                         [this](const UnitOverlayEvent& event) { events.push_back(event.toString()); });
    }

    // Lists the keys in the controller's own iteration order, which the tests treat as part of its
    // behaviour.
    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        for (const auto& [key, overlay] : controller.overlays())
            result.push_back(key);
        return result;
    }
    // Delivers the events published so far and hands them over.
    std::vector<std::string> takeEvents() {
        // Running for 0 ms advances no time but lets queued events arrive.
        runFor(0);
        // Returns the collected events and leaves an empty list behind, so each call reports only
        // what is new.
        return std::exchange(events, {});
    }

    // Must outlive the controller, hence its place before it.
    testing::VirtualTime time;
    UnitOverlayController controller;
    std::vector<std::string> lines;
    std::vector<std::string> events;
    int notifications = 0;
};

TEST_F(UnitOverlayControllerTest, AnUpdateChangesOnlyTheValueOfTheOverlayItCreated) {
    // The numbers are the maximum, 3, and the current stacks, 1. The key joins the unit, the word
    // status and the debuff id, so category and icon play no part in finding the overlay again.
    controller.updateDebuffOverlay("poison", "d1", 3, 1, "u1", true, "debuff_poison");
    // A copy, not a reference, because the next update changes the stored overlay and the old
    // state is needed for comparison.
    const UnitOverlay created = controller.overlays().at("u1_status_d1");
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(events.empty());  // published on a later turn
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"UnitOverlayEvent(UnitOverlayEventType.added, u1_status_d1)"}));

    runFor(40);
    // Apart from the ids, every argument differs from the first call. Just the stacks may get
    // through, from 1 to 2; the maximum of 9, the category, the missing damage over time and the
    // other icon are all ignored.
    controller.updateDebuffOverlay("curse", "d1", 9, 2, "u1", false, "debuff_other");
    const UnitOverlay& updated = controller.overlays().at("u1_status_d1");
    EXPECT_EQ(updated.value, 2);
    EXPECT_EQ(updated.maxValue, 3);
    EXPECT_EQ(updated.color, 0xFF388E3Cu);
    EXPECT_EQ(updated.buffDebuffConfig, created.buffDebuffConfig);
    EXPECT_TRUE(updated.buffDebuffConfig->hasDot);
    EXPECT_EQ(updated.buffDebuffConfig->pulseSpeed, 2.0);
    // The 40 ms that passed appear as 40,000 microseconds. The comparison can be exact because the
    // clock is virtual.
    EXPECT_EQ(updated.lastUpdatedMicros - created.lastUpdatedMicros, 40'000);
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"UnitOverlayEvent(UnitOverlayEventType.updated, u1_status_d1)"}));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[UnitOverlayController] updateDebuffOverlay: unit=u1, debuff=d1, stacks=1, dot=true, "
                         "iconId=debuff_poison",
                         "[UnitOverlayController]   -> Created new debuff overlay (iconId: debuff_poison)",
                         "[UnitOverlayController] updateDebuffOverlay: unit=u1, debuff=d1, stacks=2, dot=false, "
                         "iconId=debuff_other",
                         "[UnitOverlayController]   -> Updated: 1 -> 2"}));
}

TEST_F(UnitOverlayControllerTest, OverlaysOfEachKindAndTheirLooks) {
    auto unit = testing::makeUnit({.name = "Reaper"}, "u1");
    controller.updateBuffOverlay("b1", "spiritual", 1, 1, "u1");
    controller.updateBuffOverlay("b2", "heroic", 1, 1, "u1", "buff_power");
    controller.updateShieldOverlay(8, "s1", 5, "u1");
    // Here the maximum comes before the count: 5 of 10 stacks, as the log line checked below
    // confirms.
    controller.updateKillStackOverlay("item_shadow_blade", 10, 5, unit, Position{3, 4});
    // A maximum of -1 stands for no maximum, so there is no fraction to blend by and the base
    // colour remains.
    controller.updateKillStackOverlay("unit_black_039", -1, 2, unit);
    // With 9 of 4 stacks the fraction would exceed 1; the colour stops at the maximum one.
    controller.updateKillStackOverlay("item_other", 4, 9, unit);

    // The order is that of creation, not alphabetical: shield comes ahead of the kill stacks.
    EXPECT_EQ(keys(),
              (std::vector<std::string>{"u1_buff_b1", "u1_buff_b2", "u1_shield_s1", "u1_killStack_item_shadow_blade",
                                        "u1_killStack_unit_black_039", "u1_killStack_item_other"}));
    const auto& overlays = controller.overlays();
    EXPECT_EQ(overlays.at("u1_buff_b1").color, 0xFF00BCD4u);
    EXPECT_EQ(overlays.at("u1_buff_b2").color, 0xFF9E9E9Eu);  // no such category
    EXPECT_EQ(overlays.at("u1_buff_b2").buffDebuffConfig->iconId, "buff_power");
    EXPECT_TRUE(overlays.at("u1_buff_b2").buffDebuffConfig->isBuff);

    const UnitOverlay& shield = overlays.at("u1_shield_s1");
    EXPECT_EQ(shield.type, UnitOverlayType::shield);
    EXPECT_EQ(shield.effectiveColor(), 0xFF00D4FFu);
    EXPECT_EQ(shield.shieldConfig->particleCount, 8);
    EXPECT_EQ(shield.shieldConfig->radius, 28.0);

    // Kill stacks: halfway to the maximum colour, the base colour without a maximum, the maximum past it.
    const UnitOverlay& blade = overlays.at("u1_killStack_item_shadow_blade");
    // 5 of 10 stacks is a fraction of 0.5, so this colour lies midway between the base and the
    // maximum colour.
    EXPECT_EQ(blade.effectiveColor(), 0xFFA50063u);
    EXPECT_EQ(blade.killStackConfig->orbitSpeed, 60.0);
    EXPECT_EQ(blade.sourceRow, 3);
    EXPECT_EQ(blade.sourceCol, 4);
    const UnitOverlay& own = overlays.at("u1_killStack_unit_black_039");
    EXPECT_EQ(own.effectiveColor(), 0xFF1A1A2Eu);
    EXPECT_EQ(own.killStackConfig->glowIntensity, 0.9);
    // No position was passed for this one, and its source cell stays empty instead of becoming row
    // 0.
    EXPECT_FALSE(own.sourceRow.has_value());
    const UnitOverlay& other = overlays.at("u1_killStack_item_other");
    EXPECT_EQ(other.effectiveColor(), 0xFFFF0044u);
    // The blade turns at 60 and this item at 45, so the look depends on the id of the source.
    EXPECT_EQ(other.killStackConfig->orbitSpeed, 45.0);
    EXPECT_EQ(lines[6],
              "[UnitOverlayController] updateKillStackOverlay: unit=Reaper, item=item_shadow_blade, stacks=5/10");

    // A later stack without a source cell keeps the cell of the last one.
    controller.updateKillStackOverlay("item_shadow_blade", 10, 6, unit);
    EXPECT_EQ(controller.overlays().at("u1_killStack_item_shadow_blade").sourceRow, 3);
}

TEST_F(UnitOverlayControllerTest, TheOverlaysOfAUnitLeaveOutEmptyCounts) {
    controller.updateBuffOverlay("b1", "magical", 1, 1, "u1");
    // A count of 0 keeps the overlay stored but hides it from the unit's list, which is why three
    // are counted at the end while one is shown.
    controller.updateShieldOverlay(4, "s1", 0, "u1");
    // The id u10 begins with u1, so this overlay would slip into the result if units were matched
    // by the start of the key.
    controller.updateBuffOverlay("b1", "magical", 1, 1, "u10");
    auto shown = controller.getOverlaysForUnit("u1");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, "u1_buff_b1");
    EXPECT_EQ(controller.overlayCount(), 3u);
}

TEST_F(UnitOverlayControllerTest, RemovalsEmitAndNotifyOnlyForWhatTheyRemoved) {
    controller.updateBuffOverlay("b1", "magical", 1, 1, "u1");
    controller.updateDebuffOverlay("curse", "d1", 1, 1, "u1");
    // The kill stack belongs to the same unit u1, so removing everything for that unit has to
    // cover this kind as well.
    controller.updateKillStackOverlay("item_x", 5, 1, testing::makeUnit({}, "u1"));
    controller.updateBuffOverlay("b1", "magical", 1, 1, "u10");
    // Events, lines and the counter are all cleared, so that the checks below see removals and not
    // the preparation.
    takeEvents();
    lines.clear();
    notifications = 0;

    // The request is logged with the key it looked for, but since nothing was stored there, no
    // event and no notification follow.
    controller.removeOverlay("u1", "zzz", UnitOverlayType::buff);
    controller.removeAllForUnit("u2");
    EXPECT_EQ(lines, (std::vector<std::string>{"[UnitOverlayController] removeOverlay: key=u1_buff_zzz",
                                               "[UnitOverlayController] removeAllForUnit: u2"}));
    EXPECT_EQ(notifications, 0);
    EXPECT_TRUE(takeEvents().empty());

    // Debuffs are stored under the status kind, so this removes u1_status_d1.
    controller.removeDebuffOverlay("u1", "d1");
    EXPECT_EQ(notifications, 1);
    // Two overlays go at once: each gets its own event, but the listeners are notified a single
    // time. The overlay of u10 has to survive, although its key also starts with the characters
    // u1.
    controller.removeAllForUnit("u1");
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(keys(), (std::vector<std::string>{"u10_buff_b1"}));
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"UnitOverlayEvent(UnitOverlayEventType.removed, u1_status_d1)",
                                                      "UnitOverlayEvent(UnitOverlayEventType.removed, u1_buff_b1)",
                                                      "UnitOverlayEvent(UnitOverlayEventType.removed, "
                                                      "u1_killStack_item_x)"}));

    // A re-created overlay goes to the end; an updated one keeps its place.
    controller.updateBuffOverlay("b2", "magical", 1, 1, "u10");
    // This update leaves b1 ahead of b2. Only the removal and re-creation that follow move it
    // behind.
    controller.updateBuffOverlay("b1", "magical", 1, 2, "u10");
    controller.removeBuffOverlay("u10", "b1");
    controller.updateBuffOverlay("b1", "magical", 1, 1, "u10");
    EXPECT_EQ(keys(), (std::vector<std::string>{"u10_buff_b2", "u10_buff_b1"}));
}

TEST_F(UnitOverlayControllerTest, SyncRebuildsTheOverlaysFromTheUnitsAndDropsTheRest) {
    auto unit = std::make_shared<UnitOnBoard>(testing::makeUnit({.name = "Reaper"}, "u1"));
    // The blade has an effect that gains stacks on kills, and that is what earns it a kill stack
    // overlay during synchronization.
    auto blade = testing::makeItemCard(
        {.id = "item_shadow_blade", .effects = {testing::makeEffect("on_equipped_unit_kills", "gain_stack")}});
    auto plain = testing::makeItemCard({.id = "item_plain"});
    unit->equippedItems.insert({0, EquippedItem(blade, {.killStacks = 2})});
    // Has a kill count of 4 but no stacking effect, so no overlay is expected for it.
    unit->equippedItems.insert({1, EquippedItem(plain, {.killStacks = 4})});
    unit->addBuff({.id = "b1", .category = BuffDebuffCategory::physical, .name = "Rage", .stacks = 2});
    unit->addDebuff({.id = "d1",
                     .type = BuffDebuffType::debuff,
                     .category = BuffDebuffCategory::poison,
                     .name = "Venom",
                     .maxStacks = 5,
                     .dotDamage = 1});
    unit->addShield({.id = "s1", .currentValue = 3, .maxValue = 6});
    // An empty shield counts as absent: the overlay created for s0 below has to disappear although
    // the unit still lists the shield.
    unit->addShield({.id = "s0", .currentValue = 0, .maxValue = 2});

    // What an effect made earlier keeps its icon; what no unit carries any longer goes.
    controller.updateBuffOverlay("b1", "physical", 1, 1, "u1", "buff_rage");
    controller.updateShieldOverlay(2, "s0", 2, "u1");
    // Filed under the unit's own card, which nothing in the unit's state calls for, so it is stale
    // as well.
    controller.updateKillStackOverlay(unit->card->id, 5, 1, *unit);
    controller.updateBuffOverlay("b9", "magical", 1, 1, "gone");
    takeEvents();
    lines.clear();
    notifications = 0;

    // Each overlay that the unit's state calls for is created or updated first; what is left over
    // is removed afterwards.
    controller.syncWithGameState({unit});
    // The buff stays in front because it existed already and kept its place. The other three are
    // new and follow in the order items, debuffs, shields.
    EXPECT_EQ(keys(), (std::vector<std::string>{"u1_buff_b1", "u1_killStack_item_shadow_blade", "u1_status_d1",
                                                "u1_shield_s1"}));
    const auto& overlays = controller.overlays();
    EXPECT_EQ(overlays.at("u1_buff_b1").value, 2);
    // Synchronization carries no icon, yet the one set earlier survives because an update replaces
    // the value alone. The debuff, created by the synchronization itself, has none.
    EXPECT_EQ(overlays.at("u1_buff_b1").buffDebuffConfig->iconId, "buff_rage");
    EXPECT_EQ(overlays.at("u1_killStack_item_shadow_blade").value, 2);
    // The item's state holds only a count, so a kill stack created here has no maximum.
    EXPECT_EQ(overlays.at("u1_killStack_item_shadow_blade").maxValue, -1);
    EXPECT_EQ(overlays.at("u1_status_d1").maxValue, 5);
    EXPECT_TRUE(overlays.at("u1_status_d1").buffDebuffConfig->hasDot);
    EXPECT_FALSE(overlays.at("u1_status_d1").buffDebuffConfig->iconId.has_value());
    EXPECT_EQ(overlays.at("u1_shield_s1").value, 3);
    EXPECT_EQ(overlays.at("u1_shield_s1").maxValue, 6);

    EXPECT_EQ(lines.front(), "[UnitOverlayController] syncWithGameState: 1 units");
    EXPECT_EQ(lines.back(), "[UnitOverlayController]   -> Removed stale: gone_buff_b9");
    // One notification per kept overlay, and one for the stale ones together.
    EXPECT_EQ(notifications, 5);
    const auto published = takeEvents();
    // Four events for the kept overlays, three added and one updated, plus one for each of the
    // three removed.
    ASSERT_EQ(published.size(), 7u);
    EXPECT_EQ(published[0], "UnitOverlayEvent(UnitOverlayEventType.added, u1_killStack_item_shadow_blade)");
    EXPECT_EQ(published[1], "UnitOverlayEvent(UnitOverlayEventType.updated, u1_buff_b1)");
    // Removals follow the stored order, so s0, created before the other stale overlays, comes
    // first and gone_buff_b9 last.
    EXPECT_EQ(published[4], "UnitOverlayEvent(UnitOverlayEventType.removed, u1_shield_s0)");

    // Without any units, every remaining overlay is stale.
    controller.syncWithGameState({});
    EXPECT_EQ(controller.overlayCount(), 0u);
}

}  // namespace
}  // namespace quorvane
