/*
 * Checks the action log shown inside the game screen: how rows follow the log's entries, when the
 * list scrolls to its end, where card thumbnails go and what a click on one does. The log calls
 * reach the view directly, and each entry becomes a row. Time is moved by hand up to the start of
 * the scroll, whose own frames run on the wall clock. Rows and thumbnails are also built alone,
 * where the view isn't needed.
 */
#include <vector>

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "controller/controller_fixture.h"
#include "presentation/game_action_log.h"
#include "support/unit_fixtures.h"
#include "ui/game/log/action_log_entry_row.h"
#include "ui/game/log/card_thumbnail.h"
#include "ui/game/log/inline_action_log_widget.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class InlineActionLogTest : public UiTest {
protected:
    InlineActionLogTest() : match(time.clock()) {}

    // Art is removed first, so a card shows its initial unless art is asked for. In that case it
    // borrows the art of the first card in the packaged pool that has some.
    static CardModelPtr card(const std::string& name, bool withArt = false) {
        return makeUnitCard({.id = "log_" + name, .name = name}, [withArt](CardModel& model) {
            model.art.reset();
            if (withArt)
                for (const auto& packaged : packagedControllerPool())
                    if (packaged->art) {
                        model.art = packaged->art;
                        break;
                    }
        });
    }

    PersonMainPhase match;
    GameActionLog log;
};

TEST_F(InlineActionLogTest, NewEntriesAppendOneRowEachAndTheListEndsScrolledToTheLast) {
    // The view is local and the log a member of the fixture, so the view goes first and never
    // outlives the log it follows.
    InlineActionLogWidget view(log, match.harness->actions());
    view.resize(180, 160);
    view.show();
    EXPECT_TRUE(view.rows().empty());
    EXPECT_FALSE(view.list()->isVisible()) << "the empty log shows only \"No actions yet\"";

    log.log(ActionCategory::summon, "You summoned Knight", {.card = card("Knight")});
    ASSERT_EQ(view.rows().size(), 1u);
    EXPECT_EQ(view.seenCount(), 1u);
    EXPECT_TRUE(view.list()->isVisible());
    ActionLogEntryRow* first = view.rows().front();
    // The scroll announces its start by setting its value to 0; the frames after it follow the wall clock.
    bool scrollStarted = false;
    // Connected before the burst of entries, so a scroll that started too early would be noticed.
    QObject::connect(&view.scrollAnimation(), &AnimationController::ticked, &view, [&] { scrollStarted = true; });

    // With the first entry this makes ten rows, the last of them numbered 8.
    for (int i = 0; i < 9; ++i)
        log.log(ActionCategory::movement, "Enemy moved Scout " + std::to_string(i), {.isPlayer1 = false});
    ASSERT_EQ(view.rows().size(), 10u);
    EXPECT_EQ(view.rows().front(), first) << "appended, not rebuilt";
    EXPECT_EQ(view.rows().back()->entry().message, "Enemy moved Scout 8");

    EXPECT_FALSE(view.isScrolling()) << "the scroll waits for the rows to be laid out";
    EXPECT_FALSE(scrollStarted);
    // One millisecond short of the delay nothing may start; the single millisecond after it must
    // start the scroll. Events run after each advance so that due work is carried out.
    match.harness.advance(InlineActionLogWidget::kScrollDelayMs - 1);
    processEvents();
    EXPECT_FALSE(scrollStarted) << "not before its delay";
    match.harness.advance(1);
    processEvents();
    ASSERT_TRUE(scrollStarted);
    // Ends the animation at once, so the test doesn't wait for real frames.
    view.scrollAnimation().jumpToEnd();
    QScrollBar* bar = view.list()->verticalScrollBar();
    // Without this the next check would prove nothing: if the rows fitted, both value and maximum
    // would be 0.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_FALSE(AnimationController::isTicking()) << "nothing ticks once the scroll has ended";
}

