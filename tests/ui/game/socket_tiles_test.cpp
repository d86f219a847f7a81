/*
 * Checks the socket slots of the game screen at two levels: as plain functions and as live
 * widgets. The function tests fill a SocketSlotView by hand, derive a state with
 * computeSocketSlotState, and pass both to the border and tap functions; layout and fade curves
 * are checked from numbers alone. The widget tests put the same kinds of card into tiles, a zone
 * and a slot dialog, click them through QTest and record which callbacks ran. Cards for both
 * levels come from slotCard, which builds the card, and socketed, which places it in a slot.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTest>

#include "model/card_model.h"
#include "model/player_state.h"
#include "model/socketed_card.h"
#include "ui/game/selection_popup.h"
#include "ui/game/socket_slot_dialog.h"
#include "ui/game/socket_slot_state.h"
#include "ui/game/socket_slot_tile.h"
#include "ui/game/socket_zones_widget.h"
#include "ui/shell/animation_controller.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

using Case = SocketSlotState::Case;

// Leaving oneShot unset is not the same as passing false: unset gives a card with no socketConfig
// at all, while false gives a configured, continuous socket card. The state tests rely on all
// three variants.
std::shared_ptr<const CardModel> slotCard(std::string type, std::optional<bool> oneShot = std::nullopt, int cost = 2,
                                          std::string name = "Card") {
    auto card = std::make_shared<CardModel>();
    // The id takes a copy of the name, so this must come before the name is moved away on the next
    // line.
    card->id = name;
    card->name = std::move(name);
    card->type = std::move(type);
    card->cost = cost;
    if (oneShot) {
        card->socketConfig = LumenarSocketConfig{};
        card->socketConfig->oneShot = *oneShot;
    }
    return card;
}

// The defaults describe a face-down, enabled card that is not cooling down, so a test names only
// the flags it departs from. The slot id and owner are fixed, whichever slot or player the card is
// later given to.
SocketedCard socketed(std::shared_ptr<const CardModel> card, bool faceUp = false, bool enabled = true,
                      bool cooldown = false) {
    SocketedCard slot("p_socket_0_1", std::move(card), Player::player1, 0, 1, faceUp);
    slot.isEnabled = enabled;
    slot.isInCooldown = cooldown;
    return slot;
}

TEST(SocketSlotStateTest, TheFirstMatchingCaseDecidesTheLook) {
    // The card is held by value, so a row owns the slot that its view will point at.
    struct Row {
        const char* name;
        std::optional<SocketedCard> card;
        bool opponent;
        Case expected;
        bool carriesCard;
        bool showsSwitch;  // own main phase, own turn
    };
    const auto trigger = slotCard("socket", true);
    const auto continuous = slotCard("socket", false);
    // Neighbouring rows differ in as little as possible, so that each isolates one rule. The row
    // with both isEnabled false and the cooldown set settles which of the two is tested first, and
    // the last row shows that turning a ready trigger face-up keeps its case but takes away its
    // switch.
    const std::vector<Row> rows{
        {"empty", std::nullopt, false, Case::empty, false, false},
        {"opponent's face-down", socketed(trigger), true, Case::hidden, false, false},
        {"opponent's face-up continuous", socketed(continuous, true), true, Case::continuousFaceUp, true, false},
        {"a unit set into the slot", socketed(slotCard("unit")), false, Case::notSocketCard, true, false},
        {"continuous face-up", socketed(continuous, true), false, Case::continuousFaceUp, true, false},
        {"continuous face-down", socketed(continuous), false, Case::notTrigger, true, false},
        {"socket card without configuration", socketed(slotCard("socket")), false, Case::notTrigger, true, false},
        {"disabled trigger", socketed(trigger, false, false), false, Case::disabled, true, true},
        {"disabled wins over cooldown", socketed(trigger, false, false, true), false, Case::disabled, true, true},
        {"cooling trigger", socketed(trigger, false, true, true), false, Case::coolingDown, true, true},
        {"ready trigger", socketed(trigger), false, Case::readyTrigger, true, true},
        {"face-up trigger", socketed(trigger, true), false, Case::readyTrigger, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SocketSlotView view;
        // The view keeps only a raw pointer, with null meaning an empty slot. It stays valid here
        // because the rows outlive the view.
        view.socketed = row.card ? &*row.card : nullptr;
        view.isOpponent = row.opponent;
        // The phase keeps its default, so the rows that expect a switch also depend on that
        // default being one in which the switch shows.
        view.isCurrentTurn = true;
        const SocketSlotState state = computeSocketSlotState(view);
        EXPECT_EQ(state.kind, row.expected);
        EXPECT_EQ(state.card != nullptr, row.carriesCard);
        EXPECT_EQ(state.showsSwitch, row.showsSwitch);
        // One condition is broken at a time. The main phase is set before the turn is taken away;
        // otherwise the second check would pass because of the battle phase and prove nothing
        // about the turn.
        if (row.showsSwitch) {
            // The switch only in the own main phase of the own turn.
            view.phase = GamePhase::battlePhase;
            EXPECT_FALSE(computeSocketSlotState(view).showsSwitch);
            view.phase = GamePhase::mainPhase;
            view.isCurrentTurn = false;
            EXPECT_FALSE(computeSocketSlotState(view).showsSwitch);
        }
    }
}

TEST(SocketSlotStateTest, ATapGoesToTheFirstRuleThatApplies) {
    using Tap = SocketTileTap;
    const SocketedCard ownUnit = socketed(slotCard("unit", std::nullopt, 5));
    const SocketedCard faceDown = socketed(slotCard("socket", true));
    const SocketedCard faceUp = socketed(slotCard("socket", false), true);
    // Rows point at the three cards above, so those must be declared first and live as long as the
    // table.
    struct Row {
        const char* name;
        const SocketedCard* card;
        bool opponent;
        GamePhase phase;
        bool target;
        bool hasTap;
        bool hasCardTap;
        Tap expected;
    };
    // Several rows offer an action that must lose. The own unit has a card tap available, yet in
    // the main phase it goes to selectForCast; the same unit in battle falls back to cardTap. The
    // opponent's hidden card also has a card tap and must still give none.
    const std::vector<Row> rows{
        {"empty own slot", nullptr, false, GamePhase::mainPhase, false, true, false, Tap::tap},
        {"empty opponent slot", nullptr, true, GamePhase::mainPhase, false, false, false, Tap::none},
        {"target, card tap wins", &faceDown, true, GamePhase::mainPhase, true, true, true, Tap::cardTap},
        {"empty target slot", nullptr, true, GamePhase::mainPhase, true, true, false, Tap::tap},
        {"own face-down unit in the main phase", &ownUnit, false, GamePhase::mainPhase, false, false, true,
         Tap::selectForCast},
        {"own face-down unit in battle", &ownUnit, false, GamePhase::battlePhase, false, false, true, Tap::cardTap},
        {"own face-down socket card", &faceDown, false, GamePhase::mainPhase, false, false, true, Tap::cardTap},
        {"opponent's hidden card", &faceDown, true, GamePhase::mainPhase, false, false, true, Tap::none},
        {"opponent's face-up card", &faceUp, true, GamePhase::mainPhase, false, false, true, Tap::cardTap},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SocketSlotView view;
        view.socketed = row.card;
        view.isOpponent = row.opponent;
        view.phase = row.phase;
        view.isCurrentTurn = true;
        view.validTarget = row.target;
        view.hasTapAction = row.hasTap;
        view.hasCardTapAction = row.hasCardTap;
        EXPECT_EQ(routeSocketTileTap(view, computeSocketSlotState(view)), row.expected);
    }
}

// One view is changed step by step and carries its earlier settings along, so the order of these
// statements matters: each expected colour belongs to everything set so far, not just to the line
// before it.
TEST(SocketSlotStateTest, ABorderShowsTargetsEmptySlotsAndWhatCanBeCast) {
    const SocketedCard unit = socketed(slotCard("unit", std::nullopt, 3));
    SocketSlotView view;
    view.isCurrentTurn = true;
    view.hasTapAction = true;
    EXPECT_EQ(socketSlotBorder(view, computeSocketSlotState(view)).color, 0xFF26C6DAu);
    view.hasTapAction = false;
    EXPECT_EQ(socketSlotBorder(view, computeSocketSlotState(view)).color, 0xFF1976D2u);
    view.socketed = &unit;
    view.castable = true;
    EXPECT_EQ(socketSlotBorder(view, computeSocketSlotState(view)).color, 0xFF66BB6Au);
    view.castable = false;  // not castable now, yet the cast popup still opens
    EXPECT_EQ(socketSlotBorder(view, computeSocketSlotState(view)).color, 0xB39E9E9Eu);
    EXPECT_EQ(routeSocketTileTap(view, computeSocketSlotState(view)), SocketTileTap::selectForCast);
    view.validTarget = true;
    EXPECT_EQ(socketSlotBorder(view, computeSocketSlotState(view)).color, 0xFFF44336u);
    // validTarget is still set here, so the change of colour shows that a chosen target outranks
    // one that can merely be chosen.
    view.selectedTarget = true;
    EXPECT_EQ(socketSlotBorder(view, computeSocketSlotState(view)).color, 0xFF4CAF50u);
}

TEST(SocketSlotStateTest, TheZoneFitsItsLabelAndTilesToTheOfferedBox) {
    // The arguments are the width, the height and the number of filled slots, which appears in the
    // label as "2/5".
    const SocketZoneLayout w150 = SocketZoneLayout::compute(150, 120, 2);
    EXPECT_EQ(w150.form, SocketZoneLayout::Form::labelled);
    EXPECT_EQ(w150.label, QStringLiteral("2/5"));
    EXPECT_EQ(w150.labelSize, 7);
    const SocketZoneLayout w250 = SocketZoneLayout::compute(250, 120, 2);
    EXPECT_EQ(w250.label, QStringLiteral("Lumenar Sockets (2/5)"));
    EXPECT_EQ(w250.labelSize, 9);
    EXPECT_EQ(w250.gap, 3);
    EXPECT_FALSE(SocketZoneLayout::compute(70, 120, 2).showLabel);
    EXPECT_EQ(SocketZoneLayout::compute(29, 120, 2).form, SocketZoneLayout::Form::nothing);
    const SocketZoneLayout low = SocketZoneLayout::compute(150, 15, 3);
    EXPECT_EQ(low.form, SocketZoneLayout::Form::countOnly);
    EXPECT_EQ(low.label, QStringLiteral("⬡ 3/5"));
    // Tile sizes: never above 70 wide, never below 8 wide or 10 high; a low zone narrows to keep 1.4.
    EXPECT_DOUBLE_EQ(SocketZoneLayout::compute(1000, -1, 0).tileWidth, 70);
    // Both width limits are checked with a height of -1, so that the clamps of 70 and 8 show
    // without the height narrowing the tile.
    EXPECT_DOUBLE_EQ(SocketZoneLayout::compute(35, -1, 0).tileWidth, 8);
    const SocketZoneLayout squeezed = SocketZoneLayout::compute(250, 60, 0);
    // This comes to 21, and the width follows as 21 / 1.4 = 15. The subtraction is spelled out so
    // that a changed allowance in the layout can be matched to its term.
    EXPECT_DOUBLE_EQ(squeezed.tileHeight, 60 - 15 - 4 - 18 - 2);
    EXPECT_DOUBLE_EQ(squeezed.tileWidth, squeezed.tileHeight / 1.4);
    // The same subtraction from 20 would give -19, so the lower limit of 10 takes over.
    EXPECT_DOUBLE_EQ(SocketZoneLayout::compute(250, 20, 0).tileHeight, 10);
}

TEST(SocketSlotStateTest, TheSeveranceSwellsThenFadesAndShrinks) {
    EXPECT_DOUBLE_EQ(severanceOpacity(0.4), 1);
    EXPECT_DOUBLE_EQ(severanceScale(0.4), 1.08);
    // The end values are compared with an absolute tolerance because EXPECT_DOUBLE_EQ allows only
    // a few units in the last place, and close to zero even a tiny rounding remainder would exceed
    // that.
    EXPECT_NEAR(severanceOpacity(1), 0, 1e-12);
    EXPECT_NEAR(severanceScale(1), 0.70, 1e-12);
    EXPECT_DOUBLE_EQ(severanceOpacity(0.05), 0.5);
}

// Tests that create widgets use this fixture through TEST_F. They need a suite name of their own,
// since GoogleTest does not allow TEST and TEST_F to share one.
class SocketTileTest : public UiTest {};

// Renders the tile into a QImage, whose equality operator compares the picture's content, so two
// tiles can be checked for looking the same.
QImage grabTile(SocketSlotTile& tile) {
    return tile.grab().toImage();
}

TEST_F(SocketTileTest, TwoDifferentHiddenCardsLookAlikeAndTellNothing) {
    QWidget host;
    host.resize(200, 200);
    auto* first = new SocketSlotTile(&host);
    auto* second = new SocketSlotTile(&host);
    int taps = 0;
    SocketSlotTile::Actions actions;
    actions.cardTap = [&] { ++taps; };
    SocketSlotView view;
    view.isOpponent = true;
    view.isCurrentTurn = true;
    // The two cards differ in type, cost, name and configuration, so a hidden tile that drew any
    // of these would break the image comparison.
    auto fire = slotCard("socket", true, 2, "Fire Rune");
    auto ward = slotCard("unit", std::nullopt, 7, "Ward Golem");
    first->setSlot(socketed(fire), view, actions, QSizeF(60, 84));
    second->setSlot(socketed(ward), view, actions, QSizeF(60, 84));
    // Equal sizes keep the two images comparable, and the offset of 70 stops the 60 wide tiles
    // from overlapping.
    first->setGeometry(0, 0, 60, 102);
    second->setGeometry(70, 0, 60, 102);
    host.show();
    EXPECT_EQ(grabTile(*first), grabTile(*second));
    EXPECT_TRUE(first->toolTip().isEmpty());
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(taps, 0);
    // Face-up, the same card names itself and shows in the viewer.
    first->setSlot(socketed(fire, true), view, actions, QSizeF(60, 84));
    // The view still belongs to the opponent, so it is the face-up flag alone that brings back the
    // tooltip and the tap.
    EXPECT_EQ(first->toolTip(), QStringLiteral("Fire Rune"));
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(taps, 1);
}

TEST_F(SocketTileTest, ACardLeavingItsSlotSeversOnceAndTheRunEndsWithTheTile) {
    // The tile has no parent, so the test owns it and can delete it in the middle of a run further
    // down.
    auto* tile = new SocketSlotTile;
    SocketSlotView view;
    const SocketedCard card = socketed(slotCard("socket", true));
    tile->setSlot(card, view, {}, QSizeF(60, 84));
    EXPECT_FALSE(tile->isSevering());
    // The run is set off by the change from a card to no card; the first setSlot, which filled a
    // new tile, must not start one.
    tile->setSlot(std::nullopt, view, {}, QSizeF(60, 84));
    EXPECT_TRUE(tile->isSevering());
    EXPECT_TRUE(AnimationController::isTicking());
    // A second build without the card does not restart the run.
    tile->severance().setValue(0.5);
    tile->severance().start(AnimationController::Mode::once);
    tile->setSlot(std::nullopt, view, {}, QSizeF(60, 84));
    EXPECT_DOUBLE_EQ(tile->severance().value(), 0.5);
    tile->severance().jumpToEnd();
    EXPECT_FALSE(tile->isSevering());
    EXPECT_EQ(tile->state().kind, Case::empty);
    // Gone mid-run: nothing ticks on for it.
    tile->setSlot(card, view, {}, QSizeF(60, 84));
    tile->setSlot(std::nullopt, view, {}, QSizeF(60, 84));
    // An assertion rather than an expectation, because the check after the delete means something
    // only if a run was really under way.
    ASSERT_TRUE(tile->isSevering());
    delete tile;
    // isTicking is static and speaks for the controllers as a whole, so this also needs no other
    // animation to be left running.
    EXPECT_FALSE(AnimationController::isTicking());
}

TEST_F(SocketTileTest, TheZoneWiresTargetsCastsAndTogglesBySide) {
    PlayerState player(Player::player1, "Ann", nullptr, nullptr, {});
    player.sockets[0] = socketed(slotCard("unit", std::nullopt, 1, "Squire"));
    player.sockets[1] = socketed(slotCard("socket", true, 1, "Spark"));
    player.flow = 4;
    QWidget host;
    host.resize(400, 300);
    auto* zone = new SocketZonesWidget(&host);
    zone->setGeometry(0, 0, 300, 140);
    host.show();
    // One shared log takes the entries of every callback, so a single comparison checks the order,
    // the arguments and that nothing extra was called.
    std::vector<std::string> calls;
    SocketZonesWidget::Inputs inputs;
    inputs.isCurrentTurn = true;
    inputs.onEmptySlotTap = [&](int slot) { calls.push_back("empty " + std::to_string(slot)); };
    inputs.onToggleEnabled = [&](int slot) { calls.push_back("toggle " + std::to_string(slot)); };
    inputs.onCardTap = [&](auto card, std::string owner) { calls.push_back("view " + card->name + " " + owner); };
    inputs.onSelectForCast = [&](int slot, QRectF bounds) {
        calls.push_back("cast " + std::to_string(slot));
        EXPECT_FALSE(bounds.isEmpty());
    };
    zone->setPlayer(player, inputs);
    // Aims at the centre of the tile's card area rather than of the whole widget, because the
    // widget also holds the switch, which has its own action.
    const auto click = [&](int slot) {
        SocketSlotTile* tile = zone->tile(slot);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->tileRect().center().toPoint());
    };
    click(0);
    click(1);
    click(2);
    SocketSlotTile* trigger = zone->tile(1);
    QTest::mouseClick(trigger, Qt::LeftButton, {}, trigger->switchRect().center().toPoint());
    // The click on the switch adds only "toggle 1". If it also counted as a tap on the card, a
    // second "view Spark Ann" would appear.
    EXPECT_EQ(calls, (std::vector<std::string>{"cast 0", "view Spark Ann", "empty 2", "toggle 1"}));

    // Two-socket targeting: chosen and choosable slots report to it; casting and switches are off.
    calls.clear();
    // The earlier callbacks stay set in the reused inputs, so their absence from the second log is
    // due to the targeting mode and not to a missing handler.
    inputs.isDualSocketTargeting = true;
    inputs.validDualSocketTargets = {1, 3};
    inputs.selectedDualSocketTargets = {1};
    inputs.onDualTargetTap = [&](int slot) { calls.push_back("dual " + std::to_string(slot)); };
    zone->setPlayer(player, inputs);
    EXPECT_TRUE(zone->tile(1)->view().selectedTarget);
    EXPECT_TRUE(zone->tile(3)->view().validTarget);
    click(0);
    click(1);
    // Slot 3 is empty and would otherwise report "empty 3"; as a valid target it reports "dual 3"
    // instead.
    click(3);
    // The face-down unit would open the cast popup, which is off while targeting: it does nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"dual 1", "dual 3"}));
}

TEST_F(SocketTileTest, TheSlotDialogListsTheSocketingPlayersOwnSlots) {
    PlayerState own(Player::player2, "Moon", nullptr, nullptr, {});
    // Only slot 3 is filled, so it must be the one disabled button among the five.
    own.sockets[3] = socketed(slotCard("socket", true));
    QWidget host;
    host.resize(600, 400);
    // Starts at -1, which is no slot index, so a callback that never ran cannot be mistaken for a
    // choice.
    int chosen = -1;
    auto* dialog = new SocketSlotDialog(
        own, *slotCard("socket", false), [&](int slot) { chosen = slot; }, &host);
    dialog->setGeometry(host.rect());
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(dialog->slotButton(slot)->isEnabled(), slot != 3) << slot;
    // The occupied slot names its card, face-down though it is.
    EXPECT_EQ(dialog->slotButton(3)->text().toStdString(), own.sockets[3]->card->name);
    QTest::mouseClick(dialog->slotButton(2), Qt::LeftButton);
    EXPECT_EQ(chosen, 2);
}

}  // namespace
}  // namespace quorvane::testing
