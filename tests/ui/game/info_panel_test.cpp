/*
 * Drives the info panel beside the board through real mouse clicks and direct changes to the game
 * state, then checks which kind of panel it chose and which texts and sections it built. The
 * fixture owns one match and one 1280x720 screen body; its helpers place units, renew what the
 * person sees, click, and let pending events run before reading. A test changes the state first,
 * calls the look helper where sight matters, and reads the panel last. The tests cover the order
 * of preference between panels, what fog and concealment hide, and when the panel is rebuilt.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "controller/controller_fixture.h"
#include "model/tile.h"
#include "support/game_manager_probe.h"
#include "support/unit_fixtures.h"
#include "ui/game/board_view_model.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/info/enemy_unit_panel.h"
#include "ui/game/info/info_panel_widget.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

using Kind = InfoPanelChoice::Kind;

// The game screen of a person's main phase at 1280x720, clicked through its board and hand.
class InfoPanelTest : public UiTest {
protected:
    // The match runs on the test's own clock. The body is sized and shown before the first settle,
    // so the clicks that follow have laid-out cell and card rectangles to aim at.
    InfoPanelTest() : match(time.clock()) {
        body =
            std::make_unique<UnifiedGameScreenBody>(match.harness->screen(), nullptr, UnifiedGameScreenBody::Options{});
        body->resize(1280, 720);
        body->show();
        settle();
    }

    // Puts a unit straight on the board without a play from hand. The recipe starts with a slash
    // attack of 3, and adjust runs last, so it can override any of these defaults, the name
    // included. The instance id is generated, so two units may share a card id. A refused
    // placement is reported with EXPECT, because ASSERT can't be used in a function that returns a
    // value.
    UnitRef place(Player owner, Position at, const std::string& id,
                  const std::function<void(UnitCardRecipe&)>& adjust = {}, UnitPlacement placement = {}) {
        UnitCardRecipe recipe;
        recipe.id = id;
        recipe.name = id;
        recipe.manifestAtk = {{"slash", 3}};
        recipe.basicAttackManifests = {"slash"};
        if (adjust)
            adjust(recipe);
        GameState& game = match.state();
        auto unit =
            std::make_shared<UnitOnBoard>(makeUnitCard(recipe), game.generateInstanceId("test"), owner, at, placement);
        EXPECT_TRUE(game.placeUnit(unit, at)) << at.toString();
        return unit;
    }
    // Handling one event may queue others, so the queue is run three times before the body is told
    // to refresh. Reading the panel without this could show the state before the last change.
    void settle() {
        for (int turn = 0; turn < 3; ++turn)
            processEvents();
        body->refreshNow();
    }
    // Needed after units or terrain are changed directly in the state, when a test depends on what
    // the person now sees or remembers.
    void look() {
        match.see();
        settle();
    }
    // It looks before clicking, so a click also renews what the person sees; a test that needs the
    // older sight must not click in between. The centre of the cell comes from the board's current
    // geometry.
    void clickCell(Position cell, Qt::MouseButton button = Qt::LeftButton) {
        look();
        GameBoardWidget* board = body->board();
        QTest::mouseClick(board, button, {}, board->geometry().cellRect(cell).center().toPoint());
        settle();
    }
    // The hand is refreshed first so that the card's rectangle matches the cards held now. Unlike
    // a click on a cell, this doesn't renew sight.
    void clickHandCard(int index) {
        HandAreaWidget* hand = body->hand();
        hand->refresh();
        QTest::mouseClick(hand, Qt::LeftButton, {}, hand->cardRect(index).center().toPoint());
        settle();
    }
    InfoPanelWidget& panel() { return *body->infoPanel(); }
    // Settles first, so a test may change the state and ask for the kind at once.
    Kind kind() {
        settle();
        return panel().choice().kind;
    }
    // Every text the panel shows, one label a line.
    QString texts() {
        settle();
        QString all;
        // The search goes down through nested widgets, so labels inside chips, previews and
        // sections count too.
        for (const QLabel* label : panel().content()->findChildren<QLabel*>())
            all += label->text() + "\n";
        return all;
    }
    // Neither this nor labelText settles. Call kind() or texts() after a change and before these,
    // or they may look into the content built earlier. A section that wasn't built gives null,
    // which is how the tests check that something is left out.
    QWidget* section(const char* name) { return panel().content()->findChild<QWidget*>(QString::fromLatin1(name)); }
    QString labelText(const char* name) {
        const auto* label = panel().content()->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    // Declared before the body, so it is destroyed after it: the body is built on a screen that
    // belongs to this match.
    PersonMainPhase match;
    std::unique_ptr<UnifiedGameScreenBody> body;
};

// The steps share one match and run in order, each starting from the selection the last one left.
// Moving or dropping a step changes what the later ones prove.
TEST_F(InfoPanelTest, ChoosesOnePanelInAFixedOrderOfPreference) {
    const UnitRef own = place(Player::player1, {13, 0}, "Own Knight");
    place(Player::player2, {11, 1}, "Enemy Raider");
    auto card = makeUnitCard({}, [](CardModel& c) { c.name = "Hand Scout"; });
    match.hold({card});
    match.input().clearSelection();
    GameState& game = match.state();
    BoardInteraction& input = match.input();

    // One act, then the kind expected and a piece of text that must appear somewhere in the panel.
    struct Step {
        const char* what;
        std::function<void()> act;
        Kind kind;
        QString shown;
    };
    const std::vector<Step> steps{
        {"nothing chosen", [] {}, Kind::placeholder, "Right-click tile for info"},
        {"a right-clicked cell",
         [&] {
             clickCell({12, 5}, Qt::RightButton);
         },
         Kind::tile, "Position: (12, 5)"},
        {"a hand card wins over the cell", [&] { clickHandCard(0); }, Kind::handCard, "Hand Scout"},
        {"a hand card wins over a viewed card",
         [&] {
             // The card is requested first and the hand card clicked after it. The next step
             // requests it again with the hand card still chosen and expects the requested card,
             // so between these two the later act decides.
             input.setViewingCard(card, std::string("Computer"));
             clickHandCard(0);
         },
         Kind::handCard, "Hand Scout"},
        {"a card shown on request", [&] { input.setViewingCard(card, std::string("Computer")); }, Kind::viewingCard,
         "Computer's Card"},
        {"a viewed card wins over a cell",
         [&] {
             // Here the later act does not decide: the cell is clicked after the card was
             // requested, yet the card stays.
             clickCell({12, 6}, Qt::RightButton);
         },
         Kind::viewingCard, "Computer's Card"},
        {"an own unit", [&] { clickCell(own->position); }, Kind::ownUnit, "Your Unit"},
        {"an enemy",
         [&] {
             clickCell({11, 1});
         },
         Kind::enemyUnit, "Enemy Unit (Visible)"},
        {"set-up shows the champion to place",
         [&] {
             // The phase is forced back to set-up while the enemy from the step before is still
             // selected; set-up takes precedence over that selection.
             game.phase = GamePhase::setup;
             GameManagerProbe::setSetupSubPhase(match.harness->match(), SetupSubPhase::placeChampion);
         },
         Kind::viewingCard, "Place Your Champion's Card"},
        {"then the castle",
         [&] {
             // The castle card is filled in before the sub-phase changes, so there is a card to
             // show when the panel next reads the state.
             game.player1.castleCard = card;
             GameManagerProbe::setSetupSubPhase(match.harness->match(), SetupSubPhase::placeCastle);
         },
         Kind::viewingCard, "Place Your Castle's Card"},
        {"a finished set-up leaves the selection",
         [&] { GameManagerProbe::setSetupSubPhase(match.harness->match(), SetupSubPhase::complete); }, Kind::enemyUnit,
         "Enemy Raider"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(kind(), step.kind);
        EXPECT_TRUE(texts().contains(step.shown)) << texts().toStdString();
    }
}

TEST_F(InfoPanelTest, AnEnemyIsShownAsSeenAsRememberedOrAsItsCard) {
    const UnitRef own = place(Player::player1, {13, 0}, "Own Knight");
    const UnitRef enemy = place(Player::player2, {11, 1}, "Enemy Raider");
    enemy->addStatusEffect("flying");
    enemy->addBuff(BuffDebuffInstance{.name = "Rage", .durationMode = DurationMode::turnBased, .remainingDuration = 2});
    enemy->shields.push_back(ShieldInstance::createPermanentShield({.value = 3}));
    // This click also looks, so the enemy is seen here with full HP, a buff, a shield and flying.
    // The remembered copy is checked against this moment.
    clickCell({11, 1});
    ASSERT_EQ(kind(), Kind::enemyUnit);
    EXPECT_EQ(labelText("subtitle"), "Enemy Unit (Visible)");
    EXPECT_TRUE(section("buffs") && section("shields"));
    EXPECT_TRUE(texts().contains("flying"));
    EXPECT_FALSE(section("veil"));
    EXPECT_FALSE(section("level")) << "an enemy's level is not shown";

    // Out of sight: the copy remembered when it was last seen, under a light veil, without what modifies it.
    match.state().removeUnit(own);
    // Looking again without the knight puts the cell out of sight. The wound and the Haste buff
    // come after it, so neither may reach the remembered copy: HP must still read 10/10.
    look();
    ASSERT_FALSE(match.state().isVisibleTo({11, 1}, Player::player1));
    enemy->currentHp = 1;
    enemy->addBuff(BuffDebuffInstance{.name = "Haste"});
    EXPECT_EQ(kind(), Kind::enemyUnit);
    EXPECT_EQ(labelText("subtitle"), "Enemy Unit (Last Known)");
    EXPECT_EQ(labelText("stat_HP"), "10/10") << "the remembered HP, not the live 1";
    EXPECT_FALSE(section("buffs") || section("shields"));
    EXPECT_FALSE(texts().contains("flying"));
    ASSERT_TRUE(section("veil"));
    EXPECT_DOUBLE_EQ(section("veil")->property("opacity").toDouble(), 0.3);

    // Never seen: the card's own figures under a darker veil.
    UnitCardRecipe recipe;
    // Well above 99, the range from which vision is written as ∞.
    recipe.visionRange = 120;
    recipe.name = "Shade";
    const UnitOnBoard unseen = makeUnit(recipe, "u9", Player::player2);
    // Built directly, since this unit never stood on the board and can't be clicked. The
    // unique_ptr takes over the widget that build returns.
    std::unique_ptr<QWidget> unknown(EnemyUnitPanel::build(unseen, UnitVisibilityState::unknown, InfoPanelScale{0.85}));
    const auto figure = [&](const char* name) {
        return unknown->findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    // One number here, where the remembered unit above reads 10/10.
    EXPECT_EQ(figure("stat_HP"), "10");
    EXPECT_EQ(figure("stat_SPD"), "?");
    EXPECT_EQ(figure("stat_MOV"), "?");
    EXPECT_EQ(figure("stat_VIS"), "∞");
    EXPECT_EQ(figure("subtitle"), "Enemy Unit (Unknown)");
    ASSERT_TRUE(unknown->findChild<QWidget*>("veil"));
    EXPECT_DOUBLE_EQ(unknown->findChild<QWidget*>("veil")->property("opacity").toDouble(), 0.5);
}

TEST_F(InfoPanelTest, TheCellPanelShowsOnlyWhatThePersonMaySee) {
    place(Player::player1, {13, 0}, "Own Knight");
    const UnitRef hiding = place(Player::player2, {11, 1}, "Bush Lurker");
    // Set directly on the tile; the right-click below looks again before it selects the cell.
    match.state().getTile({11, 1})->upgrade = TileUpgrade::bush();
    clickCell({11, 1}, Qt::RightButton);
    ASSERT_EQ(kind(), Kind::tile);
    // Guards the checks below: the cell itself is in sight, so the missing preview comes from the
    // bush and not from fog.
    ASSERT_TRUE(match.state().isVisibleTo({11, 1}, Player::player1));
    EXPECT_TRUE(texts().contains("BUSH (GRASS)") || texts().contains("BUSH ("));
    EXPECT_FALSE(section("tileUnitPreview")) << "concealed by the bush";
    EXPECT_FALSE(texts().contains("Bush Lurker"));

    // The cell stays selected, so removing the bush and looking again is enough for the preview to
    // appear without another click.
    match.state().getTile({11, 1})->upgrade.reset();
    look();
    ASSERT_TRUE(section("tileUnitPreview"));
    EXPECT_TRUE(texts().contains("Bush Lurker"));

    // Traps: the person's own always, the other side's once revealed.
    Tile& tile = *match.state().getTile({11, 1});
    TileTrap mine;
    mine.cardName = "Snare";
    mine.owner = Player::player1;
    TileTrap theirs;
    theirs.cardName = "Pit";
    theirs.owner = Player::player2;
    tile.addTrap(mine);
    tile.addTrap(theirs);
    look();
    EXPECT_TRUE(texts().contains("Trap: Snare (player1)"));
    EXPECT_FALSE(texts().contains("Pit"));
    // The back of the list is the enemy's trap, because it was added last. No new look is needed:
    // texts() settles and the panel picks up the flag.
    tile.traps.back().isRevealed = true;
    EXPECT_TRUE(texts().contains("Trap: Pit (player2)"));

    // A click on the enemy's preview shows the enemy panel, not the full one.
    QWidget* preview = section("tileUnitPreview");
    // The preview is fetched just before the click, since a rebuild of the panel may replace its
    // widgets.
    QTest::mouseClick(preview, Qt::LeftButton, {}, preview->rect().center());
    EXPECT_EQ(kind(), Kind::enemyUnit);
    EXPECT_EQ(labelText("subtitle"), "Enemy Unit (Visible)");
    EXPECT_FALSE(section("level") || section("items"));
    EXPECT_EQ(match.input().selectedUnit(), hiding);
}

TEST_F(InfoPanelTest, ARememberedBuildingShowsItsCopyNotWhatStandsThereNow) {
    const UnitRef own = place(Player::player1, {13, 0}, "Own Knight");
    const UnitRef tower = place(
        Player::player2, {11, 1}, "Watch Tower", [](UnitCardRecipe& r) { r.isStructure = true; },
        UnitPlacement{.category = UnitCategory::building});
    // The tower must be looked at while the knight still stands; otherwise nothing would be
    // remembered once the knight is gone.
    look();
    match.state().removeUnit(own);
    look();
    ASSERT_TRUE(match.state().isBuildingFogged({11, 1}, Player::player1));
    // The tower falls unseen and another unit of the other side takes the cell.
    match.state().removeUnit(tower);
    place(Player::player2, {11, 1}, "Hidden Assassin");
    look();

    clickCell({11, 1}, Qt::RightButton);
    EXPECT_TRUE(labelText("unitCaption").contains("(Last Known)"));
    EXPECT_TRUE(texts().contains("Watch Tower"));
    EXPECT_FALSE(texts().contains("Hidden Assassin"));

    clickCell({11, 1});
    ASSERT_EQ(kind(), Kind::enemyUnit);
    EXPECT_EQ(labelText("name"), "Watch Tower");
    EXPECT_EQ(labelText("subtitle"), "Enemy Unit (Last Known)");
    EXPECT_FALSE(texts().contains("Hidden Assassin"));

    // Once the cell is empty the remembered tower is still what the person knows of it.
    const UnitRef intruder = match.state().getUnitAt({11, 1});
    // No look follows: the person can't see the cell, so emptying it must not change what the
    // panel says.
    match.state().removeUnit(intruder);
    EXPECT_EQ(kind(), Kind::enemyUnit);
    EXPECT_EQ(labelText("name"), "Watch Tower");
}

TEST_F(InfoPanelTest, RebuildsOnlyWhenWhatItShowsChanges) {
    const UnitRef own = place(Player::player1, {13, 0}, "Own Knight");
    const UnitRef other = place(Player::player1, {13, 3}, "Own Archer");
    clickCell(own->position);
    ASSERT_EQ(kind(), Kind::ownUnit);
    // Taken after kind() has settled, so builds caused by the click are already counted.
    const int builds = panel().buildCount();
    for (int col = 0; col < 8; ++col)
        match.input().setHoveredPosition(Position{10, col});
    // The drawn positions are the movement animator's to write; the test stands in for it.
    auto& moving = const_cast<std::map<std::string, VisualPosition>&>(match.harness->focus().animatingPositions());
    // The archer, not the selected knight, is drawn halfway between two cells and then put back.
    // Both notifications reach the panel, and neither may cause a build.
    moving[other->instanceId] = VisualPosition{13.5, 3};
    match.harness->notify();
    settle();
    moving.clear();
    match.harness->notify();
    settle();
    EXPECT_EQ(panel().buildCount(), builds);

    // 10 HP less 3 gives 7/10, and exactly one more build: fewer would leave a stale figure, more
    // would be wasted work.
    own->currentHp -= 3;
    match.harness->notify();
    settle();
    EXPECT_EQ(panel().buildCount(), builds + 1);
    EXPECT_EQ(labelText("stat_HP"), "7/10");
}

}  // namespace
}  // namespace quorvane::testing