// A list of two or more cards goes below the message, and the entry's own card then gets no
// thumbnail: one own card and two listed give 0 beside and 2 below. With one listed card both sit
// beside the message.
TEST_F(InlineActionLogTest, ThumbnailsSitBesideTheMessageOrUnderItForSeveralCards) {
    struct Case {
        const char* name;
        bool ownCard;
        int listed;
        std::size_t side;
        std::size_t below;
    };
    for (const Case& c : {Case{"card only", true, 0, 1, 0}, Case{"card and a one-card list", true, 1, 2, 0},
                          Case{"three listed", false, 3, 0, 3}, Case{"card and two listed", true, 2, 0, 2},
                          Case{"nothing", false, 0, 0, 0}}) {
        ActionLogEntry entry;
        entry.message = c.name;
        if (c.ownCard)
            entry.card = card("Own");
        if (c.listed > 0) {
            // The list is optional and is created just when there is something to put in it.
            entry.cards.emplace();
            for (int i = 0; i < c.listed; ++i)
                entry.cards->push_back(card("Listed " + std::to_string(i)));
        }
        ActionLogEntryRow row(entry, {});
        // The row gets the height it asks for before it is shown, so the positions checked below
        // are those of a proper layout.
        row.resize(180, row.heightForWidth(180));
        row.show();
        EXPECT_EQ(row.sideThumbnails().size(), c.side) << c.name;
        EXPECT_EQ(row.listThumbnails().size(), c.below) << c.name;
        if (c.below > 0) {
            EXPECT_GT(row.listThumbnails().front()->y(), CardThumbnail::kHeight / 2) << "under the message";
            EXPECT_GE(row.heightForWidth(180), row.listThumbnails().front()->geometry().bottom()) << c.name;
        }
    }
}

// A row lays its text out once per width (the log's column asks every row again whenever a row arrives):
// asked at more widths than it remembers, in any order, it answers each as a row asked only that once.
TEST_F(InlineActionLogTest, ARowAskedAtManyWidthsAnswersEachAsAFreshRow) {
    ActionLogEntry entry;
    entry.message = "Enemy moved the Scout of the northern marches three cells towards the castle gate";
    entry.details = "It stopped beside the Knight and waits there for the next cycle";
    entry.card = card("Scout");
    // Six different widths, with 120, 400, 160 and 90 asked again after others came between, so
    // answers are checked both when new and when repeated.
    const std::vector<int> widths = {120, 400, 160, 90, 240, 120, 400, 60, 160, 90};
    ActionLogEntryRow asked(entry, {});
    for (const int width : widths) {
        // A new row for each width has nothing remembered and serves as the reference.
        const ActionLogEntryRow fresh(entry, {});
        EXPECT_EQ(asked.heightForWidth(width), fresh.heightForWidth(width)) << width;
    }
    EXPECT_GT(asked.heightForWidth(90), asked.heightForWidth(400)) << "a narrow row wraps to more lines";
}

TEST_F(InlineActionLogTest, AThumbnailShowsArtOrTheInitialAndAClickOpensTheCard) {
    const CardThumbnail plain(card("Knight"), {});
    EXPECT_FALSE(plain.showsArt());
    EXPECT_EQ(plain.initial(), QStringLiteral("K"));
    EXPECT_EQ(plain.toolTip(), QStringLiteral("Knight"));
    // A card without a name has no first letter, so a question mark stands in.
    EXPECT_EQ(CardThumbnail(card(""), {}).initial(), QStringLiteral("?"));
    EXPECT_TRUE(CardThumbnail(card("Painted", true), {}).showsArt());

    const CardModelPtr enemyCard = card("Wyvern");
    InlineActionLogWidget view(log, match.harness->actions());
    view.resize(180, 160);
    log.log(ActionCategory::spell, "Enemy cast Wyvern", {.card = enemyCard, .isPlayer1 = false});
    ASSERT_EQ(view.rows().size(), 1u);
    // The click goes through the view's actions to the input's selection, which must hold the same
    // card object, labelled with the card's name even though the enemy played it.
    view.rows().front()->sideThumbnails().front()->click();
    EXPECT_EQ(match.input().selection().viewingCard, enemyCard);
    EXPECT_EQ(match.input().selection().viewingCardLabel, std::optional<std::string>("Wyvern"));
}

}  // namespace
}  // namespace quorvane::testing
