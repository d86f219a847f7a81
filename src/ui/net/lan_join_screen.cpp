/*
 * Lets the player pick an announced LAN game or type an address, then carries one join attempt
 * through to the match screen. Discovery reports feed showGames(), which keeps games_ and the list
 * rows in the same order, so a clicked row leads straight to its game. Both ways of choosing meet
 * in connectToGame(), which starts the coroutine attempt() unless one is under way. While
 * connecting_ is set, refresh() hides the controls and paintEvent() draws a spinner. The coroutine
 * can outlast the screen, so it checks alive_ after each wait before touching a member.
 */
#include "ui/net/lan_join_screen.h"

#include <algorithm>

#include <QPainter>
#include <QTimer>

#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "foundation/task_guard.h"
#include "net/game_connection.h"
#include "net/lan_discovery.h"
#include "ui/game/selection_popup.h"
#include "ui/net/lan_address.h"
#include "ui/net/multiplayer_game_screen.h"
#include "ui/page_title_bar.h"
#include "ui/shell/router.h"
#include "ui/shown_name.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// The screen exists and is not being taken down.
bool joinScreenShown(const std::weak_ptr<bool>& alive) {
    // Two cases count as gone: the flag no longer exists, or the destructor has set it to false
    // while the members are still being taken down.
    const std::shared_ptr<bool> shown = alive.lock();
    return shown && *shown;
}

}  // namespace

LanJoinScreen::LanJoinScreen(LanPlayChoice choice, QWidget* parent)
    : QWidget(parent), choice_(std::move(choice)), sources_(NetworkPlaySources::current()) {
    list_ = new QListWidget(this);
    list_->setIconSize(QSize(28, 28));
    list_->setStyleSheet(
        QStringLiteral("QListWidget { background: %1; border: 1px solid %2; border-radius: 8px;"
                       " color: %3; font-size: %4px; } QListWidget::item { padding: 8px; border-bottom: 1px solid %5; }"
                       " QListWidget::item:hover { background: %6; }")
            .arg(theme::css(theme::colors::lanListFill), theme::css(theme::colors::lanBlue),
                 theme::css(theme::colors::white))
            .arg(theme::type::body)
            .arg(theme::css(theme::colors::lanListDivider), theme::css(theme::colors::lanListHover)));
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = list_->row(item);
        // The row indexes games_ directly, which holds because showGames() leaves exactly one row
        // per game, in order.
        if (row >= 0 && row < static_cast<int>(games_.size()))
            connectToGame(games_[static_cast<std::size_t>(row)].wsUrl(),
                          games_[static_cast<std::size_t>(row)].hostName);
    });
    searching_ = new QLabel(this);
    searching_->setTextFormat(Qt::PlainText);
    searching_->setAlignment(Qt::AlignCenter);
    searching_->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; }")
                                  .arg(theme::css(theme::colors::slateText))
                                  .arg(theme::type::body));
    searching_->setText(QStringLiteral("Searching for games...\nMake sure the host is on the same network"));
    address_ = new QLineEdit(this);
    address_->setPlaceholderText(QStringLiteral("192.168.1.100:41235"));
    address_->setStyleSheet(QStringLiteral("QLineEdit { font-family: monospace; font-size: %1px; color: %2;"
                                           " background: %3; border: 1px solid %4; border-radius: 6px; padding: 6px; }")
                                .arg(theme::type::lead)
                                .arg(theme::css(theme::colors::white), theme::css(theme::colors::lanFieldFill),
                                     theme::css(theme::colors::lanBlue)));
    connect(address_, &QLineEdit::returnPressed, this, [this] { connectManual(); });
    connect_ = new GameActionButton(QStringLiteral("Connect"), 0xe157, theme::colors::lanBlue, this);
    connect(connect_, &QAbstractButton::clicked, this, [this] { connectManual(); });
    errorLabel_ = new QLabel(this);
    errorLabel_->setTextFormat(Qt::PlainText);
    errorLabel_->setWordWrap(true);
    errorLabel_->setStyleSheet(
        (QStringLiteral(
             "QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 6px; padding: 10px; ") +
         theme::fontSize(theme::type::control) + QStringLiteral(" }"))
            .arg(theme::css(theme::colors::errorBoxText), theme::css(theme::colors::lanErrorBoxFill),
                 theme::css(theme::colors::errorBoxBorder)));
    titleBar_ = new PageTitleBar(QStringLiteral("Join LAN Game"), this);
    refresh();
    // Discovery begins on the next turn of the event loop, after construction, and not at all if
    // the screen is destroyed before that.
    QTimer::singleShot(0, this, [this] { startDiscovery(); });
}

LanJoinScreen::~LanJoinScreen() {
    *alive_ = false;
    if (discovery_)
        discovery_->dispose();
    // Null when no attempt holds a connection or when the match screen has taken it, so a running
    // match is not disconnected here.
    if (connection_) {
        connection_->onMessage = nullptr;
        connection_->disconnect();
    }
}

