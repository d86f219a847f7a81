/*
 * Runs two AI bots against each other on a real game server and shows the match from the first
 * bot's side, with a log of what happens. The form gives addresses, accounts and personalities;
 * startTest() copies them into a Run, and runTest() takes both accounts through sign-in, deck
 * upload and matchmaking before startBots() connects them. The second bot plays without a display
 * and waits until the first can take messages. What one attempt owns lives in its Run, and
 * callbacks compare it with the screen's current run so that late ones are ignored. rebuild()
 * picks the visible page from the screen's flags, and stopTest() ends the run and returns to the
 * form.
 */
#include "ui/dev/online_bot_test_screen.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "ai/ai_personality.h"
#include "content/map_loader.h"
#include "controller/match_view.h"
#include "controller/online_bot_seat.h"
#include "foundation/clock.h"
#include "foundation/later_queue.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/task_guard.h"
#include "net/game_connection.h"
#include "net/game_server_address.h"
#include "net/online_bot_client.h"
#include "ui/dev/dev_page.h"
#include "ui/game/log/inline_action_log_widget.h"
#include "ui/game/selection_popup.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/message_bar.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr char16_t kWifiIcon = 0xe63e;
constexpr char16_t kPlayIcon = 0xe037;
constexpr char16_t kStopIcon = 0xe047;
constexpr char16_t kErrorIcon = 0xe000;
// place() takes this height from the bottom of the window for the log and leaves the rest to the
// match body.
constexpr int kLogStripHeight = 120;
// Limit for each of the two early-message buffers. Once one holds 256 messages the later ones are
// dropped, so the oldest survive and keep their order.
constexpr std::size_t kMaxEarlyBotMessages = 256;
constexpr const char* kViewerName = "Bot 1 (Viewer)";
constexpr const char* kHeadlessName = "Bot 2 (Headless)";

// Text for the error page: an exception whose what() is "timeout" reads "Exception: timeout".
std::string botFailureText(const std::exception& error) {
    return std::string("Exception: ") + error.what();
}

QLabel* botSectionHeader(const QString& title, QWidget* parent) {
    auto* label = new QLabel(title, parent);
    label->setStyleSheet(theme::textStyle(theme::colors::botAccent) + QStringLiteral(" ") +
                         theme::fontSize(theme::type::lead) + QStringLiteral(" font-weight: bold; padding-top: 12px;"));
    return label;
}

// The action panel's title, cut with an ellipsis when the panel is narrow.
class BotPanelTitle : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Draws the text itself in place of QLabel, so the cut is worked out again at each paint and
    // follows the panel's width.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::white);
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
    }
};

}  // namespace

// The time comes first, to the millisecond: 09:05:03.007 with "Loading cards..." gives
// "[09:05:03.007] Loading cards...".
std::string onlineBotLogLine(const QTime& time, const std::string& message) {
    return "[" + time.toString(QStringLiteral("HH:mm:ss.zzz")).toStdString() + "] " + message;
}

// Everything of one test run; stopping it ends both bots' matches and connections.
struct OnlineBotTestScreen::Run {
    std::string apiBase;
    std::string gameServerUrl;
    // In this and the other two-element arrays index 0 is bot 1, the viewer, and index 1 is bot 2,
    // the headless one.
    std::array<std::string, 2> usernames;
    std::array<std::string, 2> passwords;
    std::array<std::shared_ptr<const AIPersonality>, 2> personalities;
    OwnedMatch::CardPool pool;
    std::unique_ptr<OnlineBotAccountSteps> steps;
    std::array<SyncedBotDeck, 2> decks;
    std::array<BotMatchRecord, 2> matches;
    std::unique_ptr<OnlineBotClient> botClient;
    std::unique_ptr<GameConnection> viewerConnection;
    std::unique_ptr<GameConnection> headlessConnection;
    std::unique_ptr<OnlineBotSeat> viewer;
    std::unique_ptr<OnlineBotSeat> headless;
    // Completed by the first GameStart the viewer receives; failed by a lost connection, the time
    // limit or stop(). Whoever settles it checks isCompleted() first, because several of these can
    // happen in one run.
    std::shared_ptr<Completer<GameStartMessage>> gameStart;
    // Holds the headless bot back: runHeadlessBot() waits for it before it builds its seat, and
    // startBots() completes it once the viewer's seat takes messages.
    std::shared_ptr<Completer<void>> viewerReady;
    // Messages that arrive before the seat can handle them; startBots() replays them in order of
    // arrival.
    std::vector<GameMessage> viewerEarly;
    std::vector<GameMessage> headlessEarly;
    // While false, incoming messages go to the early buffer; once true, they go straight to the
    // seat.
    bool viewerLinked = false;
    bool headlessLinked = false;
    // Set by the first GameStart, so that a repeated one does not start a second headless task.
    bool headlessStarting = false;
    // First taken from the matchmaking record, then replaced by the number that GameStart names.
    int viewerNumber = 1;
    std::unique_ptr<ScopedTimer> gameStartLimit;
    // The run's waits are wrapped in it, so disposing it in stop() reaches whichever step the run
    // is at.
    TaskGuard guard;
    bool stopped = false;

