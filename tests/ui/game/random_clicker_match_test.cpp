// A seeded random clicker plays whole matches against the computer on the real game screen, clicking only
// what the screen offers: highlighted cells and the cells of the person's own units, enabled buttons
// (popups, prompts, strips, dialogs, the action panel: END TURN and the rest, but not leaving the match,
// starting another nor the development aids), hand cards, socket slots and the rows of the open dialogs.
// A match fails when it stands still for 30 s of match time and then nothing the screen offers moves it on
// (the clicker tries each offered click in turn, three times over, before it gives up), and when a card of the decks is
// lost or doubled (every card in exactly one place after every click). CI plays the first cycle of one seed;
// QUORVANE_CLICKER_SEEDS=<n> plays n whole matches (from QUORVANE_CLICKER_FIRST_SEED, default 1).
//
// A seed replays: the match, the computer and the clicker draw from seeded generators, every wait runs on
// the virtual clock, and so do the view animations (the announcements end on it, not on the wall clock).
// Each match prints a fingerprint of its clicks and of where the match stood after each; two runs of a
// seed print the same one. The window is small and not painted (nothing the clicker reads comes from a
// picture), which makes a whole match cost a few minutes instead of ten to twenty on a busy machine.

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>

#include "clicking_person_driver.h"
#include "content/animation_config.h"
#include "controller/controller_fixture.h"
#include "match/match_invariants.h"
#include "ui/game/debug/debug_section_widget.h"
#include "ui/game/debug_gameplay_screen.h"
#include "ui/game/discard_card_row.h"
#include "ui/game/game_board_widget.h"
#include "ui/game/game_result_banner.h"
#include "ui/game/hand_area_widget.h"
#include "ui/game/hand_limit_discard_dialog.h"
#include "ui/game/player_panel.h"
#include "ui/game/poker_gambit_dialog.h"
#include "ui/game/selection_popup.h"
#include "ui/game/socket_slot_dialog.h"
#include "ui/game/socket_slot_tile.h"
#include "ui/game/socket_zones_widget.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/shell/animation_controller.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// CI plays the first cycle of a seed (a whole match takes minutes); QUORVANE_CLICKER_SEEDS=<n> plays n whole
// matches, and prints a line for each cycle and each match.
constexpr int kClickerCiSeeds = 1;
constexpr int kClickerCiCycles = 1;
constexpr std::int64_t kClickerStandStillMs = 30'000;
// A match that stands still is failed only once every click offered has been tried this many times over.
constexpr int kClickerSweepPasses = 3;
constexpr int kClickerCycleLimit = 80;
// A long match of a clicker that wins nothing takes a few thousand clicks a cycle.
constexpr int kClickerClickLimit = 250'000;

// How many copies of each card of the decks lie somewhere: deck, hand, scrap pile, socket, a unit on the
// board or its item slots, a set trap, a summon waiting for its cell, a play on display or waiting for it.
// `decksOnly`: the cards of the decks as dealt (deck and hand), without the walls and tokens on the board.
std::map<std::string, int> cardCensus(const GameManager& game, bool decksOnly = false) {
    std::map<std::string, int> census;
    const GameState& state = game.state();
    for (const PlayerState* player : {&state.player1, &state.player2}) {
        for (const auto* zone : {&player->deck, &player->hand, &player->scrapPile, &player->cardsAwaitingPlacement})
            for (const auto& card : *zone)
                ++census[card->id];
        for (const auto& slot : player->sockets)
            if (slot)
                ++census[slot->card->id];
    }
    if (decksOnly)
        return census;
    for (const UnitRef& unit : state.allUnits()) {
        const PlayerState& owner = state.getPlayerState(unit->owner);
        if (unit != owner.champion && unit != owner.castle)
            ++census[unit->card->id];
        for (const auto& [slot, item] : unit->equippedItems)
            ++census[item.card->id];
    }
    // A play cast from the hand stays in the hand until it resolves: only a play from elsewhere (a slot)
    // is counted where it shows, so that every card counts once.
    if (const auto& shown = game.activations().currentActivation(); shown && !shown->fromHand)
        ++census[shown->card->id];
    for (const CardActivation& waiting : game.activations().pendingActivations())
        if (!waiting.fromHand)
            ++census[waiting.card->id];
    for (const auto& [cell, tile] : state.tiles)
        for (const TileTrap& trap : tile.traps)
            ++census[trap.cardId];
    return census;
}