void LanJoinScreen::startDiscovery() {
    discovery_ = std::make_unique<LanDiscovery>(sources_.discovery, sources_.clock);
    // Connected before discovery starts, so that no early report is missed.
    connect(discovery_.get(), &LanDiscovery::discoveredGames, this,
            [this](const std::vector<LanGameInfo>& games) { showGames(games); });
    try {
        discovery_->startDiscovery();
    } catch (const std::exception& failure) {
        // A failure is logged and not shown, since a typed address still works without discovery.
        Log::line("LanJoin", std::string("Discovery failed: ") + failure.what());
    }
}

void LanJoinScreen::showGames(const std::vector<LanGameInfo>& games) {
    games_ = games;
    // Names from the network are shown as the characters they are, never as markup.
    // A host's name is cut to the row's width (as the list is laid out: its icon and padding aside), never
    // "'s Game" after it.
    list_->ensurePolished();
    // What the row leaves for the name after the 28-pixel icon and 48 pixels of spacing: a screen
    // 900 wide gives 640 - 28 - 48 = 564.
    const double room = std::min(640, width() - 32) - list_->iconSize().width() - 48;
    QStringList wanted;
    for (const LanGameInfo& game : games_)
        wanted << fitShownNames(shownName(game.hostName, QStringLiteral("Player")) + QStringLiteral("'s Game"),
                                list_->font(), room) +
                      QStringLiteral("\n") + QString::fromStdString(game.address) + QStringLiteral(":") +
                      QString::number(game.port);
    // The rows of games still announced stay as they are (and the list's scroll position with them).
    for (int row = list_->count() - 1; row >= 0; --row)
        if (!wanted.contains(list_->item(row)->text()))
            delete list_->takeItem(row);
    // Brings the rows into the wanted order with as few changes as it can: a matching row stays,
    // one found further down is moved up, and otherwise a new one is made. With rows A, C and
    // wanted A, B, C, A stays, B is inserted at row 1 and C already matches at row 2.
    for (int row = 0; row < wanted.size(); ++row) {
        if (row < list_->count() && list_->item(row)->text() == wanted[row])
            continue;
        QListWidgetItem* item = nullptr;
        for (int later = row + 1; later < list_->count() && !item; ++later)
            if (list_->item(later)->text() == wanted[row])
                item = list_->takeItem(later);
        if (!item) {
            item = new QListWidgetItem(wanted[row]);
            item->setIcon(theme::iconImage(theme::icons::gamepad, theme::argb(theme::colors::lanGameIcon)));
        }
        list_->insertItem(row, item);
    }
    // Removes surplus duplicates. With two rows of the same text and one wanted, the first pass
    // keeps both because their text is wanted. takeItem() gives up ownership, so the row has to be
    // deleted.
    while (list_->count() > wanted.size())
        delete list_->takeItem(list_->count() - 1);
    refresh();
}

void LanJoinScreen::connectManual() {
    const std::optional<LanAddress> address = LanAddress::parse(address_->text().toStdString());
    if (!address) {
        error_ = "Enter an IP address";
        refresh();
        return;
    }
    // A typed address comes with no announced name, so the host part serves as the host's name in
    // the match.
    connectToGame(address->url(), address->host);
}

void LanJoinScreen::connectToGame(const std::string& url, const std::string& hostName) {
    // One attempt at a time: a second would replace connection_ while the first is still waiting
    // on it.
    if (connecting_)
        return;
    spawnDetached(attempt(url, hostName), "LanJoin");
}