    // May be called more than once; later calls do nothing. The flag goes up before anything is
    // torn down, so a callback that fires meanwhile already sees a stopped run. The seats stop
    // before their connections close.
    void stop() {
        if (stopped)
            return;
        stopped = true;
        guard.dispose();
        gameStartLimit.reset();
        if (botClient)
            botClient->stop();
        for (auto* seat : {viewer.get(), headless.get()})
            if (seat)
                seat->stop();
        for (auto* connection : {viewerConnection.get(), headlessConnection.get()})
            if (connection) {
                // The callbacks are removed before disconnect(), so that closing the connection
                // does not come back as a message or as a "closed before GameStart" failure.
                connection->onMessage = nullptr;
                connection->onDisconnected = nullptr;
                connection->disconnect();
            }
        // Both completers are failed at the end, so that no task is left waiting for a game start
        // or a viewer that will not come.
        if (gameStart && !gameStart->isCompleted())
            gameStart->fail("Test stopped");
        if (viewerReady && !viewerReady->isCompleted())
            viewerReady->fail("Test stopped");
    }
};

OnlineBotTestScreen::OnlineBotTestScreen(QWidget* parent)
    : QWidget(parent),
      sources_(DevMatchSources::current()),
      settings_(OnlineBotSettings::load(AppModeConfig::current())) {
    page_ = new DevPage(this);
    formArea_ = new QScrollArea(this);
    formArea_->setWidgetResizable(true);
    formArea_->setFrameShape(QFrame::NoFrame);
    formArea_->setStyleSheet(
        QStringLiteral("QScrollArea { background: %1; }").arg(theme::css(theme::colors::devBackground)));
    // Fills formArea_ and takes the first field values from settings_, so both must exist by now.
    buildForm();
    logBox_ = new QPlainTextEdit(this);
    logBox_->setReadOnly(true);
    logBox_->setObjectName(QStringLiteral("botTestLog"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(theme::type::logPoints);
    logBox_->setFont(mono);
    logBox_->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; } "
                       "QScrollBar:vertical { background: %4; width: 10px; margin: 0; } "
                       "QScrollBar::handle:vertical { background: %5; min-height: 24px; border-radius: 4px; } "
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }")
            .arg(theme::css(theme::colors::botLogFill), theme::css(theme::colors::botLogText),
                 theme::css(theme::colors::botLogOutline), theme::css(theme::colors::botScrollBar),
                 theme::css(theme::colors::botScrollHandle)));
    message_ = new MessageBar(this);
    rebuild();
    // The task runs at once up to its first wait and calls rebuild() itself, so the page, form,
    // log box and message bar that rebuild() touches must have been created before this line.
    spawnDetached(loadPersonalities(), "OnlineBotTest");
}

OnlineBotTestScreen::~OnlineBotTestScreen() {
    *alive_ = false;
    // The run is stopped first, while the body is still there. The body goes next, because it was
    // built on the screen of the viewer's match, and the screen's hold on the run is given up
    // last.
    if (run_)
        run_->stop();
    if (body_)
        delete body_;
    body_ = nullptr;
    run_.reset();
}

// Null until startBots() has made the viewer's seat; rebuild() reads null as "still initializing"
// and builds no match body.
UnifiedGameController* OnlineBotTestScreen::controller() const {
    return run_ && run_->viewer ? run_->viewer->controller() : nullptr;
}

UnifiedGameController* OnlineBotTestScreen::headlessController() const {
    return run_ && run_->headless ? run_->headless->controller() : nullptr;
}

QString OnlineBotTestScreen::messageText() const {
    return message_->shownText();
}

// Looks up by the name given to addField(), such as "Bot 1 Username", and returns null for an
// unknown one. startTest() uses the result unchecked, so its names must match those in buildForm()
// letter for letter.
QLineEdit* OnlineBotTestScreen::field(const QString& name) const {
    for (const auto& [label, edit] : fields_)
        if (label == name)
            return edit;
    return nullptr;
}

// Bots are counted from 1 here and from 0 in the arrays: bot 2 is lists_[1]. Other numbers give
// null.
QComboBox* OnlineBotTestScreen::personalityList(int bot) const {
    return bot == 1 || bot == 2 ? lists_[static_cast<std::size_t>(bot - 1)] : nullptr;
}

