/*
 * Checks the short-lived numbers shown over units: their text and style by kind, and how
 * HitsplatController adds, stacks, evicts and removes them. A show call changes the active set at
 * once, while its signal is delivered on a later turn, so tests call runFor before they read
 * events. Virtual time makes the expiry exact, and both signals go into one list so that their
 * relative order can be compared.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "presentation/hitsplat_controller.h"
#include "presentation_test_support.h"

namespace quorvane {
namespace {

// "+name" or "-id", built without operator+ on a literal, which trips a false -Wrestrict in GCC 12.
std::string tagged(char tag, const std::string& text) {
    std::string result(1, tag);
    result += text;
    return result;
}

using testing::runFor;

// Records both signals in arrival order: "+<display text>" for a new number, "-<id>" for a removal.
class HitsplatControllerTest : public ::testing::Test {
protected:
    HitsplatControllerTest() {
        QObject::connect(&controller, &HitsplatController::hitsplatStream,
                         [this](const HitsplatEvent& event) { events.push_back(tagged('+', event.displayText())); });
        QObject::connect(&controller, &HitsplatController::removalStream,
                         [this](const std::string& id) { events.push_back(tagged('-', id)); });
    }

    // Declared before the controller so that virtual time is in place when the controller is built
    // and still there when it is destroyed.
    testing::VirtualTime time;
    HitsplatController controller;
    std::vector<std::string> events;
};

struct StyleCase {
    HitsplatEvent event;
    std::string text;
    Argb primary;
    std::optional<Argb> secondary;
    std::int64_t durationMs;
};

TEST_F(HitsplatControllerTest, StylesAndTextsByKind) {
    const Position cell{3, 4};
    // An element without colours of its own, such as "lava", looks the same as no element at all.
    // A zero keeps its sign and reads "-0". A blocked number shows its value when there is one and
    // the word otherwise.
    const std::vector<StyleCase> cases{
        {HitsplatEvent::damage(5, cell, "u1", "fire"), "-5", 0xFFFB8C00, 0xFFD84315, 1200},
        {HitsplatEvent::damage(0, cell, "u1"), "-0", 0xFFFF4444, 0xFF990000, 1200},
        {HitsplatEvent::damage(7, cell, "u1", "lava"), "-7", 0xFFFF4444, 0xFF990000, 1200},
        {HitsplatEvent::damage(2, cell, "u1", "physical"), "-2", 0xFF9E9E9E, 0xFF616161, 1200},
        {HitsplatEvent::rawDamage(0, cell, "u1"), "-0", 0xFFBB44FF, 0xFF7700BB, 1200},
        {HitsplatEvent::healing(4, cell, "u1"), "+4", 0xFF44FF44, 0xFF00AA00, 1200},
        {HitsplatEvent::blocked(std::nullopt, cell, "u1"), "BLOCKED", 0xFF8888FF, 0xFF4444AA, 1200},
        {HitsplatEvent::blocked(3, cell, "u1"), "3", 0xFF8888FF, 0xFF4444AA, 1200},
        {HitsplatEvent::goldGain(25, cell, "u1"), "+25 Gold", 0xFFFFD700, 0xFFDAA520, 1500},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.text);
        HitsplatStyle style = c.event.style();
        EXPECT_EQ(c.event.displayText(), c.text);
        EXPECT_EQ(style.primaryColor, c.primary);
        EXPECT_EQ(style.secondaryColor, c.secondary);
        EXPECT_EQ(style.displayDurationMs, c.durationMs);
    }
    EXPECT_EQ(HitsplatEvent::goldGain(25, cell, "u1").style().fontWeight, 900);
    EXPECT_EQ(HitsplatEvent::blocked(3, cell, "u1").style().fontSize, 14);
    EXPECT_EQ(HitsplatEvent::damage(5, cell, "u1").toString(),
              "HitsplatEvent(HitsplatType.damage, -5 at Position(3, 4))");
    // The id joins creation time, unit and kind. The expected text can be built from the clock
    // because virtual time stands still between the two calls.
    EXPECT_EQ(HitsplatEvent::goldGain(1, cell, "u9").id, std::to_string(time.clock().nowMs()) + "_u9_goldGain");
}

TEST_F(HitsplatControllerTest, NumbersLeaveAfterTheirDisplayTime) {
    controller.showGoldGain(25, {1, 1}, "u1");
    controller.showDamage(3, {1, 1}, "u1");
    controller.showHealing(0, {1, 1}, "u1");   // nothing
    controller.showGoldGain(0, {1, 1}, "u1");  // nothing
    EXPECT_TRUE(events.empty());               // delivered on a later turn
    // The offset counts the active numbers of the unit: four calls were made, but the two zero
    // amounts add nothing.
    EXPECT_EQ(controller.getStackOffset("u1"), 2);

    runFor(1200);
    EXPECT_EQ(controller.getStackOffset("u1"), 1);
    runFor(300);
    EXPECT_EQ(controller.getStackOffset("u1"), 0);
    EXPECT_TRUE(controller.activeHitsplats().empty());
    // Both numbers were made 1500 ms ago (1200 + 300), and their ids carry that earlier time.
    std::string now = std::to_string(time.clock().nowMs() - 1500);
    // The first plus is the recorder's tag and the rest is the display text, hence "++25 Gold" and
    // "+-3". The damage leaves first, although it was shown second, because its 1200 ms end before
    // the gold's 1500.
    EXPECT_EQ(events,
              (std::vector<std::string>{"++25 Gold", "+-3", "-" + now + "_u1_damage", "-" + now + "_u1_goldGain"}));
}

TEST_F(HitsplatControllerTest, SixthNumberOfAUnitEvictsItsOldestFirst) {
    for (int i = 1; i <= 5; ++i) {
        controller.showDamage(i, {2, 2}, "u1");
        // Spaces the numbers 10 ms apart, so they differ in age while the first is still far from
        // its 1200 ms.
        runFor(10);
    }
    controller.showBlocked(std::nullopt, {5, 5}, "other");
    runFor(0);
    events.clear();

    // The limit is five per unit, so this sixth number pushes out the damage of 1. The removal is
    // announced before the new number, and the other unit keeps its own.
    controller.showHealing(6, {2, 2}, "u1");
    EXPECT_EQ(controller.getStackOffset("u1"), 5);
    runFor(0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].substr(0, 1), "-");
    EXPECT_NE(events[0].find("_u1_damage"), std::string::npos);
    EXPECT_EQ(events[1], "++6");
    EXPECT_EQ(controller.activeHitsplats().begin()->second.value, 2);  // the one with 1 went
    EXPECT_EQ(controller.getStackOffset("other"), 1);

    // The evicted number's timer was cancelled: exactly six removals follow, one per shown number.
    events.clear();
    // Six are left to expire: damage 2 to 5, the healing and the block on the other unit.
    runFor(2000);
    EXPECT_EQ(events.size(), 6u);
    EXPECT_EQ(controller.getStackOffset("u1"), 0);
}

TEST_F(HitsplatControllerTest, NumbersMadeInTheSameMillisecondStayApart) {
    controller.showDamage(4, {2, 2}, "u1");
    controller.showDamage(4, {2, 2}, "u1");  // a double strike
    // Time, unit and kind are the same for both, so an id made of these alone would clash and
    // leave one entry instead of two.
    EXPECT_EQ(controller.activeHitsplats().size(), 2u);
    EXPECT_EQ(controller.getStackOffset("u1"), 2);
    runFor(1200);
    EXPECT_EQ(controller.getStackOffset("u1"), 0);
    EXPECT_TRUE(controller.activeHitsplats().empty());
}

TEST_F(HitsplatControllerTest, RemovingAnUnknownIdChangesNothing) {
    controller.showDamage(1, {0, 0}, "u1");
    runFor(0);
    events.clear();
    controller.removeHitsplat("nope");
    runFor(0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(controller.getStackOffset("u1"), 1);
}

}  // namespace
}  // namespace quorvane
