// A card effect that carries no target word aims as its action asks: the door and the act alike take a
// tile-area damage spell at a cell and a swap at two units, ask for that aim when the play names none, and
// the play then does what the effect does.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/game_manager.h"
#include "pool_board.h"
#include "support/game_manager_probe.h"
#include "support/packaged_cards.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

// The packaged card with its play effect's target word taken away.
CardRef withoutTargetWord(const std::string& id) {
    Json json = packagedCardJson(id);
    json["id"] = id + "_unworded";
    json["effects"][0].erase("target");
    return std::make_shared<const CardModel>(CardModel::fromJson(json));
}

QCoro::Task<void> waitFor(Clock& clock, std::int64_t ms) {
    co_await clock.delay(ms);
}

TEST(UnwordedAimDoor, ATileAreaSpellAndASwapWithNoTargetWordTakeTheirCellAndUnits) {
    VirtualTime time;
    struct Case {
        std::string id;
        AimKind aim;
        std::function<CardActivationTargets(PoolBoard&)> targets;
        std::function<void(PoolBoard&)> check;
    };
    const std::vector<Case> cases{
        {"spell_neutral_meteor_call", AimKind::visibleCell,
         [](PoolBoard&) { return CardActivationTargets{.targetPosition = kOrcCell}; },
         [](PoolBoard& b) {
             EXPECT_EQ(b.orc->currentHp, 12 - 3 - 1);
             EXPECT_EQ(b.squire->currentHp, kSquireHp - 1) << "the splash";
         }},
        {"spell_neutral_planar_swap", AimKind::swap,
         [](PoolBoard& b) { return CardActivationTargets{.targetUnit = b.squire, .swapTargetUnit = b.orc}; },
         [](PoolBoard& b) {
             EXPECT_EQ(b.state().getUnitAt(kOrcCell), b.squire);
             EXPECT_EQ(b.state().getUnitAt(kSquireCell), b.orc);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const CardRef card = withoutTargetWord(c.id);
        EXPECT_EQ(card->playAim(), c.aim);

        PoolBoard board{time.clock(), Player::player1};
        board.caster().hand = {card, board.fodder};
        // With no aim the play is asked for one, by the door and by the act alike, and nothing is paid.
        const GameAction unaimed = game_action::CastSpell{board.casterSeat, card, {}};
        const std::optional<ActionRefusal> unaimedChecked = board.game.check(unaimed);
        ASSERT_TRUE(unaimedChecked.has_value());
        EXPECT_EQ(unaimedChecked->reason, "Choose a target for " + card->name);
        EXPECT_EQ(board.game.apply(unaimed).error(), "Choose a target for " + card->name);
        EXPECT_EQ(board.caster().flow, kStartingFlow);

        // With its aim the door takes it, the act applies it, and the effect lands.
        const GameAction aimed = game_action::CastSpell{board.casterSeat, card, c.targets(board)};
        const std::optional<ActionRefusal> aimedChecked = board.game.check(aimed);
        EXPECT_FALSE(aimedChecked.has_value()) << aimedChecked->reason;
        const ActionResult applied = board.game.apply(aimed);
        ASSERT_TRUE(applied.applied()) << *applied.error();
        ASSERT_EQ(GameManagerProbe::resolveCurrentActivation(board.game), std::nullopt);
        // The swap's pause runs on after the resolution.
        runTask(waitFor(board.context->clock, 5000));
        for (const std::string& line : board.state().log)
            EXPECT_EQ(line.find("fizzled"), std::string::npos) << line;
        c.check(board);
    }
}

}  // namespace
}  // namespace quorvane::testing
