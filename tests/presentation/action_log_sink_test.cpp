/*
 * Checks that ActionLogSink turns match actions into the right log entries. One test makes the
 * same calls through a sink and directly on a second log, then compares the entries; the other
 * feeds summon events to the sink and reads the resulting texts. Both set the viewing player
 * first, since wording and visible details depend on whose seat the log is for.
 */
#include "presentation/action_log_sink.h"

#include <gtest/gtest.h>

#include "model/card_model.h"

namespace quorvane {
namespace {

TEST(ActionLogSinkTest, SummonsSpellsAndSetsReachTheLogsOwnWriters) {
    auto card = std::make_shared<CardModel>();
    card->name = "Snare Net";
    GameActionLog viaSink;
    GameActionLog direct;
    viaSink.setViewingPlayer(Player::player1);
    direct.setViewingPlayer(Player::player1);
    ActionLogSink sink(&viaSink);

    sink.logSummon("Squire", "Position(12, 6)", Player::player1, card);
    // The sink takes a Player where the log takes a flag for the viewer's own side: player1 is the
    // viewer here, so it maps to true and player2 to false.
    direct.logSummon("Squire", "Position(12, 6)", true, card);
    sink.logSpell("Bolt", std::string("Ogre"), Player::player2, card);
    direct.logSpell("Bolt", std::string("Ogre"), false, card);
    sink.logSocket("Snare Net", false, Player::player2, card);
    direct.logSocket("Snare Net", false, false, card);

    ASSERT_EQ(viaSink.actions().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(viaSink.actions()[i].category, direct.actions()[i].category) << i;
        EXPECT_EQ(viaSink.actions()[i].message, direct.actions()[i].message) << i;
        EXPECT_EQ(viaSink.actions()[i].details, direct.actions()[i].details) << i;
    }
    // The opponent's face-down card stays hidden: its name, "Snare Net", was passed in but must
    // not appear.
    EXPECT_EQ(viaSink.actions()[2].message, "Enemy set a card face-down");
}

// A network match's log names both players: the peer's summon onto a cell this seat cannot see names the
// peer and the card, and no cell; a seen one names its cell.
TEST(ActionLogSinkTest, AnUnseenSummonNamesThePlayerAndTheCardButNoCell) {
    auto scout = std::make_shared<CardModel>();
    scout->name = "Scout";
    GameActionLog log;
    log.setViewingPlayer(Player::player1);
    log.setPlayerNames("Hana", "Jun");
    ActionLogSink sink(&log);

    // The first two events differ in cell and in the first flag: false hides the cell of the
    // peer's summon, true shows it. The third has false as well, yet keeps its cell because the
    // summon is the viewer's own.
    sink.onEvent(match_events::Summoned{"player2_unit_1", scout, Player::player2, {2, 6}, false, true});
    sink.onEvent(match_events::Summoned{"player2_unit_2", scout, Player::player2, {3, 6}, true, true});
    sink.onEvent(match_events::Summoned{"player1_unit_3", scout, Player::player1, {12, 6}, false, true});

    ASSERT_EQ(log.actions().size(), 3u);
    EXPECT_EQ(log.actions()[0].category, ActionCategory::summon);
    EXPECT_EQ(log.actions()[0].message, "Jun summoned Scout");
    EXPECT_EQ(log.actions()[0].details, std::nullopt);
    EXPECT_EQ(log.actions()[1].details, "at Position(3, 6)");
    EXPECT_EQ(log.actions()[2].message, "Hana summoned Scout");
    EXPECT_EQ(log.actions()[2].details, "at Position(12, 6)");
}

}  // namespace
}  // namespace quorvane
