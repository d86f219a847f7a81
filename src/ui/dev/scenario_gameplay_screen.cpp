/*
 * Runs one scenario from loading to its result and lets the person retry or leave. A start is a
 * coroutine that makes a controller, loads the cards and initialises the match; its progress is
 * kept in loading_, error_ and controller_, from which rebuild derives the view to show. A restart
 * or the screen's end can overtake a start, so each start carries the generation_ it began with
 * and gives up once that number has moved on.
 */
#include "ui/dev/scenario_gameplay_screen.h"

#include <QTimer>

#include "controller/match_view.h"
#include "controller/owned_match.h"
#include "foundation/task_guard.h"
#include "ui/dev/dev_page.h"
#include "ui/dev/scenario_action_panel.h"
#include "ui/game/selection_popup.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/message_bar.h"
#include "ui/shell/dev_log.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {

ScenarioGameplayScreen::ScenarioGameplayScreen(ScenarioDefinition scenario, QWidget* parent)
    : QWidget(parent), scenario_(std::move(scenario)), sources_(DevMatchSources::current()) {
    page_ = new DevPage(this);
    message_ = new MessageBar(this);
    // page_ and message_ must exist by now, since rebuild uses both. The coroutine started next
    // gets the present generation_, 0 for this first start.
    rebuild();
    spawnDetached(initializeScenario(generation_), "Scenario");
}

ScenarioGameplayScreen::~ScenarioGameplayScreen() {
    *alive_ = false;
    dropMatch();
}

QString ScenarioGameplayScreen::messageText() const {
    return message_->shownText();
}

// The body goes first because its widgets work on the controller's view and actions. The error
// hook is cleared before dispose, so nothing reported through it during the teardown reaches this
// screen. A start still running holds its own shared pointer, so reset does not destroy the
// controller under it.
void ScenarioGameplayScreen::dropMatch() {
    // A start still awaiting finds another generation and stops there.
    ++generation_;
    delete body_;
    body_ = nullptr;
    panel_ = nullptr;
    if (controller_) {
        controller_->screenHooks().onError = nullptr;
        controller_->dispose();
        controller_.reset();
    }
}

// dropMatch has to come before the new start: it raises generation_, say from 0 to 1, so the old
// start carrying 0 fails its check while the new one is given 1. With controller_ empty, rebuild
// shows the plain loading text.
void ScenarioGameplayScreen::restartScenario() {
    dropMatch();
    error_.reset();
    loading_ = true;
    rebuild();
    spawnDetached(initializeScenario(generation_), "Scenario");
}

void ScenarioGameplayScreen::close() {
    dropMatch();
    // Pops only while this page is the current one and another lies beneath it; otherwise the
    // match is dropped but the page stays.
    if (Router* router = Router::of(this); router && router->depth() > 1 && router->currentPage() == this)
        router->pop();
}

void ScenarioGameplayScreen::later(void (ScenarioGameplayScreen::*step)()) {
    // Buttons inside the body call this: the body must outlive their click.
    QTimer::singleShot(0, this, [this, step] { (this->*step)(); });
}

QCoro::Task<void> ScenarioGameplayScreen::initializeScenario(std::uint64_t generation) {
    // A weak pointer does not keep alive_ going, so it expires with the screen. The check must
    // look at it before reading generation_, which belongs to the screen and may be gone.
    const std::weak_ptr<bool> alive = alive_;
    // The screen is still there and this is still its current start.
    const auto current = [this, alive, generation] { return !alive.expired() && generation == generation_; };
    loading_ = true;
    error_.reset();
    rebuild();
    try {
        std::shared_ptr<OwnedMatch> controller = OwnedMatch::create(
            GameModeConfig::scenarioMatch(scenario_), sources_.makeContext ? sources_.makeContext() : nullptr);
        controller_ = controller;
        controller->screenHooks().onError = [this, alive](const std::string& text) {
            if (!alive.expired())
                showError(text);
        };
        controller->view().onChanged(this, [this] { scheduleRebuild(); });
        OwnedMatch::CardPool pool;
        if (sources_.loadCards)
            pool = co_await sources_.loadCards(false);
        if (!current())
            co_return;
        // The controller stays alive here until its initialisation returns, even if the screen lets go of
        // it meanwhile; a disposed controller is not looked at again.
        co_await controller->initialize(std::move(pool));
        if (!current() || controller->isDisposed())
            co_return;
        loading_ = false;
        rebuild();
        devLogInfo("[Scenario] Started: " + scenario_.name);
    } catch (const TaskCancelled&) {
        // Passed on, so that a cancelled start is not shown as an error.
        throw;
    } catch (const std::exception& failure) {
        // The failure is logged even when the start is out of date; only the current one may
        // change the view.
        devLog(ManagementLogLevel::error, std::string("[Scenario] Failed to start: ") + failure.what());
        if (!current())
            co_return;
        loading_ = false;
        error_ = failure.what();
        rebuild();
    }
}

