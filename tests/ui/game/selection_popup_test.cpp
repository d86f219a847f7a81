#include <QFontMetrics>

#include <gtest/gtest.h>

#include "controller/controller_fixture.h"
#include "support/unit_fixtures.h"
#include "ui/game/selection_popup.h"
#include "ui/game/selection_popup_model.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class SelectionPopupTest : public UiTest {
protected:
    SelectionPopupTest() : match(time.clock()) {}

    SelectionPopupModel popup() {
        match.see();
        return makeSelectionPopupModel(*match.harness, SelectionPopupActions{});
    }
    static std::shared_ptr<const CardModel> spell(const std::string& target, int cost) {
        return makeUnitCard({}, [&](CardModel& card) {
            card.id = "spell_" + target;
            card.name = "Spell " + target;
            card.type = "spell";
            card.stats.reset();
            card.cost = cost;
            CardEffect effect = makeEffect("on_cast", "deal_damage");
            effect.target = target;
            card.effects = {effect};
        });
    }
    static std::shared_ptr<const CardModel> tribute(int count, int cost) {
        return makeUnitCard({}, [&](CardModel& card) {
            card.id = "tribute_unit";
            card.cost = cost;
            CastCost price;
            price.type = "sacrifice_units";
            price.count = count;
            card.castCost = price;
        });
    }
    QString reasonOf(const SelectionPopupModel& model, const QString& label) {
        const PopupButton* button = model.button(label);
        return button ? (button->enabled ? QStringLiteral("enabled") : button->reason) : QStringLiteral("absent");
    }

    PersonMainPhase match;
};

TEST_F(SelectionPopupTest, AHandCardsCastButtonNamesTheFirstReasonItCannotBePlayed) {
    struct Case {
        const char* what;
        std::shared_ptr<const CardModel> card;
        int flow;
        int ownUnits;
        const char* label;
        QString reason;
    };
    const std::vector<Case> cases = {
        {"tribute short beats Flow", tribute(100, 5), 0, 1, "TRIBUTE",
         QStringLiteral("Need 100 units to tribute (have %1)")},
        {"tribute met", tribute(1, 1), 5, 1, "TRIBUTE", QStringLiteral("enabled")},
        {"no visible enemy beats Flow", spell("enemy_unit", 5), 0, 1, "CAST", QStringLiteral("No visible targets")},
        {"ally target with an ally", spell("ally_unit", 5), 0, 1, "CAST", QStringLiteral("Not enough Flow")},
        {"affordable", spell("ally_unit", 2), 2, 1, "CAST", QStringLiteral("enabled")},
    };
    for (const Case& c : cases) {
        PersonMainPhase fresh(time.clock());
        for (int unit = 0; unit < c.ownUnits; ++unit)
            fresh.harness.place(makeUnitCard({}), Player::player1, {12, 2 + unit});
        fresh.state().player1.flow = c.flow;
        fresh.hold({c.card});
        fresh.see();
        const SelectionPopupModel model = makeSelectionPopupModel(*fresh.harness, SelectionPopupActions{});
        EXPECT_EQ(model.kind, SelectionPopupModel::Kind::card) << c.what;
        const QString expected = c.reason.contains(QStringLiteral("%1"))
                                     ? c.reason.arg(fresh.state().getPlayerUnits(Player::player1).size())
                                     : c.reason;
        EXPECT_EQ(reasonOf(model, QString::fromLatin1(c.label)), expected) << c.what;
    }
}

TEST_F(SelectionPopupTest, FullSocketsDisableSocketingAndOnlyContinuousSocketCardsActivate) {
    auto continuous = makeUnitCard({}, [](CardModel& card) {
        card.id = "socket_continuous";
        card.type = "socket";
        card.stats.reset();
        card.socketConfig = LumenarSocketConfig{};
        card.socketConfig->oneShot = false;
    });
    match.hold({continuous});
    EXPECT_EQ(reasonOf(popup(), "ACTIVATE"), QStringLiteral("enabled"));
    EXPECT_EQ(reasonOf(popup(), "SOCKET"), QStringLiteral("enabled"));
    for (auto& slot : match.state().player1.sockets)
        slot = SocketedCard("s", continuous, Player::player1, 0, 1);
    EXPECT_EQ(reasonOf(popup(), "ACTIVATE"), QStringLiteral("No empty socket slots"));
    EXPECT_EQ(reasonOf(popup(), "SOCKET"), QStringLiteral("No empty socket slots"));

    auto oneShot = makeUnitCard({}, [](CardModel& card) {
        card.type = "socket";
        card.stats.reset();
        card.socketConfig = LumenarSocketConfig{};
    });
    match.hold({oneShot});
    EXPECT_EQ(reasonOf(popup(), "ACTIVATE"), QStringLiteral("absent"));
}