// The cards that lie in fewer places than the match dealt.
std::string lostCards(const std::map<std::string, int>& dealt, const std::map<std::string, int>& now) {
    std::string lost;
    for (const auto& [id, copies] : dealt) {
        const auto found = now.find(id);
        const int held = found == now.end() ? 0 : found->second;
        if (held < copies)
            lost += id + " (" + std::to_string(held) + " of " + std::to_string(copies) + ") ";
    }
    return lost;
}

// What moves the match on: its log, phase, turn, acting unit, the hands, Flow and every unit's cell and HP.
std::string progressKey(const UnifiedGameController& c) {
    const GameState& state = c.match().state();
    std::ostringstream key;
    key << state.log.size() << '|' << static_cast<int>(state.phase) << '|' << static_cast<int>(state.currentPlayer)
        << '|' << state.turnNumber << '|' << c.match().currentBattleIndex() << '|' << state.player1.hand.size() << '|'
        << state.player2.hand.size() << '|' << state.player1.flow << '|' << state.player2.flow;
    for (const UnitRef& unit : state.allUnits())
        key << '|' << unit->position.row << ',' << unit->position.col << ',' << unit->currentHp;
    return key.str();
}

// While it lives, no window is painted: the requests to bring a window's picture up to date are dropped
// (a widget drawn on purpose, into a picture, still draws).
class UnpaintedWindows : public QObject {
public:
    UnpaintedWindows() { QCoreApplication::instance()->installEventFilter(this); }
    ~UnpaintedWindows() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::UpdateRequest; }
};

struct OfferedClick {
    QPointer<QWidget> widget;
    QPoint at;
    std::string what;
};