// Runs once, from the constructor. Later the form is only hidden and shown, so what was typed is
// still there after a test.
void OnlineBotTestScreen::buildForm() {
    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("botForm"));
    form_->setStyleSheet(
        QStringLiteral(
            "#botForm { background: %1; } QLabel { color: %2; background: transparent; } "
            "QLineEdit { background: %3; color: white; padding: 8px; border: 1px solid %4; border-radius: 6px; "
            "lineedit-password-character: 8226; } "
            "QComboBox { background: %3; color: white; padding: 6px; border: 1px solid %4; border-radius: 6px; } "
            "QComboBox::drop-down { border: none; width: 24px; } "
            "QComboBox QAbstractItemView { background: %3; color: white; selection-background-color: %5; }")
            .arg(theme::css(theme::colors::devBackground), theme::css(theme::colors::lightText),
                 theme::css(theme::colors::botFieldFill), theme::css(theme::colors::botFieldOutline),
                 theme::css(theme::colors::botChosenEntry)));
    auto* outer = new QHBoxLayout(form_);
    auto* column = new QWidget(form_);
    // The column grows to 600 pixels at most; the stretches on both sides take up the rest of a
    // wider window and keep it in the middle.
    column->setMaximumWidth(600);
    outer->addStretch();
    outer->addWidget(column, 1);
    outer->addStretch();
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(10);

    auto* header = new QWidget(column);
    header->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 10px;").arg(theme::css(theme::colors::botHeaderFill)));
    auto* headerRow = new QHBoxLayout(header);
    auto* wifi = new QLabel(theme::icon(kWifiIcon), header);
    wifi->setFont(theme::iconFont(theme::iconSize::picture));
    wifi->setStyleSheet(theme::textStyle(theme::colors::botAccent));
    auto* title = new QLabel(QStringLiteral("Online Bot Test"), header);
    title->setStyleSheet(QStringLiteral("color: white; ") + theme::fontSize(theme::type::banner) +
                         QStringLiteral(" font-weight: bold;"));
    headerRow->addWidget(wifi);
    headerRow->addWidget(title, 1);
    layout->addWidget(header);

    // Builds a label above an edit and registers the edit in fields_ under its name, which is how
    // startTest() finds it. The caller must put the returned box into a layout.
    const auto addField = [this](const QString& name, const QString& label, const std::string& value, bool obscure,
                                 QWidget* parent) {
        auto* box = new QWidget(parent);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->addWidget(new QLabel(label, box));
        auto* edit = new QLineEdit(QString::fromStdString(value), box);
        edit->setObjectName(name);
        if (obscure)
            edit->setEchoMode(QLineEdit::Password);
        boxLayout->addWidget(edit);
        fields_.emplace_back(name, edit);
        return box;
    };
    layout->addWidget(addField(QStringLiteral("API URL"), QStringLiteral("API URL"), settings_.apiUrl, false, column));
    layout->addWidget(addField(QStringLiteral("Game Server URL"), QStringLiteral("Game Server URL"),
                               settings_.gameServerUrl, false, column));
    for (int bot : {1, 2}) {
        layout->addWidget(botSectionHeader(QString::fromUtf8(bot == 1 ? kViewerName : kHeadlessName), column));
        auto* row = new QWidget(column);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        // The prefix makes the registered names unique, since both bots have a field labelled
        // "Username" and one labelled "Password".
        const QString prefix = QStringLiteral("Bot %1 ").arg(bot);
        rowLayout->addWidget(addField(prefix + QStringLiteral("Username"), QStringLiteral("Username"),
                                      bot == 1 ? "test" : "test2", false, row));
        rowLayout->addWidget(
            addField(prefix + QStringLiteral("Password"), QStringLiteral("Password"), settings_.password, true, row));
        layout->addWidget(row);
        layout->addWidget(new QLabel(QStringLiteral("Personality"), column));
        auto* list = new QComboBox(column);
        lists_[static_cast<std::size_t>(bot - 1)] = list;
        // The activated signal comes only from a choice by the user, not from setCurrentIndex(),
        // so rebuild() can restore the selection without ending up here. The row number is used as
        // an index into personalities_.
        connect(list, &QComboBox::activated, this, [this, bot](int index) {
            if (index >= 0 && static_cast<std::size_t>(index) < personalities_.size())
                botPersonalities_[static_cast<std::size_t>(bot - 1)] = personalities_[static_cast<std::size_t>(index)];
            scheduleRebuild();
        });
        layout->addWidget(list);
    }
    start_ = new GameActionButton(QStringLiteral("START TEST"), kPlayIcon, theme::colors::botStartButton, column);
    start_->setMinimumHeight(48);
    connect(start_, &QAbstractButton::clicked, this, [this] { startTest(); });
    layout->addSpacing(12);
    layout->addWidget(start_);
    layout->addStretch();
    // The scroll area takes ownership of form_, which was created without a parent.
    formArea_->setWidget(form_);
}

// Fills both personality lists and gives each bot a first choice. The loading page stays up until
// this is done, and a failed load is logged and replaced by the default personality instead of
// being shown as an error.
QCoro::Task<void> OnlineBotTestScreen::loadPersonalities() {
    const std::weak_ptr<bool> alive = alive_;
    personalitiesLoading_ = true;
    rebuild();
    DevMatchSources::Personalities loaded;
    try {
        if (sources_.loadPersonalities)
            loaded = co_await sources_.loadPersonalities();
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        // Uses no member of the screen, because the screen may have been destroyed during the
        // wait; that is checked only below.
        Log::line("OnlineBotTest", std::string("Failed to load personalities: ") + error.what());
        loaded.clear();
    }
    if (alive.expired())
        co_return;
    // A missing loader, a failed load and an empty result all end here with one default entry, so
    // that index 0 exists below.
    if (loaded.empty())
        loaded.push_back(std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality()));
    personalities_ = std::move(loaded);
    botPersonalities_[0] = personalities_[0];
    // With two or more personalities the bots start with different ones; with a single one they
    // share it.
    botPersonalities_[1] = personalities_.size() >= 2 ? personalities_[1] : personalities_[0];
    // The rows are added in the order of personalities_, as the selection handler relies on equal
    // indexes.
    for (QComboBox* list : lists_) {
        list->clear();
        for (const auto& personality : personalities_)
            list->addItem(QString::fromStdString(personality->character.name));
    }
    personalitiesLoading_ = false;
    rebuild();
}

