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
    EXPECT_EQ(viaSink.actions()[2].message, "Enemy set a card face-down");
}

}  // namespace
}  // namespace quorvane
