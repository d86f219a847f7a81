/*
 * Checks the popup of a selected card or unit at three levels: the model built from the match, the
 * widget that shows a model, and the function that chooses where the popup goes. A typical test
 * arranges the state directly, selects something, builds a model and compares its kind, texts and
 * buttons. Where a test presses a button, it calls the model's own callback and then reads the
 * match, so no widget is involved. A model describes the moment it was built, so the tests build a
 * new one after each change they want to see. The tests with a table of cases set up a fresh match
 * for each case, which keeps one case's units and Flow out of the next.
 */
#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

#include "controller/controller_fixture.h"
#include "controller/match_view.h"
#include "rules/activated_ability_system.h"
#include "rules/vision_pass.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "ui/game/popup_badge_label.h"
#include "ui/game/selection_popup.h"
#include "ui/game/selection_popup_model.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

class SelectionPopupTest : public UiTest {
protected:
    SelectionPopupTest() : match(time.clock()) {}

    // Calls see() before it builds, so that the model rests on what the person sees after the
    // latest change to the board. The SelectionPopupActions are left at their defaults, so what
    // these tests press works through the controller's actions and input.
    SelectionPopupModel popup() {
        match.see();
        return makeSelectionPopupModel(*match.harness, match.harness->actions(), match.harness->personInput(),
                                       SelectionPopupActions{});
    }
    // Turns a unit card into a spell by dropping its stats and giving it one on_play effect with
    // the wanted target. The id and the name both contain the target, which is why a refusal
    // quotes "Spell enemy_unit".
    static std::shared_ptr<const CardModel> spell(const std::string& target, int cost) {
        return makeUnitCard({}, [&](CardModel& card) {
            card.id = "spell_" + target;
            card.name = "Spell " + target;
            card.type = "spell";
            card.stats.reset();
            card.cost = cost;
            CardEffect effect = makeEffect("on_play", "deal_damage");
            effect.target = target;
            card.effects = {effect};
        });
    }
    // Stays a unit card but gains a sacrifice_units price on top of its Flow cost, so that either
    // of the two can be the reason it is refused.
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
    // Folds three outcomes into one string: "absent" when no button has the label, "enabled" when
    // it can be pressed, otherwise the reason it is greyed. One comparison thus checks the
    // button's presence, its state and its words, and a wrong label shows up as "absent".
    QString reasonOf(const SelectionPopupModel& model, const QString& label) {
        const PopupButton* button = model.button(label);
        return button ? (button->enabled ? QStringLiteral("enabled") : button->reason) : QStringLiteral("absent");
    }

    PersonMainPhase match;
};

// Where a case breaks two rules at once, the expected words show which is tested first. The card
// with a tribute of 100 and a cost of 5 is held with 0 Flow, and the tribute is named; the spell
// without a visible enemy also lacks Flow, and the target is named.
TEST_F(SelectionPopupTest, AHandCardsCastButtonNamesTheFirstReasonItCannotBePlayed) {
    struct Case {
        const char* what;
        std::shared_ptr<const CardModel> card;
        int flow;
        int ownUnits;
        const char* label;
        QString reason;
    };
    // The rows pair a refusal with its counterpart: a tribute of 100 against one of 1, an enemy
    // target against an ally target, 0 Flow for a cost of 5 against 2 Flow for a cost of 2.
    const std::vector<Case> cases = {
        {"tribute short beats Flow", tribute(100, 5), 0, 1, "TRIBUTE",
         QStringLiteral("Not enough units to tribute (need 100, have %1)")},
        {"tribute met", tribute(1, 1), 5, 1, "TRIBUTE", QStringLiteral("enabled")},
        {"no visible enemy beats Flow", spell("enemy_unit", 5), 0, 1, "CAST",
         QStringLiteral("No valid targets for Spell enemy_unit")},
        // The match's own words.
        {"ally target with an ally", spell("ally_unit", 5), 0, 1, "CAST",
         QStringLiteral("Not enough Flow (need 5, have 0)")},
        {"affordable", spell("ally_unit", 2), 2, 1, "CAST", QStringLiteral("enabled")},
    };
    for (const Case& c : cases) {
        PersonMainPhase fresh(time.clock());
        // The units stand side by side from {12, 2}, so a case with ownUnits above 1 would need
        // that many free cells in the row.
        for (int unit = 0; unit < c.ownUnits; ++unit)
            fresh.harness.place(makeUnitCard({}), Player::player1, {12, 2 + unit});
        fresh.state().player1.flow = c.flow;
        fresh.hold({c.card});
        fresh.see();
        const SelectionPopupModel model = makeSelectionPopupModel(
            *fresh.harness, fresh.harness->actions(), fresh.harness->personInput(), SelectionPopupActions{});
        EXPECT_EQ(model.kind, SelectionPopupModel::Kind::card) << c.what;
        // The number of units comes from the state and not from ownUnits, since the seat may own
        // more units than the case placed. Only a reason with a %1 goes through arg(), which would
        // warn about a missing placeholder on the others.
        const QString expected = c.reason.contains(QStringLiteral("%1"))
                                     ? c.reason.arg(fresh.state().getPlayerUnits(Player::player1).size())
                                     : c.reason;
        EXPECT_EQ(reasonOf(model, QString::fromLatin1(c.label)), expected) << c.what;
    }
}