// The line goes to three places: log_, whose being empty or not decides in rebuild() whether the
// box is shown, the application log without the time, and the box itself, which is then scrolled
// to its end.
void OnlineBotTestScreen::addLog(const std::string& message) {
    log_.push_back(onlineBotLogLine(QTime::currentTime(), message));
    Log::line("OnlineBotTest", message);
    logBox_->appendPlainText(QString::fromStdString(log_.back()));
    logBox_->verticalScrollBar()->setValue(logBox_->verticalScrollBar()->maximum());
}

// Only the busy page shows this text, and it reads it when the scheduled rebuild runs.
void OnlineBotTestScreen::setStatus(const std::string& text) {
    status_ = text;
    scheduleRebuild();
}

// Does nothing while a run is held that has not been stopped. A run that failed still counts as
// one until stopTest() lets it go.
void OnlineBotTestScreen::startTest() {
    if (run_ && !run_->stopped)
        return;
    setupShown_ = false;
    busy_ = true;
    error_.reset();
    log_.clear();
    logBox_->clear();
    auto run = std::make_shared<Run>();
    // Only the two addresses are trimmed. User names and passwords go out as typed, so a space at
    // either end counts.
    run->apiBase = field(QStringLiteral("API URL"))->text().trimmed().toStdString();
    run->gameServerUrl = field(QStringLiteral("Game Server URL"))->text().trimmed().toStdString();
    for (int bot : {1, 2}) {
        const QString prefix = QStringLiteral("Bot %1 ").arg(bot);
        run->usernames[static_cast<std::size_t>(bot - 1)] =
            field(prefix + QStringLiteral("Username"))->text().toStdString();
        run->passwords[static_cast<std::size_t>(bot - 1)] =
            field(prefix + QStringLiteral("Password"))->text().toStdString();
    }
    // A copy, so that a later choice in the form does not change a run already under way.
    run->personalities = botPersonalities_;
    const std::weak_ptr<bool> alive = alive_;
    // The log callback is owned by the run through steps, so it holds a plain pointer: a shared
    // one would keep the run alive for ever. The pointer is only compared with run_, which drops
    // lines from an earlier run.
    run->steps = std::make_unique<OnlineBotAccountSteps>(
        run->apiBase, settings_.serviceKey,
        [this, alive, raw = run.get()](const std::string& line) {
            if (!alive.expired() && run_.get() == raw)
                addLog(line);
        },
        sources_.clock);
    // Must come before runTest() starts, because the task begins at once and both its own check
    // and the log callbacks compare against run_.
    run_ = run;
    rebuild();
    spawnDetached(runTest(run), "OnlineBotTest");
}

