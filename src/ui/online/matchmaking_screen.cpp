/*
 * Searches for an opponent and takes the match found on to the game server. startSearch() enters
 * the queue, and from then on matchmaking_ reports through the callbacks set in the constructor:
 * status changes and errors update the display, a found match starts joinMatch(). status_, error_
 * and connecting_ together decide what refresh() shows and whether Retry acts. The destructor
 * detaches the callbacks, because they capture the screen.
 */
#include "ui/online/matchmaking_screen.h"

#include <QPainter>

#include "foundation/log.h"
#include "net/auth_service.h"
#include "ui/game/selection_popup.h"
#include "ui/online/online_game_join.h"
#include "ui/online/online_release.h"
#include "ui/online/online_screen_frame.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

QString matchmakingStatusText(MatchmakingStatus status, const std::optional<std::string>& error) {
    switch (status) {
        case MatchmakingStatus::idle:
            return QStringLiteral("Not in queue");
        case MatchmakingStatus::joining:
            return QStringLiteral("Joining queue...");
        case MatchmakingStatus::searching:
            return QStringLiteral("Searching for opponent...");
        case MatchmakingStatus::matched:
            return QStringLiteral("Opponent found!");
        case MatchmakingStatus::error:
            return error ? QString::fromStdString(*error) : QStringLiteral("An error occurred");
    }
    // Reached only by a value that matches none of the cases above.
    return {};
}

}  // namespace

MatchmakingScreen::MatchmakingScreen(std::string serverDeckId, std::optional<std::int64_t> deckId,
                                     std::optional<std::string> castleCardId, QWidget* parent)
    : OnlineWaitScreen(22, parent),
      serverDeckId_(std::move(serverDeckId)),
      deckId_(deckId),
      castleCardId_(std::move(castleCardId)),
      matchmaking_(sources_.accountService(), sources_.clock),
      ticker_(sources_.clock ? *sources_.clock : Clock::instance()) {
    elapsedLabel_ =
        online_frame::plainLabel(this, QStringLiteral("color: white; ") + theme::fontSize(theme::type::timer) +
                                           QStringLiteral(" font-weight: bold;"));
    eloRange_ = online_frame::plainLabel(this, QStringLiteral("color: %1; font-size: %2px;")
                                                   .arg(theme::css(theme::colors::lightSlateText))
                                                   .arg(theme::type::lead));

    // The callbacks are set before startSearch(), which runs at once up to its first suspension.
    matchmaking_.onStatusChanged = [this](MatchmakingStatus status) { onStatus(status); };
    matchmaking_.onMatchFound = [this](const MatchFoundInfo& match) {
        // joinMatch() sets connecting_ before it first suspends, so a repeated report of a match
        // does not start a second join.
        if (shown() && !connecting_)
            spawnDetached(joinMatch(match), "Matchmaking");
    };
    matchmaking_.onError = [this](const std::string& text) {
        if (!shown())
            return;
        // A set error_ is what makes Retry visible in refresh() and lets retry() act.
        error_ = text;
        refresh();
    };
    setMessage(QStringLiteral("Joining queue..."));
    spawnDetached(startSearch(), "Matchmaking");
}

MatchmakingScreen::~MatchmakingScreen() {
    *alive_ = false;
    ticker_.cancel();
    // cancelSearch() sets the status to idle, so after a cancel the queue entry is not released a
    // second time.
    if (status_ == MatchmakingStatus::searching)
        releaseQueueEntry(account_);
    matchmaking_.stopPolling();
    matchmaking_.onStatusChanged = nullptr;
    matchmaking_.onMatchFound = nullptr;
    matchmaking_.onError = nullptr;
    guard_.dispose();
}

QCoro::Task<void> MatchmakingScreen::startSearch() {
    elapsed_ = 0;
    // One tick a second, so elapsed_ counts seconds. Counting starts before the queue is entered,
    // so the time includes the joining.
    ticker_.startPeriodic(1000, [this] {
        ++elapsed_;
        refresh();
    });
    refresh();
    // Any earlier entry is left first, so that a search after Retry does not join on top of the
    // old one.
    co_await guard_(matchmaking_.leaveQueue());
    const bool searching = co_await guard_(matchmaking_.joinQueue(serverDeckId_));
    // After a successful join the callbacks carry on; only a failure on a screen still shown is
    // handled below.
    if (searching || !shown())
        co_return;
    error_ = matchmaking_.error().value_or("Failed to join queue");
    setMessage(QString::fromStdString(*error_));
}

