#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/match_presentation.h"
#include "foundation/virtual_clock.h"
#include "model/match_event_sink.h"
#include "presentation/game_action_log.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

// The controller's side of a match's events: the one sink words them into the action log and shows
// them on the board's channels, which run on the match's clock.

namespace quorvane::testing {
namespace {

using namespace match_events;

std::vector<std::string> numbersOn(const HitsplatController& numbers) {
    std::vector<std::string> texts;
    for (const auto& [id, event] : numbers.activeHitsplats())
        texts.push_back(event.unitId + " " + event.displayText());
    return texts;
}

TEST(MatchPresentationTest, TheMatchSinkWordsTheLogAndShowsEachEventOnItsChannel) {
    VirtualTime processTime;
    VirtualClock matchClock(0, false);
    GameActionLog log;
    auto presentation = std::make_shared<MatchPresentation>(matchClock);
    const std::shared_ptr<MatchEventSink> sink = MatchPresentation::sinkFor(&log, presentation);
    const auto ward =
        makeUnitCard({.id = "socket_ward", .name = "Ward"}, [](CardModel& card) { card.karma = "white"; });

    sink->onEvent(Damaged{.unitId = "orc", .cell = {8, 3}, .amount = 5, .damageKind = "fire"});
    sink->onEvent(Damaged{.unitId = "orc", .cell = {8, 3}, .amount = 2, .raw = true});
    sink->onEvent(Blocked{.unitId = "orc", .cell = {8, 3}});
    sink->onEvent(Healed{.unitId = "squire", .cell = {8, 4}, .amount = 3});
    sink->onEvent(Healed{.unitId = "squire", .cell = {8, 4}, .amount = 0});  // nothing restored: no number
    sink->onEvent(GoldGained{.unitId = "squire", .cell = {8, 3}, .amount = 1});
    sink->onEvent(SocketTriggered{.card = ward, .seat = Player::player1, .cell = {13, 7}, .effectText = "Block"});
    sink->onEvent(Died{.unitId = "orc", .card = makeUnitCard({.name = "Orc"}), .seat = Player::player2});

    EXPECT_EQ(numbersOn(presentation->hitsplats()),
              (std::vector<std::string>{"orc -5", "orc -2", "orc BLOCKED", "squire +3", "squire +1 Gold"}));
    ASSERT_EQ(presentation->socketNotifications().activeNotifications().size(), 1u);
    const SocketNotificationEvent& shown = presentation->socketNotifications().activeNotifications().begin()->second;
    EXPECT_EQ(shown.cardName, "Ward");
    EXPECT_EQ(shown.karma, "white");
    EXPECT_EQ(shown.position, Position(13, 7));
    EXPECT_EQ(shown.effectText, "Block");
    EXPECT_EQ(log.actions().size(), 1u);

    // The numbers leave on the match's clock, not on the process clock.
    processTime.clock().advance(10000);
    EXPECT_EQ(presentation->hitsplats().activeHitsplats().size(), 5u);
    matchClock.advance(10000);
    EXPECT_TRUE(presentation->hitsplats().activeHitsplats().empty());
    EXPECT_TRUE(presentation->socketNotifications().activeNotifications().empty());

    // Once the presentation is gone the sink still words the log.
    presentation.reset();
    sink->onEvent(Damaged{.unitId = "orc", .cell = {8, 3}, .amount = 1});
    sink->onEvent(Died{.unitId = "squire", .card = makeUnitCard({.name = "Squire"}), .seat = Player::player1});
    EXPECT_EQ(log.actions().size(), 2u);
}

}  // namespace
}  // namespace quorvane::testing
