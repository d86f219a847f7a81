// The game screen at 1280x720 in attack and in move mode, the acting unit two cells from a bush: once with
// an enemy hidden in the bush, once with the bush empty. The two boards are drawn alike. When
// QUORVANE_SCREENSHOT_DIR names a folder, each screen is also written there as a PNG picture.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include "controller/controller_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "ui/game/action_panel.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class UnseenEnemyShots : public UiTest {
protected:
    QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
};

// What the board shows in one mode, with or without the enemy in the bush.
QImage boardIn(VirtualTime& time, bool attack, bool enemyInBush, const QString& folder) {
    PersonMainPhase match(time.clock());
    UnifiedGameController& c = *match.harness;
    GameState& game = match.state();
    const Position bush{8, 7};
    game.getTile(bush)->type = TileType::grass;
    game.getTile(bush)->upgrade = TileUpgrade::bush();
    const UnitRef witch = match.harness.place(packagedCard("minor_arcana/unit_black_041"), Player::player1, {10, 7});
    if (enemyInBush)
        match.harness.place(packagedCard("minor_arcana/unit_black_009"), Player::player2, bush);
    match.see();
    game.phase = GamePhase::battlePhase;
    c.focus().setCurrentBattleUnit(witch);
    c.match().arrangeBattleUnit(witch);
    match.input().selectUnit(witch);
    if (attack)
        match.input().toggleAttacks();
    else
        match.input().toggleMoves();
    match.input().setHoveredPosition(bush);

    UnifiedGameScreenBody body(
        c.screen(),
        [&c](QWidget* parent) {
            return new ActionPanel(
                c, c.actions(), [] {}, [] {}, parent);
        },
        UnifiedGameScreenBody::Options{});
    body.resize(QSize(1280, 720));
    body.show();
    body.refreshNow();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(QStringLiteral("unseen_enemy_%1_%2_1280x720.png")
                                                       .arg(attack ? "attack" : "move")
                                                       .arg(enemyInBush ? "bush_hides_enemy" : "bush_empty"));
        EXPECT_TRUE(body.grab().save(file)) << file.toStdString();
    }
    return body.board()->grab().toImage();
}

TEST_F(UnseenEnemyShots, AttackAndMoveModesBesideABushLookTheSameWhetherAnEnemyHidesInIt) {
    for (const bool attack : {true, false}) {
        SCOPED_TRACE(attack ? "attack" : "move");
        const QImage hiding = boardIn(time, attack, true, folder);
        const QImage empty = boardIn(time, attack, false, folder);
        EXPECT_EQ(hiding, empty);
    }
}

}  // namespace
}  // namespace quorvane::testing