// Takes both bots through one phase before the next begins. The order matters: the tokens are
// needed by the later steps, joining the queue needs the deck id that the upload returned, and
// both bots are queued before the wait for the first one's match. The shared pointer taken by
// value keeps the run alive while the task waits.
QCoro::Task<void> OnlineBotTestScreen::runTest(std::shared_ptr<Run> run) {
    const std::weak_ptr<bool> alive = alive_;
    // False once the screen is gone, another run has taken its place or this one was stopped. Both
    // endings of the task, good and bad, ask it before they change the page.
    const auto current = [this, alive, &run] { return !alive.expired() && run_ == run && !run->stopped; };
    try {
        // The bots' game tokens go to the typed address: the online hub's rule for the address a server
        // names holds for it too.
        if (!gameServerAddressAllowed(run->gameServerUrl, AppModeConfig::current()))
            throw BotTestFailure(
                "Game server address is not secure: game tokens go only to a wss:// address, "
                "or a ws:// address on this machine");
        setStatus("Loading cards...");
        addLog("Loading cards...");
        if (sources_.loadCards)
            run->pool = co_await run->guard(sources_.loadCards(false));
        addLog("Loaded " + std::to_string(run->pool.size()) + " cards");

        setStatus("Authenticating bots...");
        std::array<std::string, 2> tokens;
        for (std::size_t bot = 0; bot < 2; ++bot) {
            const std::string number = std::to_string(bot + 1);
            addLog("Authenticating bot " + number + "...");
            tokens[bot] = co_await run->guard(run->steps->authenticate(run->usernames[bot], run->passwords[bot]));
            addLog("Bot " + number + " authenticated");
        }

        setStatus("Cleaning up stale games...");
        for (std::size_t bot = 0; bot < 2; ++bot)
            co_await run->guard(run->steps->forceCleanStaleGame(tokens[bot], "Bot " + std::to_string(bot + 1)));

        setStatus("Syncing decks...");
        for (std::size_t bot = 0; bot < 2; ++bot) {
            const std::string number = std::to_string(bot + 1);
            addLog("Syncing bot " + number + " deck...");
            // Each bot gets its own deck, built from the shared pool with a fresh random source.
            Random random;
            BotTestDeck deck = BotTestDeck::build(run->pool, random, [this](const std::string& line) { addLog(line); });
            run->decks[bot] = co_await run->guard(run->steps->uploadDeck(tokens[bot], std::move(deck)));
            addLog("Bot " + number + " deck synced: " + run->decks[bot].serverDeckId + " (" +
                   std::to_string(run->decks[bot].deck.cardIds.size()) + " cards)");
        }

        setStatus("Joining matchmaking...");
        for (std::size_t bot = 0; bot < 2; ++bot) {
            const std::string number = std::to_string(bot + 1);
            addLog("Bot " + number + " joining queue with deck " + run->decks[bot].serverDeckId + "...");
            co_await run->guard(run->steps->joinQueue(tokens[bot], run->decks[bot].serverDeckId));
            addLog("Bot " + number + " joined queue");
        }

        setStatus("Waiting for match...");
        for (std::size_t bot = 0; bot < 2; ++bot) {
            const std::string number = std::to_string(bot + 1);
            addLog("Polling for bot " + number + " match...");
            // The record holds the room, the game token and the player number with which this bot
            // later joins the game server.
            run->matches[bot] = co_await run->guard(run->steps->pollForMatch(tokens[bot]));
            addLog("Bot " + number + " matched! Player " + std::to_string(run->matches[bot].playerNumber) +
                   ", room=" + run->matches[bot].roomId);
        }
        run->viewerNumber = run->matches[0].playerNumber;

        // Returns only after the viewer's mulligan and set-up have been played, so the busy page
        // stays up until then.
        co_await run->guard(startBots(run));
        if (!current())
            co_return;
        busy_ = false;
        rebuild();
        addLog("Game initialized, watching both AIs play!");
    } catch (const TaskCancelled&) {
        // Cancellation is passed on before the general handler can see it, so an ended run is not
        // shown as a failed one.
        throw;
    } catch (const std::exception& error) {
        if (!current())
            co_return;
        busy_ = false;
        error_ = botFailureText(error);
        rebuild();
        addLog("ERROR: " + *error_);
    }
}

