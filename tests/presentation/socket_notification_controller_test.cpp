/*
 * Exercises the socket pop-ups: how many may be up at once, how they expire, how their ids stay
 * distinct and how karma selects their style. The fixture records shows and removals in one list,
 * while the tests read the active pop-ups directly from the controller. Events are compared after
 * runFor() has let queued signals arrive, and expiry is driven by virtual time.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "presentation/socket_notification_controller.h"
#include "presentation_test_support.h"

namespace quorvane {
namespace {

// "+name" or "-id", built without operator+ on a literal, which trips a false -Wrestrict in GCC 12.
std::string taggedNotification(char tag, const std::string& text) {
    std::string result(1, tag);
    result += text;
    return result;
}

using testing::runFor;

class SocketNotificationControllerTest : public ::testing::Test {
protected:
    SocketNotificationControllerTest() {
        // Both signals append to the same vector, so the order of shows relative to removals can
        // be checked as well.
        QObject::connect(&controller, &SocketNotificationController::notificationStream,
                         [this](const SocketNotificationEvent& event) {
                             events.push_back(taggedNotification('+', event.cardName));
                         });
        QObject::connect(&controller, &SocketNotificationController::removalStream,
                         [this](const std::string& id) { events.push_back(taggedNotification('-', id)); });
    }

    void show(const std::string& name, const std::string& karma = "white") {
        controller.showNotification(nullptr, name, "Deal 2 damage", karma, Position{13, 7});
    }

    // Declared first so that it is destroyed last, after the controller whose timers run on it.
    testing::VirtualTime time;
    SocketNotificationController controller;
    std::vector<std::string> events;
};

TEST_F(SocketNotificationControllerTest, FourthPopUpPushesOutTheOldest) {
    show("A");
    // Gives A an earlier creation time than B and C, which makes it clearly the oldest.
    runFor(5);
    show("B");
    show("C");
    std::string firstId = controller.activeNotifications().begin()->first;
    // Three pop-ups is the limit, so A is removed before D is announced, as the order "-A" then
    // "+D" in the expected events shows.
    show("D");
    runFor(0);
    EXPECT_EQ(controller.activeNotifications().size(), 3u);
    EXPECT_EQ(events, (std::vector<std::string>{"+A", "+B", "+C", "-" + firstId, "+D"}));

    // The pushed-out pop-up's timer was cancelled: three removals follow, not four.
    events.clear();
    runFor(1500);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_TRUE(controller.activeNotifications().empty());
}

TEST_F(SocketNotificationControllerTest, PopUpsOfOneCardInOneMillisecondAreKeptApart) {
    show("Ember Sigil");
    show("Ember Sigil");
    ASSERT_EQ(controller.activeNotifications().size(), 2u);
    std::string id = controller.activeNotifications().begin()->first;
    // The id starts with the creation time in milliseconds, and here the first entry has the plain
    // form. The second pop-up must have received a different id, or the map would hold one entry.
    EXPECT_EQ(id, std::to_string(time.clock().nowMs()) + "_socket_Ember Sigil");
    // Stops one millisecond short of the lifetime, so the next step pins expiry at exactly 1500
    // ms.
    runFor(1499);
    EXPECT_EQ(controller.activeNotifications().size(), 2u);
    runFor(1);
    EXPECT_TRUE(controller.activeNotifications().empty());
}

TEST_F(SocketNotificationControllerTest, RemovingAnUnknownIdAnnouncesNothing) {
    show("A");
    runFor(0);
    // Drops the announcement of A, leaving the list to show only what the failed removal might
    // add.
    events.clear();
    controller.removeNotification("missing");
    runFor(0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(controller.activeNotifications().size(), 1u);
}

// The fourth colour repeats the second with alpha 0x66, as 0xFFFFD700 becomes 0x66FFD700. The last
// number matches the 1500 ms lifetime tested above.
TEST(SocketNotificationStyleTest, ColoursByKarma) {
    EXPECT_EQ(SocketNotificationStyle::forKarma("white"),
              (SocketNotificationStyle{0xE6FFFFFF, 0xFFFFD700, 0xFF2C1810, 0x66FFD700, 1500}));
    EXPECT_EQ(SocketNotificationStyle::forKarma("black"),
              (SocketNotificationStyle{0xE61A0A2E, 0xFF8B00FF, 0xFFE6E6FA, 0x668B00FF, 1500}));
    EXPECT_EQ(SocketNotificationStyle::forKarma("neutral"),
              (SocketNotificationStyle{0xE62C2C3C, 0xFF6B8E9F, 0xFFE0E8F0, 0x666B8E9F, 1500}));
    SocketNotificationEvent event;
    event.cardName = "Ember Sigil";
    event.position = {3, 4};
    EXPECT_EQ(event.toString(), "SocketNotificationEvent(Ember Sigil at Position(3, 4))");
}

}  // namespace
}  // namespace quorvane
