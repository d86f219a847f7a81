// The strip of each aiming or choosing mode on the whole game screen (its action panel included) at
// 1280x720 and 1920x1080: a spell aimed at a unit, at a tile, a trap, a swap, one and two socket slots, a
// tribute, a discard cost, the Flow of a battle ability, a battle ability aimed at a tile and an ability
// placing a token. The strip hides no board cell and a click on a top-row cell reaches the board. When
// QUORVANE_SCREENSHOT_DIR names a folder, each mode's screen is also written there as a PNG picture.

#include <functional>

#include <gtest/gtest.h>

#include <QDir>

#include "clicking_person_driver.h"
#include "controller/casting_candidates.h"
#include "controller/controller_fixture.h"
#include "match/spell_aim.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "ui/game/action_panel.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_screen_prompts.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/picture_test_fixture.h"

namespace quorvane::testing {
namespace {

class TargetingStripShots : public PictureTest {
protected:
    TargetingStripShots() : match(time.clock()) {}

    // The body as the screen of a match against the computer builds it, with its action panel.
    std::unique_ptr<UnifiedGameScreenBody> screenBody(QSize size) {
        UnifiedGameController& c = *match.harness;
        auto body = std::make_unique<UnifiedGameScreenBody>(
            c.screen(),
            [&c](QWidget* parent) {
                return new ActionPanel(
                    c, c.actions(), [] {}, [] {}, parent);
            },
            UnifiedGameScreenBody::Options{});
        body->resize(size);
        body->show();
        return body;
    }
    static void settle(UnifiedGameScreenBody& body) {
        body.refreshNow();
        processEvents();
        processEvents();
    }
    static std::vector<QRectF> stripBoxes(const UnifiedGameScreenBody& body) {
        std::vector<QRectF> strips;
        const GameScreenPrompts& prompts = *body.prompts();
        for (std::size_t index = 0; index < prompts.prompts().size(); ++index)
            if (prompts.prompts()[index].shape == GamePrompt::Shape::strip && !prompts.isHidden())
                strips.push_back(prompts.boxes()[index]);
        return strips;
    }
    // The rectangle of a board cell in the body's coordinates.
    static QRectF cellInBody(const UnifiedGameScreenBody& body, Position cell) {
        const GameBoardWidget& board = *body.board();
        return board.geometry().cellRect(cell).translated(board.pos());
    }
    // Whatever a click at a point of the body lands on is the board (the strip's layer lets it through).
    static bool clickReachesBoard(const UnifiedGameScreenBody& body, QPointF at) {
        const QWidget* hit = body.childAt(at.toPoint());
        return hit && (hit == body.board() || body.board()->isAncestorOf(hit));
    }

