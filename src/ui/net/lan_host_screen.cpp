/*
 * Runs the waiting stage of a hosted LAN game, from opening the server to handing it to the match
 * screen. The constructor builds the widgets in their starting state and leaves the server start
 * to the event loop. From then on the host's callbacks change the connected name and the stored
 * ready message, and refresh() derives the view from starting_, error_ and connectedName_. The
 * auto-start timer and the start button both end in startGame(), which moves the host out, so that
 * host_ is null and the destructor has no server to stop.
 */
#include "ui/net/lan_host_screen.h"

#include <algorithm>

#include <QPainter>
#include <QTimer>

#include "foundation/log.h"
#include "net/lan_discovery.h"
#include "net/lan_game_host.h"
#include "ui/game/selection_popup.h"
#include "ui/net/multiplayer_game_screen.h"
#include "ui/page_title_bar.h"
#include "ui/shell/router.h"
#include "ui/shown_name.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

QLabel* hostScreenLabel(QWidget* parent, const QString& style) {
    auto* label = new QLabel(parent);
    // Plain text keeps markup in a player's name or an error from being interpreted; info_ alone
    // switches to rich text afterwards.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

}  // namespace

LanHostScreen::LanHostScreen(LanPlayChoice choice, QWidget* parent)
    : QWidget(parent),
      choice_(std::move(choice)),
      sources_(NetworkPlaySources::current()),
      autoStart_(sources_.clock ? *sources_.clock : Clock::instance()) {
    heading_ = hostScreenLabel(this, QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: bold; }")
                                         .arg(theme::css(theme::colors::white))
                                         .arg(theme::type::heading));
    joinedName_ = hostScreenLabel(this, QStringLiteral("QLabel { color: %1; font-size: %2px; }")
                                            .arg(theme::css(theme::colors::lanJoinedText))
                                            .arg(theme::type::section));
    info_ = hostScreenLabel(
        this, QStringLiteral("QLabel { color: %1; font-family: monospace; font-size: %2px;"
                             " background: %3; border: 1px solid %4; border-radius: 8px; padding: 12px; }")
                  .arg(theme::css(theme::colors::white))
                  .arg(theme::type::lead)
                  .arg(theme::css(theme::colors::lanFieldFill), theme::css(theme::colors::lanHostGreen)));
    // The icon spans built in refresh() need rich text, which is why each connection line is
    // escaped there.
    info_->setTextFormat(Qt::RichText);
    info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note_ = hostScreenLabel(this, QStringLiteral("QLabel { color: %1; font-size: %2px; }")
                                      .arg(theme::css(theme::colors::lightSlateText))
                                      .arg(theme::type::detail));
    note_->setText(
        QStringLiteral("Other players can find this game automatically\nor connect manually using the IP "
                       "above."));
    errorLabel_ = hostScreenLabel(this, QStringLiteral("QLabel { color: %1; font-size: %2px; }")
                                            .arg(theme::css(theme::colors::lanHostErrorText))
                                            .arg(theme::type::lead));
    start_ = new GameActionButton(QStringLiteral("Start Game"), 0xe037, theme::colors::startButton, this);
    connect(start_, &QAbstractButton::clicked, this, [this] { startGame(); });
    back_ = new GameActionButton(QStringLiteral("Back"), 0xe5c4, theme::colors::plainButton, this);
    titleBar_ = new PageTitleBar(QStringLiteral("Host LAN Game"), this);
    // Clicking the title bar's own back button gives both buttons one way out.
    connect(back_, &QAbstractButton::clicked, titleBar_->backButton(), &QAbstractButton::click);
    refresh();
    // Waiting for the event loop lets the constructor finish before the server starts. With this
    // screen as context, the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] { startHosting(); });
}

LanHostScreen::~LanHostScreen() {
    *alive_ = false;
    autoStart_.cancel();
    // A host with a match screen belongs to that screen; one still waiting closes with this one.
    if (host_) {
        // The callbacks capture this screen, so they are cleared before stopHosting(); nothing it
        // sets off can then reach a screen being destroyed.
        host_->onPlayerJoined = nullptr;
        host_->onClientDisconnected = nullptr;
        host_->onPlayerReady = nullptr;
        host_->stopHosting();
    }
    if (discovery_)
        discovery_->dispose();
}

