#include <gtest/gtest.h>

#include <QTest>

#include "content/ui_settings.h"
#include "controller/controller_fixture.h"
#include "support/active_mode.h"
#include "support/unit_fixtures.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_prompt_layout.h"
#include "ui/game/game_prompt_painter.h"
#include "ui/game/game_screen_layout.h"
#include "ui/game/game_screen_prompts.h"
#include "ui/game/info/info_panel_widget.h"
#include "ui/game/selection_popup.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

TEST(BannerLayout, CentredBannersScaleWithTheSmallerOfWidthAndHeight) {
    struct Case {
        QSizeF body;
        double width, icon, title, subtitle;
    };
    for (const Case& c : {Case{{1920, 1080}, 260, 36, 20, 14}, Case{{1280, 720}, 208, 28.8, 16, 11.2},
                          Case{{600, 400}, 140, 18, 11, 8}}) {
        const CenteredBannerMetrics m = CenteredBannerMetrics::at(BannerScale::of(c.body).s);
        EXPECT_DOUBLE_EQ(m.width, c.width) << c.body.width();
        EXPECT_DOUBLE_EQ(m.iconSize, c.icon) << c.body.width();
        EXPECT_DOUBLE_EQ(m.titleSize, c.title) << c.body.width();
        EXPECT_DOUBLE_EQ(m.subtitleSize, c.subtitle) << c.body.width();
    }
    EXPECT_TRUE(MulliganCardMetrics::of({1280, 400}).compact);
    EXPECT_FALSE(MulliganCardMetrics::of({1280, 720}).compact);
    EXPECT_TRUE(TargetingStripMetrics::of({590, 720}).compact);
    EXPECT_FALSE(TargetingStripMetrics::of({600, 720}).compact);
}

TEST(BannerLayout, TheBattleBannerStandsAwayFromTheActingUnitAndOffThePlayerCards) {
    const QSizeF body(1280, 720), banner(200, 50);
    // Rows 0 to 7: at the bottom, above the hand strip's share (720 × 160 / 1000 = 115.2), on the left.
    const QRectF low = battleBannerRect(body, banner, 3, 160, 840);
    EXPECT_DOUBLE_EQ(low.left(), 8);
    EXPECT_DOUBLE_EQ(low.bottom(), 720 - 115.2);
    // Rows 8 to 14 at the top.
    const QRectF high = battleBannerRect(body, banner, 12, 160, 840);
    EXPECT_DOUBLE_EQ(high.top(), 8);
    EXPECT_DOUBLE_EQ(high.left(), 8);
    // The hand share is kept within 60 to 200 px.
    EXPECT_DOUBLE_EQ(battleBannerRect({1280, 2000}, banner, 7, 160, 840).bottom(), 2000 - 200);
    // Whichever half the unit acts in, the banner (about 290 px wide) leaves the player panel, with both
    // seats' cards, alone in the windows the game is played in.
    const UISettings& settings = UISettings::instance();
    for (const QSizeF window : {QSizeF(1280, 720), QSizeF(1920, 1080)}) {
        const GameScreenLayout layout = GameScreenLayout::compute(window, settings);
        for (const int row : {0, 7, 8, 14}) {
            const QRectF box =
                battleBannerRect(window, {290, 48}, row, settings.handAreaFlex(), settings.gameAreaFlex());
            EXPECT_FALSE(box.intersects(layout.playerPanel)) << window.width() << " row " << row;
            EXPECT_FALSE(box.intersects(layout.actionPanel)) << window.width() << " row " << row;
        }
    }
}

// The game screen body of a person's main phase in a 1280x720 window.
class GamePromptsTest : public UiTest {
protected:
    GamePromptsTest() : match(time.clock()) {}
    void showBody(QSize size) {
        body =
            std::make_unique<UnifiedGameScreenBody>(match.harness->screen(), nullptr, UnifiedGameScreenBody::Options{});
        body->resize(size);
        body->show();
        body->refreshNow();
        processEvents();
    }
    const QRectF* boxOf(GamePrompt::Kind kind) const {
        const GameScreenPrompts& layer = *body->prompts();
        for (std::size_t index = 0; index < layer.prompts().size(); ++index)
            if (layer.prompts()[index].kind == kind)
                return &layer.boxes()[index];
        return nullptr;
    }

    PersonMainPhase match;
    std::unique_ptr<UnifiedGameScreenBody> body;
};

