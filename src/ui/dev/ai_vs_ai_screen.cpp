/*
 * Runs AI against AI matches one after another, moving between a loading, a set-up, an error and a
 * match view. startGame() creates a match and hands it to runMatch(), which loads the cards,
 * initializes it, and has runSetupAndStart() make the opening moves. Every way out of a match goes
 * through dropMatch(), which also raises generation_ so that a runMatch() still waiting knows it
 * is out of date. rebuild() derives the view from loading_, setupShown_ and the controller's
 * status, so state is changed first and rebuild() called after.
 */
#include "ui/dev/ai_vs_ai_screen.h"

#include <QDateTime>
#include <QScrollArea>
#include <QTimer>

#include "ai/ai_personality.h"
#include "content/map_loader.h"
#include "controller/match_view.h"
#include "controller/owned_match.h"
#include "foundation/later_queue.h"
#include "foundation/random.h"
#include "foundation/task_guard.h"
#include "ui/dev/ai_control_panel.h"
#include "ui/dev/ai_vs_ai_setup_view.h"
#include "ui/dev/console_line_capture.h"
#include "ui/dev/dev_page.h"
#include "ui/game/battle_log_text.h"
#include "ui/game/selection_popup.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/message_bar.h"
#include "ui/shell/dev_log.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {

AIvsAIUnifiedScreen::AIvsAIUnifiedScreen(QWidget* parent) : QWidget(parent), sources_(DevMatchSources::current()) {
    page_ = new DevPage(this);
    setupArea_ = new QScrollArea(this);
    setupArea_->setWidgetResizable(true);
    setupArea_->setFrameShape(QFrame::NoFrame);
    setupArea_->setStyleSheet(
        QStringLiteral("QScrollArea { background: %1; }").arg(theme::css(theme::colors::devBackground)));
    setup_ = new AIvsAISetupView(choices_, [this] { startGame(); });
    setup_->setObjectName(QStringLiteral("setupRoot"));
    setup_->setStyleSheet(QStringLiteral("#setupRoot { background: %1; } QLabel { background: transparent; }")
                              .arg(theme::css(theme::colors::devBackground)));
    setupArea_->setWidget(setup_);
    message_ = new MessageBar(this);
    rebuild();
    spawnDetached(loadPersonalities(), "AIvsAI");
}

// The match is dropped while the members are still there, which also takes away the hooks that
// point back at this screen.
AIvsAIUnifiedScreen::~AIvsAIUnifiedScreen() {
    *alive_ = false;
    dropMatch(false);
}

QString AIvsAIUnifiedScreen::messageText() const {
    return message_->shownText();
}

// Loads the personalities while the loading view is up, then opens the next view. Both a failed
// load and a missing source pass an empty list to offer(), which then puts the default personality
// on offer, so set-up can always be used.
QCoro::Task<void> AIvsAIUnifiedScreen::loadPersonalities() {
    const std::weak_ptr<bool> alive = alive_;
    loading_ = true;
    rebuild();
    DevMatchSources::Personalities loaded;
    bool failed = false;
    try {
        if (sources_.loadPersonalities)
            loaded = co_await sources_.loadPersonalities();
    } catch (const TaskCancelled&) {
        // Cancellation must reach whoever runs the task; the handler below would otherwise be able
        // to take it for a failed load.
        throw;
    } catch (const std::exception& error) {
        devLog(ManagementLogLevel::error, std::string("[AIvsAI] Failed to load personalities: ") + error.what());
        failed = true;
    }
    // The screen may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (alive.expired())
        co_return;
    choices_.offer(failed ? DevMatchSources::Personalities{} : std::move(loaded));
    loading_ = false;
    rebuild();
}

// Starts a match from the current choices, whether asked by the set-up, by Retry or by the
// automatic restart. Any earlier match is dropped first, and random seats are drawn anew each
// time, so restarts can bring different opponents.
void AIvsAIUnifiedScreen::startGame() {
    if (!choices_.canStart())
        return;
    dropMatch(false);
    setupShown_ = false;
    const auto player1 = choices_.resolve(1, sources_.pick);
    const auto player2 = choices_.resolve(2, sources_.pick);
    // A source may supply its own context; without one the match gets the shared clock and map
    // data and a random generator of its own.
    std::shared_ptr<MatchContext> context = sources_.makeContext ? sources_.makeContext() : nullptr;
    if (!context)
        context = std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(),
                                                 MapLoader::instance().mapData());
    if (!context->diagnostics)
        context->diagnostics = [](const std::string& line) { Log::text(line); };
    std::shared_ptr<OwnedMatch> controller =
        OwnedMatch::create(GameModeConfig::aiVsAi(choices_.autoRestart, player1, player2, choices_.speed), context);
    controller_ = controller;
    // The hooks belong to the match, which can outlive this screen, so they check this weak
    // pointer before using the captured screen.
    const std::weak_ptr<bool> alive = alive_;
    controller->screenHooks().onError = [this, alive](const std::string& text) {
        if (!alive.expired())
            showError(text);
    };
    controller->view().onChanged(this, [this] { scheduleRebuild(); });
    controller->screenHooks().onAutoRestart = [this, alive] {
        if (!alive.expired())
            autoRestartGame();
    };
    // Cleared before the capture starts, so that the log begins with this match's own lines.
    controller->status().battleLogLines().clear();
    // Lines printed from here until this match is dropped go to its battle log as well.
    OwnedMatch* kept = controller.get();
    // The capture holds a plain pointer to the match. That works because dropMatch() destroys the
    // capture before it lets the controller go.
    capture_ = std::make_unique<ConsoleLineCapture>([kept](const std::string& line) {
        kept->status().battleLogLines().push_back(battleLogEntry(QTime::currentTime(), line));
    });
    rebuild();
    // The generation passed on is the one dropMatch() has just set, which ties this run to this
    // match.
    spawnDetached(runMatch(controller, generation_), "AIvsAI");
}