void LanHostScreen::startHosting() {
    host_ = std::make_unique<LanGameHost>(sources_.host, sources_.clock);
    discovery_ = std::make_unique<LanDiscovery>(sources_.discovery, sources_.clock);
    host_->onPlayerJoined = [this](const std::string& name) {
        connectedName_ = name;
        refresh();
        // The delay leaves time for the player to drop out again, so the name and the client are
        // checked once more when the timer fires.
        autoStart_.startSingleShot(kAutoStartMs, [this] {
            if (connectedName_ && host_ && host_->hasClient())
                startGame();
        });
    };
    host_->onClientDisconnected = [this] {
        connectedName_.reset();
        // The ready message belongs to the player who left; kept, it would be handed to the match
        // as the next player's.
        peerReady_.reset();
        autoStart_.cancel();
        refresh();
    };
    host_->onPlayerReady = [this](const PlayerReady& ready) {
        if (sources_.observe)
            sources_.observe(NetworkMode::lanHost, false, ready);
        // A ready message can arrive before the match screen exists. It is held here and passed on
        // as setup.peerReady.
        peerReady_ = ready;
    };
    addresses_ = LanDiscovery::getLocalIpAddresses();
    try {
        host_->startHosting();
        discovery_->startBroadcasting(choice_.playerName, host_->roomId());
    } catch (const std::exception& failure) {
        // Either call may have thrown, so both sides are shut down: a host that opened before
        // broadcasting failed must not keep running behind the error view.
        error_ = std::string("Failed to start hosting: ") + failure.what();
        host_->stopHosting();
        discovery_->dispose();
    }
    // Cleared after success and failure alike; error_ then decides between the waiting view and
    // the error view.
    starting_ = false;
    refresh();
}

void LanHostScreen::startGame() {
    // The timer and the button can both get here, and started_ lets one of them through. The
    // client check covers a player who has just left.
    if (started_ || !connectedName_ || !host_ || !host_->hasClient())
        return;
    // Looked up before anything changes, so without a router the screen stays as it was and can
    // still start later.
    Router* router = Router::of(this);
    if (!router)
        return;
    started_ = true;
    autoStart_.cancel();
    discovery_->stopBroadcasting();
    // The host outlives this screen once the match owns it, so callbacks that capture this screen
    // must be gone before the move.
    host_->onPlayerJoined = nullptr;
    host_->onClientDisconnected = nullptr;
    host_->onPlayerReady = nullptr;
    MultiplayerGameSetup setup;
    setup.config = GameModeConfig::lanHost(choice_.playerName, *connectedName_);
    setup.lanHost = std::move(host_);
    setup.deckId = choice_.deckId;
    setup.castleCardId = choice_.castleCardId;
    setup.relicCardId = choice_.relicCardId;
    setup.hostSide = choice_.side;
    // Empty when the player has not reported ready yet.
    setup.peerReady = peerReady_;
    router->replace(new MultiplayerGameScreen(std::move(setup)), "/lan-game");
}

QString LanHostScreen::headingText() const {
    return heading_->text();
}

QStringList LanHostScreen::connectionLines() const {
    QStringList lines;
    // Until startHosting() has created the host, the configured port stands in and there is no
    // room line.
    const quint16 port = host_ ? host_->port() : sources_.host.port;
    for (const std::string& address : addresses_)
        lines << QString::fromStdString(address) + QStringLiteral(":") + QString::number(port);
    if (host_)
        lines << QStringLiteral("Room: ") + QString::fromStdString(host_->roomId());
    return lines;
}