TEST_F(SelectionPopupTest, NoPopupOffTheTurnOrForASpectatorButAnEnemyStillShowsWhatIsKnown) {
    match.hold({spell("ally_unit", 1)});
    match.state().currentPlayer = Player::player2;
    EXPECT_EQ(popup().kind, SelectionPopupModel::Kind::none);

    const UnitRef enemy = match.harness.place(makeUnitCard({}), Player::player2, {0, 14});
    match.input().selectUnit(enemy, true);
    const SelectionPopupModel fogged = popup();
    ASSERT_EQ(fogged.kind, SelectionPopupModel::Kind::enemy);
    ASSERT_EQ(fogged.lines.size(), 1u);
    EXPECT_TRUE(fogged.lines.front().startsWith(QStringLiteral("Enemy ("))) << fogged.lines.front().toStdString();
    EXPECT_TRUE(fogged.lineItalicColor.has_value());

    // The popup is wide enough for the whole line, so the HP is never cut off.
    SelectionPopup shown;
    shown.setModel(fogged);
    QFont lineFont(shown.font().family(), 10);
    lineFont.setItalic(true);
    EXPECT_GE(shown.width(), QFontMetrics(lineFont).horizontalAdvance(fogged.lines.front()) + 20);

    match.input().isSpectatorMode = true;
    EXPECT_EQ(popup().kind, SelectionPopupModel::Kind::none);
}

TEST_F(SelectionPopupTest, TheActingUnitsBattlePopupSaysWhyItCannotMoveOrAttack) {
    GameState& game = match.state();
    game.phase = GamePhase::battlePhase;
    const UnitRef unit = match.harness.place(makeUnitCard({}), Player::player1, {12, 2});
    match.harness->currentBattleUnit = unit;
    match.input().selectUnit(unit);
    SelectionPopupModel model = popup();
    ASSERT_EQ(model.kind, SelectionPopupModel::Kind::battle);
    EXPECT_EQ(reasonOf(model, "MOVE"), QStringLiteral("enabled"));
    EXPECT_EQ(reasonOf(model, "ATTACK"), QStringLiteral("No enemies in range"));
    unit->hasMoved = true;
    unit->hasAttacked = true;
    model = popup();
    EXPECT_EQ(reasonOf(model, "MOVE"), QStringLiteral("Already moved"));
    EXPECT_EQ(reasonOf(model, "ATTACK"), QStringLiteral("Already attacked"));
    EXPECT_EQ(reasonOf(model, "WAIT"), QStringLiteral("enabled"));

    // Another own unit, not acting: no popup.
    const UnitRef other = match.harness.place(makeUnitCard({}), Player::player1, {12, 3});
    match.input().selectUnit(other);
    EXPECT_EQ(popup().kind, SelectionPopupModel::Kind::none);
}

TEST(SelectionPopupPlacement, ThePopupGoesAboveThenRightThenLeftThenBelowAvoidingUnits) {
    const QSizeF popup(320, 120);
    const QSizeF body(1920, 1080);
    const QRectF anchor(600, 400, 60, 50);
    const QRectF above(470, 268, 320, 120);
    const QRectF right(672, 365, 320, 120);
    const QRectF left(268, 365, 320, 120);
    struct Case {
        std::vector<QRectF> units;
        QPointF expected;
    };
    const QRectF unitAbove(610, 300, 40, 40), unitRight(700, 400, 40, 40), unitLeft(400, 400, 40, 40),
        unitBelow(610, 480, 40, 40);
    for (const Case& c :
         {Case{{}, above.topLeft()}, Case{{unitAbove}, right.topLeft()}, Case{{unitAbove, unitRight}, left.topLeft()},
          Case{{unitAbove, unitRight, unitLeft}, QPointF(470, 462)},
          Case{{unitAbove, unitRight, unitLeft, unitBelow}, above.topLeft()}})
        EXPECT_EQ(placeSelectionPopup(anchor, popup, body, 200, 900, c.units), c.expected) << c.units.size();
    // A hand card's popup stands on the lower edge of the game area.
    EXPECT_EQ(placeSelectionPopup(QRectF(600, 920, 120, 142), popup, body, 200, 900, {unitAbove}).y(), 900 - 136);
}

}  // namespace
}  // namespace quorvane::testing