// Both buttons need a free slot, so the same card is read twice, with room in the sockets and with
// every slot taken.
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
    // Fills every slot, because a single empty one would be enough to keep both buttons lit.
    for (auto& slot : match.state().player1.sockets)
        slot = SocketedCard("s", continuous, Player::player1, 0, 1);
    EXPECT_EQ(reasonOf(popup(), "ACTIVATE"), QStringLiteral("No empty socket slots"));
    EXPECT_EQ(reasonOf(popup(), "SOCKET"), QStringLiteral("No empty socket slots"));

    auto oneShot = makeUnitCard({}, [](CardModel& card) {
        card.type = "socket";
        card.stats.reset();
        card.socketConfig = LumenarSocketConfig{};
    });
    // The sockets are still full from the step above. ACTIVATE must therefore be missing
    // altogether and not merely greyed with the slot reason, which is what "absent" tells apart.
    match.hold({oneShot});
    EXPECT_EQ(reasonOf(popup(), "ACTIVATE"), QStringLiteral("absent"));
}

// Goes from the other seat's turn, where a held card brings up no popup, to an enemy selected
// during that same turn, which does bring one up. Spectator mode then removes it although the
// enemy is still selected.
TEST_F(SelectionPopupTest, NoPopupOffTheTurnOrForASpectatorButAnEnemyStillShowsWhatIsKnown) {
    match.hold({spell("ally_unit", 1)});
    match.state().currentPlayer = Player::player2;
    EXPECT_EQ(popup().kind, SelectionPopupModel::Kind::none);

    const UnitRef enemy = match.harness.place(makeUnitCard({}), Player::player2, {0, 14});
    match.input().selectUnit(enemy, true);
    const SelectionPopupModel fogged = popup();
    ASSERT_EQ(fogged.kind, SelectionPopupModel::Kind::enemy);
    const auto* line = std::get_if<PopupText>(&fogged.blocks.front());
    ASSERT_TRUE(line);
    // The opening bracket is what matters here: an enemy in sight reads "Enemy •", while one out
    // of sight reads "Enemy (Last Known)" or "Enemy (Unknown)".
    EXPECT_TRUE(line->text.startsWith(QStringLiteral("Enemy ("))) << line->text.toStdString();
    EXPECT_TRUE(line->italic);

    // The popup is wide enough for the whole line, so the HP is never cut off.
    SelectionPopup shown;
    shown.setModel(fogged);
    // Measures with the font the popup uses for this very line, italics included, and asks for 24
    // pixels beyond the text.
    EXPECT_GE(shown.width(), QFontMetrics(popupTextFont(*line)).horizontalAdvance(line->text) + 24);

    match.input().enableSpectatorMode();
    EXPECT_EQ(popup().kind, SelectionPopupModel::Kind::none);
}

