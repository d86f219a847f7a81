/*
 * Runs the host's side of a lobby as two coroutines that share lobby_, connection_ and attempt_.
 * createAndConnect() fills lobby_, then connection_, and only then starts the timer behind
 * pollStatus(), which ends in a delayed startMatch() or in an error that Retry can clear. After
 * each wait a coroutine checks that the screen and its lobby or attempt are still the same before
 * it touches members. Giving up goes through releaseAttempt(); finished_ tells the destructor that
 * there is no lobby left to cancel.
 */
#include "ui/online/lobby_host_screen.h"

#include <QPainter>

#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "foundation/task_guard.h"
#include "net/auth_service.h"
#include "ui/game/selection_popup.h"
#include "ui/online/online_game_join.h"
#include "ui/online/online_release.h"
#include "ui/online/online_screen_frame.h"
#include "ui/shell/router.h"
#include "ui/shown_name.h"
#include "ui/theme.h"

namespace quorvane {

namespace {
constexpr std::string_view kLobbyHost = "LobbyHost";
}  // namespace

// Both timers take their clock from sources_, a base class member, which is ready before any
// member here is initialized.
LobbyHostScreen::LobbyHostScreen(std::string serverDeckId, std::optional<std::int64_t> deckId,
                                 std::optional<std::string> castleCardId, std::string lobbyName, QWidget* parent)
    : OnlineWaitScreen(20, parent),
      serverDeckId_(std::move(serverDeckId)),
      deckId_(deckId),
      castleCardId_(std::move(castleCardId)),
      lobbyName_(std::move(lobbyName)),
      poll_(sources_.clock ? *sources_.clock : Clock::instance()),
      start_(sources_.clock ? *sources_.clock : Clock::instance()) {
    title_ = online_frame::plainLabel(this, QStringLiteral("color: white; ") + theme::fontSize(theme::type::display) +
                                                QStringLiteral(" font-weight: bold;"));
    title_->setText(shownName(lobbyName_, QStringLiteral("Game Lobby")));
    connected_ = online_frame::plainLabel(this, QStringLiteral("color: %1; font-size: %2px;")
                                                    .arg(theme::css(theme::colors::joinedText))
                                                    .arg(theme::type::body));
    connected_->setText(QStringLiteral("✔ Connected to server"));
    // Must come last: a QCoro task runs at once up to its first suspension, and refresh() and
    // resizeEvent() need both labels.
    spawnDetached(createAndConnect(++attempt_), std::string(kLobbyHost));
}

LobbyHostScreen::~LobbyHostScreen() {
    *alive_ = false;
    // The timer callbacks capture this, so neither may fire once destruction has begun.
    poll_.cancel();
    start_.cancel();
    // Once an opponent is in, the lobby belongs to the match, so it is not cancelled here. After
    // cancelLobby() both members are already empty.
    if (!finished_)
        releaseAttempt();
    else if (connection_)
        connection_->disconnect();  // closed before the match screen took it
}

// Both members are emptied, so a second call does nothing more. If the creation is still
// unanswered, lobby_ is empty and createAndConnect() cancels the lobby when the answer comes.
void LobbyHostScreen::releaseAttempt() {
    poll_.cancel();
    if (connection_) {
        connection_->disconnect();
        connection_.reset();
    }
    if (lobby_) {
        releaseLobby(account_, lobby_->lobbyId);
        lobby_.reset();
    }
}

QCoro::Task<void> LobbyHostScreen::createAndConnect(int attempt) {
    const std::weak_ptr<bool> alive = alive_;
    // This attempt is still the screen's: the screen is shown and no Retry replaced the attempt.
    const std::function<bool()> current = [this, alive, attempt] {
        const std::shared_ptr<bool> shown = alive.lock();
        // The flag is tested first because attempt_ may be read only while the screen exists.
        // Example: Retry raises attempt_ from 1 to 2, and the first task, holding 1, gets false
        // from then on.
        return shown && *shown && attempt_ == attempt;
    };
    const std::shared_ptr<AuthService> held = account_;  // the service outlives this task
    AuthService& auth = held ? *held : AuthService::instance();
    setMessage(QStringLiteral("Creating lobby..."));
    Log::line(kLobbyHost, "Creating lobby \"" + outsideText(lobbyName_) + "\" with deck " + outsideText(serverDeckId_));
    try {
        LobbyService lobbies(auth);
        const LobbyCreatedInfo created = co_await lobbies.createLobby(serverDeckId_, lobbyName_);
        // The screen may be gone here, so the way out uses only the locals held and created.
        if (!current()) {
            releaseLobby(held, created.lobbyId);  // given up meanwhile: nobody may join it
            co_return;
        }
        // Stored before connecting, so that releaseAttempt() can cancel the lobby while the join
        // is still under way.
        lobby_ = created;
        setMessage(QStringLiteral("Connecting to game server..."));
        Log::line(kLobbyHost, "Connecting to game server: " + outsideText(created.gameServerUrl));
        GameServerJoin join{
            created.gameServerUrl,  created.gameToken, created.roomId, "Host", "Game server rejected the connection",
            std::string(kLobbyHost)};
        std::unique_ptr<GameConnection> connection =
            co_await joinGameServer(auth, std::move(join), current, sources_.clock);
        if (!connection)
            co_return;  // given up meanwhile: the join disconnected it, the lobby went with the attempt
        // The connection is still a local that releaseAttempt() cannot see, so it has to be
        // disconnected here.
        if (!current()) {
            connection->disconnect();
            co_return;
        }
        connection_ = std::move(connection);
        waiting_ = true;
        setMessage(QStringLiteral("Waiting for opponent..."));
        // Polling starts only with connection_ set, because startMatch() opens nothing without it.
        poll_.startPeriodic(kPollMs, [this] { spawnDetached(pollStatus(), std::string(kLobbyHost)); });
    } catch (const std::exception& error) {
        Log::line(kLobbyHost, std::string("Error: ") + outsideText(error.what()));
        if (!current())
            co_return;
        // A what() of "timeout" is shown as "Error: Exception: timeout". lobby_ stays set until
        // Retry, Cancel or the destructor releases it.
        error_ = std::string("Exception: ") + error.what();
        setMessage(QString::fromStdString("Error: " + *error_));
    }
}

QCoro::Task<void> LobbyHostScreen::pollStatus() {
    if (!lobby_ || finished_)
        co_return;
    const std::weak_ptr<bool> alive = alive_;
    const std::shared_ptr<AuthService> held = account_;
    AuthService& auth = held ? *held : AuthService::instance();
    // Copied so that the reply can be matched to its lobby: a Retry during the wait may have put
    // another one in lobby_.
    const std::string lobbyId = lobby_->lobbyId;
    try {
        LobbyService lobbies(auth);
        const LobbyStatusInfo status = co_await lobbies.getLobbyStatus(lobbyId);
        const std::shared_ptr<bool> shown = alive.lock();
        // A reply slower than kPollMs overlaps the next poll; testing finished_ keeps a second
        // "in_game" reply from arming start_ again.
        if (!shown || !*shown || finished_ || !lobby_ || lobby_->lobbyId != lobbyId)
            co_return;
        if (status.status == "in_game") {
            poll_.cancel();
            finished_ = true;
            setMessage(QStringLiteral("Opponent found: %1!")
                           .arg(shownName(status.opponentUsername.value_or(""), QStringLiteral("Unknown"))));
            // The name is captured by value, since status is gone by the time the timer fires.
            start_.startSingleShot(kStartDelayMs, [this, opponent = status.opponentUsername] { startMatch(opponent); });
        } else if (status.status == "closed") {
            // finished_ stays false, so the lobby counts as a failed attempt that retry() can
            // replace.
            poll_.cancel();
            error_ = "Lobby was closed";
            setMessage(QStringLiteral("Lobby was closed"));
        }
    } catch (const std::exception& error) {
        // A failed poll is only logged. The timer keeps running, so the next interval asks again.
        Log::line(kLobbyHost, std::string("Poll error: ") + outsideText(error.what()));
    }
}

void LobbyHostScreen::startMatch(std::optional<std::string> opponent) {
    if (!connection_ || !lobby_) {
        if (connection_)
            connection_->disconnect();
        return;
    }
    OnlineMatchSeat seat{
        lobby_->playerNumber, lobby_->gameServerUrl, std::move(opponent), deckId_, castleCardId_, account_};
    // Handing over by move leaves the destructor only a connection that was not taken. The call is
    // last because it replaces this screen.
    openOnlineMatch(*this, std::move(connection_), std::move(seat));
}

void LobbyHostScreen::retry() {
    if (!error_)
        return;
    // The failed attempt's lobby and connection go first: no one may join a lobby left behind.
    releaseAttempt();
    error_.reset();
    waiting_ = false;
    finished_ = false;
    // The new number makes any late answer to the failed attempt fail its current() check.
    spawnDetached(createAndConnect(++attempt_), std::string(kLobbyHost));
}

void LobbyHostScreen::cancelLobby() {
    ++attempt_;  // an answer still on its way belongs to no attempt now
    releaseAttempt();
    finished_ = true;
    // Pops only when this screen is on top, so that another page is not closed in its place.
    if (Router* router = Router::of(this); router && router->currentPage() == this)
        router->pop();
}

void LobbyHostScreen::refresh() {
    styleMessage();
    connected_->setVisible(waiting_ && !error_);
    cancelButton()->setVisible(!finished_);
    retryButton()->setVisible(error_.has_value());
    // Called directly to lay the widgets out again; the event is never read, so null will do.
    resizeEvent(nullptr);
    update();
}

void LobbyHostScreen::resizeEvent(QResizeEvent*) {
    // At most 640 wide with 16 px margins: a width of 1000 gives w 640 and x 180, a width of 400
    // gives w 368 and x 16.
    const int w = std::min(640, width() - 32);
    const int x = (width() - w) / 2;
    // With a height of 800 and the bar limit below 220, y starts at 220, the title sits at 360,
    // the message at 412, the label at 476 and the buttons at 516.
    int y = std::max(online_frame::kAppBarHeight + 16, height() / 2 - 180);
    y += 140;  // the icon
    title_->setGeometry(x, y, w, 44);
    y += 52;
    message_->setGeometry(x, y, w, 60);
    y += 64;
    connected_->setGeometry(x, y, w, 26);
    placeButtons(y + 40);
}

void LobbyHostScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const char16_t icon = error_ ? 0xe000 : waiting_ ? theme::icons::tethering : 0xe2c6;  // error, tethering, upload
    // Placed relative to the title, so the icon follows the layout of resizeEvent(). An error
    // takes precedence over waiting.
    paintFrame(painter, QStringLiteral("Hosting Game"), icon, title_->y() - 72);
}

}  // namespace quorvane