TEST_F(GamePromptsTest, BannersLetThePointerThroughToTheBoardExceptOnTheirButtons) {
    auto spark = makeUnitCard({}, [](CardModel& card) {
        card.name = "Spark";
        card.type = "spell";
        card.stats.reset();
    });
    match.input().start(input_mode::UnitTargeting{spark, {}});
    match.harness->focus().setPendingPlacementCard(makeUnitCard({}, [](CardModel& card) { card.name = "Scout"; }));
    showBody({1280, 720});

    // The targeting strip runs across the top from the left edge to the action panel.
    const QRectF* strip = boxOf(GamePrompt::Kind::spellTargeting);
    ASSERT_NE(strip, nullptr);
    EXPECT_DOUBLE_EQ(strip->left(), 0);
    EXPECT_DOUBLE_EQ(strip->top(), 0);
    EXPECT_DOUBLE_EQ(strip->right(), 1280 - effectiveActionPanelWidth(UISettings::instance().actionPanelWidth(), 1280));
    // The placement banner is a card of 208 px centred in the body.
    const QRectF* placement = boxOf(GamePrompt::Kind::pendingPlacement);
    ASSERT_NE(placement, nullptr);
    EXPECT_DOUBLE_EQ(placement->width(), 208);
    EXPECT_NEAR(placement->center().x(), 640, 0.5);
    EXPECT_NEAR(placement->center().y(), 360, 0.5);

    // The strip stands above the board, which makes room for it; under the placement banner the board
    // takes the pointer; on the cancel button the button does.
    EXPECT_GE(body->board()->y(), strip->bottom());
    QWidget* under = body->childAt(placement->center().toPoint());
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under == body->board() || body->board()->isAncestorOf(under)) << under->metaObject()->className();
    GameActionButton* cancel = body->prompts()->button(QStringLiteral("CANCEL"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(strip->contains(QRectF(cancel->geometry()).center()));
    EXPECT_EQ(body->childAt(cancel->geometry().center()), cancel);
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    EXPECT_EQ(modeOr<input_mode::UnitTargeting>(match.input()).card, nullptr);
}

// The battle banner stands in the info panel's column, at the top for a unit in the lower half and at the
// bottom for one in the upper half; the info panel makes room for it, so that it covers neither the acting
// unit's portrait nor the board's edge cells, at both window sizes.
TEST_F(GamePromptsTest, TheBattleBannerCoversNeitherTheInfoPanelNorTheBoard) {
    GameState& game = match.state();
    game.phase = GamePhase::battlePhase;
    showBody({1280, 720});
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        body->resize(size);
        for (const auto& [row, top] : {std::pair{12, true}, std::pair{3, false}}) {
            auto unit = std::make_shared<UnitOnBoard>(makeUnit({}, "acting", Player::player1, Position{row, 4}));
            match.harness->focus().setCurrentBattleUnit(unit);
            body->refreshNow();
            processEvents();
            const QRectF* banner = boxOf(GamePrompt::Kind::battlePhase);
            ASSERT_NE(banner, nullptr) << size.width();
            const QRectF info(body->infoPanel()->geometry());
            const QRectF board(static_cast<QWidget*>(body->board())->geometry());
            EXPECT_FALSE(banner->intersects(info)) << size.width() << (top ? " top" : " bottom");
            EXPECT_FALSE(banner->intersects(board)) << size.width() << (top ? " top" : " bottom");
            EXPECT_LE(banner->right(), body->layout().infoPanel.right()) << size.width();
            EXPECT_EQ(banner->top() < info.top(), top) << size.width();
        }
    }
}