    PersonMainPhase match;
    QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
};

TEST_F(TargetingStripShots, EveryModesStripLeavesEveryBoardCellInSightAtBothSizes) {
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    UnifiedGameController& c = *match.harness;
    BoardInteraction& input = match.input();
    GameState& game = match.state();
    const auto imp = packagedCard("minor_arcana/unit_black_009");
    const auto barricade = packagedCard("minor_arcana/spell_neutral_stone_barricade");
    const auto swap = packagedCard("minor_arcana/spell_neutral_planar_swap");
    const auto rain = packagedCard("minor_arcana/spell_white_042");
    const auto unmaking = packagedCard("minor_arcana/spell_black_052");
    const auto snare = packagedCard("minor_arcana/trap_snare_net");
    const UnitRef own1 = match.harness.place(imp, Player::player1, {12, 6});
    const UnitRef own2 = match.harness.place(imp, Player::player1, {12, 8});
    // One enemy stands in sight, one in the fog: the hidden one is no target, no count and no highlight.
    match.harness.place(imp, Player::player2, {11, 7});
    match.harness.place(imp, Player::player2, {3, 7});
    game.player1.sockets[0] = SocketedCard("s1", rain, Player::player1, 0, 1, true);
    game.player2.sockets[1] = SocketedCard("s2", rain, Player::player2, 1, 1);
    match.see();
    match.hold({barricade, swap, unmaking, imp, rain, snare});

    struct Mode {
        const char* name;
        std::function<void()> start;
    };
    const std::vector<Mode> modes = {
        {"unit",
         [&] {
             input.start(input_mode::UnitTargeting{
                 unmaking, spell_aim::unitTargets(c.match().state(), *unmaking, input.humanPlayer())});
         }},
        {"tile",
         [&] {
             input.start(input_mode::CellTargeting{
                 barricade, spell_aim::placementCells(c.match().state(), *barricade, input.humanPlayer(), {})});
         }},
        {"trap",
         [&] {
             input.start(input_mode::TrapPlacement{snare, {{0, 7}, {1, 7}}});
         }},
        {"swap",
         [&] {
             input.start(
                 input_mode::SwapTargeting{swap, spell_aim::swapTargets(c.match().state(), input.humanPlayer()), {}});
         }},
        {"socket",
         [&] {
             input.start(input_mode::SocketTargeting{rain, casting_candidates::socketTargets(c.match().state())});
         }},
        {"two_sockets",
         [&] {
             input.start(
                 input_mode::DualSocketTargeting{rain, casting_candidates::socketTargets(c.match().state()), {}});
         }},
        {"tribute",
         [&] {
             input.start(input_mode::TributeSelection{imp, {own1, own2}, {}, 2});
         }},
        {"discard_cost",
         [&] {
             input.start(input_mode::DiscardCostSelection{rain, 4, 2, {}});
         }},
        {"flow_amount", [&] { input.start(input_mode::AbilityCostChoice{own1}); }},
        {"battle_ability",
         [&] {
             input.start(input_mode::BattleAbilityTargeting{own1, {}, {{0, 6}, {10, 6}, {9, 6}}, false, std::nullopt});
         }},
        {"ability_placement",
         [&] {
             input.start(input_mode::AbilityPlacementTargeting{own2, 0, {{13, 8}, {13, 9}}});
         }},
        // The acting unit's banner shows too, and stands clear of the strip.
        {"battle_ability_acting",
         [&] {
             game.phase = GamePhase::battlePhase;
             c.focus().setCurrentBattleUnit(own1);
             c.match().arrangeBattleUnit(own1);
             input.start(input_mode::BattleAbilityTargeting{own1, {}, {{0, 6}, {10, 6}}, false, std::nullopt});
         }},
    };
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        const auto body = screenBody(size);
        settle(*body);
        const QRectF boardBefore = QRectF(body->board()->QWidget::geometry());
        for (const Mode& mode : modes) {
            SCOPED_TRACE(std::string(mode.name) + " at " + std::to_string(size.width()));
            input.clearSelection();
            mode.start();
            settle(*body);
            const std::vector<QRectF> strips = stripBoxes(*body);
            ASSERT_EQ(strips.size(), 1u);
            for (const QRectF& box : body->prompts()->boxes())
                EXPECT_TRUE(box == strips.front() || !box.intersects(strips.front()));
            for (int row = 0; row < BoardGeometry::kCells; ++row)
                for (int col = 0; col < BoardGeometry::kCells; ++col) {
                    const QRectF cell = cellInBody(*body, {row, col});
                    ASSERT_FALSE(cell.intersects(strips.front())) << "cell " << row << "," << col;
                    ASSERT_TRUE(QRectF(body->rect()).contains(cell)) << "cell " << row << "," << col;
                }
            for (int col = 0; col < BoardGeometry::kCells; ++col)
                EXPECT_TRUE(clickReachesBoard(*body, cellInBody(*body, {0, col}).center())) << "column " << col;
            if (!folder.isEmpty()) {
                const QString file = QDir(folder).filePath(QStringLiteral("strip_%1_%2x%3.png")
                                                               .arg(QString::fromUtf8(mode.name))
                                                               .arg(size.width())
                                                               .arg(size.height()));
                EXPECT_TRUE(body->grab().save(file)) << file.toStdString();
            }
        }
        // Once the mode ends the board takes its whole place again.
        input.clearSelection();
        game.phase = GamePhase::mainPhase;
        c.focus().setCurrentBattleUnit(nullptr);
        settle(*body);
        EXPECT_TRUE(stripBoxes(*body).empty());
        EXPECT_EQ(QRectF(body->board()->QWidget::geometry()), boardBefore);
    }
}

// A trap aimed at the top row is set by a click on that row's highlighted cell, through the screen.
TEST_F(TargetingStripShots, AClickOnAHighlightedTopRowCellUnderTheStripSetsTheTrap) {
    const auto snare = packagedCard("minor_arcana/trap_snare_net");
    match.hold({snare});
    const auto body = screenBody(QSize(1280, 720));
    match.input().clearSelection();
    match.input().start(input_mode::TrapPlacement{snare, {{0, 7}}});
    settle(*body);
    ASSERT_EQ(stripBoxes(*body).size(), 1u);
    const QPointF at = cellInBody(*body, {0, 7}).center();
    QWidget* hit = body->childAt(at.toPoint());
    ASSERT_NE(hit, nullptr);
    ClickingPersonDriver driver(*body, *match.harness, time.clock());
    driver.clickWidget(hit, hit->mapFrom(body.get(), at.toPoint()));
    EXPECT_TRUE(match.input().activeMode<input_mode::Idle>());
    EXPECT_TRUE(match.state().getTile({0, 7})->getTrapForPlayer(Player::player1));
    EXPECT_TRUE(stripBoxes(*body).empty());
}

}  // namespace
}  // namespace quorvane::testing
