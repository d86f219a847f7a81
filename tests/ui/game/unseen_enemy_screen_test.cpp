#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/controller_fixture.h"
#include "controller/match_view.h"
#include "match/game_manager.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "ui/game/board_view_model.h"
#include "ui/game/game_prompt_model.h"
#include "ui/game/selection_popup_model.h"
#include "ui/ui_test_fixture.h"

// Whatever reaches the person's screen is what the person's seat sees: an enemy hidden in a bush, by
// stealth or by invisibility two cells from the person's units changes no highlight, count, button,
// reason, message or log line of any mode. Each case is played twice, with the enemy and without it.

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

constexpr Position kWitchCell{10, 7};
constexpr Position kGuardCell{12, 10};
constexpr Position kHiddenCell{8, 7};  // two cells from the witch: no concealment lifts by adjacency
constexpr Position kStepCell{8, 8};    // where the hidden enemy walks to, still hidden

enum class Hiding { bush, stealth, invisibility };

const char* nameOf(Hiding hiding) {
    switch (hiding) {
        case Hiding::bush:
            return "bush";
        case Hiding::stealth:
            return "stealth";
        case Hiding::invisibility:
            return "invisibility";
    }
    return "?";
}

// The Hex Witch with her Withering Hex reaching two cells, so that it reaches the hidden enemy.
CardRef hexWitch() {
    static const CardRef card = [] {
        Json json = packagedCardJson("minor_arcana/unit_black_041");
        json["effects"][0]["value_map"]["range"] = 2;
        return std::make_shared<const CardModel>(CardModel::fromJson(json));
    }();
    return card;
}

// One play of a case: the board, the person's units, perhaps the hidden enemy.
class ScreenCase {
public:
    ScreenCase(Clock& clock, Hiding hiding, bool withEnemy) : match(clock) {
        GameState& game = match.state();
        std::vector<UnitRef> everyone(game.allUnits().begin(), game.allUnits().end());
        for (const UnitRef& unit : everyone)
            game.removeUnit(unit);
        witch = match.harness.place(hexWitch(), Player::player1, kWitchCell);
        match.harness.place(makeUnitCard({.id = "guard", .name = "Guard", .visionRange = 1}), Player::player1,
                            kGuardCell);
        if (hiding == Hiding::bush)
            for (Position cell : {kHiddenCell, kStepCell})
                game.getTile(cell)->upgrade = TileUpgrade::bush();
        if (withEnemy) {
            enemy = match.harness.place(makeUnitCard({.id = "shade", .name = "Shade", .move = 2}), Player::player2,
                                        kHiddenCell);
            if (hiding == Hiding::stealth)
                enemy->addStatusEffect("Stealthed");
            if (hiding == Hiding::invisibility)
                enemy->addStatusEffect("Invisible");
        }
        match.see();
        if (enemy &&
            (!game.isVisibleTo(kHiddenCell, Player::player1) || !game.isUnitConcealed(*enemy, Player::player1)))
            throw std::logic_error("the enemy must stand in sight and be concealed");
        logAtStart = logSize();
    }

    UnifiedGameController& controller() { return *match.harness; }
    BoardInteraction& input() { return match.input(); }
    std::size_t logSize() { return controller().interaction()->actionLog().actions().size(); }

    // The witch's battle turn, selected.
    void witchActs() {
        match.state().phase = GamePhase::battlePhase;
        controller().focus().setCurrentBattleUnit(witch);
        controller().match().arrangeBattleUnit(witch);
        input().selectUnit(witch);
    }

    // Everything the screen shows that a mode decides, as lines: the highlights and hover preview of every
    // cell, the popup's buttons with their state, the prompt strips with their counts, and the messages.
    std::vector<std::string> screen() {
        match.see();
        input().setHoveredPosition(kHiddenCell);
        std::vector<std::string> lines;
        const MatchView view(controller());
        const BoardViewModel board = makeBoardViewModel(view);
        for (const BoardCellModel& cell : board.cells)
            if (cell.highlight != CellHighlight::none || cell.hoverPreview)
                lines.push_back(cell.position.toString() + " highlight " +
                                std::to_string(static_cast<int>(cell.highlight)) + (cell.hoverPreview ? " hover" : ""));
        const SelectionPopupModel popup =
            makeSelectionPopupModel(view, controller().actions(), controller().personInput(), SelectionPopupActions{});
        for (const QString& text : popup.texts())
            lines.push_back("popup " + text.toStdString());
        for (const char* label : {"MOVE", "ATTACK", "ATTACK (PSYCHIC)", "ABILITY", "CAST", "SET TRAP", "WAIT"})
            if (const PopupButton* button = popup.button(label))
                lines.push_back(std::string("button ") + label + ": " +
                                (button->enabled ? "enabled" : button->reason.toStdString()));
        for (const GamePrompt& prompt :
             makeGamePrompts(view, controller().actions(), controller().personInput(), false, QSizeF(1280, 720)))
            if (prompt.shape == GamePrompt::Shape::strip)
                lines.push_back("strip " + prompt.title.toStdString() + " / " + prompt.subtitle.toStdString() + " / " +
                                (prompt.count ? std::to_string(*prompt.count) : "-"));
        for (const std::string& error : match.harness.errors)
            lines.push_back("message " + error);
        match.harness.errors.clear();
        return lines;
    }