// An enemy's popup reads its attack as it strikes, each kind with its figure or the plain ATK of a unit
// without kinds, from what the person may know: the unit in sight as it is now, the remembered copy once out
// of sight, the printed card for a unit never seen; never the live figures of a unit out of sight.
TEST_F(SelectionPopupTest, AnEnemysPopupShowsHowItStrikesFromWhatThePersonMayKnow) {
    // printed is the attack text as the card states it, raised the text after the first kind, or
    // the plain ATK, has been set to 6. For two kinds that is "Slash 3 Stab 2" and then "Slash 6
    // Stab 2", as only the first kind changes.
    struct Case {
        const char* what;
        UnitCardRecipe recipe;
        QString printed, raised;
    };
    UnitCardRecipe twoKinds;
    twoKinds.manifestAtk = {{"slash", 3}, {"stab", 2}};
    twoKinds.basicAttackManifests = {"slash", "stab"};
    UnitCardRecipe plain;
    plain.atk = 4;
    UnitCardRecipe listless;  // kinds of attack, and none named to strike with: the kinds above 0
    listless.manifestAtk = {{"fire", 5}};
    const std::vector<Case> cases{
        {"two kinds", twoKinds, QStringLiteral("Slash 3 Stab 2"), QStringLiteral("Slash 6 Stab 2")},
        {"plain attack", plain, QStringLiteral("ATK 4"), QStringLiteral("ATK 6")},
        {"kinds without a list", listless, QStringLiteral("Fire 5"), QStringLiteral("Fire 6")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PersonMainPhase fresh(time.clock());
        GameState& game = fresh.state();
        // Raises the first kind of attack, or the plain ATK.
        const auto raise = [&c](const UnitRef& unit, std::int64_t atk, std::int64_t hp) {
            // Chooses the same figure that the popup prints: a card with kinds of attack shows
            // those, so changing its plain ATK would not alter the line.
            if (!c.recipe.manifestAtk.empty())
                unit->setManifestAtk(c.recipe.manifestAtk.begin()->first, atk);
            else
                unit->atk = atk;
            unit->currentHp = hp;
        };
        // Selects the unit as an enemy, refreshes what is seen and returns the first text block of
        // the new popup. An empty string comes back when there is no such block, so the caller's
        // comparison fails instead of the test crashing.
        const auto line = [&](const UnitRef& unit) {
            fresh.input().selectUnit(unit, true);
            fresh.see();
            const SelectionPopupModel model = makeSelectionPopupModel(
                *fresh.harness, fresh.harness->actions(), fresh.harness->personInput(), SelectionPopupActions{});
            EXPECT_EQ(model.kind, SelectionPopupModel::Kind::enemy);
            const auto* text = model.blocks.empty() ? nullptr : std::get_if<PopupText>(&model.blocks.front());
            return text ? text->text : QString();
        };
        // This unit is the person's eyes: it brings the enemy at {11, 1} into sight, and removing
        // it later puts that enemy out of sight.
        const UnitRef own = fresh.harness.place(makeUnitCard({}), Player::player1, {13, 0});
        const UnitRef enemy = fresh.harness.place(makeUnitCard(c.recipe), Player::player2, {11, 1});
        EXPECT_EQ(line(enemy), QStringLiteral("Enemy • %1 / HP 10").arg(c.printed));
        // The popup read right after this also refreshes the person's view, so an attack of 6 and
        // 7 HP become the last figures seen.
        raise(enemy, 6, 7);
        EXPECT_EQ(line(enemy), QStringLiteral("Enemy • %1 / HP 7").arg(c.raised));
        // Out of sight: what was last seen, not what it has become since.
        game.removeUnit(own);
        // Sight must be worked out again before the next raise. The unit then gains attack 9 and
        // drops to 1 HP unseen, and the popup must go on showing 6 and 7.
        fresh.see();
        raise(enemy, 9, 1);
        EXPECT_EQ(line(enemy), QStringLiteral("Enemy (Last Known) • %1 / HP 7").arg(c.raised));
        // Never seen: the printed card.
        const UnitRef unseen = fresh.harness.place(makeUnitCard(c.recipe), Player::player2, {0, 14});
        // The live unit now has 1 HP, but it was never in sight, so the line must read the card's
        // 10 HP and its printed attack.
        raise(unseen, 9, 1);
        EXPECT_EQ(line(unseen), QStringLiteral("Enemy (Unknown) • %1 / HP 10").arg(c.printed));
    }
}

// Matches a whole text and not a part of one, so "Battle" is found only where it stands alone as
// its own piece of text.
bool hasText(const SelectionPopupModel& model, const QString& text) {
    const std::vector<QString> texts = model.texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A greyed MOVE or ATTACK (of one kind or several) says why, in its tooltip and in words under its row, as a
// greyed CAST or ABILITY does; a lit one says nothing.
TEST_F(SelectionPopupTest, TheActingUnitsBattlePopupSaysWhyItCannotMoveOrAttack) {
    // move and attack hold what reasonOf should return, either "enabled" or the refusal. arrange
    // runs once the unit is on the board and before the popup is built, so it can change the unit
    // or surround it.
    struct Case {
        const char* what;
        std::shared_ptr<const CardModel> card;
        std::function<void(PersonMainPhase&, const UnitRef&)> arrange;
        const char* attackLabel;
        QString move, attack;
    };
    const auto nothing = [](PersonMainPhase&, const UnitRef&) {};
    // The returned function keeps its own copy of the cell, because the parameter is gone by the
    // time the case is run.
    const auto foeAt = [](Position cell) {
        return [cell](PersonMainPhase& fixture, const UnitRef&) {
            fixture.harness.place(makeUnitCard({}), Player::player2, cell);
        };
    };
    const QString enabled = QStringLiteral("enabled");
    const auto fighter = [](std::optional<int> move = std::nullopt) {
        return makeUnitCard({.atk = 3, .move = move, .attackRange = 1});
    };
    const std::vector<Case> cases = {
        {"room to move, nobody in reach", fighter(), nothing, "ATTACK", enabled, QStringLiteral("No enemies in range")},
        {"no attack of its own", makeUnitCard({.atk = 0}), nothing, "ATTACK", enabled,
         QStringLiteral("This unit cannot attack")},
        {"moved and attacked", fighter(),
         [](PersonMainPhase&, const UnitRef& unit) {
             // Each flag greys its own button, with different words. The last case sets
             // hasAttacked alone and finds MOVE still lit.
             unit->hasMoved = true;
             unit->hasAttacked = true;
         },
         "ATTACK", QStringLiteral("Already moved"), QStringLiteral("Already attacked")},
        {"spent on an item", fighter(), [](PersonMainPhase&, const UnitRef& unit) { unit->isTapped = true; }, "ATTACK",
         QStringLiteral("Already acted this turn"), QStringLiteral("Already acted this turn")},
        {"boxed in by its own side", fighter(1),
         [](PersonMainPhase& fixture, const UnitRef& unit) {
             // Fills the ring around a unit that can move one cell. getTile comes first, to pass
             // over neighbours that lie off the board, and cells already taken are skipped. The
             // fillers are of its own side, so there is still no enemy to attack.
             for (const Position cell : unit->position.allNeighbors())
                 if (fixture.state().getTile(cell) && fixture.state().cellsAreFree({cell}, nullptr))
                     fixture.harness.place(makeUnitCard({}), Player::player1, cell);
         },
         "ATTACK", QStringLiteral("No free cell in reach"), QStringLiteral("No enemies in range")},
        {"a building", fighter(),
         [](PersonMainPhase&, const UnitRef& unit) { unit->category = UnitCategory::building; }, "ATTACK",
         QStringLiteral("Buildings cannot move"), QStringLiteral("No enemies in range")},
        {"several kinds, none in reach", makeSlashAndMagicArcherCard(), nothing, "ATTACK...", enabled,
         QStringLiteral("No enemies in range")},
        {"several kinds, magic in reach", makeSlashAndMagicArcherCard(), foeAt({10, 2}), "ATTACK...", enabled, enabled},
        {"several kinds, attacked", makeSlashAndMagicArcherCard(),
         [](PersonMainPhase& fixture, const UnitRef& unit) {
             // The foe is two cells away, where the case before this one finds ATTACK... lit. The
             // refusal can therefore only come from hasAttacked and not from the range.
             fixture.harness.place(makeUnitCard({}), Player::player2, {10, 2});
             unit->hasAttacked = true;
         },
         "ATTACK...", enabled, QStringLiteral("Already attacked")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PersonMainPhase fixture(time.clock());
        // The phase is changed before the unit is selected and the model built, since MOVE, ATTACK
        // and WAIT belong to the battle popup.
        fixture.state().phase = GamePhase::battlePhase;
        const UnitRef unit = fixture.harness.place(c.card, Player::player1, {12, 2});
        c.arrange(fixture, unit);
        // Names the unit as the acting one both in the controller's focus and in the match, then
        // selects it. It must be on the board and arranged by then, as the model below is built
        // only once.
        fixture.harness->focus().setCurrentBattleUnit(unit);
        fixture.harness->match().arrangeBattleUnit(unit);
        fixture.input().selectUnit(unit);
        fixture.see();
        const SelectionPopupModel model = makeSelectionPopupModel(
            *fixture.harness, fixture.harness->actions(), fixture.harness->personInput(), SelectionPopupActions{});
        ASSERT_EQ(model.kind, SelectionPopupModel::Kind::battle);
        EXPECT_EQ(reasonOf(model, "MOVE"), c.move);
        EXPECT_EQ(reasonOf(model, QString::fromLatin1(c.attackLabel)), c.attack);
        EXPECT_EQ(reasonOf(model, "WAIT"), enabled);
        for (const QString& reason : {c.move, c.attack})
            if (reason != enabled) {
                // The button's reason alone would pass with the words in its tooltip; this asks
                // for them as a text in the popup too.
                EXPECT_TRUE(hasText(model, reason)) << reason.toStdString() << " is only in a tooltip";
            }
        // Counts the lines in the refusal colour, because hasText cannot tell one line from two. A
        // tapped unit is refused twice with the same words, so it needs two such lines, and a unit
        // with both buttons lit needs none.
        const auto refusalLines = std::count_if(model.blocks.begin(), model.blocks.end(), [](const PopupBlock& block) {
            const auto* line = std::get_if<PopupText>(&block);
            return line && line->color == theme::colors::popupRefusalText;
        });
        EXPECT_EQ(refusalLines, (c.move != enabled) + (c.attack != enabled));
    }

    // Another own unit, not acting: no popup.
    match.state().phase = GamePhase::battlePhase;
    // The two units stand next to each other and belong to the same seat, so the only difference
    // is which one is acting.
    match.harness->focus().setCurrentBattleUnit(match.harness.place(makeUnitCard({}), Player::player1, {12, 2}));
    match.input().selectUnit(match.harness.place(makeUnitCard({}), Player::player1, {12, 3}));
    EXPECT_EQ(popup().kind, SelectionPopupModel::Kind::none);
}

// The acting unit of a seat the person here does not play (the peer's, the computer's) shows what it is and
// nothing to press but CLOSE, even when it is selected as the acting unit; two people sharing this client
// command both seats' units.
TEST_F(SelectionPopupTest, AnotherSeatsActingUnitShowsWhatItIsAndNothingToPress) {
    // Two configurations start from the same debug match and differ only in player2IsHuman. That
    // flag decides whether the person may command a unit of seat 2.
    GameModeConfig hotSeat = GameModeConfig::debugGameplay(nullptr, true);
    hotSeat.player2IsHuman = true;
    struct Mode {
        GameModeConfig config;
        Player acting;
        bool commands;
    };
    // commands says whether the person at this client plays the acting seat. The LAN host appears
    // twice, once with the peer's unit and once with its own, to show that the seat matters and
    // not the mode.
    const Mode modes[] = {
        {GameModeConfig::lanHost("Ann", "Bo"), Player::player2, false},
        {GameModeConfig::lanClient("Bo", "Ann"), Player::player1, false},
        {GameModeConfig::online("Bo", 2, "ws://127.0.0.1:1"), Player::player1, false},
        {GameModeConfig::debugGameplay(nullptr, true), Player::player2, false},
        {hotSeat, Player::player2, true},
        {GameModeConfig::lanHost("Ann", "Bo"), Player::player1, true},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.config.modeName + " with a unit of seat " + std::to_string(seatNumber(mode.acting)));
        // Works on a copy because the table is const, and turns the intro off before the harness
        // reads the configuration.
        GameModeConfig config = mode.config;
        config.showPreBattleIntro = false;
        ControllerHarness harness(time.clock(), config);
        harness.initialize();
        GameState& game = harness->match().arrangeState();
        game.phase = GamePhase::battlePhase;
        game.currentPlayer = mode.acting;
        const UnitRef unit = harness.place(makeUnitCard({}), mode.acting, {7, 7});
        // This test uses a bare harness without the fixture's see(), so it works out vision
        // itself. It does so for both seats, because the client plays seat 1 in some modes and
        // seat 2 in others.
        calculateVision(game, Player::player1);
        calculateVision(game, Player::player2);
        harness->focus().setCurrentBattleUnit(unit);
        // Passes false, where the tests above pass true for an enemy. The selection thus does not
        // mark the unit as foreign, and the popup has to find that out from the seat.
        harness->interaction()->selectUnit(unit, false);
        const SelectionPopupModel model =
            makeSelectionPopupModel(*harness, harness->actions(), harness->personInput(), SelectionPopupActions{});
        // Gathers the labels of the lit buttons in every row. Texts and greyed buttons are passed
        // over, so the comparison below fails if anything besides CLOSE can be pressed.
        std::vector<QString> pressable;
        for (const PopupBlock& block : model.blocks)
            if (const auto* row = std::get_if<std::vector<PopupRowItem>>(&block))
                for (const PopupRowItem& item : *row)
                    if (const auto* button = std::get_if<PopupButton>(&item); button && button->enabled)
                        pressable.push_back(button->label);
        if (mode.commands) {
            EXPECT_EQ(model.kind, SelectionPopupModel::Kind::battle);
            EXPECT_NE(model.button(QStringLiteral("WAIT")), nullptr);
        } else {
            EXPECT_EQ(model.kind, SelectionPopupModel::Kind::enemy);
            EXPECT_EQ(model.title, QStringLiteral("Test Unit"));
            EXPECT_EQ(pressable, std::vector<QString>{QStringLiteral("CLOSE")});
        }
    }
}

// A greyed ABILITY shows its words under its row, as a greyed CAST does; a lit one shows none.
TEST_F(SelectionPopupTest, AGreyedAbilitySaysWhyOnScreen) {
    GameState& game = match.state();
    game.phase = GamePhase::battlePhase;
    // The ability needs a target in range and no enemy has been placed yet, so it starts out
    // greyed.
    const UnitRef witch = match.harness.place(packagedCard("minor_arcana/unit_black_041"), Player::player1, {12, 2});
    match.harness->focus().setCurrentBattleUnit(witch);
    match.input().selectUnit(witch);
    SelectionPopupModel model = popup();
    ASSERT_EQ(model.kind, SelectionPopupModel::Kind::battle);
    const PopupButton* ability = model.button(QStringLiteral("ABILITY"));
    ASSERT_NE(ability, nullptr);
    EXPECT_FALSE(ability->enabled);
    EXPECT_EQ(ability->reason, QStringLiteral("No valid targets in range"));
    EXPECT_TRUE(hasText(model, ability->reason)) << "the words are only in a tooltip";

    // An enemy one cell away gives the ability its target. The rebuilt popup must light the button
    // and also drop the line of refusal.
    match.harness.place(makeUnitCard({}), Player::player2, {11, 2});
    model = popup();
    ASSERT_NE(model.button(QStringLiteral("ABILITY")), nullptr);
    EXPECT_TRUE(model.button(QStringLiteral("ABILITY"))->enabled);
    EXPECT_FALSE(hasText(model, QStringLiteral("No valid targets in range")));
}

// A potion is drunk from the main-phase popup; an item for the battle phase waits for it and is used
// there from the battle popup's items menu, which the Flow must pay for.
TEST_F(SelectionPopupTest, AnItemIsUsedFromThePopupOfThePhaseItIsFor) {
    // The two items differ in when they may be used: the potion in slot 0 works in the main phase,
    // the horn in slot 1 only in battle. The unit starts at 3 of 10 HP, so that both healings can
    // be measured.
    const UnitRef unit = match.harness.place(makeUnitCard({.hp = 10, .itemSlots = 2}), Player::player1, {12, 2});
    unit->currentHp = 3;
    ASSERT_TRUE(unit->equipItem(packagedCard("minor_arcana/item_health_potion"), 0, true));
    CardEffect strike = makeEffect("on_item_activate", "heal_equipped_unit", 2);
    // This condition is what holds the horn back in the main phase, where the popup gives it a
    // chip in place of a USE button.
    strike.condition = Json("battle_phase_only");
    ASSERT_TRUE(
        unit->equipItem(makeItemCard({.id = "item_war_horn", .activateCost = 3, .effects = {strike}}), 1, true));
    match.input().selectUnit(unit);

    SelectionPopupModel model = popup();
    ASSERT_EQ(model.kind, SelectionPopupModel::Kind::mainPhaseUnit);
    EXPECT_TRUE(hasText(model, QStringLiteral("Items: 2/2")));
    EXPECT_TRUE(hasText(model, QStringLiteral("Battle"))) << "the battle item has its chip, not USE";
    const PopupButton* drink = model.button(QStringLiteral("USE"));
    ASSERT_TRUE(drink && drink->enabled);
    // The button's name carries the slot number, which tells apart the USE buttons of several
    // items that share a label.
    EXPECT_EQ(drink->name, QStringLiteral("item:0"));
    drink->press();
    // The potion heals 5, from 3 to 8 HP, and leaves its slot empty. The horn stays in slot 1 and
    // does not move up.
    EXPECT_EQ(unit->currentHp, 8);
    EXPECT_EQ(unit->getEquippedItem(0), nullptr) << "drunk";

    GameState& game = match.state();
    game.phase = GamePhase::battlePhase;
    // The same unit now becomes the acting one, so selecting it brings up the battle popup and no
    // longer the one of the main phase.
    match.harness->focus().setCurrentBattleUnit(unit);
    match.input().selectUnit(unit);
    model = popup();
    ASSERT_EQ(model.kind, SelectionPopupModel::Kind::battle);
    const PopupButton* items = model.button(QStringLiteral("ITEMS"));
    ASSERT_TRUE(items);
    // Pressing ITEMS only opens the menu in the input state; the list itself appears in the next
    // model built.
    items->press();
    // One Flow short of the horn's price of 3. The horn must still be listed, but greyed.
    game.player1.flow = 2;
    model = popup();
    ASSERT_EQ(model.kind, SelectionPopupModel::Kind::items);
    EXPECT_EQ(model.frame, SelectionPopupModel::Frame::compactItems);
    const PopupButton* horn = model.button(QString::fromStdString(unit->getEquippedItem(1)->card->name));
    ASSERT_TRUE(horn);
    EXPECT_FALSE(horn->enabled) << "3 Flow to use, 2 held";
    game.player1.flow = 3;
    model = popup();
    model.button(horn->label)->press();
    // 8 HP and the horn's 2 make 10, and the price of 3 uses up all the Flow.
    EXPECT_EQ(unit->currentHp, 10);
    EXPECT_EQ(game.player1.flow, 0);
    EXPECT_TRUE(unit->isTapped) << "the battle action is spent";
}

// An activated ability that costs a discard asks for the card first: its USE opens the hand, CONFIRM
// pays with the chosen card. Its label is the whole description, never cut mid-word.
TEST_F(SelectionPopupTest, AnAbilityThatCostsADiscardTakesTheChosenCard) {
    // The flow crosses two popups. USE does not pay yet but opens the choice of a card, and only
    // CONFIRM, once a row has been pressed, discards the card.
    const CardRef barter = packagedCard("minor_arcana/unit_black_049");
    const UnitRef unit = match.harness.place(barter, Player::player1, {12, 2});
    const auto abilities = ActivatedAbilitySystem::getActivatedAbilities(*unit);
    // Checks the packaged card first: if its first ability no longer cost a discard, the steps
    // below would fail for a reason that has nothing to do with the popup.
    ASSERT_FALSE(abilities.empty());
    ASSERT_EQ(abilities.front().costType(), AbilityCostType::discardCard);
    const CardRef first = makeSpellCard(1, "neutral", "spare_a");
    const CardRef second = makeSpellCard(2, "neutral", "spare_b");
    // Replaces the hand, so that there are exactly two rows to choose from and the remaining card
    // can be compared by identity.
    match.state().player1.hand = {first, second};
    match.input().selectUnit(unit);

    SelectionPopupModel model = popup();
    ASSERT_EQ(model.kind, SelectionPopupModel::Kind::mainPhaseUnit);
    EXPECT_TRUE(hasText(model, QString::fromStdString(abilities.front().description())));
    ASSERT_TRUE(model.button(QStringLiteral("USE")));
    model.button(QStringLiteral("USE"))->press();
    model = popup();
    ASSERT_EQ(model.kind, SelectionPopupModel::Kind::discardCard);
    // Nothing is chosen yet, so there is no card to pay with.
    EXPECT_FALSE(model.button(QStringLiteral("CONFIRM"))->enabled);
    // Choose the second card by its row.
    const auto rows = std::count_if(model.blocks.begin(), model.blocks.end(),
                                    [](const PopupBlock& block) { return std::holds_alternative<PopupPanel>(block); });
    ASSERT_EQ(rows, 2);
    // The second card's row is the block at index 2. std::get throws if another kind of block
    // stands there, so a change to the popup's layout is noticed here.
    std::get<PopupPanel>(model.blocks[2]).press();
    model = popup();
    ASSERT_TRUE(model.button(QStringLiteral("CONFIRM"))->enabled);
    // Remembered before paying, so that the check measures the one card added, whatever the pile
    // already held.
    const std::size_t scrapped = match.state().player1.scrapPile.size();
    model.button(QStringLiteral("CONFIRM"))->press();
    EXPECT_EQ(match.state().player1.hand, std::vector<CardRef>{first});
    EXPECT_EQ(match.state().player1.scrapPile.size(), scrapped + 1);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(match.harness.errors.empty()) << match.harness.errors.front();

    // With an empty hand the choice is opened directly through the input state, and it must
    // explain itself and keep CONFIRM greyed.
    match.state().player1.hand.clear();
    match.input().selectUnit(unit);
    match.input().setMenuOpen(UnitMenu::abilities, true);
    model = popup();
    EXPECT_TRUE(hasText(model, QStringLiteral("No cards in hand!")));
    EXPECT_FALSE(model.button(QStringLiteral("CONFIRM"))->enabled);
}

// The discard choice over a full hand is taller than the popup may grow: its content scrolls inside the
// frame, and CONFIRM and CANCEL can be brought into view and clicked.
TEST_F(SelectionPopupTest, ATallPopupScrollsSoThatEveryButtonCanBeReached) {
    // Ten cards give ten rows, enough to push the buttons beneath them past the greatest height.
    // The shown popup is a child of a local window and is declared after it, so it is destroyed
    // first and the window does not delete it again.
    const UnitRef unit = match.harness.place(packagedCard("minor_arcana/unit_black_049"), Player::player1, {12, 2});
    std::vector<CardRef> hand;
    for (int index = 0; index < 10; ++index)
        hand.push_back(makeSpellCard(1, "neutral", "spare_" + std::to_string(index)));
    match.state().player1.hand = hand;
    match.input().selectUnit(unit);
    match.input().setMenuOpen(UnitMenu::abilities, true);
    QWidget window;
    window.resize(1280, 720);
    SelectionPopup shown(&window);
    shown.setModel(popup());
    ASSERT_EQ(shown.model().kind, SelectionPopupModel::Kind::discardCard);
    window.show();
    // Lets the layout settle, as the heights and positions measured next are not final before the
    // events have run.
    processEvents();
    EXPECT_LE(shown.height(), SelectionPopup::kMaxPopupHeight);
    // The content is taller than the popup: the last button starts out of view.
    GameActionButton* cancel = shown.button(QStringLiteral("CANCEL"));
    ASSERT_NE(cancel, nullptr);
    // Takes the button's lower edge in the popup's own coordinates. A value beyond the popup's
    // height proves that scrolling is really needed, without which the rest would pass trivially.
    EXPECT_GT(cancel->mapTo(&shown, QPoint(0, cancel->height())).y(), shown.height());
    ASSERT_EQ(shown.panels().size(), hand.size());
    // Every row and button can be scrolled into view, whole, and then takes a click.
    std::vector<QWidget*> reachable(shown.panels().begin(), shown.panels().end());
    reachable.push_back(cancel);
    // Scrolls to each child in turn and lets the events run before measuring, because the position
    // depends on the scroll that came before.
    for (QWidget* child : reachable) {
        ASSERT_NE(child, nullptr);
        shown.scrollTo(child);
        processEvents();
        const QRect inPopup(child->mapTo(&shown, QPoint(0, 0)), child->size());
        EXPECT_TRUE(shown.rect().contains(inPopup)) << child->objectName().toStdString();
        // Lying inside the popup's rectangle is not enough, since the scrolling area may still cut
        // the child off. The visible region leaves out what its ancestors clip, so equal sizes
        // mean that the whole child shows.
        EXPECT_EQ(child->visibleRegion().boundingRect().size(), child->size()) << child->objectName().toStdString();
    }
    // The loop ended at CANCEL, so the last row has to be brought back into view before the click.
    // Indexes start at 0, which makes row 9 the tenth card.
    shown.scrollTo(shown.panels()[9]);
    processEvents();
    QTest::mouseClick(shown.panels()[9], Qt::LeftButton, {}, shown.panels()[9]->rect().center());
    processEvents();
    EXPECT_EQ(match.input().selection().abilityDiscardCardIndex, 9);
}

// A spell aimed at an enemy may not be cast at one its seat cannot see.
TEST_F(SelectionPopupTest, AConcealedEnemyIsNoReasonToCast) {
    // The concealed enemy stands one cell from an own unit, so distance is no reason for the
    // refusal.
    const UnitRef shade = match.harness.place(makeUnitCard({}), Player::player2, {11, 2});
    shade->addStatusEffect("Invisible");
    match.harness.place(makeUnitCard({}), Player::player1, {12, 2});
    match.hold({spell("enemy_unit", 1)});
    // The cell itself must be visible, or fog could explain the refusal instead of the status. The
    // comma runs see() first and then reads the cell, and the extra brackets make it a single
    // macro argument.
    ASSERT_TRUE((match.see(), match.state().isVisibleTo(shade->position, Player::player1)));
    EXPECT_EQ(reasonOf(popup(), "CAST"), QStringLiteral("No valid targets for Spell enemy_unit"));
    // Only the status changes between the two readings, so it alone decides whether the spell has
    // a target.
    shade->statusEffects = {};
    EXPECT_EQ(reasonOf(popup(), "CAST"), QStringLiteral("enabled"));
}

// An enemy its seat cannot see stands in reach: ATTACK stays off, and attack mode paints no target.
TEST_F(SelectionPopupTest, AConcealedEnemyIsNoReasonToAttack) {
    GameState& game = match.state();
    game.phase = GamePhase::battlePhase;
    const UnitRef unit = match.harness.place(
        makeUnitCard({.atk = 3, .attackRange = 1, .manifestAtk = {{"slash", 3}}, .basicAttackManifests = {"slash"}}),
        Player::player1, {9, 7});
    // One cell away, exactly the attack range of 1, so only the status can keep ATTACK off.
    const UnitRef shade = match.harness.place(makeUnitCard({}), Player::player2, {8, 7});
    shade->addStatusEffect("Invisible");
    match.harness->focus().setCurrentBattleUnit(unit);
    match.harness->match().arrangeBattleUnit(unit);
    match.input().selectUnit(unit);
    EXPECT_EQ(reasonOf(popup(), "ATTACK"), QStringLiteral("No enemies in range"));
    shade->statusEffects = {};
    // The label changes with the state: plain ATTACK while nothing is in reach, and the kind in
    // brackets once a single kind can strike. Looking up the old label here would give "absent".
    EXPECT_EQ(reasonOf(popup(), "ATTACK (SLASH)"), QStringLiteral("enabled"));
}

// The attack-kind menu lists the kinds that reach a target with their ATK and range; a sole one is
// chosen after the frame without a click. The Flow chooser tells what each amount heals.
TEST_F(SelectionPopupTest, AttackKindsAndFlowAmountsSayWhatTheyDo) {
    // The first part moves from one kind in reach to two, which switches the menu from choosing by
    // itself to waiting for the person. The second part uses another unit and the main-phase style
    // of paying Flow for a healing.
    GameState& game = match.state();
    game.phase = GamePhase::battlePhase;
    const UnitRef archer = match.harness.place(makeUnitCard({.atk = 3,
                                                             .attackRange = 3,
                                                             .manifestAtk = {{"slash", 4}, {"stab", 2}},
                                                             .basicAttackManifests = {"slash", "stab"}},
                                                            [](CardModel& card) {
                                                                // The configurations are optional on the card, so
                                                                // they must be created before a kind can be entered.
                                                                card.stats->manifestAttackConfigs.emplace();
                                                                ManifestAttackConfig stab;
                                                                stab.range = 3;
                                                                stab.gfxType = "pierce";
                                                                (*card.stats->manifestAttackConfigs)["stab"] = stab;
                                                                // The same object is reused for the other kind. Stab
                                                                // has already been copied into the map with range 3,
                                                                // so lowering the range now affects slash alone.
                                                                stab.range = 1;
                                                                (*card.stats->manifestAttackConfigs)["slash"] = stab;
                                                            }),
                                               Player::player1, {9, 7});
    // Two cells from the archer: within stab's range of 3 and beyond slash's range of 1.
    match.harness.place(makeUnitCard({}), Player::player2, {7, 7});
    match.harness->focus().setCurrentBattleUnit(archer);
    match.harness->match().arrangeBattleUnit(archer);
    match.input().selectUnit(archer);
    match.input().setMenuOpen(UnitMenu::attackType, true);
    SelectionPopupModel model = popup();
    ASSERT_EQ(model.kind, SelectionPopupModel::Kind::attackKinds);
    const PopupButton* stab = model.button(QStringLiteral("STAB"));
    ASSERT_TRUE(stab);
    EXPECT_EQ(model.button(QStringLiteral("SLASH")), nullptr) << "slash does not reach two cells";
    // The figures belong to the kind and not to the card: its plain ATK is 3, while stab strikes
    // with 2.
    EXPECT_EQ(stab->attack, 2);
    EXPECT_EQ(stab->range, 3);
    ASSERT_TRUE(model.afterFrame) << "the sole kind is chosen by itself";
    // No frame is drawn for a bare model, so the test makes the call itself. It must pick stab and
    // switch on the display of targets.
    model.afterFrame();
    EXPECT_EQ(match.input().selection().selectedManifest, std::optional<std::string>("stab"));
    EXPECT_TRUE(match.input().selection().showAttacks);

    // This enemy is next to the archer, so slash reaches it as well. The menu is opened again
    // because the choice just made has led on to picking a target.
    match.harness.place(makeUnitCard({}), Player::player2, {9, 8});
    match.input().setMenuOpen(UnitMenu::attackType, true);
    model = popup();
    // With two kinds to choose from, nothing may be chosen on the person's behalf.
    EXPECT_FALSE(model.afterFrame);
    const auto* pair = std::get_if<std::vector<PopupRowItem>>(&model.blocks.front());
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->size(), 2u) << "two kinds stand side by side";

    // The Flow chooser of a variable cost: 1 to 3 Flow, healing twice that, with 2 Flow held.
    const UnitRef king = match.harness.place(packagedCard("minor_arcana/hero_king_hearts"), Player::player1, {12, 2});
    match.harness->focus().setCurrentBattleUnit(king);
    match.input().selectUnit(king);
    // Starts the choice of an amount directly in the input state, without going through the
    // ability's own button.
    match.input().start(input_mode::AbilityCostChoice{king});
    game.player1.flow = 2;
    model = popup();
    ASSERT_EQ(model.kind, SelectionPopupModel::Kind::flowChoice);
    // An amount that cannot be paid stays in the list but is greyed: with 2 Flow held, the amounts
    // 1 and 2 are lit and 3 is not. Each one heals twice its Flow.
    for (const auto& [label, enabled] : {std::pair{"1 Flow → Heal 2 HP", true}, std::pair{"2 Flow → Heal 4 HP", true},
                                         std::pair{"3 Flow → Heal 6 HP", false}}) {
        const PopupButton* amount = model.button(QString::fromUtf8(label));
        ASSERT_TRUE(amount) << label;
        EXPECT_EQ(amount->enabled, enabled) << label;
    }
}

// A berserked unit acts by itself: its popup says so and what it has left.
TEST_F(SelectionPopupTest, ABerserkedUnitTellsItActsOnItsOwn) {
    // The figures are chosen to differ, so that "HP 7/12 • SPD 4" shows the current HP, the
    // greatest HP and the speed each in its own place.
    const UnitRef unit = match.harness.place(makeUnitCard({.hp = 12, .speed = 4}), Player::player1, {12, 2});
    unit->currentHp = 7;
    unit->addStatusEffect("berserk");
    match.input().selectUnit(unit);
    SelectionPopupModel model = popup();
    ASSERT_EQ(model.kind, SelectionPopupModel::Kind::berserk);
    EXPECT_TRUE(hasText(model, QStringLiteral("BERSERKED")));
    EXPECT_TRUE(hasText(model, QStringLiteral("This unit acts on its own")));
    EXPECT_TRUE(hasText(model, QStringLiteral("HP 7/12 • SPD 4")));
    match.state().phase = GamePhase::battlePhase;
    // The extra line belongs to the unit whose turn it is in battle, so the phase and the focus
    // are both set before the popup is built again.
    match.harness->focus().setCurrentBattleUnit(unit);
    EXPECT_TRUE(hasText(popup(), QStringLiteral("Acting autonomously...")));
}

// Every expected corner follows from the anchor, whose centre is (630, 425), and a gap of 12.
// Above gives x = 630 - 160 = 470 and y = 400 - 120 - 12 = 268; right gives x = 660 + 12 = 672 and
// y = 425 - 60 = 365; left gives x = 600 - 12 - 320 = 268; below gives y = 450 + 12 = 462.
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
    // Each of these lies inside one of the four places and touches none of the others, so adding
    // them one by one closes the places in order.
    const QRectF unitAbove(610, 300, 40, 40), unitRight(700, 400, 40, 40), unitLeft(400, 400, 40, 40),
        unitBelow(610, 480, 40, 40);
    // With all four places taken by units, the popup goes back to the first one, above, and covers
    // a unit.
    for (const Case& c :
         {Case{{}, above.topLeft()}, Case{{unitAbove}, right.topLeft()}, Case{{unitAbove, unitRight}, left.topLeft()},
          Case{{unitAbove, unitRight, unitLeft}, QPointF(470, 462)},
          Case{{unitAbove, unitRight, unitLeft, unitBelow}, above.topLeft()}})
        EXPECT_EQ(placeSelectionPopup(anchor, popup, body, 200, 900, c.units), c.expected) << c.units.size();
    // A banner is never covered: beside the anchor over a unit rather than over the banner, and when the
    // banner stands all around the anchor, beside the banner.
    const QRectF bannerAbove(400, 200, 400, 150);
    // The banner reaches down to y = 350 and so overlaps the place above, which starts at 268. The
    // other three places each hold a unit, and the first of them, to the right, is taken.
    EXPECT_EQ(placeSelectionPopup(anchor, popup, body, 200, 900, {unitRight, unitLeft, unitBelow}, {bannerAbove}),
              right.topLeft());
    // The second banner spans x from 660 to 1060 and closes the place to the right, which leaves
    // the left as the first free one.
    EXPECT_EQ(placeSelectionPopup(anchor, popup, body, 200, 900, {}, {bannerAbove, QRectF(660, 300, 400, 200)}),
              left.topLeft());
    // Spans x from 300 to 1000 and y from 250 to 650, so it overlaps all four places around the
    // anchor.
    const QRectF bannerAround(300, 250, 700, 400);
    EXPECT_EQ(placeSelectionPopup(anchor, popup, body, 200, 900, {}, {bannerAround}), QPointF(470, 250 - 120 - 8));
    // A hand card's popup stands on the lower edge of the game area.
    EXPECT_EQ(placeSelectionPopup(QRectF(600, 920, 120, 142), popup, body, 200, 900, {unitAbove}).y(), 900 - 136);
}

}  // namespace
}  // namespace quorvane::testing
