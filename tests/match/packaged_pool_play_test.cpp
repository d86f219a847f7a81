// Every spell and item of the packaged pool, played from the hand through the match facade (card
// activation, then resolution) on one small prepared board: each must be accepted, resolve without
// fizzling and leave its mark on the match.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/enum_names.h"
#include "match/game_manager.h"
#include "pool_board.h"
#include "support/game_manager_probe.h"
#include "support/packaged_card_pool.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

std::vector<std::string> spellAndItemIds() {
    std::vector<std::string> ids;
    for (const PackagedCard& entry : PackagedCardPool::instance().cards)
        if (isPlayedFromHand(*entry.card))
            ids.push_back(entry.card->id);
    return ids;
}

QCoro::Task<void> letTimePass(Clock& clock, std::int64_t ms) {
    co_await clock.delay(ms);
}

class PackagedPoolPlayTest : public ::testing::TestWithParam<std::string> {
protected:
    VirtualTime time;
};

// Both seats play the card, each on a board of its own: the person's seat and the computer's.
TEST_P(PackagedPoolPlayTest, PlaysFromTheHandAndChangesTheMatch) {
    const CardRef card = packagedCard(GetParam());
    const auto play = poolPlays().find(card->id);
    ASSERT_NE(play, poolPlays().end()) << "no prepared play for " << card->id;

    for (const Player seat : {Player::player1, Player::player2}) {
        SCOPED_TRACE(enumName(seat));
        PoolBoard board{time.clock(), seat};
        board.caster().hand = {card, board.fodder};
        board.squireBefore = UnitReading::of(*board.squire);
        board.orcBefore = UnitReading::of(*board.orc);
        const CardActivationTargets targets = play->second.aim ? play->second.aim(board) : CardActivationTargets{};
        const std::optional<std::string> refused = GameManagerProbe::startCardActivation(board.game, card, targets);
        ASSERT_EQ(refused, std::nullopt) << "refused: " << *refused;
        const std::optional<std::string> failed = GameManagerProbe::resolveCurrentActivation(board.game);
        ASSERT_EQ(failed, std::nullopt) << "failed: " << *failed;
        // Spell effects run on after the resolution (draw pauses, socket announcements, the swap's pause).
        runTask(letTimePass(board.context->clock, 5000));

        EXPECT_FALSE(PoolBoard::holds(board.caster().hand, card->id)) << "the card left the hand";
        for (const std::string& line : board.state().log)
            EXPECT_EQ(line.find("fizzled"), std::string::npos) << line;
        for (const std::string& line : board.console)
            EXPECT_EQ(line.find("Unknown spell effect"), std::string::npos) << line;
        play->second.check(board);
    }
}

INSTANTIATE_TEST_SUITE_P(Pool, PackagedPoolPlayTest, ::testing::ValuesIn(spellAndItemIds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(PackagedPoolPlay, ThePoolReadsAndHoldsSpellsAndItems) {
    EXPECT_TRUE(PackagedCardPool::instance().readErrors.empty());
    const std::vector<std::string> ids = spellAndItemIds();
    EXPECT_TRUE(std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return id.starts_with("spell_"); }));
    EXPECT_TRUE(std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return id.starts_with("item_"); }));
}

}  // namespace
}  // namespace quorvane::testing
