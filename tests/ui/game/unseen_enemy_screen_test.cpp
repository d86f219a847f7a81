/*
 * Plays each scenario twice under two conditions, writes what the screen shows as lines of text
 * and compares the two transcripts, so anything that gives a hidden unit away appears as a
 * differing line. The first test drives the person's modes through ScreenCase, the second drives
 * the enemy's acts through EnemyActs. Both classes empty the board, place their units, refresh
 * what the person's seat sees and throw when the staging is wrong, all before a scenario runs. The
 * scenario then acts on the controller or the match, and screen() reads the view models. Each play
 * has a match of its own, while the fixture's clock is shared by all.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "controller/controller_fixture.h"
#include "controller/match_presentation.h"
#include "controller/match_view.h"
#include "match/action_result.h"
#include "match/game_manager.h"
#include "model/card_model.h"
#include "presentation/game_action_log.h"
#include "presentation/vfx_database.h"
#include "support/match_fixture.h"
#include "support/packaged_cards.h"
#include "support/unit_fixtures.h"
#include "ui/game/board_view_model.h"
#include "ui/game/game_prompt_model.h"
#include "ui/game/selection_popup_model.h"
#include "ui/game/vfx/board_presentation_layers.h"
#include "ui/game/vfx/hitsplat_overlay.h"
#include "ui/game/vfx/socket_notification_overlay.h"
#include "ui/game/vfx/unit_overlay_renderer.h"
#include "ui/game/vfx/vfx_renderer.h"
#include "ui/ui_test_fixture.h"

// Whatever reaches the person's screen is what the person's seat sees: an enemy hidden in a bush, by
// stealth or by invisibility two cells from the person's units changes no highlight, count, button,
// reason, message or log line of any mode. Each case is played twice, with the enemy and without it.
// The hidden enemy's own acts reach the screen as the same acts of the same unit out of sight do.

namespace quorvane::testing {
namespace {

using CardRef = std::shared_ptr<const CardModel>;

constexpr Position kWitchCell{10, 7};
constexpr Position kGuardCell{12, 10};
// The guard at {12, 10} has a vision range of 1 and stands four rows off, so sight of this cell
// has to come from the witch at {10, 7}.
constexpr Position kHiddenCell{8, 7};  // two cells from the witch: no concealment lifts by adjacency
// One column over from the hidden cell and still two rows from the witch, so the walk brings the
// enemy no nearer to her.
constexpr Position kStepCell{8, 8};    // where the hidden enemy walks to, still hidden

// The bush belongs to the cells and is there with or without an enemy. The other two are status
// effects, so they exist only on a placed unit.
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
    // Each enumerator returns above. This line serves only a value outside the enum and gives the
    // function a result on every path.
    return "?";
}

// The Hex Witch with her Withering Hex reaching two cells, so that it reaches the hidden enemy.
CardRef hexWitch() {
    // Built on the first call and shared by all later plays. The range is edited in a local copy
    // of the JSON before the card is made, because the finished card is const.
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
    // Sets up both plays of a pair in the same order, with the enemy as their only difference. The
    // steps depend on each other: clear the board, place units and bushes, add the status effect,
    // refresh sight, then check the staging.
    ScreenCase(Clock& clock, Hiding hiding, bool withEnemy) : match(clock) {
        GameState& game = match.state();
        // The units are copied out first, so the loop does not walk the collection that removeUnit
        // changes.
        std::vector<UnitRef> everyone(game.allUnits().begin(), game.allUnits().end());
        for (const UnitRef& unit : everyone)
            game.removeUnit(unit);
        witch = match.harness.place(hexWitch(), Player::player1, kWitchCell);
        match.harness.place(makeUnitCard({.id = "guard", .name = "Guard", .visionRange = 1}), Player::player1,
                            kGuardCell);
        // Does not depend on withEnemy: a bush is itself something the person can see, so one
        // present in a single play would make the transcripts differ. The step cell gets one too,
        // which keeps the enemy hidden after its walk.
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
        // Both conditions matter. An enemy in the fog, or one in plain view, would turn the
        // comparison into a test of something else. Without an enemy the null reference ends the
        // check early.
        if (enemy &&
            (!game.isVisibleTo(kHiddenCell, Player::player1) || !game.isUnitConcealed(*enemy, Player::player1)))
            throw std::logic_error("the enemy must stand in sight and be concealed");
        // Taken last, so that entries written during setup are not counted as added by the mode.
        logAtStart = logSize();
    }

    UnifiedGameController& controller() { return *match.harness; }
    BoardInteraction& input() { return match.input(); }
    std::size_t logSize() { return controller().interaction()->actionLog().actions().size(); }

    // The witch's battle turn, selected.
    void witchActs() {
        // The phase comes first, then the witch becomes the current unit for both the controller's
        // focus and the match. Selection is last, so that it finds her already on her turn.
        match.state().phase = GamePhase::battlePhase;
        controller().focus().setCurrentBattleUnit(witch);
        controller().match().arrangeBattleUnit(witch);
        input().selectUnit(witch);
    }

    // Everything the screen shows that a mode decides, as lines: the highlights and hover preview of every
    // cell, the popup's buttons with their state, the prompt strips with their counts, and the messages.
    std::vector<std::string> screen() {
        // Sight is refreshed and the pointer put on the hidden cell before the view is built.
        // Hovering exactly there means that a preview which reacts to the unit in the cell shows
        // up as a difference.
        match.see();
        input().setHoveredPosition(kHiddenCell);
        std::vector<std::string> lines;
        const MatchView view(controller());
        const BoardViewModel board = makeBoardViewModel(view);
        // Cells with neither highlight nor preview give no line. Both plays walk the board in the
        // same order, so one extra highlighted cell shifts the list and fails the comparison.
        for (const BoardCellModel& cell : board.cells)
            if (cell.highlight != CellHighlight::none || cell.hoverPreview)
                lines.push_back(cell.position.toString() + " highlight " +
                                std::to_string(static_cast<int>(cell.highlight)) + (cell.hoverPreview ? " hover" : ""));
        const SelectionPopupModel popup =
            makeSelectionPopupModel(view, controller().actions(), controller().personInput(), SelectionPopupActions{});
        for (const QString& text : popup.texts())
            lines.push_back("popup " + text.toStdString());
        // A button missing from the popup gives no line, and a disabled one gives its reason. The
        // transcripts therefore differ when a button vanishes, when its state flips, or when only
        // the wording of the reason changes.
        for (const char* label : {"MOVE", "ATTACK", "ATTACK (PSYCHIC)", "ABILITY", "CAST", "SET TRAP", "WAIT"})
            if (const PopupButton* button = popup.button(label))
                lines.push_back(std::string("button ") + label + ": " +
                                (button->enabled ? "enabled" : button->reason.toStdString()));
        // Prompts of other shapes are skipped here. A strip without a count is written with "-",
        // which keeps it apart from a strip that counts 0.
        for (const GamePrompt& prompt :
             makeGamePrompts(view, controller().actions(), controller().personInput(), false, QSizeF(1280, 720)))
            if (prompt.shape == GamePrompt::Shape::strip)
                lines.push_back("strip " + prompt.title.toStdString() + " / " + prompt.subtitle.toStdString() + " / " +
                                (prompt.count ? std::to_string(*prompt.count) : "-"));
        for (const std::string& error : match.harness.errors)
            lines.push_back("message " + error);
        // Cleared once written, so that a mode which calls screen() twice gets in its second part
        // only the messages raised since the first.
        match.harness.errors.clear();
        return lines;
    }

    PersonMainPhase match;
    UnitRef witch;
    // Null in the play without the enemy, so a mode that uses it has to test it first.
    UnitRef enemy;
    std::size_t logAtStart = 0;
};

// The test hands each play an empty transcript, which is why a mode may either assign to it or
// append to it.
struct Mode {
    const char* name;
    // Plays the mode and adds what the screen shows on the way.
    std::function<void(ScreenCase&, std::vector<std::string>&)> play;
};

// Takes two snapshots, one with the card in hand and one after the cast has begun, when the screen
// asks for a target. The marker lines keep the parts apart, so a line that moves from one part to
// the other still counts as a difference.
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
             // The ability runs as a task, so it is taken through runTask before the second
             // snapshot. The first snapshot, above, holds the popup from which the ability would
             // be chosen.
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
             // The spell goes straight into slot 0 of the person's sockets instead of being set by
             // play. The two calls below name that same slot, first to select the card and then to
             // cast it.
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
             // Without an enemy this mode leaves the transcript empty. With one it writes a line
             // only on failure, so equal transcripts mean that the move was applied and the enemy
             // is still concealed on its new cell.
             if (!shown.enemy)
                 return;
             GameState& game = shown.match.state();
             game.phase = GamePhase::battlePhase;
             game.currentPlayer = Player::player2;
             shown.controller().match().arrangeBattleUnit(shown.enemy);
             // Applied to the match directly as the other seat's action, after the phase, the
             // current player and the acting unit have been set. The person's input has no part in
             // it.
             const ActionResult moved = shown.controller().match().apply(
                 game_action::Move{Player::player2, shown.enemy->instanceId, kStepCell});
             if (!moved.applied() || !game.isUnitConcealed(*shown.enemy, Player::player1))
                 lines.push_back("the hidden enemy did not walk on unseen");
         }},
    };
    return all;
}

class UnseenEnemyScreenTest : public UiTest {};

// Runs three ways of hiding against ten modes, which makes thirty comparisons and sixty plays.
TEST_F(UnseenEnemyScreenTest, EveryModeShowsTheSameWithAndWithoutAHiddenEnemy) {
    for (const Hiding hiding : {Hiding::bush, Hiding::stealth, Hiding::invisibility}) {
        for (const Mode& mode : modes()) {
            std::vector<std::string> withEnemy;
            std::vector<std::string> without;
            std::size_t logLinesAdded = 0;
            {
                // The braces end the first match before the second is built, so the number of
                // added log lines has to be copied out while the match still exists.
                ScreenCase shown(time.clock(), hiding, true);
                mode.play(shown, withEnemy);
                logLinesAdded = shown.logSize() - shown.logAtStart;
            }
            {
                ScreenCase shown(time.clock(), hiding, false);
                mode.play(shown, without);
            }
            EXPECT_EQ(withEnemy, without) << mode.name << " beside an enemy hidden by " << nameOf(hiding);
            // The name is a C string. Without the conversion to std::string the comparison would
            // be between two addresses, not two texts.
            if (std::string(mode.name) != "the enemy's own move") {
                // Two empty transcripts would be equal and prove nothing. The bound is 2 because
                // castFromHand writes two marker lines of its own: a cast that showed nothing else
                // would have size 2 and fail.
                EXPECT_GT(without.size(), 2u) << mode.name << ": the mode showed nothing";
            }
            // Held against zero, not against the other play, so a log line that appeared in both
            // plays would fail here too.
            EXPECT_EQ(logLinesAdded, 0u) << mode.name << " beside an enemy hidden by " << nameOf(hiding);
        }
    }
}

// ---- The hidden enemy's own acts ----

constexpr Position kSentryCell{10, 7};
constexpr Position kAllyCell{9, 8};      // the enemy's wounded ally, beside the sentry: always in sight
constexpr Position kActorCell{8, 7};     // two cells from the sentry
constexpr Position kActorStep{8, 8};     // where the actor walks to
constexpr Position kFarActorCell{2, 7};  // out of sight, on the other half of the board

// Out of sight: the sentry sees one cell around it, so the actor two cells away is in the fog. In sight:
// it sees two cells, and the actor stands there hidden.
enum class Where { hiddenInSight, outOfSight };

// Has the same size as the widget and the layers set up in EnemyActs. That lets samplePixels use a
// cell's rectangle directly as coordinates in the grabbed picture.
const BoardGeometry kActsBoard(QSizeF(930, 780));

// The enemy (seat 2) with its actor, its wounded ally and the person's sentry; the board's presentation
// layers drawn with the person's eyes, and everything they and the rest of the screen receive as lines.
class EnemyActs {
public:
    // The hiding is applied in both plays. What differs is the sentry's vision range, 2 in sight
    // against 1 out of sight, and for some acts the actor's cell.
    EnemyActs(Clock& clock, Hiding hiding, Where where, const CardRef& actorCard, Position actorCell = kActorCell)
        : match(clock), actorCell_(actorCell) {
        GameState& game = match.state();
        std::vector<UnitRef> everyone(game.allUnits().begin(), game.allUnits().end());
        for (const UnitRef& unit : everyone)
            game.removeUnit(unit);
        sentry = match.harness.place(
            makeUnitCard(
                {.id = "sentry", .name = "Sentry", .hp = 30, .visionRange = where == Where::outOfSight ? 1 : 2}),
            Player::player1, kSentryCell);
        ally =
            match.harness.place(makeUnitCard({.id = "brute", .name = "Brute", .hp = 20}), Player::player2, kAllyCell);
        // Half of its 20 hit points are gone, which leaves the heal something to restore and so a
        // number to show.
        ally->currentHp = 10;
        if (hiding == Hiding::bush)
            for (Position cell : {actorCell, kActorStep})
                game.getTile(cell)->upgrade = TileUpgrade::bush();
        actor = match.harness.place(actorCard, Player::player2, actorCell);
        if (hiding == Hiding::stealth)
            actor->addStatusEffect("Stealthed");
        if (hiding == Hiding::invisibility)
            actor->addStatusEffect("Invisible");
        match.see();
        // This asks about the cell, not the unit: a cell can be in sight while the unit on it is
        // concealed. The two throws below need opposite answers, one for each value of Where.
        const bool seen = game.isVisibleTo(actorCell, Player::player1);
        if (where == Where::hiddenInSight && (!seen || !game.isUnitConcealed(*actor, Player::player1)))
            throw std::logic_error("the actor must stand in sight and be concealed");
        if (where == Where::outOfSight && seen)
            throw std::logic_error("the actor must stand out of sight");
        // Must hold in both plays, even at a vision range of 1. The heal lands on this unit, and
        // its visible result is what the two transcripts have in common.
        if (!game.isVisibleTo(kAllyCell, Player::player1))
            throw std::logic_error("the ally must stand in sight");

        MatchPresentation& shown = controller().presentation();
        // Sampled before the effect layer drops an ended effect, and after it placed a started one.
        QObject::connect(&shown.effects(), &VfxController::onEffectEnded, &board_,
                         [this](const std::string&) { samplePixels("ended"); });
        // Qt calls the slots of a signal in the order they were connected. Building the layers
        // between the connects puts the handler for ended effects ahead of the layers' own and the
        // handlers below after them. Moving this line would make the samples and lookups read the
        // wrong moment.
        layers_ = std::make_unique<BoardPresentationLayers>(
            PresentationChannels{shown.overlays(), shown.effects(), shown.hitsplats(), shown.socketNotifications()},
            &board_);
        board_.resize(930, 780);
        layers_->setGeometry(QRect(0, 0, 930, 780));
        // Gives the layers the starting position before any act. Effects and numbers arrive during
        // the act, well before screen() refreshes the layers again.
        layers_->refresh(MatchView(controller()), kActsBoard);
        QObject::connect(&shown.effects(), &VfxController::onEffectStarted, &board_,
                         [this](const VfxInstance& instance) { effectStarted(instance); });
        QObject::connect(&shown.hitsplats(), &HitsplatController::hitsplatStream, &board_,
                         [this](const HitsplatEvent& event) { numberAdded(event); });
        QObject::connect(
            &shown.socketNotifications(), &SocketNotificationController::notificationStream, &board_,
            [this](const SocketNotificationEvent&) {
                lines.push_back("socket pop-ups " + std::to_string(layers_->socketPopups()->popups().size()));
            });
        logAtStart_ = log().size();
    }

    UnifiedGameController& controller() { return *match.harness; }
    GameManager& game() { return controller().match(); }
    GameActionSnapshot log() { return controller().interaction()->actionLog().actions(); }

    // Has to run before a battle action is applied, since it sets the phase, the seat and the
    // acting unit that the action is given for.
    void battleTurn() {
        GameState& game = match.state();
        game.phase = GamePhase::battlePhase;
        game.currentPlayer = Player::player2;
        controller().match().arrangeBattleUnit(actor);
    }
    void mainPhase() {
        match.state().phase = GamePhase::mainPhase;
        match.state().currentPlayer = Player::player2;
    }
    // An action can be refused at once or later, while it finishes. Both end as a line starting
    // with "refused", which the test searches for, because the same refusal in both plays would
    // otherwise compare as equal. The error is read before the result is moved away.
    void run(ActionResult result) {
        if (!result.applied())
            lines.push_back("refused: " + *result.error());
        if (const std::optional<std::string> error = runTask(ActionResult::finish(std::move(result))))
            lines.push_back("refused: " + *error);
    }

    // What the screen got from the act, after its effects played out: its log entries with their
    // thumbnails, the info panel's card, the unit overlays drawn and the battle banner.
    std::vector<std::string> screen() {
        // The handlers have been adding lines while the act ran, and this wait lets them add the
        // rest. The transcript is therefore events in the order they happened, followed by the
        // final state read below.
        match.harness.advance(4000);
        for (std::size_t index = logAtStart_; index < log().size(); ++index) {
            const ActionLogEntry& entry = log()[index];
            // Missing parts are written as "-" or "no card", so an entry that lost its details or
            // thumbnail differs from one that kept them.
            std::string line = "log " + entry.message + " / " + entry.details.value_or("-") + " / " +
                               (entry.card ? entry.card->name : std::string("no card"));
            for (const CardModelPtr& card : entry.cards.value_or(std::vector<CardModelPtr>{}))
                line += " / " + (card ? card->name : std::string("?"));
            lines.push_back(line);
        }
        const PersonSelection& selection = controller().interaction()->selection();
        lines.push_back("info panel " + (selection.viewingCard ? selection.viewingCard->name : std::string("-")) +
                        " / " + selection.viewingCardLabel.value_or("-"));
        const MatchView view(controller());
        layers_->refresh(view, kActsBoard);
        // Read after the refresh above, so the overlays are those of the state the act left
        // behind.
        for (const UnitOverlay& overlay : layers_->overlays()->content().overlays)
            lines.push_back("overlay on " + overlay.unitId + " " + std::to_string(static_cast<int>(overlay.type)) +
                            " " + std::to_string(overlay.value));
        // The line includes the row and column the banner is placed by, so a banner that followed
        // an unseen unit would differ between plays with different actor cells.
        for (const GamePrompt& prompt :
             makeGamePrompts(view, controller().actions(), controller().personInput(), false, QSizeF(1280, 720)))
            if (prompt.shape == GamePrompt::Shape::battle)
                lines.push_back("banner " + prompt.subtitle.toStdString() + " / " + prompt.owner.toStdString() + " / " +
                                prompt.speed.toStdString() + " / placed by " + std::to_string(prompt.row) + "," +
                                std::to_string(prompt.column));
        for (const std::string& error : match.harness.errors)
            lines.push_back("message " + error);
        // Nothing is cleared and the log start stays where it was, so a second call would write
        // the same entries again. Call it once per play.
        return lines;
    }

    // The log names the actor or shows its card: what an unseen unit may never cause.
    std::vector<std::string> logLinesNamingTheActor() {
        // Comparing two plays cannot catch a name that appears in both, so this looks for the name
        // itself. It is a substring search, so the actor's card name must not occur in the names
        // of the sentry or the brute.
        std::vector<std::string> found;
        const std::string& name = actor->card->name;
        for (std::size_t index = logAtStart_; index < log().size(); ++index) {
            const ActionLogEntry& entry = log()[index];
            const bool thumbnail = entry.card && entry.card->name == name;
            if (thumbnail || entry.message.find(name) != std::string::npos ||
                entry.details.value_or("").find(name) != std::string::npos)
                found.push_back(entry.message);
        }
        return found;
    }

    PersonMainPhase match;
    UnitRef sentry;
    UnitRef ally;
    UnitRef actor;
    std::vector<std::string> lines;

private:
    // Cells are named alike in both plays; the actor's own cells are named as such.
    std::string nameOf(const std::optional<Position>& cell) const {
        if (!cell)
            return "-";
        // Without this an actor at {2, 7} and one at {8, 7} would give different lines for the
        // same effect. Both are written as "the actor's cell", while any cell that is not the
        // actor's or its step keeps its coordinates.
        if (*cell == actorCell_)
            return "the actor's cell";
        if (*cell == kActorStep)
            return "the actor's step";
        return cell->toString();
    }
    void effectStarted(const VfxInstance& instance) {
        // The effect is looked up by its id in the layer, and the cells come from the layer's
        // copy. An effect that the layer does not hold gives no line here, though the pixel sample
        // below is still taken.
        for (const VfxEffectState& effect : layers_->effects()->effects())
            if (effect.instance.id == instance.id)
                lines.push_back("effect " + (instance.definition ? instance.definition->id : std::string("?")) +
                                " at " + nameOf(effect.instance.target) + " from " + nameOf(effect.instance.source));
        samplePixels("started");
    }
    void numberAdded(const HitsplatEvent& event) {
        // Matched by id in the overlay, so only a number that is really shown gives a line, with
        // the text as the overlay words it.
        for (const HitsplatOverlay::Shown& number : layers_->numbers()->numbers())
            if (number.event.id == event.id)
                lines.push_back("number " + number.text.toStdString() + " at " + nameOf(event.position));
    }
    // The pixels of the actor's cell the effect layer paints.
    void samplePixels(const char* moment) {
        VfxRenderer& effects = *layers_->effects();
        effects.frame();
        const QImage image = effects.grab().toImage();
        // The aligned rectangle is the smallest whole-pixel one that contains the cell, so edge
        // pixels count too. Its bottom and right are the last pixels inside, hence the <= in the
        // loops, and valid() skips those beyond the picture.
        const QRect cell = kActsBoard.cellRect(actorCell_).toAlignedRect();
        int painted = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (image.valid(x, y) && qAlpha(image.pixel(x, y)) > 0)
                    ++painted;
        // The exact count is compared, not just whether anything was painted, so an effect drawn
        // larger or at another stage in one play also fails.
        lines.push_back(std::string("pixels of the actor's cell as an effect ") + moment + ": " +
                        std::to_string(painted));
    }

    Position actorCell_;
    // Members are destroyed in reverse order: the layers first, then this widget they were built
    // on, then the match. The connections use the widget as context, so they end before the
    // controllers that emit the signals are gone.
    QWidget board_;
    std::unique_ptr<BoardPresentationLayers> layers_;
    std::size_t logAtStart_ = 0;
};

struct EnemyAct {
    const char* name;
    const char* actor;  // the packaged card of the acting unit; empty: the Hex Witch reaching two cells
    std::function<void(EnemyActs&)> play;
    // With one shared cell, a banner placed by the actor's position would read the same in both
    // plays and pass. Setting {2, 7} against {8, 7} makes such a banner differ.
    bool fromFarAway = false;  // out of sight, the unit stands on the other half of the board
};

const std::vector<EnemyAct>& enemyActs() {
    static const std::vector<EnemyAct> all{
        {"its move", "",
         [](EnemyActs& acts) {
             acts.battleTurn();
             acts.run(acts.game().apply(game_action::Move{Player::player2, acts.actor->instanceId, kActorStep}));
         }},
        {"its attack", "",
         [](EnemyActs& acts) {
             // The target is the person's own sentry, which is in view in both plays, so the hit
             // may show while its origin may not.
             acts.battleTurn();
             acts.run(acts.game().apply(
                 game_action::Attack{Player::player2, acts.actor->instanceId, acts.sentry->instanceId}));
         }},
        {"a heal", "minor_arcana/unit_white_014",
         [](EnemyActs& acts) {
             acts.battleTurn();
             acts.run(acts.game().apply(
                 game_action::UseBattleAbility{Player::player2, acts.actor->instanceId, nullptr, kAllyCell}));
         }},
        {"a debuff", "",
         [](EnemyActs& acts) {
             // The sentry at {10, 7} is two cells from the actor at {8, 7}, which is why
             // hexWitch() sets the range to 2.
             acts.battleTurn();
             acts.run(acts.game().apply(
                 game_action::UseBattleAbility{Player::player2, acts.actor->instanceId, nullptr, kSentryCell}));
         }},
        {"an activated ability", "minor_arcana/unit_black_050",
         [](EnemyActs& acts) {
             acts.mainPhase();
             acts.run(acts.game().apply(game_action::ActivateAbility{Player::player2, acts.actor->instanceId, 0}));
         }},
        {"the enemy's spell on it", "",
         [](EnemyActs& acts) {
             acts.mainPhase();
             // The hand is replaced by this one card before the cast, so that the seat holds the
             // card it plays.
             const CardRef blessing = packagedCard("minor_arcana/spell_white_043");
             acts.match.state().player2.hand = {blessing};
             acts.run(acts.game().apply(
                 game_action::CastSpell{Player::player2, blessing, CardActivationTargets{.targetUnit = acts.actor}}));
             // The spell may still be waiting as an open activation after this time. The enemy's
             // seat then resolves it, so the transcript covers the spell's effect and not just its
             // announcement.
             acts.match.harness.advance(4000);
             if (acts.game().activations().currentActivation())
                 acts.run(acts.game().apply(game_action::ResolveActivation{Player::player2}));
         }},
        {"its battle turn", "",
         [](EnemyActs& acts) {
             // Goes through the controller's handling of a unit's turn, not through the match,
             // because the subject here is how the turn is announced. It does not pass through
             // run(), so it writes no "refused" line.
             acts.battleTurn();
             acts.controller().personInput().handleBattlePhaseUnitTurn(acts.actor);
         },
         true},
    };
    return all;
}

TEST_F(UnseenEnemyScreenTest, TheHiddenEnemysOwnActsShowAsTheSameActsOutOfSight) {
    VfxDatabase::instance().initialize();
    for (const Hiding hiding : {Hiding::bush, Hiding::stealth, Hiding::invisibility}) {
        for (const EnemyAct& act : enemyActs()) {
            const CardRef card = *act.actor ? packagedCard(act.actor) : hexWitch();
            std::vector<std::string> hidden;
            std::vector<std::string> outOfSight;
            {
                EnemyActs acts(time.clock(), hiding, Where::hiddenInSight, card);
                act.play(acts);
                hidden = acts.screen();
                // Checked for the hidden play only, and inside the braces, because the log goes
                // away with the match.
                EXPECT_EQ(acts.logLinesNamingTheActor(), std::vector<std::string>{})
                    << act.name << " of an enemy hidden by " << nameOf(hiding);
            }
            {
                EnemyActs acts(time.clock(), hiding, Where::outOfSight, card,
                               act.fromFarAway ? kFarActorCell : kActorCell);
                act.play(acts);
                outOfSight = acts.screen();
            }
            EXPECT_EQ(hidden, outOfSight) << act.name << " of an enemy hidden by " << nameOf(hiding);
            // Searching one transcript is enough: the comparison above already requires the other
            // to be the same.
            for (const std::string& line : hidden)
                EXPECT_EQ(line.find("refused"), std::string::npos) << act.name << ": " << line;
        }
    }
}

}  // namespace
}  // namespace quorvane::testing
