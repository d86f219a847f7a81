/*
 * Drives a tribute summon from staging to result for tests that own a match screen. The caller
 * picks cells with freeCells, hands them to stage, then passes the same cells to summon, and asks
 * summoned once the match has settled. The steps are tied together by the card's last place in the
 * hand and by the two unit names, so the hand must not grow between stage and summon.
 */
#include "tribute_by_clicks.h"

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "clicking_person_driver.h"
#include "controller/unified_game_controller.h"
#include "model/game_state.h"
#include "rules/vision_pass.h"
#include "support/active_mode.h"
#include "support/packaged_cards.h"

namespace quorvane::testing::tribute_by_clicks {
namespace {

constexpr const char* kOverlord = "minor_arcana/unit_black_036";
constexpr const char* kFodder = "minor_arcana/unit_black_009";

}  // namespace

std::vector<Position> freeCells(const UnifiedGameController& c, Player seat) {
    std::vector<Position> cells = c.match().validSummonPlacements(*packagedCard(kFodder), seat);
    // Only ever shortens the list: with one legal cell the caller gets one, and with none an empty
    // list.
    if (cells.size() > 2)
        cells.resize(2);
    return cells;
}

void stage(GameState& state, Player seat, const std::vector<Position>& cells) {
    PlayerState& player = state.getPlayerState(seat);
    player.hand.push_back(packagedCard(kOverlord));
    // Raises Flow without lowering it: 3 becomes 10, while 14 stays 14.
    player.flow = std::max(player.flow, 10);
    const char* names[] = {"tribute_a", "tribute_b"};
    // The second bound keeps the index inside the two names; extra cells are left empty.
    for (std::size_t index = 0; index < cells.size() && index < 2; ++index) {
        auto unit = std::make_shared<UnitOnBoard>(packagedCard(kFodder), names[index], seat, cells[index]);
        EXPECT_TRUE(state.placeUnit(unit, cells[index])) << cells[index].toString();
    }
    // The units were put straight into the state, so sight is worked out for both seats once they
    // stand.
    calculateVision(state, Player::player1);
    calculateVision(state, Player::player2);
}

void summon(ClickingPersonDriver& driver, const UnifiedGameController& c, const std::vector<Position>& cells,
            const std::function<bool(const std::function<bool()>&)>& waitUntil) {
    const Player seat = c.interaction()->humanPlayer();
    PersonDecision cast;
    cast.kind = PersonDecision::Kind::castCard;
    // Stage appended the card, so it has the last index: 4 in a hand of five.
    cast.index = static_cast<int>(c.match().state().getPlayerState(seat).hand.size()) - 1;
    driver.carryOut(cast);
    // A failed ASSERT leaves only this function; the calling test runs on unless it checks for
    // fatal failures.
    ASSERT_TRUE(modeOr<input_mode::TributeSelection>(*c.interaction()).card) << "TRIBUTE opened no choice";
    for (const Position cell : cells)
        driver.clickCellAt(cell);
    ASSERT_EQ(modeOr<input_mode::TributeSelection>(*c.interaction()).picks.size(), cells.size());
    PersonDecision confirm;
    confirm.kind = PersonDecision::Kind::confirmTribute;
    driver.carryOut(confirm);
    // The placement is an optional that is dereferenced below, so it must be filled first.
    ASSERT_TRUE(waitUntil([&c] { return c.interaction()->pendingPlacement().has_value(); }))
        << "the summoned unit never asked for its cell";
    driver.clickCellAt(c.interaction()->pendingPlacement()->cells.front());
}

bool summoned(const GameState& state, Player seat) {
    bool overlord = false;
    for (const UnitRef& unit : state.getPlayerUnits(seat)) {
        // One tribute still on the board is enough to deny the summon, even if the big unit is
        // there too.
        if (unit->instanceId == "tribute_a" || unit->instanceId == "tribute_b")
            return false;
        overlord = overlord || unit->card->id == packagedCard(kOverlord)->id;
    }
    return overlord;
}

}  // namespace quorvane::testing::tribute_by_clicks