// Takes one match from loading its cards to its first turn. The controller is taken by value, so
// the coroutine keeps the match alive across its waits even if the screen drops it meanwhile.
QCoro::Task<void> AIvsAIUnifiedScreen::runMatch(std::shared_ptr<OwnedMatch> controller, std::uint64_t generation) {
    const std::weak_ptr<bool> alive = alive_;
    // Tells whether this run still serves the match on screen. The order matters: alive comes
    // first because generation_ belongs to the screen. If a run started as generation 3 and New
    // Game has since raised the count to 4, the run stops at its next check.
    const auto current = [this, alive, generation, &controller] {
        return !alive.expired() && generation == generation_ && !controller->isDisposed();
    };
    try {
        OwnedMatch::CardPool pool;
        if (sources_.loadCards)
            pool = co_await sources_.loadCards(true);
        // Checked after each wait, since the user may have left or started another match in the
        // meantime.
        if (!current())
            co_return;
        co_await controller->initialize(std::move(pool));
        if (!current())
            co_return;
        if (const MatchView view = controller->view(); view.hasMatch()) {
            // The spectator's view: the board and log follow the chosen seat's sight.
            if (controller->config().isSpectator && !view.person().selection().isSpectatorMode)
                controller->enableSpectatorMode();
            // Brings back the vision that dropMatch(true) saved from the previous match.
            controller->screen().actions.setVisionMode(choices_.vision);
        }
        // Initialization can also fail without throwing, by leaving an error in the status.
        // rebuild() then shows the error view, and the opening moves are skipped.
        rebuild();
        if (!controller->status().initError())
            runSetupAndStart();
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        Log::line("AIvsAI", std::string("Match failed to start: ") + error.what());
        if (!current())
            co_return;
        // Both calls are needed: rebuild() keeps showing the loading view for as long as the
        // status says it is initializing, even with an error set.
        controller->status().setInitError(std::string("Failed to initialize: ") + error.what());
        controller->status().setIsInitializing(false);
        rebuild();
    }
}

// Plays the opening that no person is there to play: it finishes the mulligan for both seats,
// places the pieces of the current seat and sets the turns going.
void AIvsAIUnifiedScreen::runSetupAndStart() {
    if (!controller_)
        return;
    OwnedMatch& controller = *controller_;
    for (Player seat : {Player::player1, Player::player2})
        controller.post(game_action::MulliganDone{seat, false});
    controller.screen().actions.endMulliganPhase();
    // The phase is read only after the mulligan has been ended, and pieces are placed only if the
    // match is then in set-up.
    if (const MatchView view = controller.view(); view.hasMatch() && view.phase() == GamePhase::setup) {
        // The champion of the seat placing now on its fixed cell, then its castle; refusals are ignored.
        const Player seat = view.currentSeat();
        controller.post(game_action::PlaceChampion{seat, Position{13, 7}});
        controller.post(game_action::PlaceCastle{seat, Position{14, 7}});
    }
    // Not awaited: turn processing goes on by itself while this function returns and the view is
    // rebuilt.
    spawnDetached(controller.startTurnProcessing(), "AIvsAI");
    rebuild();
}

// Returns to the set-up view, carrying over the vision chosen during the match.
void AIvsAIUnifiedScreen::newGame() {
    dropMatch(true);
    setupShown_ = true;
    rebuild();
}

// Called by the match's own countdown. A screen that is not visible ignores it and keeps the
// finished match. Otherwise the loading view stands in until the next match is ready, without a
// stop at set-up.
void AIvsAIUnifiedScreen::autoRestartGame() {
    if (!isVisible())
        return;
    dropMatch(true);
    setupShown_ = false;
    rebuild();
    // The countdown's own step is still running: the next match starts after it.
    QTimer::singleShot(0, this, [this] { startGame(); });
}

void AIvsAIUnifiedScreen::close() {
    dropMatch(false);
    // Pops only when this screen is the current page and another lies beneath it, so it never
    // removes someone else's page or the last one.
    if (Router* router = Router::of(this); router && router->depth() > 1 && router->currentPage() == this)
        router->pop();
}