// Brings both bots into the room. The headless bot connects first, but its match waits; the viewer
// then joins, receives GameStart, gets its seat and its early messages, and only then releases the
// other bot. Failures leave as exceptions, which runTest() puts on the error page.
QCoro::Task<void> OnlineBotTestScreen::startBots(std::shared_ptr<Run> run) {
    setStatus("Starting headless bot...");
    const std::weak_ptr<bool> alive = alive_;
    // The callbacks below are stored in objects the run owns, so they take a plain pointer; a
    // shared one would form a cycle and the run would not be freed.
    Run* raw = run.get();
    run->botClient = std::make_unique<OnlineBotClient>("Bot 2", [this, alive, raw](const std::string& line) {
        if (!alive.expired() && run_.get() == raw)
            addLog(line);
    });
    // Must exist before the headless bot connects: its GameStart can arrive at any time after
    // that, and runHeadlessBot() skips the wait when there is no completer.
    run->viewerReady = std::make_shared<Completer<void>>();
    co_await run->guard(connectHeadlessBot(run));
    addLog("Headless bot connected");

    setStatus("Connecting viewer...");
    run->viewerConnection = std::make_unique<GameConnection>(sources_.clock);
    // Created before connecting, because handleViewerMessage() discards a GameStart that finds no
    // completer.
    run->gameStart = std::make_shared<Completer<GameStartMessage>>();
    run->viewerConnection->onMessage = [this, raw](const GameMessage& message) {
        if (run_.get() == raw)
            handleViewerMessage(run_, message);
    };
    // A connection lost early ends the wait at once with the server's reason, without waiting for
    // the time limit. After GameStart this does nothing.
    run->viewerConnection->onDisconnected = [raw](const std::string& reason) {
        if (raw->gameStart && !raw->gameStart->isCompleted())
            raw->gameStart->fail("Viewer connection closed before GameStart: " + reason);
    };
    if (!co_await run->guard(run->viewerConnection->connect(run->gameServerUrl)))
        throw BotTestFailure("Failed to connect viewer to game server");
    // Joins with the token and room of bot 1's own match record; the deck follows in PlayerReady.
    run->viewerConnection->send(JoinRequest{kViewerName, "0.0.1", run->matches[0].gameToken, run->matches[0].roomId});
    addLog("Viewer connected, waiting for GameStart...");
    const BotTestDeck& deck = run->decks[0].deck;
    run->viewerConnection->send(PlayerReady{deck.championId, deck.castleId, deck.cardIds, deck.relicId, std::nullopt});
    setStatus("Waiting for game start...");
    // The limit counts from here, after the deck was sent, on the supplied clock if there is one
    // and otherwise on the shared clock.
    run->gameStartLimit = std::make_unique<ScopedTimer>(sources_.clock ? *sources_.clock : Clock::instance());
    // Ends the wait by failing the same completer. The seconds in the text are whole ones: a limit
    // of 1500 ms would read "1s".
    run->gameStartLimit->startSingleShot(kGameStartLimitMs, [raw] {
        if (raw->gameStart && !raw->gameStart->isCompleted())
            raw->gameStart->fail("GameStart not received within " + std::to_string(kGameStartLimitMs / 1000) + "s");
    });
    GameStartMessage start;
    try {
        // A failed completer surfaces as CompletionError. It is turned into BotTestFailure, the
        // type the other failures of this method use, with its text kept.
        start = co_await run->guard(run->gameStart->future());
    } catch (const CompletionError& error) {
        throw BotTestFailure(error.what());
    }
    run->gameStartLimit.reset();
    addLog("GameStart received! Seed: " + (start.seed ? std::to_string(*start.seed) : std::string("null")));
    run->viewerNumber = start.yourPlayer;

    run->viewer = std::make_unique<OnlineBotSeat>(
        OnlineBotSeat::Role::viewer,
        [raw](const GameMessage& message) {
            if (raw->viewerConnection)
                raw->viewerConnection->send(message);
        },
        [this, alive, raw](const std::string& line) {
            if (!alive.expired() && run_.get() == raw)
                addLog(line);
        });
    GameModeConfig config = GameModeConfig::onlineBotTest(run->personalities[0], start.yourPlayer, run->gameServerUrl);
    // A supplied context is preferred; without one the match gets the shared clock, a new random
    // source and the loaded map.
    std::shared_ptr<MatchContext> context = sources_.makeContext ? sources_.makeContext() : nullptr;
    if (!context)
        context = std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(),
                                                 MapLoader::instance().mapData());
    // Set only when the context has no sink of its own, so that a supplied one is kept.
    if (!context->diagnostics)
        context->diagnostics = [](const std::string& line) { Log::text(line); };
    setStatus("Initializing game...");
    // A failed start comes back as text and not as an exception; an empty result means the match
    // is running.
    const std::optional<std::string> failure =
        co_await run->guard(run->viewer->start(std::move(config), start, run->pool, std::move(context)));
    if (failure)
        throw BotTestFailure(*failure);
    OwnedMatch& controller = *run->viewer->match();
    controller.screenHooks().onError = [this, alive](const std::string& text) {
        if (!alive.expired() && isVisible())
            message_->showMessage(QString::fromStdString(text));
    };
    controller.view().onChanged(this, [this] { scheduleRebuild(); });
    // The flag goes up and the buffer is emptied before the replay, so a message that arrives
    // because of the replay goes to the seat and not into a buffer that is no longer read.
    run->viewerLinked = true;
    for (const GameMessage& early : std::exchange(run->viewerEarly, {}))
        run->viewer->handleMessage(early);
    // Completed before the viewer's opening is awaited. The other way round, the headless bot
    // could not start its match until the viewer had finished mulligan and set-up.
    run->viewerReady->complete();
    co_await run->guard(run->viewer->playMulliganAndSetup());
}

// Connects bot 2 and hands in its deck, but builds no seat: that happens in runHeadlessBot(),
// started by the GameStart message.
QCoro::Task<void> OnlineBotTestScreen::connectHeadlessBot(std::shared_ptr<Run> run) {
    Run* raw = run.get();
    // The handler belongs to a connection the run owns, so it keeps a weak pointer and takes a
    // share only to hand it to the task it starts.
    const std::weak_ptr<Run> weak = run;
    run->headlessConnection = std::make_unique<GameConnection>(sources_.clock);
    run->headlessConnection->onMessage = [this, raw, weak](const GameMessage& message) {
        if (raw->stopped)
            return;
        // GameStart is neither buffered nor passed to the seat. The first one starts the bot with
        // its own copy of the message, as the reference ends with this callback.
        if (const auto* start = message.getIf<GameStartMessage>()) {
            if (std::shared_ptr<Run> held = weak.lock(); held && !raw->headlessStarting) {
                raw->headlessStarting = true;
                spawnDetached(runHeadlessBot(std::move(held), *start), "OnlineBotTest");
            }
            return;
        }
        if (raw->headlessLinked)
            raw->headless->handleMessage(message);
        else if (raw->headlessEarly.size() < kMaxEarlyBotMessages)
            raw->headlessEarly.push_back(message);
    };
    if (!co_await run->guard(run->headlessConnection->connect(run->gameServerUrl)))
        throw BotTestFailure("Headless bot failed to connect");
    run->headlessConnection->send(
        JoinRequest{kHeadlessName, "0.0.1", run->matches[1].gameToken, run->matches[1].roomId});
    const BotTestDeck& deck = run->decks[1].deck;
    run->headlessConnection->send(
        PlayerReady{deck.championId, deck.castleId, deck.cardIds, deck.relicId, std::nullopt});
}

