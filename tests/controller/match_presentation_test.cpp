/*
 * Events are pushed through one sink, and the tests read what comes out at both ends: the action
 * log, and the number, notification, overlay, effect and animation channels of the presentation.
 * Each test keeps two clocks, the process clock and the match's clock handed to the presentation,
 * and advances them separately to show which one makes an entry expire. The sink is built from the
 * log and the presentation, so those come first. Attacks and deaths are also asked of the
 * presentation directly, as tasks with callbacks.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/match_presentation.h"
#include "foundation/virtual_clock.h"
#include "model/match_event_sink.h"
#include "model/unit_on_board.h"
#include "presentation/game_action_log.h"
#include "support/unit_fixtures.h"
#include "support/virtual_time.h"

// The controller's side of a match's events: the one sink words them into the action log and shows
// them on the board's channels, which run on the match's clock.

namespace quorvane::testing {
namespace {

using namespace match_events;

// Flattens the active numbers into "unit text" strings in the order the container yields them, so
// one comparison checks count, wording and order together.
std::vector<std::string> numbersOn(const HitsplatController& numbers) {
    std::vector<std::string> texts;
    for (const auto& [id, event] : numbers.activeHitsplats())
        texts.push_back(event.unitId + " " + event.displayText());
    return texts;
}

// The first batch fills the channels, then the clocks move, then the presentation is dropped; each
// stage relies on the counts the one before it left.
TEST(MatchPresentationTest, TheMatchSinkWordsTheLogAndShowsEachEventOnItsChannel) {
    VirtualTime processTime;
    VirtualClock matchClock(0, false);
    GameActionLog log;
    auto presentation = std::make_shared<MatchPresentation>(matchClock);
    // The sink gets the log's plain address. The log and the match clock are declared before the
    // sink and the presentation, so they are destroyed after them.
    const std::shared_ptr<MatchEventSink> sink = MatchPresentation::sinkFor(&log, presentation);
    // The name and karma set here must come back in the notification; its cell and effect text
    // come from the event instead.
    const auto ward =
        makeUnitCard({.id = "socket_ward", .name = "Ward"}, [](CardModel& card) { card.karma = "white"; });

    sink->onEvent(Damaged{.unitId = "orc", .cell = {8, 3}, .amount = 5, .damageKind = "fire"});
    // Raw damage is expected in the same form as typed damage: an amount of 2 reads "-2".
    sink->onEvent(Damaged{.unitId = "orc", .cell = {8, 3}, .amount = 2, .raw = true});
    sink->onEvent(Blocked{.unitId = "orc", .cell = {8, 3}});
    sink->onEvent(Healed{.unitId = "squire", .cell = {8, 4}, .amount = 3});
    sink->onEvent(Healed{.unitId = "squire", .cell = {8, 4}, .amount = 0});  // nothing restored: no number
    sink->onEvent(GoldGained{.unitId = "squire", .cell = {8, 3}, .amount = 1});
    sink->onEvent(SocketTriggered{.card = ward, .seat = Player::player1, .cell = {13, 7}, .effectText = "Block"});
    sink->onEvent(Died{.unit = {.id = "orc", .card = makeUnitCard({.name = "Orc"}), .owner = Player::player2}});

    // Eight events give five numbers: the heal of 0 shows none, the socket trigger goes to the
    // notifications, and the death adds no number.
    EXPECT_EQ(numbersOn(presentation->hitsplats()),
              (std::vector<std::string>{"orc -5", "orc -2", "orc BLOCKED", "squire +3", "squire +1 Gold"}));
    // This has to stop the test on failure, because the next line dereferences the first entry,
    // which an empty container lacks.
    ASSERT_EQ(presentation->socketNotifications().activeNotifications().size(), 1u);
    const SocketNotificationEvent& shown = presentation->socketNotifications().activeNotifications().begin()->second;
    EXPECT_EQ(shown.cardName, "Ward");
    EXPECT_EQ(shown.karma, "white");
    EXPECT_EQ(shown.position, Position(13, 7));
    EXPECT_EQ(shown.effectText, "Block");
    // Eight events leave a single entry, so a number on the board does not imply a line in the
    // log.
    EXPECT_EQ(log.actions().size(), 1u);

    // The numbers leave on the match's clock, not on the process clock.
    processTime.clock().advance(10000);
    EXPECT_EQ(presentation->hitsplats().activeHitsplats().size(), 5u);
    matchClock.advance(10000);
    EXPECT_TRUE(presentation->hitsplats().activeHitsplats().empty());
    EXPECT_TRUE(presentation->socketNotifications().activeNotifications().empty());

    // Once the presentation is gone the sink still words the log.
    presentation.reset();
    // This damage and the death after it raise the log from one entry to two, so again the pair
    // adds a single line.
    sink->onEvent(Damaged{.unitId = "orc", .cell = {8, 3}, .amount = 1});
    sink->onEvent(Died{.unit = {.id = "squire", .card = makeUnitCard({.name = "Squire"}), .owner = Player::player1}});
    EXPECT_EQ(log.actions().size(), 2u);
}

// The effects, overlays and animations the match asks for reach the board's channels through the same
// sink, and the moments the match waits for run on the match's clock.
TEST(MatchPresentationTest, EffectsOverlaysAndAnimationsComeFromTheMatchsRequests) {
    VirtualTime processTime;
    VirtualClock matchClock(0, false);
    GameActionLog log;
    std::vector<std::string> lines;
    // The callback collects the presentation's text lines by reference; the list is declared
    // earlier so that it outlives the presentation.
    auto presentation =
        std::make_shared<MatchPresentation>(matchClock, [&lines](const std::string& line) { lines.push_back(line); });
    const std::shared_ptr<MatchEventSink> sink = MatchPresentation::sinkFor(&log, presentation);
    using Kind = OverlayChanged::Kind;
    UnitOverlayController& overlays = presentation->overlays();

    // The three overlays sent to the orc differ in kind and source, so they stand side by side
    // instead of replacing one another.
    sink->onEvent(OverlayChanged{.kind = Kind::buff,
                                 .unitId = "orc",
                                 .sourceId = "rage",
                                 .category = "physical",
                                 .maxValue = 3,
                                 .value = 2,
                                 .iconId = "buff_rage"});
    sink->onEvent(OverlayChanged{.kind = Kind::debuff,
                                 .unitId = "orc",
                                 .sourceId = "venom",
                                 .category = "poison",
                                 .maxValue = 2,
                                 .value = 1,
                                 .hasDot = true});
    sink->onEvent(OverlayChanged{.kind = Kind::shield, .unitId = "orc", .sourceId = "ward", .maxValue = 4, .value = 4});
    // The source cell is split on the way: {8, 3} must arrive as sourceRow 8 and sourceCol 3.
    sink->onEvent(OverlayChanged{.kind = Kind::killStacks,
                                 .unitId = "squire",
                                 .sourceId = "blade",
                                 .maxValue = 5,
                                 .value = 2,
                                 .sourceCell = Position{8, 3},
                                 .unitName = "Squire"});
    ASSERT_EQ(overlays.getOverlaysForUnit("orc").size(), 3u);
    // Held by value, so the checks below do not depend on how long the returned list lives.
    const UnitOverlay stacks = overlays.getOverlaysForUnit("squire").at(0);
    EXPECT_EQ(stacks.type, UnitOverlayType::killStack);
    EXPECT_EQ(stacks.value, 2);
    EXPECT_EQ(stacks.sourceRow, 8);
    EXPECT_EQ(stacks.sourceCol, 3);
    // Index 1 is the venom because overlays are expected in the order they were sent: rage, venom,
    // ward.
    EXPECT_EQ(overlays.getOverlaysForUnit("orc")[1].type, UnitOverlayType::status);  // a debuff's badge
    EXPECT_TRUE(overlays.getOverlaysForUnit("orc")[1].buffDebuffConfig->hasDot);

    // A removal names the kind, unit and source, with no values. Taking out rage and venom leaves
    // the ward, which moves to index 0.
    sink->onEvent(OverlayChanged{.kind = Kind::buff, .unitId = "orc", .sourceId = "rage", .removed = true});
    sink->onEvent(OverlayChanged{.kind = Kind::debuff, .unitId = "orc", .sourceId = "venom", .removed = true});
    ASSERT_EQ(overlays.getOverlaysForUnit("orc").size(), 1u);
    EXPECT_EQ(overlays.getOverlaysForUnit("orc")[0].type, UnitOverlayType::shield);
    // With allRemoved set, neither kind nor source is given and the unit's whole set goes. The
    // squire's kill stack stays, hence the total of one below.
    sink->onEvent(OverlayChanged{.unitId = "orc", .allRemoved = true});
    EXPECT_TRUE(overlays.getOverlaysForUnit("orc").empty());
    EXPECT_EQ(overlays.overlayCount(), 1u);

    sink->onEvent(EffectShown{.effectId = "heal_burst", .cell = {8, 4}});
    // The asDamage flag picks the other entry point: the first effect is traced as playEffect,
    // this one as playDamage.
    sink->onEvent(EffectShown{.effectId = "explosion_fire", .cell = {8, 3}, .asDamage = true});
    // The search compares whole lines, and the two adjacent literals join into one string, so any
    // change in the trace's wording fails here.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[VfxController] playEffect: request.effectId=heal_burst, "
                        "dbInitialized=false"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[VfxController] playDamage called: effectId=explosion_fire, position=Position(8, 3)"),
              lines.end());

    // A summon's effect is registered until it has run its 600 ms on the match's clock.
    sink->onEvent(
        AnimationShown{.kind = AnimationShown::Kind::summon, .card = makeUnitCard({.name = "Orc"}), .cell = {8, 3}});
    // A reference, so the later checks see the live queue as the clocks move.
    const AnimationQueue& queue = presentation->animations().animationQueue();
    // The label is built from the card's name and the cell's row and column: Orc at {8, 3} ends in
    // "Orc_8_3".
    EXPECT_EQ(queue.activeLabels(), std::vector<std::string>{"summon_vfx_Orc_8_3"});
    // 1000 ms is longer than the effect's 600, yet it must stay; 600 ms on the match's clock then
    // ends it exactly at the limit.
    processTime.clock().advance(1000);
    EXPECT_TRUE(queue.hasActiveAnimations());
    matchClock.advance(600);
    EXPECT_FALSE(queue.hasActiveAnimations());

    // Without animation settings the hit lands and the dead leave at once, each exactly once.
    const UnitRef squire =
        std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Squire"}), "squire", Player::player1, Position(8, 4));
    const UnitRef orc =
        std::make_shared<UnitOnBoard>(makeUnitCard({.name = "Orc"}), "orc", Player::player2, Position(8, 3));
    // Counters instead of flags, so that a callback run twice would show as 2.
    int hits = 0;
    int removals = 0;
    // No clock is advanced around these two tasks, so both callbacks must run without any match
    // time passing.
    runTask(presentation->showAttack(
        squire, std::string("slash"), [&hits] { ++hits; }, orc));
    runTask(presentation->showDeath(orc, [&removals] { ++removals; }));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(removals, 1);
}

}  // namespace
}  // namespace quorvane::testing