void MatchmakingScreen::retry() {
    // Acts only after an error and not while a connection is being made. The new search counts
    // from zero again.
    if (!error_ || connecting_)
        return;
    error_.reset();
    connecting_ = false;
    spawnDetached(startSearch(), "Matchmaking");
}

// The match is taken by value, because the callback's reference need not outlive the first
// suspension.
QCoro::Task<void> MatchmakingScreen::joinMatch(MatchFoundInfo match) {
    connecting_ = true;
    setMessage(QStringLiteral("Connecting to game server..."));
    ticker_.cancel();
    const std::weak_ptr<bool> alive = alive_;
    // Holds only the weak flag and not the screen, so it can still be called after the screen is
    // gone.
    const std::function<bool()> stillShown = [alive] {
        const std::shared_ptr<bool> shown = alive.lock();
        return shown && *shown;
    };
    try {
        GameServerJoin join{
            match.gameServerUrl, match.gameToken, match.roomId, "Player", "Server rejected the connection",
            "Matchmaking"};
        OnlineMatchSeat seat{
            match.playerNumber, match.gameServerUrl, match.opponentUsername, deckId_, castleCardId_, account_};
        // On success the match screen may already have replaced this one, so no member is used
        // after this line.
        co_await joinOnlineMatch(*this, std::move(join), std::move(seat), stillShown, sources_.clock);
    } catch (const std::exception& error) {
        if (!stillShown())
            co_return;
        // Has to be cleared, or refresh() would keep Retry hidden and retry() would refuse to act.
        connecting_ = false;
        error_ = std::string("Failed to connect: Exception: ") + error.what();
        setMessage(QString::fromStdString(*error_));
    }
}

void MatchmakingScreen::onStatus(MatchmakingStatus status) {
    if (!shown())
        return;
    status_ = status;
    // Only the error status writes error_ here; the other states leave an earlier error in place.
    if (status == MatchmakingStatus::error)
        error_ = matchmaking_.error();
    setMessage(matchmakingStatusText(status, matchmaking_.error()));
}

void MatchmakingScreen::cancelSearch() {
    releaseQueueEntry(account_);
    // Set before the pop, so that the destructor sees no search left to release.
    status_ = MatchmakingStatus::idle;  // the leave is on its way
    if (Router* router = Router::of(this); router && router->currentPage() == this)
        router->pop();
}

void MatchmakingScreen::refresh() {
    const bool searching = status_ == MatchmakingStatus::searching;
    styleMessage();
    elapsedLabel_->setText(QStringLiteral("%1s").arg(elapsed_));
    elapsedLabel_->setVisible(searching);
    const std::optional<int>& range = matchmaking_.currentEloRange();
    eloRange_->setText(range ? QStringLiteral("ELO Range: ±%1").arg(*range) : QString());
    eloRange_->setVisible(searching && range.has_value());
    // Cancel is offered only until a match is found; from then on the screen is on its way to the
    // game.
    cancelButton()->setVisible(!connecting_ && status_ != MatchmakingStatus::matched);
    retryButton()->setVisible(error_.has_value() && !connecting_);
    resizeEvent(nullptr);
    update();
}

void MatchmakingScreen::resizeEvent(QResizeEvent*) {
    // A width of 500 gives w 468 and x 16. With a height of 800 and the bar limit below 230, the
    // message sits at 370, the time at 442, the range at 498 and the buttons at 542.
    const int w = std::min(600, width() - 32);
    const int x = (width() - w) / 2;
    int y = std::max(online_frame::kAppBarHeight + 16, height() / 2 - 170);
    y += 140;  // the icon
    message_->setGeometry(x, y, w, 64);
    y += 72;
    elapsedLabel_->setGeometry(x, y, w, 56);
    y += 56;
    eloRange_->setGeometry(x, y, w, 28);
    placeButtons(y + 44);
}

void MatchmakingScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // connecting_ is tested first, because status_ can still be matched while the connection is
    // made.
    const char16_t icon = connecting_                             ? 0xe157   // link
                          : status_ == MatchmakingStatus::matched ? 0xe86c   // check circle
                                                                  : 0xe8b6;  // search
    paintFrame(painter, QStringLiteral("Finding Match"), icon, message_->y() - 72);
}

}  // namespace quorvane