// A long player name is cut to its room on the battle banner's owner chip and on the card of the other
// seat's acting unit, whose words after the name stay; an enemy's popup never covers that card, wherever on
// the board the enemy stands.
TEST_F(GamePromptsTest, ALongNameIsCutOnTheBannersAndThePopupLeavesTheActingCardFree) {
    const std::string longName(32, 'W');
    GameState& game = match.state();
    game.phase = GamePhase::battlePhase;
    game.player2.name = longName;
    // The person sees the whole board.
    UnitCardRecipe farSight;
    farSight.visionRange = 120;
    const auto placeNear = [&game](UnitCardRecipe recipe, const char* id, Player owner, Position wanted) {
        auto unit = std::make_shared<UnitOnBoard>(makeUnit(recipe, id, owner, wanted));
        for (int row = wanted.row; row < 15; ++row)
            for (int col = wanted.col; col < 15; ++col)
                if (unit->position = Position{row, col}; game.getTile(unit->position) &&
                                                         game.cellsAreFree({unit->position}, nullptr) &&
                                                         game.placeUnit(unit, unit->position))
                    return unit;
        return std::shared_ptr<UnitOnBoard>();
    };
    ASSERT_TRUE(placeNear(farSight, "watcher", Player::player1, {12, 1}));
    const auto acting = placeNear({}, "acting", Player::player2, {11, 3});
    ASSERT_TRUE(acting);
    match.see();
    match.harness->focus().setCurrentBattleUnit(acting);
    match.harness->mirror().setRemoteActingStatus(std::make_pair("Enemy unit is acting...", longName + "'s Unit"));
    showBody({1280, 720});
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        body->resize(size);
        body->refreshNow();
        processEvents();
        const GameScreenPrompts& layer = *body->prompts();
        const GamePrompt* battle = nullptr;
        const GamePrompt* waiting = nullptr;
        const QRectF* card = boxOf(GamePrompt::Kind::waiting);
        for (const GamePrompt& prompt : layer.prompts()) {
            battle = prompt.kind == GamePrompt::Kind::battlePhase ? &prompt : battle;
            waiting = prompt.kind == GamePrompt::Kind::waiting ? &prompt : waiting;
        }
        ASSERT_TRUE(battle && waiting && card) << size.width();
        const BattleBannerParts parts;
        EXPECT_TRUE(battle->owner.contains(QChar(0x2026))) << size.width() << " " << battle->owner.toStdString();
        EXPECT_LE(promptTextWidth(parts.chip, battle->owner), BattleBannerParts::kOwnerRoom + 0.5);
        const CenteredBannerMetrics m = CenteredBannerMetrics::at(BannerScale::of(QSizeF(size)).s);
        const QFont title = promptFont(m.titleSize, true);
        EXPECT_TRUE(waiting->title.endsWith(QChar(0x2069) + QStringLiteral("'s Unit"))) << waiting->title.toStdString();
        EXPECT_DOUBLE_EQ(promptWrappedHeight(title, waiting->title, m.width - 2 * m.paddingX),
                         promptWrappedHeight(title, waiting->title, 10'000))
            << "one line at " << size.width();
        for (int row = 4; row <= 10; ++row)
            for (int col = 4; col <= 10; ++col) {
                auto enemy = std::make_shared<UnitOnBoard>(makeUnit({}, "enemy", Player::player2, Position{row, col}));
                if (!game.getTile(enemy->position) || !game.cellsAreFree({enemy->position}, nullptr) ||
                    !game.placeUnit(enemy, enemy->position))
                    continue;
                match.see();
                // Selected as a click on its cell selects it, the popup beside that cell.
                GameBoardWidget* board = body->board();
                match.input().selectUnit(enemy, true);
                match.harness->focus().setSelectedElementRect(
                    board->geometry().cellRect(enemy->position).translated(QPointF(board->pos())));
                body->refreshNow();
                processEvents();
                ASSERT_TRUE(body->popup()->isVisible()) << row << "," << col;
                EXPECT_FALSE(QRectF(body->popup()->geometry()).intersects(*card))
                    << size.width() << " at " << row << "," << col << ": " << body->popup()->geometry().x() << ","
                    << body->popup()->geometry().y() << " " << body->popup()->width() << "x" << body->popup()->height()
                    << " card " << card->x() << "," << card->y() << " " << card->width() << "x" << card->height();
                match.input().clearSelection();
                game.removeUnit(enemy);
            }
    }
}

TEST_F(GamePromptsTest, ALowWindowStacksTheMulliganButtonsAndNoFlowDisablesTheMulligan) {
    GameState& game = match.state();
    game.phase = GamePhase::mulligan;
    game.player1.mulliganUsed = false;
    game.player1.flow = 0;
    showBody({900, 400});
    GameActionButton* keep = body->prompts()->button(QStringLiteral("KEEP HAND"));
    GameActionButton* redraw = body->prompts()->button(QStringLiteral("MULLIGAN (1⚡)"));
    ASSERT_NE(keep, nullptr);
    ASSERT_NE(redraw, nullptr);
    EXPECT_GT(redraw->geometry().top(), keep->geometry().bottom()) << "stacked";
    EXPECT_FALSE(redraw->isEnabled());
    const QRectF* card = boxOf(GamePrompt::Kind::mulligan);
    ASSERT_NE(card, nullptr);
    EXPECT_LE(card->height(), 0.8 * 400);
    EXPECT_TRUE(card->contains(QRectF(redraw->geometry())));

    game.player1.flow = 1;
    body->resize(1280, 720);
    body->refreshNow();
    keep = body->prompts()->button(QStringLiteral("KEEP HAND"));
    redraw = body->prompts()->button(QStringLiteral("MULLIGAN (1⚡)"));
    ASSERT_NE(redraw, nullptr);
    EXPECT_TRUE(redraw->isEnabled());
    EXPECT_EQ(redraw->geometry().top(), keep->geometry().top()) << "side by side";
}

}  // namespace
}  // namespace quorvane::testing