void ScenarioGameplayScreen::showError(const std::string& text) {
    if (isVisible())
        message_->showMessage(QString::fromStdString(text));
}

void ScenarioGameplayScreen::scheduleRebuild() {
    rebuildLater_.schedule();
}

void ScenarioGameplayScreen::rebuild() {
    const QString title = QStringLiteral("Scenario: ") + QString::fromStdString(scenario_.name);
    // The order sets the priority: a start in progress hides an old error, a failure caught in
    // initializeScenario comes before one the controller reports, and a winner counts only once
    // neither applies. Having no controller also reads as loading.
    View next = View::match;
    if (loading_)
        next = View::loading;
    else if (error_)
        next = View::error;
    else if (!controller_ || controller_->status().isInitializing())
        next = View::loading;
    else if (controller_->status().initError())
        next = View::error;
    else if (controller_->view().result().winnerName())
        next = View::gameOver;

    if (next != View::match && body_) {
        // The game-over view replaces the match; the body goes on a later turn (its children may be the
        // ones reporting).
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
        panel_ = nullptr;
    }
    view_ = next;
    // The error and game-over views add their buttons anew on each rebuild, so without this they
    // would pile up.
    page_->clearButtons();
    switch (next) {
        case View::loading:
            page_->setContent(title, 0, {},
                              {{controller_ ? QString::fromStdString(controller_->status().statusMessage())
                                            : QStringLiteral("Loading scenario..."),
                                theme::colors::loadingNote}});
            break;
        case View::error: {
            const QString text = QString::fromStdString(error_ ? *error_
                                                        : controller_ && controller_->status().initError()
                                                            ? *controller_->status().initError()
                                                            : "Unknown error");
            page_->setContent(title, 0xe000, {}, {{text, theme::colors::errorText}});
            connect(page_->addButton(QStringLiteral("Retry"), theme::icons::refresh, theme::colors::devRetryButton),
                    &QAbstractButton::clicked, this, [this] { later(&ScenarioGameplayScreen::restartScenario); });
            connect(page_->addButton(QStringLiteral("Back"), theme::icons::arrowBack, theme::colors::plainButton),
                    &QAbstractButton::clicked, this, [this] { later(&ScenarioGameplayScreen::close); });
            break;
        }
        case View::gameOver: {
            // The result holds the winner's name, so success is a match with the name of seat 1; a
            // win by the other seat counts as failed.
            const bool success =
                controller_->view().result().winnerName() == controller_->view().playerName(Player::player1);
            const quint32 color = success ? theme::colors::scenarioWon : theme::colors::scenarioLost;
            page_->setContent(
                title, 0, success ? QStringLiteral("✅") : QStringLiteral("❌"),
                {{success ? QStringLiteral("Scenario Complete!") : QStringLiteral("Scenario Failed"), color, 28, true},
                 {QStringLiteral("Turns: %1").arg(controller_->status().aiTurnCount()), theme::colors::softText, 16}});
            connect(page_->addButton(QStringLiteral("Retry"), theme::icons::refresh, theme::colors::devRetryButton),
                    &QAbstractButton::clicked, this, [this] { later(&ScenarioGameplayScreen::restartScenario); });
            connect(page_->addButton(QStringLiteral("Back to Scenarios"), theme::icons::arrowBack,
                                     theme::colors::plainButton),
                    &QAbstractButton::clicked, this, [this] { later(&ScenarioGameplayScreen::close); });
            break;
        }
        case View::match:
            // The body is made once per match and kept through later rebuilds, which then only
            // refresh the panel.
            if (!body_) {
                const MatchScreen match = controller_->screen();
                body_ = new UnifiedGameScreenBody(
                    match,
                    [this, match](QWidget* parent) {
                        // The body has to run this factory inside its constructor, because the
                        // connect that follows needs panel_ set.
                        panel_ = new ScenarioActionPanel(
                            match.view, match.actions, scenario_.name,
                            [this] { later(&ScenarioGameplayScreen::restartScenario); },
                            [this] { later(&ScenarioGameplayScreen::close); }, parent);
                        return panel_;
                    },
                    UnifiedGameScreenBody::Options{}, this);
                connect(body_, &UnifiedGameScreenBody::refreshed, panel_, &ScenarioActionPanel::refresh);
                // A recorded winner brings the game-over view at once.
                match.view.onChanged(body_, [this] {
                    if (controller_ && controller_->view().result().winnerName())
                        scheduleRebuild();
                });
                body_->setGeometry(rect());
                body_->show();
            }
            if (panel_)
                panel_->refresh();
            break;
    }
    page_->setVisible(next != View::match);
    page_->setGeometry(rect());
    message_->place();
    // A new body is stacked above its older siblings, so the message bar is lifted back on top.
    message_->raise();
}

// No layout manages these children, so their geometry follows the screen by hand, here and in
// rebuild.
void ScenarioGameplayScreen::resizeEvent(QResizeEvent*) {
    page_->setGeometry(rect());
    if (body_)
        body_->setGeometry(rect());
    message_->place();
}

}  // namespace quorvane