// Plays bot 2's side. It is a detached task, so its failures do not pass through runTest(): a
// match that cannot start is written to the log and the viewer's page stays as it is.
QCoro::Task<void> OnlineBotTestScreen::runHeadlessBot(std::shared_ptr<Run> run, GameStartMessage start) {
    const std::weak_ptr<bool> alive = alive_;
    Run* raw = run.get();
    try {
        // Waits until the viewer's seat takes messages. If the test is stopped first, stop() fails
        // the completer and the wait ends in the handler at the bottom.
        if (run->viewerReady)
            co_await run->guard(run->viewerReady->future());
        // The headless bot plays the seat the account server matched it to.
        start.yourPlayer = run->matches[1].playerNumber;
        run->headless = std::make_unique<OnlineBotSeat>(
            OnlineBotSeat::Role::headless,
            [raw](const GameMessage& message) {
                if (raw->headlessConnection)
                    raw->headlessConnection->send(message);
            },
            [this, alive, raw](const std::string& line) {
                if (!alive.expired() && run_.get() == raw)
                    addLog(line);
            });
        GameModeConfig config =
            GameModeConfig::onlineBotTest(run->personalities[1], start.yourPlayer, run->gameServerUrl);
        // Names the two players from this seat's side: it is bot 2 itself, and its opponent is bot
        // 1.
        config.username = "Bot 2";
        config.remotePlayerName = "Bot 1";
        std::shared_ptr<MatchContext> context = sources_.makeContext ? sources_.makeContext() : nullptr;
        if (!context)
            context = std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(),
                                                     MapLoader::instance().mapData());
        const std::optional<std::string> failure =
            co_await run->guard(run->headless->start(std::move(config), start, run->pool, std::move(context)));
        if (failure) {
            addLog("[HeadlessBot] ERROR: " + *failure);
            co_return;
        }
        addLog("[HeadlessBot] Game ready, starting turn processing");
        // Same order as for the viewer: flag, emptied buffer, replay, and only then the opening
        // moves.
        run->headlessLinked = true;
        for (const GameMessage& early : std::exchange(run->headlessEarly, {}))
            run->headless->handleMessage(early);
        co_await run->guard(run->headless->playMulliganAndSetup());
    } catch (const CompletionError&) {
        // The viewer never became ready: the test ended.
    }
}

// Sorts the viewer's messages: GameStart settles the waiting completer, other messages go to the
// seat once it is linked, and before that they are buffered up to the limit.
void OnlineBotTestScreen::handleViewerMessage(const std::shared_ptr<Run>& run, const GameMessage& message) {
    if (!run || run->stopped)
        return;
    if (const auto* start = message.getIf<GameStartMessage>()) {
        if (run->gameStart && !run->gameStart->isCompleted())
            run->gameStart->complete(*start);
        return;
    }
    if (run->viewerLinked) {
        run->viewer->handleMessage(message);
        // After an action result or the end of the game the page is rebuilt as well, but on a
        // later turn and not inside the connection's callback.
        if (message.is<ActionResultMessage>() || message.is<GameOverMessage>())
            scheduleRebuild();
    } else if (run->viewerEarly.size() < kMaxEarlyBotMessages) {
        run->viewerEarly.push_back(message);
    }
}

// The run is ended first, so that rebuild() finds neither body nor controller. An old error text
// may remain; setupShown_ outranks it and the next startTest() clears it.
void OnlineBotTestScreen::stopTest() {
    endRun();
    setupShown_ = true;
    rebuild();
}

void OnlineBotTestScreen::endRun() {
    // Never called from inside the body: its controller may go with the run.
    delete body_;
    body_ = nullptr;
    // The stop button was a child of the body and went with it.
    stop_ = nullptr;
    if (!run_)
        return;
    run_->stop();
    // The run may be the caller (a callback of its connection): it is let go on a later turn, through the
    // later-work queue (drained at quit), never by an event of Qt's own.
    LaterQueue::post([kept = std::move(run_)] {});
    run_.reset();
}

// The match body calls this to get its side panel. The widgets belong to the given parent, so
// stop_ is valid only as long as the body is.
QWidget* OnlineBotTestScreen::buildActionPanel(QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* header = new QWidget(panel);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* wifi = new QLabel(theme::icon(kWifiIcon), header);
    wifi->setFont(theme::iconFont(theme::iconSize::button));
    wifi->setStyleSheet(theme::textStyle(theme::colors::botAccent) + QStringLiteral(" background: transparent;"));
    auto* label = new BotPanelTitle(QStringLiteral("Online Bot Test"), header);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // The small minimum and the ignored size hint let the title become narrower than its text,
    // which BotPanelTitle then cuts.
    label->setMinimumWidth(20);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* stop = new QToolButton(header);
    stop->setText(theme::icon(kStopIcon));
    stop->setFont(theme::iconFont(theme::iconSize::control));
    stop->setToolTip(QStringLiteral("Stop Test"));
    stop->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: none; }")
                            .arg(theme::css(theme::colors::botStop)));
    // Stopping deletes the body and this button with it, so it is put off until the click has been
    // fully handled.
    connect(stop, &QToolButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { stopTest(); }); });
    stop_ = stop;
    row->addWidget(wifi);
    row->addWidget(label, 1);
    row->addWidget(stop);
    layout->addWidget(header);
    // Without a match or its action log the panel gets a stretch instead, which keeps the header
    // at the top.
    OwnedMatch* viewer = run_ && run_->viewer ? run_->viewer->match() : nullptr;
    if (const GameActionLog* log = viewer ? viewer->view().actionLog() : nullptr)
        layout->addWidget(new InlineActionLogWidget(*log, viewer->screen().actions, panel), 1);
    else
        layout->addStretch();
    return panel;
}