void LanHostScreen::refresh() {
    // Three views exclude each other: starting, waiting and error. For example, starting_ false,
    // no error and a connected name shows "Player Connected!" with the start button enabled.
    const bool waitingView = !starting_ && !error_;
    heading_->setVisible(starting_ || waitingView);
    heading_->setText(starting_        ? QStringLiteral("Starting server...")
                      : connectedName_ ? QStringLiteral("Player Connected!")
                                       : QStringLiteral("Waiting for Player 2..."));
    joinedName_->setVisible(waitingView && connectedName_);
    // Each address line starts with a computer icon; the room line has none.
    QStringList info{QStringLiteral("Connection Info")};
    const QString computer = QStringLiteral("<span style=\"font-family:'%1'\">%2</span> ")
                                 .arg(theme::iconFont(theme::type::lead).family(), theme::icon(0xe30a));
    // The "Room: " prefix written by connectionLines() is what tells the room line from an address
    // here, so the two must change together.
    for (const QString& line : connectionLines())
        info << (line.startsWith(QStringLiteral("Room: ")) ? QString() : computer) + line.toHtmlEscaped();
    info_->setText(info.join(QStringLiteral("<br>")));
    info_->setVisible(waitingView);
    note_->setVisible(waitingView);
    start_->setVisible(waitingView);
    start_->setEnabled(connectedName_.has_value());
    start_->setColor(connectedName_ ? theme::colors::startButton : theme::colors::cancelButton);
    errorLabel_->setVisible(error_.has_value());
    errorLabel_->setText(error_ ? QString::fromStdString(*error_) : QString());
    back_->setVisible(error_.has_value());
    // The layout depends on the number of connection lines and on the joined name as well as on
    // the size, so it is redone with each state change. The event pointer is unused, which makes
    // null acceptable.
    resizeEvent(nullptr);
    update();
}

void LanHostScreen::resizeEvent(QResizeEvent*) {
    const int w = std::min(560, width() - 32);
    const int x = (width() - w) / 2;
    int y = std::max(PageTitleBar::kHeight + 14, height() / 2 - 230);
    y += 110;  // the icon
    heading_->setGeometry(x, y, w, 40);
    y += 44;
    joinedName_->setGeometry(x, y, w, 28);
    // The joined player's name on its one line, cut to the line's width.
    joinedName_->ensurePolished();
    joinedName_->setText(
        connectedName_ ? elidedName(*connectedName_, QStringLiteral("Player"), joinedName_->font(), w - 8) : QString());
    // The name's row takes up space when there is a name; otherwise the info box moves up by 32
    // pixels.
    if (connectedName_)
        y += 32;
    // One 24-pixel line for the title and one for each connection line, plus 40 for padding: two
    // addresses and a room give 40 + 24 * 4 = 136.
    const int infoHeight = 40 + 24 * static_cast<int>(connectionLines().size() + 1);
    info_->setGeometry(x, y + 8, w, infoHeight);
    y += infoHeight + 16;
    note_->setGeometry(x, y, w, 44);
    y += 56;
    start_->setGeometry(width() / 2 - 100, y, 200, 48);
    // The error text and the back button sit around the middle, independent of y, because they
    // replace the waiting view instead of following it.
    errorLabel_->setGeometry(x, height() / 2 - 20, w, 60);
    back_->setGeometry(width() / 2 - 60, height() / 2 + 50, 120, 40);
}

void LanHostScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, theme::argb(theme::colors::lanHostBackdrop));
    background.setColorAt(1, Qt::black);
    painter.fillRect(rect(), background);
    // Takes back the 110 pixels that resizeEvent() reserved above the heading, so the icon follows
    // the heading when the layout moves.
    const QRect iconBox(width() / 2 - 50, heading_->y() - 110, 100, 100);
    if (starting_) {
        painter.setPen(QPen(theme::argb(theme::colors::lanHostGreen), 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree: the arc starts at twelve o'clock and
        // runs three quarters of a circle counterclockwise, in a 40 by 40 square.
        painter.drawArc(QRectF(iconBox).adjusted(30, 30, -30, -30), 90 * 16, 270 * 16);
    } else if (error_) {
        painter.setPen(theme::argb(theme::colors::errorText));
        painter.setFont(theme::iconFont(theme::iconSize::placeholder));
        painter.drawText(QRect(width() / 2 - 50, errorLabel_->y() - 100, 100, 90), Qt::AlignCenter,
                         theme::icon(0xe000));
    } else {
        painter.setPen(theme::argb(connectedName_ ? theme::colors::lanHostGreen : theme::colors::lanJoinedText));
        painter.setFont(theme::iconFont(theme::iconSize::hero));
        painter.drawText(iconBox, Qt::AlignCenter, theme::icon(connectedName_ ? 0xe7fb : 0xe1e2));
    }
}

}  // namespace quorvane