// The strings are taken by value because the coroutine outlives the call, and a discovery report
// during a wait can replace the games_ entries they came from.
QCoro::Task<void> LanJoinScreen::attempt(std::string url, std::string hostName) {
    // Copied into the coroutine while the screen surely exists; after a wait, even reading alive_
    // through this could be invalid.
    const std::weak_ptr<bool> alive = alive_;
    connecting_ = true;
    error_.reset();
    lastUrl_ = url;
    refresh();
    connection_ = std::make_unique<GameConnection>(sources_.clock);
    // Whatever the host sends right after accepting (its "game_start" among it) is kept for the match.
    auto received = std::make_shared<std::vector<GameMessage>>();
    connection_->onMessage = [received](const GameMessage& message) {
        // Messages beyond the limit are dropped, so a host cannot make the buffer grow without
        // end.
        if (received->size() < MultiplayerGameScreen::kMaxEarlyMessages)
            received->push_back(message);
    };
    GameConnection* connection = connection_.get();
    const bool open = co_await connection->connect(url);
    // The screen may have been closed during the wait; from here on every member would be out of
    // reach.
    if (!joinScreenShown(alive))
        co_return;
    if (!open) {
        // Cleared before refresh(), which then brings the controls back with the error, and
        // connectToGame() accepts a new attempt.
        connecting_ = false;
        error_ = "Failed to connect to " + url;
        connection_->disconnect();
        connection_.reset();
        refresh();
        co_return;
    }
    JoinRequest request;
    request.playerName = choice_.playerName;
    request.version = "0.1.0";
    const GameConnection::JoinOutcome outcome =
        co_await connection->join(std::move(request), GameConnection::kLanJoinTimeoutMs);
    if (!joinScreenShown(alive))
        co_return;
    // connecting_ stays set on success, so the spinner remains and no other attempt can start
    // before the match screen takes over.
    if (outcome.joined()) {
        // The match screen takes the connection on the next turn of the event loop, once the join has
        // fully ended; until then whatever the host sends is kept.
        QTimer::singleShot(0, this, [this, hostName, received] {
            Router* router = Router::of(this);
            // The connection is tested again because this runs on a later turn, when it may no
            // longer be held.
            if (!router || !connection_)
                return;
            if (discovery_)
                discovery_->dispose();
            MultiplayerGameSetup setup;
            setup.config = GameModeConfig::lanClient(choice_.playerName, hostName);
            // The move leaves connection_ null, which keeps the destructor from disconnecting the
            // match.
            setup.connection = std::move(connection_);
            setup.received = std::move(*received);
            setup.deckId = choice_.deckId;
            setup.castleCardId = choice_.castleCardId;
            setup.relicCardId = choice_.relicCardId;
            router->replace(new MultiplayerGameScreen(std::move(setup)), "/lan-game");
        });
        co_return;
    }
    connecting_ = false;
    using Answer = GameConnection::JoinOutcome::Answer;
    // A full host refuses as soon as the connection opens, before the request: its reason came first.
    std::optional<std::string> reason;
    for (const GameMessage& message : *received)
        if (const auto* rejected = message.getIf<JoinRejected>(); rejected && !reason)
            reason = rejected->reason;
    // Without a buffered rejection, the join's own reason is used if it was rejected or failed and
    // gave one. Otherwise the fixed text below is shown.
    if (!reason && (outcome.answer == Answer::rejected || outcome.answer == Answer::failed) && !outcome.reason.empty())
        reason = outcome.reason;
    error_ = reason ? outsideText(*reason) : std::string("Connection rejected by host");
    // The handler is removed before disconnecting, so nothing more is gathered for an attempt that
    // is over.
    connection_->onMessage = nullptr;
    connection_->disconnect();
    connection_.reset();
    refresh();
}

void LanJoinScreen::refresh() {
    const bool browsing = !connecting_;
    for (QWidget* widget : std::initializer_list<QWidget*>{list_, address_, connect_})
        widget->setVisible(browsing);
    // Narrows what the loop above set: the list and the searching text share one rectangle, so
    // just one of them may show, depending on whether there are games.
    list_->setVisible(browsing && !games_.empty());
    searching_->setVisible(browsing && games_.empty());
    errorLabel_->setVisible(browsing && error_.has_value());
    errorLabel_->setText(error_ ? QString::fromStdString(*error_) : QString());
    // Called directly to lay the widgets out again without a real resize; the event is not used.
    resizeEvent(nullptr);
    update();
}

void LanJoinScreen::resizeEvent(QResizeEvent*) {
    const int w = std::min(640, width() - 32);
    const int x = (width() - w) / 2;
    int y = PageTitleBar::kHeight + 56;
    list_->setGeometry(x, y, w, 200);
    searching_->setGeometry(x, y, w, 200);
    y += 200 + 56;
    // The field and the button share the row with a 12-pixel gap. At a width of 800, x is 80, the
    // field ends at 80 + 500 = 580 and the button starts at 80 + 640 - 128 = 592.
    address_->setGeometry(x, y, w - 140, 44);
    connect_->setGeometry(x + w - 128, y, 128, 44);
    y += 60;
    errorLabel_->setGeometry(x, y, w, 60);
}

void LanJoinScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, theme::argb(theme::colors::lanJoinBackdrop));
    background.setColorAt(1, Qt::black);
    painter.fillRect(rect(), background);
    if (connecting_) {
        const QPointF centre = rect().center();
        painter.setPen(QPen(theme::argb(theme::colors::lanSpinner), 4, Qt::SolidLine, Qt::RoundCap));
        // Starts at the top and covers 270 degrees counterclockwise, given in Qt's sixteenths of a
        // degree.
        painter.drawArc(QRectF(centre.x() - 20, centre.y() - 50, 40, 40), 90 * 16, 270 * 16);
        painter.setPen(theme::argb(theme::colors::lightSlateText));
        painter.setFont(theme::plainFont(theme::type::lead));
        painter.drawText(QRectF(0, centre.y() + 4, width(), 30), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("Connecting..."));
        // The section headings below belong to the browsing view, whose widgets are hidden while
        // connecting.
        return;
    }
    const int w = std::min(640, width() - 32);
    const int x = (width() - w) / 2;
    painter.setFont(theme::displayFont(theme::type::lead, 700));
    painter.setPen(Qt::white);
    painter.drawText(QRect(x, PageTitleBar::kHeight + 16, w, 32), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Games on Network"));
    // Repeats the offsets of resizeEvent(): the list begins 56 below the title bar and is 200
    // high, and this heading comes 16 below it. The two places must change together.
    painter.drawText(QRect(x, PageTitleBar::kHeight + 56 + 200 + 16, w, 32), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Connect Manually"));
}

}  // namespace quorvane