// Takes down the current match, if any; calling it without one is harmless. The steps are ordered:
// outdate the running coroutine, stop the line capture, remove the widgets, save the vision,
// unhook the callbacks, and only then dispose of the controller.
void AIvsAIUnifiedScreen::dropMatch(bool keepVision) {
    ++generation_;
    capture_.reset();
    // panel_ is built inside body_, so the two pointers are cleared together. The widgets vanish
    // at once but are deleted later, as the call may come from within one of their handlers.
    if (body_) {
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
        panel_ = nullptr;
    }
    if (!controller_)
        return;
    // The vision has to be read before dispose(), while the match can still be asked.
    if (const MatchView view = controller_->view(); keepVision && view.hasMatch())
        choices_.vision = view.person().selection().visionMode;
    // Cleared before dispose(), so that nothing the match does while closing can call back into
    // this screen.
    controller_->screenHooks().onError = nullptr;
    controller_->screenHooks().onAutoRestart = nullptr;
    controller_->dispose();
    // The controller may be the one calling (its countdown): it is let go on a later turn, by the later-work
    // queue, which the program drains at quit. No event of Qt's own may hold it: one still queued at the end
    // is destroyed while Qt locks its event queue, and a controller that posts as it goes would wait for ever.
    LaterQueue::post([kept = std::move(controller_)] {});
    controller_.reset();
}

void AIvsAIUnifiedScreen::showError(const std::string& text) {
    if (isVisible())
        message_->showMessage(QString::fromStdString(text));
}

void AIvsAIUnifiedScreen::scheduleRebuild() {
    rebuildLater_.schedule();
}

// Picks the view and brings the widgets in line with it. Loading wins over set-up, and set-up over
// any match; with neither flag set and no controller, as between two automatic matches, the
// loading view remains. It can be called at any time, and an existing match body is kept and
// refreshed, not built again.
void AIvsAIUnifiedScreen::rebuild() {
    View next = View::loading;
    if (loading_)
        next = View::loading;
    else if (setupShown_)
        next = View::setup;
    else if (controller_ && !controller_->status().isInitializing())
        next = controller_->status().initError() ? View::error : View::match;
    view_ = next;
    if (next != View::match && body_) {
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
        panel_ = nullptr;
    }
    page_->clearButtons();
    if (next == View::loading) {
        page_->setContent(QStringLiteral("AI vs AI"), 0, {},
                          {{controller_ ? QString::fromStdString(controller_->status().statusMessage())
                                        : QStringLiteral("Loading..."),
                            theme::colors::loadingNote}});
    } else if (next == View::setup) {
        page_->setContent(QStringLiteral("AI vs AI - Setup"), 0, {}, {});
        setup_->refresh();
    } else if (next == View::error) {
        page_->setContent(QStringLiteral("AI vs AI - Error"), 0xe000, {},
                          {{QString::fromStdString(controller_->status().initError().value_or("Unknown error")),
                            theme::colors::errorText}});
        // The restart waits for the next turn of the event loop because startGame() rebuilds the
        // page and clears its buttons, including the one whose click is being handled.
        connect(page_->addButton(QStringLiteral("Retry"), theme::icons::refresh, theme::colors::devRetryButton),
                &QAbstractButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { startGame(); }); });
        connect(page_->addButton(QStringLiteral("Back to Menu"), theme::icons::arrowBack, theme::colors::plainButton),
                &QAbstractButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { close(); }); });
    } else if (!body_) {
        const MatchScreen match = controller_->screen();
        // Deferred for the same reason: both actions take down the body that holds the clicked
        // button.
        const auto onNewGame = [this] { QTimer::singleShot(0, this, [this] { newGame(); }); };
        const auto onBack = [this] { QTimer::singleShot(0, this, [this] { close(); }); };
        body_ = new UnifiedGameScreenBody(
            match,
            [this, match, onNewGame, onBack](QWidget* parent) {
                panel_ = new AIControlPanel(
                    match.view, match.actions, onNewGame, onBack, [this] { scheduleRebuild(); }, parent);
                return panel_;
            },
            UnifiedGameScreenBody::Options{onNewGame, onBack, false, std::nullopt}, this);
        // The factory above must have set panel_ by now; from here on the panel is refreshed
        // whenever the body is.
        connect(body_, &UnifiedGameScreenBody::refreshed, panel_, &AIControlPanel::refresh);
        body_->setGeometry(rect());
        body_->show();
    } else if (panel_) {
        panel_->refresh();
    }
    // The set-up view keeps its title bar from the page above it.
    page_->setVisible(next != View::match);
    page_->setGeometry(rect());
    setupArea_->setVisible(next == View::setup);
    // The top 56 pixels stay free for the page's title bar.
    setupArea_->setGeometry(rect().adjusted(0, 56, 0, 0));
    setupArea_->raise();
    message_->place();
    // Raised last, so that messages lie above the set-up area and a newly made match body.
    message_->raise();
}

// These widgets are in no layout, so each gets its geometry here, with the same 56 pixels kept
// free as in rebuild().
void AIvsAIUnifiedScreen::resizeEvent(QResizeEvent*) {
    page_->setGeometry(rect());
    setupArea_->setGeometry(rect().adjusted(0, 56, 0, 0));
    if (body_)
        body_->setGeometry(rect());
    message_->place();
}

}  // namespace quorvane