class RandomClickerMatchTest : public UiTest {
protected:
    void SetUp() override {
        DebugGameplaySources sources;
        sources.loadCards = [] { return packagedControllerPool(); };
        sources.loadPersonalities = [] { return std::vector<std::shared_ptr<const AIPersonality>>{}; };
        sources.loadDeck = [](std::int64_t) { return std::optional<StoredDeck>(); };
        sources.makeContext = [this] {
            return std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(seed_));
        };
        sources.coin = [] { return true; };
        sources.pick = [](std::size_t) { return std::size_t{0}; };
        DebugGameplayScreen::setSourcesForTesting(sources);
        // The announcements and other view animations run on the match's clock, not the wall clock: the
        // moments they end at, and so the match, are the same in every run of a seed.
        AnimationController::followProcessClockForTesting(true);
    }
    void TearDown() override {
        AnimationController::followProcessClockForTesting(false);
        DebugGameplayScreen::setSourcesForTesting(std::nullopt);
        AnimationConfig::resetForTesting();
    }

    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        processEvents();
    }

    // Everything the screen offers to click now, by kind: buttons, hand cards, cells, slots and rows.
    std::vector<std::vector<OfferedClick>> offered(UnifiedGameScreenBody& body, const UnifiedGameController& c) {
        // An open dialog covers the screen: only its rows and buttons can be clicked.
        QWidget* dialog = nullptr;
        for (QWidget* open : std::initializer_list<QWidget*>{static_cast<QWidget*>(body.discardDialog()),
                                                             static_cast<QWidget*>(body.pokerDialog()),
                                                             static_cast<QWidget*>(body.socketDialog())})
            if (open && open->isVisible())
                dialog = open;
        if (dialog) {
            std::vector<OfferedClick> rows, buttons;
            for (GameActionButton* button : dialog->findChildren<GameActionButton*>())
                if (button->isVisible() && button->isEnabled())
                    buttons.push_back({button, button->rect().center(), "dialog " + button->text().toStdString()});
            if (HandLimitDiscardDialog* discard = body.discardDialog(); discard == dialog)
                for (int index = 0; discard->row(index); ++index) {
                    discard->list()->ensureWidgetVisible(discard->row(index));
                    rows.push_back({discard->row(index), discard->row(index)->rect().center(),
                                    "discard row " + std::to_string(index)});
                }
            if (PokerGambitDialog* poker = body.pokerDialog(); poker == dialog && poker->pickingEnabled())
                for (int index = 0; index < 5; ++index)
                    rows.push_back(
                        {poker, poker->rowRect(true, index).center().toPoint(), "poker row " + std::to_string(index)});
            std::vector<std::vector<OfferedClick>> kinds;
            for (auto* kind : {&buttons, &rows})
                if (!kind->empty())
                    kinds.push_back(std::move(*kind));
            return kinds;
        }
        std::vector<OfferedClick> buttons, hand, cells, others;
        // The development aids, and the result's RESTART and BACK: the clicker plays one match to its end.
        const auto notPlayed = [](QWidget* widget) {
            for (; widget; widget = widget->parentWidget())
                if (qobject_cast<DebugSectionWidget*>(widget) || qobject_cast<GameResultBanner*>(widget))
                    return true;
            return false;
        };
        for (GameActionButton* button : body.findChildren<GameActionButton*>()) {
            if (!button->isVisible() || !button->isEnabled() || notPlayed(button))
                continue;
            const QString label = button->text();
            if (label.startsWith(QStringLiteral("New")) || label.startsWith(QStringLiteral("Back")))
                continue;
            buttons.push_back({button, button->rect().center(), "button " + label.toStdString()});
        }
        HandAreaWidget* handArea = body.hand();
        for (std::size_t index = 0; index < handArea->model().cards.size(); ++index) {
            const QRectF box = handArea->cardRect(static_cast<int>(index));
            if (!box.isEmpty() && handArea->rect().contains(box.center().toPoint()))
                hand.push_back({handArea, box.center().toPoint(), "hand card " + std::to_string(index)});
        }
        GameBoardWidget* board = body.board();
        const BoardViewModel& model = board->model();
        for (std::size_t index = 0; index < model.cells.size(); ++index) {
            const BoardCellModel& cell = model.cells[index];
            const Position at{static_cast<int>(index / 15), static_cast<int>(index % 15)};
            const UnitRef unit = c.match().state().getUnitAt(at);
            const bool own = unit && unit->owner == c.interaction()->humanPlayer();
            if (cell.highlight != CellHighlight::none || own)
                cells.push_back({board, board->geometry().cellRect(at).center().toPoint(), "cell " + at.toString()});
        }
        for (const bool player2 : {false, true})
            for (int slot = 0; slot < 5; ++slot) {
                SocketSlotTile* tile = body.playerPanel()->sockets(player2)->tile(slot);
                if (tile && tile->isVisible())
                    others.push_back({tile, tile->tileRect().center().toPoint(), "socket " + std::to_string(slot)});
            }
        std::vector<std::vector<OfferedClick>> kinds;
        for (auto* kind : {&buttons, &hand, &cells, &others})
            if (!kind->empty())
                kinds.push_back(std::move(*kind));
        return kinds;
    }

    static std::string describe(const UnifiedGameController& c, const std::vector<std::vector<OfferedClick>>& kinds) {
        const GameState& state = c.match().state();
        std::string text =
            "cycle " + std::to_string(state.turnNumber) + ", " + displayForm(state.phase) + ", current " +
            displayForm(state.currentPlayer) + ", mode index " + std::to_string(c.interaction()->inputMode().index()) +
            (c.focus().pendingPlacementCard() ? ", placing " + c.focus().pendingPlacementCard()->name : "") +
            (c.focus().currentBattleUnit() ? ", acting " + c.focus().currentBattleUnit()->card->name + " of " +
                                                 displayForm(c.focus().currentBattleUnit()->owner) + " at " +
                                                 c.focus().currentBattleUnit()->position.toString()
                                           : "") +
            ", selected " +
            (c.interaction()->selectedUnit() ? c.interaction()->selectedUnit()->card->name : std::string("none")) +
            ", anchor " + (c.focus().selectedElementRect() ? "set" : "none") + ", move mode " +
            (c.interaction()->selection().showMoves ? "on" : "off") + ", attack mode " +
            (c.interaction()->selection().showAttacks ? "on" : "off") + ", berserk " +
            (c.focus().currentBattleUnit() && c.match().isUnderBerserkAction(c.focus().currentBattleUnit()) ? "yes"
                                                                                                            : "no") +
            ", waiting banner " + (c.mirror().remoteActingStatus() ? "yes" : "no") + ", overlay " +
            (c.overlays().showActivationOverlay() ? "yes" : "no") + ", discard asked " +
            (c.personInput().discardRequestSeat() ? "yes" : "no") + ", loop waits " +
            (c.match().turns().hasActionCompleter() || c.match().turns().isWaitingForBattleAction() ? "yes" : "no") +
            ", end queued " + (c.status().endTurnQueued() ? "yes" : "no") + ", busy " +
            (c.isAnyAnimationActive() ? "yes" : "no") + ", prompt " + (c.personInput().personPrompt() ? "yes" : "no") +
            ", result " + (c.session().result().winnerName ? "shown" : "none") + "; offered:";
        for (const auto& kind : kinds)
            for (const OfferedClick& click : kind)
                text += " [" + click.what + "]";
        return text;
    }

    // Where each seat holds copies of the cards named, zone by zone.
    static std::string zonesOf(const GameManager& game, const std::map<std::string, int>& dealt,
                               const std::map<std::string, int>& now) {
        const GameState& state = game.state();
        std::string text;
        for (const auto& [id, copies] : dealt) {
            const auto found = now.find(id);
            if (found != now.end() && found->second >= copies)
                continue;
            for (const PlayerState* player : {&state.player1, &state.player2}) {
                text += "\n" + id + " of " + player->name + ":";
                const std::pair<const char*, const decltype(player->deck)*> zones[] = {
                    {"deck", &player->deck},
                    {"hand", &player->hand},
                    {"scrap", &player->scrapPile},
                    {"awaiting", &player->cardsAwaitingPlacement},
                    {"being played", &player->cardsBeingPlayed}};
                for (const auto& [name, zone] : zones)
                    text += std::string(" ") + name + " " +
                            std::to_string(std::count_if(zone->begin(), zone->end(),
                                                         [&](const auto& card) { return card && card->id == id; }));
                const auto units = state.getPlayerUnits(player == &state.player1 ? Player::player1 : Player::player2);
                for (const CardActivation& play : game.activations().pendingActivations())
                    if (play.card->id == id)
                        text += std::string(" [pending play, from hand ") + (play.fromHand ? "yes" : "no") + "]";
                if (const auto& shown = game.activations().currentActivation(); shown && shown->card->id == id)
                    text += std::string(" [shown play, from hand ") + (shown->fromHand ? "yes" : "no") + "]";
                text += " board " + std::to_string(std::count_if(units.begin(), units.end(), [&](const UnitRef& unit) {
                            return unit->card->id == id;
                        }));
            }
        }
        return text;
    }

    // The last lines of the match's log and of the console, to tell how a card went missing.
    std::string recentLines(const GameState& state) const {
        std::string text = "\nmatch log:";
        for (std::size_t index = state.log.size() > 12 ? state.log.size() - 12 : 0; index < state.log.size(); ++index)
            text += "\n  " + state.log[index];
        text += "\nconsole:";
        for (std::size_t index = lines.size() > 40 ? lines.size() - 40 : 0; index < lines.size(); ++index)
            text += "\n  " + lines[index];
        return text;
    }

    // One match; returns the failure, empty when it reached game over cleanly.
    std::string playOne(std::uint64_t seed, int cycles) {
        seed_ = seed;
        lastCycle_ = 0;
        trace_ = kTraceStart;
        DebugGameplayScreen screen(GameModeSelection{});
        // The announcements run at top speed: every wait of the match is shorter, none is skipped.
        AnimationConfig::instance().setSpeedMultiplier(AnimationConfig::kMinMultiplier);
        // A small window: every repaint of a whole match costs less, and every part of the screen still shows.
        screen.resize(960, 540);
        // Laid out and shown as on a desktop, but not drawn: painting would cost most of a whole match, and
        // no click needs a picture (the board, the hand and the popup take their geometry from the layout).
        const UnpaintedWindows unpainted;
        screen.show();
        for (int waited = 0; waited < 1200 && !(screen.body() && !screen.isLoading()); ++waited)
            advance(50);
        if (!screen.body())
            return "no game screen";
        UnifiedGameController& c = *screen.controller();
        UnifiedGameScreenBody& body = *screen.body();
        ClickingPersonDriver driver(body, c, time.clock());
        // The work a click starts is looked at once a frame, not every virtual millisecond.
        driver.waitStepMs = 16;
        Random random(seed * 7919 + 1);
        const GameState& state = c.match().state();
        std::optional<std::map<std::string, int>> dealt;
        std::optional<MatchInvariants> invariants;
        std::map<std::string, int> heldBefore;
        std::string handBefore;
        std::string key = progressKey(c);
        std::int64_t lastProgress = time.clock().nowMs();
        int clicksSinceProgress = 0;
        std::string lastClick = "none";
        // After 30 s standing still: the pass of trying each offered click once (0: clicking at random).
        int sweepPass = 0;
        std::set<std::string> triedInSweep;
        const QPointer<UnifiedGameScreenBody> played = &body;
        for (int click = 0; click < kClickerClickLimit && state.phase != GamePhase::gameOver; ++click) {
            if (state.turnNumber != lastCycle_ && cycles > 1)
                std::cout << "seed " << seed << ": cycle " << state.turnNumber << std::endl;
            lastCycle_ = state.turnNumber;
            if (state.turnNumber > cycles)
                return cycles < kClickerCycleLimit ? std::string()
                                                   : "no game over by cycle " + std::to_string(kClickerCycleLimit);
            // The decks are counted once they are dealt and the match runs.
            if (!dealt && c.status().turnProcessingStarted()) {
                dealt = cardCensus(c.match(), true);
                invariants.emplace(state);
            }
            const std::vector<std::vector<OfferedClick>> kinds = offered(body, c);
            // Standing still, the clicker tries each thing offered in turn instead of drawing at random.
            const OfferedClick* chosen = nullptr;
            if (sweepPass > 0) {
                for (const auto& kind : kinds)
                    for (const OfferedClick& click : kind)
                        if (!chosen && triedInSweep.insert(click.what).second)
                            chosen = &click;
                if (kinds.empty())
                    return "the match stood still for 30 s (" + std::to_string(clicksSinceProgress) +
                           " clicks), and the screen offers nothing, at " + describe(c, kinds);
                if (!chosen) {
                    if (++sweepPass > kClickerSweepPasses)
                        return "the match stood still for 30 s (" + std::to_string(clicksSinceProgress) +
                               " clicks), and trying everything offered " + std::to_string(kClickerSweepPasses) +
                               " times moved nothing, at " + describe(c, kinds);
                    triedInSweep.clear();
                    continue;
                }
            } else if (!kinds.empty()) {
                const std::vector<OfferedClick>& kind = kinds[random.nextInt(static_cast<int>(kinds.size()))];
                chosen = &kind[random.nextInt(static_cast<int>(kind.size()))];
            }
            if (chosen) {
                lastClick = chosen->what;
                if (chosen->widget)
                    driver.clickWidget(chosen->widget, chosen->at);
                ++clicksSinceProgress;
            }
            // Clicks come quickly, so that a match stands still only when no click moves it on.
            advance(10);
            // The screen still shows the match the clicker plays: nothing it clicked dropped it for another.
            if (!played)
                return "the match was dropped after a click on " + lastClick;
            if (dealt) {
                std::map<std::string, int> census = cardCensus(c.match());
                // The poker gambit holds the top cards of both decks until its winner has chosen.
                if (c.dialogs().pendingPokerGambit())
                    for (const auto* hand : {&c.dialogs().pendingPokerGambit()->playerCards,
                                             &c.dialogs().pendingPokerGambit()->opponentCards})
                        for (const PokerCard& card : *hand)
                            ++census[card.card->id];
                const std::string lost = lostCards(*dealt, census);
                if (!lost.empty())
                    return "cards lost: " + lost + "after a click on " + lastClick + " (lost before it: " +
                           (lostCards(*dealt, heldBefore).empty() ? "none" : lostCards(*dealt, heldBefore)) +
                           "; the person's hand before it: " + handBefore + ") at " + describe(c, kinds) +
                           zonesOf(c.match(), *dealt, census) + recentLines(state);
                heldBefore = census;
                handBefore.clear();
                for (const auto& card : state.getPlayerState(c.interaction()->humanPlayer()).hand)
                    handBefore += card->id + " ";
                handBefore += "| waiting for a cell: ";
                for (const auto& card : state.getPlayerState(c.interaction()->humanPlayer()).cardsAwaitingPlacement)
                    handBefore += card->id + " ";
                handBefore += "| board: ";
                for (const UnitRef& unit : state.getPlayerUnits(c.interaction()->humanPlayer()))
                    handBefore += unit->card->id + " ";
                for (const std::string& broken : invariants->violations(state))
                    return broken + " at " + describe(c, kinds);
            }
            const std::string now = progressKey(c);
            traceStep(lastClick + '|' + now);
            if (now != key) {
                key = now;
                lastProgress = time.clock().nowMs();
                clicksSinceProgress = 0;
                sweepPass = 0;
            } else if (sweepPass == 0 && time.clock().nowMs() - lastProgress > kClickerStandStillMs) {
                sweepPass = 1;
                triedInSweep.clear();
            }
        }
        return state.phase == GamePhase::gameOver ? std::string() : "no game over after the click limit";
    }

    // A fingerprint of the match as played (each click and where the match stood after it): two runs of a
    // seed that print the same one played the same match.
    void traceStep(const std::string& step) {
        for (const char byte : step)
            trace_ = (trace_ ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
    }
    static constexpr std::uint64_t kTraceStart = 14695981039346656037ULL;

    std::uint64_t seed_ = 1;
    int lastCycle_ = 0;
    std::uint64_t trace_ = kTraceStart;
};

TEST_F(RandomClickerMatchTest, SeededMatchesReachGameOverWithoutStandingStillOrLosingACard) {
    const bool whole = qEnvironmentVariableIsSet("QUORVANE_CLICKER_SEEDS");
    const int seeds = whole ? qEnvironmentVariableIntValue("QUORVANE_CLICKER_SEEDS") : kClickerCiSeeds;
    const int first = std::max(1, qEnvironmentVariableIntValue("QUORVANE_CLICKER_FIRST_SEED"));
    for (int seed = first; seed < first + seeds; ++seed) {
        const auto started = std::chrono::steady_clock::now();
        const std::string failure =
            playOne(static_cast<std::uint64_t>(seed), whole ? kClickerCycleLimit : kClickerCiCycles);
        EXPECT_TRUE(failure.empty()) << "seed " << seed << ": " << failure;
        // A line per match: how it ended, how long it took and its fingerprint (the same in every run).
        std::cout
            << "seed " << seed << ": " << (failure.empty() ? (whole ? "game over" : "played") : "failed")
            << " at cycle " << lastCycle_ << " after "
            << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()
            << " ms, trace " << std::hex << trace_ << std::dec << std::endl;
    }
}

}  // namespace
}  // namespace quorvane::testing