    PersonMainPhase match;
    UnitRef witch;
    UnitRef enemy;
    std::size_t logAtStart = 0;
};

struct Mode {
    const char* name;
    // Plays the mode and adds what the screen shows on the way.
    std::function<void(ScreenCase&, std::vector<std::string>&)> play;
};

void castFromHand(ScreenCase& shown, std::vector<std::string>& lines, const CardRef& card) {
    shown.match.hold({card});
    lines.push_back("-- popup");
    for (std::string& line : shown.screen())
        lines.push_back(std::move(line));
    shown.controller().personInput().onCastCard();
    lines.push_back("-- cast");
    for (std::string& line : shown.screen())
        lines.push_back(std::move(line));
}

const std::vector<Mode>& modes() {
    static const std::vector<Mode> all{
        {"move",
         [](ScreenCase& shown, std::vector<std::string>& lines) {
             shown.witchActs();
             shown.input().toggleMoves();
             lines = shown.screen();
         }},
        {"attack",
         [](ScreenCase& shown, std::vector<std::string>& lines) {
             shown.witchActs();
             shown.input().toggleAttacks();
             lines = shown.screen();
         }},
        {"battle ability",
         [](ScreenCase& shown, std::vector<std::string>& lines) {
             shown.witchActs();
             lines = shown.screen();
             runTask(shown.controller().personInput().onUseBattleAbility(shown.witch));
             lines.push_back("-- ability");
             for (std::string& line : shown.screen())
                 lines.push_back(std::move(line));
         }},
        {"spell at a unit",
         [](ScreenCase& shown, std::vector<std::string>& lines) {
             castFromHand(shown, lines, packagedCard("minor_arcana/spell_black_046"));
         }},
        {"spell on a cell",
         [](ScreenCase& shown, std::vector<std::string>& lines) {
             castFromHand(shown, lines, packagedCard("minor_arcana/spell_neutral_fire_totem"));
         }},
        {"item",
         [](ScreenCase& shown, std::vector<std::string>& lines) {
             castFromHand(shown, lines, packagedCard("minor_arcana/item_wardens_charm"));
         }},
        {"swap",
         [](ScreenCase& shown, std::vector<std::string>& lines) {
             castFromHand(shown, lines, packagedCard("minor_arcana/spell_neutral_planar_swap"));
         }},
        {"trap",
         [](ScreenCase& shown, std::vector<std::string>& lines) {
             castFromHand(shown, lines, packagedCard("minor_arcana/trap_snare_net"));
         }},
        {"socket cast",
         [](ScreenCase& shown, std::vector<std::string>& lines) {
             PlayerState& person = shown.match.state().player1;
             person.sockets[0].emplace("person_socket_0_1", packagedCard("minor_arcana/spell_black_046"),
                                       Player::player1, 0, 1, false);
             shown.input().selectSocketedCardForCast(0);
             lines = shown.screen();
             shown.controller().personInput().onCastFromSocket(0);
             lines.push_back("-- cast");
             for (std::string& line : shown.screen())
                 lines.push_back(std::move(line));
         }},
        {"the enemy's own move",
         [](ScreenCase& shown, std::vector<std::string>& lines) {
             if (!shown.enemy)
                 return;
             GameState& game = shown.match.state();
             game.phase = GamePhase::battlePhase;
             game.currentPlayer = Player::player2;
             shown.controller().match().arrangeBattleUnit(shown.enemy);
             const ActionResult moved = shown.controller().match().apply(
                 game_action::Move{Player::player2, shown.enemy->instanceId, kStepCell});
             if (!moved.applied() || !game.isUnitConcealed(*shown.enemy, Player::player1))
                 lines.push_back("the hidden enemy did not walk on unseen");
         }},
    };
    return all;
}

class UnseenEnemyScreenTest : public UiTest {};

TEST_F(UnseenEnemyScreenTest, EveryModeShowsTheSameWithAndWithoutAHiddenEnemy) {
    for (const Hiding hiding : {Hiding::bush, Hiding::stealth, Hiding::invisibility}) {
        for (const Mode& mode : modes()) {
            std::vector<std::string> withEnemy;
            std::vector<std::string> without;
            std::size_t logLinesAdded = 0;
            {
                ScreenCase shown(time.clock(), hiding, true);
                mode.play(shown, withEnemy);
                logLinesAdded = shown.logSize() - shown.logAtStart;
            }
            {
                ScreenCase shown(time.clock(), hiding, false);
                mode.play(shown, without);
            }
            EXPECT_EQ(withEnemy, without) << mode.name << " beside an enemy hidden by " << nameOf(hiding);
            if (std::string(mode.name) != "the enemy's own move") {
                EXPECT_GT(without.size(), 2u) << mode.name << ": the mode showed nothing";
            }
            EXPECT_EQ(logLinesAdded, 0u) << mode.name << " beside an enemy hidden by " << nameOf(hiding);
        }
    }
}

}  // namespace
}  // namespace quorvane::testing
