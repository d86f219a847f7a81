/*
 * Lists the open lobbies as cards and takes the player from a Join click into an online match. Two
 * detached coroutines, fetch() and join(), change the shared state (lobbies_, loading_, joining_,
 * error_) and call rebuild(), which derives from it what is visible. A periodic timer repeats the
 * fetch. Either coroutine can outlast the screen, so after an await it asks stillShown() before it
 * touches a member.
 */
#include "ui/online/lobby_browser_screen.h"

#include <algorithm>
#include <utility>

#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "foundation/task_guard.h"
#include "net/auth_service.h"
#include "net/lobby_service.h"
#include "net/network_error.h"
#include "ui/game/selection_popup.h"
#include "ui/message_bar.h"
#include "ui/online/online_game_join.h"
#include "ui/online/online_screen_frame.h"
#include "ui/shell/router.h"
#include "ui/shown_name.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

constexpr std::string_view kLobbyBrowser = "LobbyBrowser";
constexpr int kCardHeight = 88;

// "anna" gives "A"; a host without a name gives "?".
QString browserInitial(const std::string& host) {
    const QString name = QString::fromStdString(host);
    return name.isEmpty() ? QStringLiteral("?") : QString(name.at(0)).toUpper();
}

}  // namespace

// The title gets its text in resizeEvent(), where the width to cut it to is known.
LobbyCard::LobbyCard(const LobbyInfo& lobby, const QString& age, QWidget* parent)
    : QWidget(parent),
      lobby_(lobby),
      initial_(browserInitial(lobby.hostUsername)),
      hostName_(lobby.hostUsername.empty() ? QString() : shownName(lobby.hostUsername, QString())),
      fullTitle_(shownName(lobby.lobbyName, QStringLiteral("Game Lobby"))) {
    setMinimumHeight(kCardHeight);
    title_ = online_frame::plainLabel(this, QStringLiteral("color: %1; font-size: %2px; font-weight: bold;")
                                                .arg(theme::css(theme::colors::white))
                                                .arg(theme::type::section));
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title_->setWordWrap(false);
    host_ = online_frame::plainLabel(this, (QStringLiteral("color: %1; ") + theme::fontSize(theme::type::control))
                                               .arg(theme::css(theme::colors::lightSlateText)));
    host_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    host_->setWordWrap(false);
    host_->setText(hostName_);
    elo_ = online_frame::plainLabel(this, QStringLiteral("color: %1; font-size: %2px; font-weight: bold;"
                                                         " background: %3; border-radius: 4px;")
                                              .arg(theme::css(theme::colors::ratingChip))
                                              .arg(theme::type::small)
                                              .arg(theme::css(theme::colors::ratingChipFill)));
    elo_->setText(QStringLiteral("ELO %1").arg(lobby.hostElo));
    age_ = online_frame::plainLabel(this, QStringLiteral("color: %1; font-size: %2px;")
                                              .arg(theme::css(theme::colors::quietText))
                                              .arg(theme::type::detail));
    age_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    age_->setText(age);
    // The card does not handle this button itself: updateCards() connects it to joinLobby().
    join_ = new GameActionButton(QStringLiteral("Join"), 0xe037, theme::colors::joinButton, this);
}

// The age label has a fixed 100 px box, so a new text needs no new layout.
void LobbyCard::setAgeText(const QString& age) {
    age_->setText(age);
}

void LobbyCard::resizeEvent(QResizeEvent*) {
    const int textX = 84;
    // Of the 140 px kept on the right, 124 hold the button and its margin and 16 are a gap: a 600
    // px card gives 376 px of text, ending at 460, with the button at 476.
    const int textW = std::max(60, width() - textX - 140);
    title_->setGeometry(textX, 12, textW, 28);
    // Cut from the full title, not from the label's present text, so a card that grows wider shows
    // the lost letters again. The host name below works the same way.
    title_->setText(QFontMetrics(title_->font()).elidedText(fullTitle_, Qt::ElideRight, textW));
    // A host without a name leaves no gap before the chip.
    const int hostW =
        hostName_.isEmpty() ? 0 : std::min(textW / 2, QFontMetrics(host_->font()).horizontalAdvance(hostName_) + 4);
    host_->setGeometry(textX, 48, hostW, 24);
    host_->setText(QFontMetrics(host_->font()).elidedText(hostName_, Qt::ElideRight, hostW));
    // A host label 84 px wide puts the chip at 84 + 84 + 10 = 178 and the age at 260; without a
    // host the chip starts at 84.
    const int chipX = hostName_.isEmpty() ? textX : textX + hostW + 10;
    elo_->setGeometry(chipX, 50, 72, 20);
    age_->setGeometry(chipX + 82, 48, 100, 24);
    join_->setGeometry(width() - 124, (height() - 44) / 2, 108, 44);
}

void LobbyCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::argb(theme::colors::cardOutline), 1));
    painter.setBrush(theme::argb(theme::colors::cardFill));
    // The half pixel inset centres the 1 px outline on whole pixels, so it stays sharp.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const QRectF circle(16, (height() - 52) / 2.0, 52, 52);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(theme::colors::initialFill));
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.setFont(theme::displayFont(theme::type::displayHeading, 700));
    painter.drawText(circle, Qt::AlignCenter, initial_);
}

// selectedDeckIndex is taken unchecked; join() tests it when it is needed. account_ may be null,
// and the coroutines then use AuthService::instance(). The timer is built on clock_, which must
// therefore be initialised before it.
LobbyBrowserScreen::LobbyBrowserScreen(std::vector<StoredDeck> decks, int selectedDeckIndex, QWidget* parent)
    : QWidget(parent),
      decks_(std::move(decks)),
      selected_(selectedDeckIndex),
      sources_(NetworkPlaySources::current()),
      account_(sources_.account),
      clock_(sources_.clock ? *sources_.clock : Clock::instance()),
      refreshTimer_(clock_) {
    bar_ = new PageTitleBar(QStringLiteral("Browse Lobbies"), this);
    refresh_ = bar_->addAction(theme::icons::refresh, QStringLiteral("Refresh"));
    connect(refresh_, &QAbstractButton::clicked, this, [this] { fetchLobbies(); });
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The list lies over the screen's backdrop, with a slim dark scroll bar.
    scroll_->setStyleSheet(
        QStringLiteral(
            "QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget { background: transparent; }"
            "QScrollBar:vertical { background: transparent; width: 8px; margin: 4px 0; }"
            "QScrollBar::handle:vertical { background: %1; border-radius: 4px; min-height: 32px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
            .arg(theme::css(theme::colors::scrollHandle)));
    scroll_->viewport()->setAutoFillBackground(false);
    // One list for the screen's life, so a refresh keeps its scroll position.
    list_ = new QWidget;
    list_->setAttribute(Qt::WA_TranslucentBackground);
    list_->setAutoFillBackground(false);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(16, 16, 16, 16);
    listLayout_->setSpacing(12);
    listLayout_->addStretch(1);
    // The scroll area takes ownership of list_, which was made without a parent.
    scroll_->setWidget(list_);
    stateIcon_ = online_frame::plainLabel(this, QString());
    stateIcon_->setFont(theme::iconFont(theme::iconSize::announcement));
    stateTitle_ = online_frame::plainLabel(
        this,
        QStringLiteral("color: %1; font-size: %2px;").arg(theme::css(theme::colors::white)).arg(theme::type::name));
    stateText_ = online_frame::plainLabel(this, QStringLiteral("color: %1; font-size: %2px;")
                                                    .arg(theme::css(theme::colors::lightSlateText))
                                                    .arg(theme::type::body));
    retry_ = new GameActionButton(QStringLiteral("Retry"), 0xe5d5, theme::colors::retryButton, this);
    connect(retry_, &QAbstractButton::clicked, this, [this] {
        // Setting loading_ is what lets a second failure show: fetch() reports an error on screen
        // only while it is set. The other two refresh buttons leave it alone, so a failure there
        // keeps what is shown.
        loading_ = true;
        error_.reset();
        rebuild();
        fetchLobbies();
    });
    emptyRefresh_ = new GameActionButton(QStringLiteral("Refresh"), 0xe5d5, theme::colors::plainButton, this);
    connect(emptyRefresh_, &QAbstractButton::clicked, this, [this] { fetchLobbies(); });
    message_ = new MessageBar(this);
    // rebuild() also lays out the children through resizeEvent(), message_ included, so every
    // child must exist by now.
    rebuild();
    fetchLobbies();
    refreshTimer_.startPeriodic(kRefreshMs, [this] { fetchLobbies(); });
}

LobbyBrowserScreen::~LobbyBrowserScreen() {
    *alive_ = false;
    // The timer's callback captures this screen, so it must not fire any more.
    refreshTimer_.cancel();
}

// Rounds down to the largest fitting unit: 59 s gives "59s ago", 90 s "1m ago", 7200 s "2h ago".
// Hours are the last unit, so two days read "48h ago".
QString LobbyBrowserScreen::timeAgo(std::int64_t createdAtMs, std::int64_t nowMs) {
    const std::int64_t ms = nowMs - createdAtMs;
    const std::int64_t seconds = ms / 1000;
    if (seconds < 60)
        return QStringLiteral("%1s ago").arg(seconds);
    if (seconds / 60 < 60)
        return QStringLiteral("%1m ago").arg(seconds / 60);
    return QStringLiteral("%1h ago").arg(seconds / 3600);
}

QString LobbyBrowserScreen::messageText() const {
    return message_->shownText();
}

// Nobody awaits the task, so fetch() has to deal with its own failures.
void LobbyBrowserScreen::fetchLobbies() {
    spawnDetached(fetch(), std::string(kLobbyBrowser));
}

QCoro::Task<void> LobbyBrowserScreen::fetch() {
    const std::weak_ptr<bool> alive = alive_;
    const std::shared_ptr<AuthService> held = account_;  // the service outlives this task
    AuthService& auth = held ? *held : AuthService::instance();
    // Captures the weak pointer and not the screen, so it can be called after the screen is gone.
    // It is false when the flag has been destroyed or the destructor has cleared it.
    const auto stillShown = [alive] {
        const std::shared_ptr<bool> shown = alive.lock();
        return shown && *shown;
    };
    try {
        LobbyService lobbies(auth);
        std::vector<LobbyInfo> listed = co_await lobbies.listLobbies();
        if (!stillShown())
            co_return;
        // A good answer replaces the whole list and clears an earlier error, so the screen
        // recovers from a failure by itself at the next refresh.
        lobbies_ = std::move(listed);
        loading_ = false;
        error_.reset();
        rebuild();
    } catch (const std::exception& error) {
        Log::line(kLobbyBrowser, std::string("Error fetching lobbies: ") + outsideText(error.what()));
        // stillShown() comes first, since loading_ may be read only while the screen exists. With
        // loading_ already false this was a background refresh: its failure is logged and the last
        // list stays.
        if (!stillShown() || !loading_)
            co_return;
        loading_ = false;
        error_ = std::string("Failed to load lobbies: Exception: ") + error.what();
        rebuild();
    }
}

// joining_ lets one join run at a time. It is cleared in join()'s catch block alone, so after a
// join without an exception further clicks stay without effect.
void LobbyBrowserScreen::joinLobby(const LobbyInfo& lobby) {
    if (joining_)
        return;
    joining_ = true;
    error_.reset();
    rebuild();
    spawnDetached(join(lobby), std::string(kLobbyBrowser));
}

// `lobby` is taken by value so the coroutine keeps its own copy: a refresh during an await may
// delete the card and the click handler it came from.
QCoro::Task<void> LobbyBrowserScreen::join(LobbyInfo lobby) {
    const std::weak_ptr<bool> alive = alive_;
    const std::shared_ptr<AuthService> held = account_;
    AuthService& auth = held ? *held : AuthService::instance();
    const std::function<bool()> stillShown = [alive] {
        const std::shared_ptr<bool> shown = alive.lock();
        return shown && *shown;
    };
    try {
        // The index must lie within decks_ and the deck must have a positive id: -1, or 3 in a
        // list of three, throws. The catch below then handles it like any failed join.
        if (selected_ < 0 || static_cast<std::size_t>(selected_) >= decks_.size() ||
            decks_[static_cast<std::size_t>(selected_)].deckId <= 0)
            throw NetworkError("Invalid deck — please re-save it in the Deck Builder");
        const std::int64_t deckId = decks_[static_cast<std::size_t>(selected_)].deckId;
        Log::line(kLobbyBrowser, "Syncing deck to server...");
        // A copy in the coroutine's own frame, so the loader stays valid through the await even if
        // the screen goes.
        const auto loadDeck = sources_.loadDeck;
        // Must come before the lobby is joined: joinLobby() needs the server's id of the deck. The
        // local deck and castle ids from the same result go into the seat later.
        const DeckSyncResult synced = co_await syncSavedDeck(auth, loadDeck, deckId);
        if (!stillShown())
            co_return;
        Log::line(kLobbyBrowser, "Deck synced: " + outsideText(synced.serverDeckId));
        Log::line(kLobbyBrowser, "Joining lobby " + outsideText(lobby.lobbyId) + "...");
        LobbyService lobbies(auth);
        const LobbyJoinedInfo joined = co_await lobbies.joinLobby(lobby.lobbyId, synced.serverDeckId);
        if (!stillShown())
            co_return;
        Log::line(kLobbyBrowser, "Joined lobby, opponent: " + joined.opponentUsername);
        Log::line(kLobbyBrowser, "Connecting to game server: " + outsideText(joined.gameServerUrl));
        GameServerJoin request{
            joined.gameServerUrl,      joined.gameToken, joined.roomId, "Player", "Server rejected the connection",
            std::string(kLobbyBrowser)};
        // `held` passes the account on with the seat; it is null when the process-wide service is
        // in use.
        OnlineMatchSeat seat{joined.playerNumber, joined.gameServerUrl, joined.opponentUsername,
                             synced.localDeckId,  synced.castleCardId,  held};
        // The screen is handed over by reference and may go while connecting, so stillShown goes
        // with it.
        co_await joinOnlineMatch(*this, std::move(request), std::move(seat), stillShown, sources_.clock);
    } catch (const std::exception& error) {
        Log::line(kLobbyBrowser, std::string("Join error: ") + outsideText(error.what()));
        if (!stillShown())
            co_return;
        // Cleared before rebuild(), which otherwise would go on showing "Joining game..." and keep
        // the Join buttons disabled.
        joining_ = false;
        error_ = std::string("Exception: ") + error.what();
        message_->showMessage(QStringLiteral("Failed to join: ") + QString::fromStdString(*error_),
                              MessageBar::kErrorColor, kMessageMs);
        rebuild();
        // A successful fetch resets error_, which brings the list back in place of the error
        // panel; the message bar's text does not depend on error_ afterwards.
        fetchLobbies();
    }
}

// Matches lobbies_ against the present cards and keeps a card whose lobby is equal, changing just
// its age. With cards for lobbies 1 and 2 and a new list of 2 and 3, card 2 is kept, 3 is made and
// 1 is removed.
void LobbyBrowserScreen::updateCards() {
    const std::int64_t now = clock_.nowMs();
    std::vector<LobbyCard*> kept;
    for (const LobbyInfo& lobby : lobbies_) {
        const auto same =
            std::find_if(cards_.begin(), cards_.end(), [&](LobbyCard* card) { return card && card->lobby() == lobby; });
        LobbyCard* card = nullptr;
        if (same != cards_.end()) {
            // Leaving null behind marks the card as taken, so an equal second lobby gets a card of
            // its own, and what is not null after the loop is what has to go.
            card = std::exchange(*same, nullptr);
            card->setAgeText(timeAgo(lobby.createdAtMs, now));
        } else {
            card = new LobbyCard(lobby, timeAgo(lobby.createdAtMs, now), list_);
            // The handler holds its own copy of the lobby, so replacing lobbies_ does not affect
            // it.
            connect(card->joinButton(), &QAbstractButton::clicked, this, [this, lobby] { joinLobby(lobby); });
        }
        // Applied to kept cards as well, so their buttons follow joining_ on each rebuild.
        card->joinButton()->setEnabled(!joining_);
        kept.push_back(card);
    }
    // Cards of lobbies gone or changed go later: a Join button of one may be the one calling.
    for (LobbyCard* gone : cards_) {
        if (gone) {
            gone->hide();
            gone->deleteLater();
        }
    }
    // Empties the layout so that the cards can go in again in the order of lobbies_. takeAt()
    // hands over the layout item, and deleting that leaves the card widget alive. The stretch goes
    // too and is added again after the cards.
    while (listLayout_->count() > 0)
        delete listLayout_->takeAt(0);
    for (LobbyCard* card : kept)
        listLayout_->addWidget(card);
    listLayout_->addStretch(1);
    cards_ = std::move(kept);
}

void LobbyBrowserScreen::rebuild() {
    updateCards();

    // At most one of the three flags is true. All are false while loading or joining, when
    // paintEvent() draws the busy arc instead. joining_ wins over the rest, so a refresh that ends
    // during a join does not bring the list back.
    const bool listing = !joining_ && !loading_ && !error_ && !lobbies_.empty();
    const bool empty = !joining_ && !loading_ && !error_ && lobbies_.empty();
    const bool failed = !joining_ && !loading_ && error_.has_value();
    scroll_->setVisible(listing);
    refresh_->setEnabled(!joining_);
    stateIcon_->setVisible(empty || failed);
    stateIcon_->setText(theme::icon(failed ? 0xe000 : 0xeb4f));  // error, meeting room
    stateIcon_->setStyleSheet(QStringLiteral("QLabel { color: %1; }")
                                  .arg(theme::css(failed ? theme::colors::errorText : theme::colors::quietText)));
    stateTitle_->setVisible(empty || failed || joining_);
    // Reading *error_ is allowed here because `failed` includes has_value().
    stateTitle_->setText(joining_ ? QStringLiteral("Joining game...")
                         : failed ? QString::fromStdString(*error_)
                                  : QStringLiteral("No open lobbies"));
    stateText_->setVisible(empty);
    stateText_->setText(QStringLiteral("No one is hosting a game right now.\nGo back and host your own!"));
    retry_->setVisible(failed);
    emptyRefresh_->setVisible(empty);
    // Called directly to place the children without a change of size; the handler does not use its
    // event, so null will do. The update() after it is for the busy arc, which is painted and not
    // a widget.
    resizeEvent(nullptr);
    update();
}

void LobbyBrowserScreen::resizeEvent(QResizeEvent*) {
    // At most 900 px and centred: a 1200 px window puts the list at x 150.
    const int listW = std::min(900, width());
    scroll_->setGeometry((width() - listW) / 2, online_frame::kAppBarHeight, listW,
                         height() - online_frame::kAppBarHeight);
    const int w = std::min(640, width() - 32);
    const int x = (width() - w) / 2;
    // The state block starts 140 px above the middle but stays clear of the title bar in a low
    // window. At a height of 800 it starts at 260.
    const int y = std::max(online_frame::kAppBarHeight + 16, height() / 2 - 140);
    stateIcon_->setGeometry(x, y, w, 96);
    stateTitle_->setGeometry(x, y + 104, w, 56);
    stateText_->setGeometry(x, y + 164, w, 48);
    // Shares its place with stateText_, which is possible because the failed and the empty state
    // exclude each other.
    retry_->setGeometry(width() / 2 - 80, y + 168, 160, 44);
    emptyRefresh_->setGeometry(width() / 2 - 80, y + 224, 160, 44);
    message_->place();
}

void LobbyBrowserScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    online_frame::paintBackdrop(painter, *this);
    if (loading_ || joining_) {
        // The angle comes from the clock at the time of painting: 4 ms a degree, so a full turn is
        // 1440 ms and 360 ms make 90 degrees.
        const int spin = static_cast<int>((clock_.nowMs() / 4) % 360);
        painter.setPen(QPen(theme::argb(theme::colors::hubAccent), 4, Qt::SolidLine, Qt::RoundCap));
        // drawArc() counts in sixteenths of a degree, hence the factor 16. The arc sits 64 px
        // above the title label, whose position resizeEvent() sets even while the label is hidden.
        painter.drawArc(QRectF(width() / 2.0 - 20, stateTitle_->y() - 64, 40, 40), spin * 16, 270 * 16);
    }
}

}  // namespace quorvane
