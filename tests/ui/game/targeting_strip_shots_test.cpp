// Writes the game screen with the strip of each aiming or choosing mode as PNG pictures at 1280x720 and
// 1920x1080 when QUORVANE_SCREENSHOT_DIR names a folder (skipped otherwise): a spell aimed at a unit, at a
// tile, a swap, one and two socket slots, a tribute, a discard cost, the Flow of a battle ability, a battle
// ability aimed at a tile and an ability placing a token.

#include <functional>

#include <gtest/gtest.h>

#include <QDir>

#include "controller/controller_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class TargetingStripShots : public UiTest {
protected:
    TargetingStripShots() : match(time.clock()) {}

    PersonMainPhase match;
    QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
};

TEST_F(TargetingStripShots, WritesEveryModesStripAtBothSizes) {
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the pictures";
    QDir().mkpath(folder);
    UnifiedGameController& c = *match.harness;
    BoardInteraction& input = match.input();
    GameState& game = match.state();
    const auto imp = packagedCard("minor_arcana/unit_black_009");
    const auto barricade = packagedCard("minor_arcana/spell_neutral_stone_barricade");
    const auto swap = packagedCard("minor_arcana/spell_neutral_planar_swap");
    const auto rain = packagedCard("minor_arcana/spell_white_042");
    const auto unmaking = packagedCard("minor_arcana/spell_black_052");
    const UnitRef own1 = match.harness.place(imp, Player::player1, {12, 6});
    const UnitRef own2 = match.harness.place(imp, Player::player1, {12, 8});
    // One enemy stands in sight, one in the fog: the hidden one is no target, no count and no highlight.
    match.harness.place(imp, Player::player2, {11, 7});
    match.harness.place(imp, Player::player2, {3, 7});
    game.player1.sockets[0] = SocketedCard("s1", rain, Player::player1, 0, 1, true);
    game.player2.sockets[1] = SocketedCard("s2", rain, Player::player2, 1, 1);
    match.see();
    match.hold({barricade, swap, unmaking, imp, rain});

    struct Mode {
        const char* name;
        std::function<void()> start;
    };
    const std::vector<Mode> modes = {
        {"unit", [&] { input.startSpellTargeting(unmaking, c.personInput().getValidSpellTargets(*unmaking)); }},
        {"tile",
         [&] {
             input.startSpellTileTargeting(barricade, c.personInput().getValidSpellPlacementPositions(*barricade));
         }},
        {"swap", [&] { input.startSwapTargeting(swap, c.personInput().getValidSwapTargets()); }},
        {"socket", [&] { input.startLumenarSocketTargeting(rain, c.personInput().getValidLumenarSocketTargets()); }},
        {"two_sockets",
         [&] { input.startDualLumenarSocketTargeting(rain, c.personInput().getValidLumenarSocketTargets()); }},
        {"tribute",
         [&] {
             input.startTributeSelection(imp, {own1, own2}, 2);
         }},
        {"discard_cost", [&] { input.startDiscardCostSelection(rain, 4, 2); }},
        {"flow_amount", [&] { input.startAbilityCostChoice(own1); }},
        {"battle_ability",
         [&] {
             input.startBattleAbilityTargeting(own1, {{10, 6}, {9, 6}, {8, 6}});
         }},
        {"ability_placement",
         [&] {
             input.startActivatedAbilityPlacementTargeting(own2, 0, {{13, 8}, {13, 9}});
         }},
    };
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        UnifiedGameScreenBody body(c, nullptr, UnifiedGameScreenBody::Options{});
        body.resize(size);
        body.show();
        for (const Mode& mode : modes) {
            input.clearSelection();
            mode.start();
            body.refreshNow();
            processEvents();
            processEvents();
            const QString file = QDir(folder).filePath(QStringLiteral("strip_%1_%2x%3.png")
                                                           .arg(QString::fromUtf8(mode.name))
                                                           .arg(size.width())
                                                           .arg(size.height()));
            EXPECT_TRUE(body.grab().save(file)) << file.toStdString();
        }
    }
}

}  // namespace
}  // namespace quorvane::testing