// For callers inside message and match callbacks: rebuild() may delete the body, which should not
// happen beneath them.
void OnlineBotTestScreen::scheduleRebuild() {
    rebuildLater_.schedule();
}

// Chooses the page by rank: loading, set-up, busy, error, initializing, running. After a failure,
// for example, busy_ is false and error_ is set, so the error page shows; "Back to Setup" raises
// setupShown_, which wins although error_ is still set.
void OnlineBotTestScreen::rebuild() {
    View next = View::running;
    if (personalitiesLoading_)
        next = View::loadingPersonalities;
    else if (setupShown_)
        next = View::setup;
    else if (busy_)
        next = View::busy;
    else if (error_)
        next = View::error;
    else if (!controller())
        next = View::initializing;
    view_ = next;
    // The body is deleted only when the page leaves the running view. Rebuilds during a match keep
    // the existing one, so it is built once for each match.
    if (next != View::running && body_) {
        delete body_;
        body_ = nullptr;
        stop_ = nullptr;
    }
    page_->clearButtons();
    if (next == View::loadingPersonalities || next == View::busy || next == View::initializing) {
        const QString text = next == View::loadingPersonalities ? QStringLiteral("Loading personalities...")
                             : next == View::busy               ? QString::fromStdString(status_)
                                                                : QStringLiteral("Initializing...");
        page_->setContent(QStringLiteral("Online Bot Test"), 0, {}, {{text, theme::colors::botLogText}});
    } else if (next == View::setup) {
        page_->setContent(QStringLiteral("Online Bot Test - Setup"), 0, {}, {});
        for (std::size_t bot = 0; bot < 2; ++bot) {
            // Compares pointers, so it finds the very object chosen and not one with an equal
            // name. If it is not in the list, the selection stays as it was.
            const auto found = std::find(personalities_.begin(), personalities_.end(), botPersonalities_[bot]) -
                               personalities_.begin();
            if (found < static_cast<std::ptrdiff_t>(personalities_.size()))
                lists_[bot]->setCurrentIndex(static_cast<int>(found));
        }
    } else if (next == View::error) {
        page_->setContent(QStringLiteral("Online Bot Test - Error"), kErrorIcon, {},
                          {{QString::fromStdString(error_.value_or("Unknown error")), theme::colors::errorText}});
        // Going back rebuilds the page and clears this button, so that too waits until the click
        // is over.
        connect(page_->addButton(QStringLiteral("Back to Setup"), theme::icons::arrowBack, theme::colors::plainButton),
                &QAbstractButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { stopTest(); }); });
    } else if (!body_) {
        // The running view is chosen only when controller() is not null, so the run and its viewer
        // seat exist here.
        OwnedMatch& viewer = *run_->viewer->match();
        const auto onRestart = [this] { QTimer::singleShot(0, this, [this] { stopTest(); }); };
        const auto onBack = [this] {
            QTimer::singleShot(0, this, [this] {
                // Leaves only if this page is still on top and another lies below it; both are
                // checked on the later turn, when the stack may have changed.
                if (Router* router = Router::of(this); router && router->depth() > 1 && router->currentPage() == this)
                    router->pop();
            });
        };
        body_ = new UnifiedGameScreenBody(
            viewer.screen(), [this](QWidget* parent) { return buildActionPanel(parent); },
            UnifiedGameScreenBody::Options{onRestart, onBack, false, std::nullopt}, this);
        // A child added to a window that is already visible stays hidden until it is shown.
        body_->show();
    }
    page_->setVisible(next != View::running);
    formArea_->setVisible(next == View::setup);
    // The log is hidden on the loading, set-up and error pages, and as long as it has no lines.
    logBox_->setVisible((next == View::running || next == View::busy || next == View::initializing) && !log_.empty());
    // Comes last, because the positions depend on view_ and on whether the body exists.
    place();
}

// Sets positions and stacking: the form lies above the page, the log above both and the message
// bar on top. At 1280 by 800 a running match gets the upper 680 pixels and the log the lower 120;
// in the other views the log box is 500 by 200 at x 390, y 424.
void OnlineBotTestScreen::place() {
    page_->setGeometry(rect());
    // Leaves the top 56 pixels of the page beneath uncovered.
    formArea_->setGeometry(rect().adjusted(0, 56, 0, 0));
    formArea_->raise();
    if (view_ == View::running) {
        if (body_)
            body_->setGeometry(0, 0, width(), height() - kLogStripHeight);
        logBox_->setGeometry(0, height() - kLogStripHeight, width(), kLogStripHeight);
    } else {
        logBox_->setGeometry((width() - 500) / 2, height() / 2 + 24, 500, 200);
    }
    logBox_->raise();
    message_->place();
    message_->raise();
}

void OnlineBotTestScreen::resizeEvent(QResizeEvent*) {
    place();
}

}  // namespace quorvane
