#include "ui/online/online_mode_screen.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "foundation/task_guard.h"
#include "net/auth_service.h"
#include "ui/game/selection_popup.h"
#include "ui/in_window_dialog.h"
#include "ui/message_bar.h"
#include "ui/net/multiplayer_game_screen.h"
#include "ui/online/lobby_browser_screen.h"
#include "ui/online/lobby_host_screen.h"
#include "ui/online/login_screen.h"
#include "ui/online/matchmaking_screen.h"
#include "ui/online/online_game_join.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

bool hubShown(const std::weak_ptr<bool>& alive) {
    const std::shared_ptr<bool> shown = alive.lock();
    return shown && *shown;
}

QLabel* hubLabel(const QString& text, const QString& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    return label;
}

std::optional<std::string> hubCardName(const std::vector<std::shared_ptr<const CardModel>>& pool,
                                       const std::optional<std::string>& id) {
    if (!id || id->empty())
        return std::nullopt;
    for (const auto& card : pool)
        if (card->id == *id)
            return card->name;
    return std::nullopt;
}

std::vector<StoredDeck> hubStoredDecks(const std::vector<HubDeckRow>& rows) {
    std::vector<StoredDeck> decks;
    decks.reserve(rows.size());
    for (const HubDeckRow& row : rows)
        decks.push_back(row.deck);
    return decks;
}

std::string hubErrorText(const std::exception& error) {
    return std::string("Exception: ") + error.what();
}

}  // namespace

HubDeckEntry::HubDeckEntry(const HubDeckRow& row, int position, QWidget* parent)
    : QAbstractButton(parent), row_(row), position_(position) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(64);
}

void HubDeckEntry::setSelected(bool selected) {
    selected_ = selected;
    update();
}

QString HubDeckEntry::name() const {
    return row_.deck.deckName.empty() ? QStringLiteral("Deck %1").arg(position_ + 1)
                                      : QString::fromStdString(row_.deck.deckName);
}

QString HubDeckEntry::partsLine() const {
    const auto part = [](const std::optional<std::string>& name, const char* missing) {
        return name ? QString::fromStdString(*name) : QString::fromLatin1(missing);
    };
    return part(row_.championName, "No Champion") + QStringLiteral(" · ") + part(row_.castleName, "No Castle") +
           QStringLiteral(" · ") + part(row_.relicName, "No Relic") +
           QStringLiteral(" · %1 cards").arg(row_.deck.totalCards);
}

std::vector<QString> HubDeckEntry::missingParts() const {
    std::vector<QString> missing;
    if (!row_.championName)
        missing.emplace_back(QStringLiteral("No Champion"));
    if (!row_.castleName)
        missing.emplace_back(QStringLiteral("No Castle"));
    if (!row_.relicName)
        missing.emplace_back(QStringLiteral("No Relic"));
    return missing;
}

void HubDeckEntry::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = theme::argb(0xFF7C4DFF);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(selected_ ? accent : theme::argb(0xFF455A64), selected_ ? 2 : 1));
    painter.setBrush(selected_ ? theme::withAlpha(accent, 0.18) : QColor(255, 255, 255, 8));
    painter.drawRoundedRect(box, 8, 8);
    painter.setFont(theme::iconFont(22));
    painter.setPen(selected_ ? accent : theme::argb(0xFF90A4AE));
    painter.drawText(QRectF(box.left() + 8, box.top(), 32, box.height()), Qt::AlignCenter,
                     theme::icon(selected_ ? 0xe837 : 0xe836));
    const double left = box.left() + 48;
    painter.setPen(Qt::white);
    painter.setFont(theme::plainFont(15, true));
    painter.drawText(QRectF(left, box.top() + 8, box.width() - 56, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(name(), Qt::ElideRight, int(box.width() - 56)));
    // The parts line, each part in grey, or in red when missing.
    painter.setFont(theme::plainFont(12));
    double x = left;
    const double y = box.top() + 34;
    const auto drawPart = [&](char16_t icon, const std::optional<std::string>& value, const char* missing) {
        const bool absent = !value;
        const QColor colour = absent ? theme::argb(0xFFEF5350) : theme::argb(0xFFB0BEC5);
        painter.setPen(colour);
        painter.setFont(theme::iconFont(13));
        painter.drawText(QRectF(x, y, 16, 20), Qt::AlignCenter, theme::icon(icon));
        x += 18;
        painter.setFont(theme::plainFont(12));
        const QString text = absent ? QString::fromLatin1(missing) : QString::fromStdString(*value);
        const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, 140);
        painter.drawText(QRectF(x, y, 150, 20), Qt::AlignLeft | Qt::AlignVCenter, shown);
        x += painter.fontMetrics().horizontalAdvance(shown) + 14;
    };
    drawPart(0xe8e8, row_.championName, "No Champion");
    drawPart(0xea40, row_.castleName, "No Castle");
    drawPart(0xe65f, row_.relicName, "No Relic");
    painter.setPen(theme::argb(0xFF90A4AE));
    painter.drawText(QRectF(x, y, box.right() - x - 8, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1 cards").arg(row_.deck.totalCards));
}

OnlineModeScreen::OnlineModeScreen(QWidget* parent) : QWidget(parent), sources_(NetworkPlaySources::current()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    back_ = new GameActionButton(QString(), 0xe5c4, 0x00000000, this);
    Router::markBackControl(back_);
    connect(back_, &QAbstractButton::clicked, this, [this] {
        if (Router* router = Router::of(this); router && router->currentPage() == this && router->depth() > 1)
            router->pop();
    });
    logout_ = new GameActionButton(QString(), 0xe9ba, 0x00000000, this);
    logout_->setToolTip(QStringLiteral("Logout"));
    logout_->setAccessibleName(QStringLiteral("Logout"));
    connect(logout_, &QAbstractButton::clicked, this, [this] { logout(); });

    loggedOut_ = new QWidget(this);
    auto* outLayout = new QVBoxLayout(loggedOut_);
    outLayout->setAlignment(Qt::AlignCenter);
    auto* cloud = hubLabel(theme::icon(0xe2bd), QStringLiteral("color: #7C4DFF;"), loggedOut_);
    cloud->setFont(theme::iconFont(80));
    cloud->setAlignment(Qt::AlignCenter);
    auto* heading = hubLabel(QStringLiteral("Online Multiplayer"), QStringLiteral("color: white;"), loggedOut_);
    heading->setFont(theme::displayFont(26, 700));
    heading->setAlignment(Qt::AlignCenter);
    auto* invitation =
        hubLabel(QStringLiteral("Login or create an account to play\nranked matches against other players."),
                 QStringLiteral("color: #B0BEC5; font-size: 15px;"), loggedOut_);
    invitation->setAlignment(Qt::AlignCenter);
    login_ = new GameActionButton(QStringLiteral("Login / Register"), 0xea77, 0xFF7C4DFF, loggedOut_);
    connect(login_, &QAbstractButton::clicked, this, [this] { navigateToLogin(); });
    outLayout->addWidget(cloud);
    outLayout->addWidget(heading);
    outLayout->addSpacing(8);
    outLayout->addWidget(invitation);
    outLayout->addSpacing(24);
    outLayout->addWidget(login_, 0, Qt::AlignHCenter);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll_->viewport()->setAutoFillBackground(false);

    message_ = new MessageBar(this);
    rebuild();
    spawnDetached(initialize(), "OnlineMode");
}

OnlineModeScreen::~OnlineModeScreen() {
    *alive_ = false;
}

int OnlineModeScreen::winRate(int wins, int matches) {
    if (matches <= 0)
        return 0;
    return static_cast<int>(std::floor(static_cast<double>(wins) * 100.0 / matches + 0.5));
}

bool OnlineModeScreen::isLoggedIn() const {
    return sources_.accountService().isAuthenticated();
}

QString OnlineModeScreen::messageText() const {
    return message_->shownText();
}

QString OnlineModeScreen::recordLine() const {
    const std::optional<UserProfile>& profile = sources_.accountService().profile();
    if (!profile)
        return {};
    return QStringLiteral("%1 W / %2 L (%3%)")
        .arg(profile->totalWins)
        .arg(profile->totalLosses)
        .arg(winRate(profile->totalWins, profile->totalMatchesPlayed));
}

QCoro::Task<void> OnlineModeScreen::initialize() {
    const std::weak_ptr<bool> alive = alive_;
    const std::shared_ptr<AuthService> held = sources_.account;  // the service outlives this task
    AuthService& auth = held ? *held : AuthService::instance();
    if (!auth.isAuthenticated())
        co_await auth.initialize();
    if (!hubShown(alive))
        co_return;
    co_await loadDecks();
    if (!hubShown(alive))
        co_return;
    if (auth.isAuthenticated()) {
        std::optional<ActiveGameInfo> game = co_await auth.checkActiveGame();
        if (!hubShown(alive))
            co_return;
        activeGame_ = std::move(game);
    }
    initialising_ = false;
    rebuild();
}

QCoro::Task<void> OnlineModeScreen::loadDecks() {
    const std::weak_ptr<bool> alive = alive_;
    try {
        const std::vector<StoredDeck> stored = sources_.loadDecks ? sources_.loadDecks() : std::vector<StoredDeck>{};
        const std::vector<std::shared_ptr<const CardModel>> pool =
            sources_.loadCards ? sources_.loadCards() : std::vector<std::shared_ptr<const CardModel>>{};
        std::vector<HubDeckRow> rows;
        for (const StoredDeck& deck : stored)
            rows.push_back(HubDeckRow{deck, hubCardName(pool, deck.kingCardId), hubCardName(pool, deck.castleCardId),
                                      hubCardName(pool, deck.relicCardIds)});
        if (!hubShown(alive))
            co_return;
        decks_ = std::move(rows);
        decksLoading_ = false;
    } catch (const std::exception& error) {
        Log::line("OnlineMode", std::string("Error loading decks: ") + hubErrorText(error));
        decksLoading_ = false;
    }
    co_return;
}

void OnlineModeScreen::navigateToLogin() {
    Router* router = Router::of(this);
    if (!router)
        return;
    auto* login = new LoginScreen(sources_.account);
    const std::weak_ptr<bool> alive = alive_;
    login->onLoggedIn = [this, alive] {
        if (!hubShown(alive))
            return;
        rebuild();
        spawnDetached(
            [](OnlineModeScreen* hub, std::weak_ptr<bool> shown) -> QCoro::Task<void> {
                co_await hub->loadDecks();
                if (hubShown(shown))
                    hub->rebuild();
            }(this, alive),
            "OnlineMode");
    };
    router->push(login, "/login");
}

void OnlineModeScreen::selectDeck(int position) {
    selected_ = position;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i]->setSelected(static_cast<int>(i) == position);
    rebuild();
}

bool OnlineModeScreen::validateSelectedDeck() {
    if (!selected_ || *selected_ < 0 || *selected_ >= static_cast<int>(decks_.size())) {
        showMessage(QStringLiteral("Please select a deck first"));
        return false;
    }
    const StoredDeck& deck = decks_[static_cast<std::size_t>(*selected_)].deck;
    if (!deck.relicCardIds || deck.relicCardIds->empty()) {
        showMessage(QStringLiteral("Selected deck has no Relic — add one in the Deck Builder"));
        return false;
    }
    return true;
}

void OnlineModeScreen::findMatch() {
    if (syncing_ || !validateSelectedDeck())
        return;
    spawnDetached(syncThen("Find Match"), "OnlineMode");
}

void OnlineModeScreen::hostGame() {
    if (syncing_ || !validateSelectedDeck() || lobbyNameDialog_)
        return;
    if (decks_[static_cast<std::size_t>(*selected_)].deck.deckId <= 0) {
        showMessage(QStringLiteral("Invalid deck — please re-save it in the Deck Builder"));
        return;
    }
    // The lobby's name first: cancelled, dismissed or blank, nothing is synced.
    lobbyNameDialog_ = new InWindowDialog(InWindowDialog::pageOf(this), QStringLiteral("Lobby Name"));
    auto* field = new QLineEdit(QString::fromStdString(sources_.accountService().username().value_or("Player")) +
                                QStringLiteral("'s Game"));
    field->setPlaceholderText(QStringLiteral("Enter a name for your lobby"));
    field->setMaxLength(100);
    lobbyNameDialog_->setBody(field);
    lobbyNameDialog_->addButton(DialogButton{QStringLiteral("Cancel"), QString(), 0});
    lobbyNameDialog_->addButton(DialogButton{QStringLiteral("Create"), QStringLiteral("create"), 0xFF7C4DFF});
    connect(field, &QLineEdit::returnPressed, lobbyNameDialog_,
            [dialog = lobbyNameDialog_] { dialog->answer("create"); });
    const std::weak_ptr<bool> alive = alive_;
    lobbyNameDialog_->setAnswerHandler([this, alive, field](const QString& answer) {
        if (!hubShown(alive))
            return;
        const QString name = field->text().trimmed();
        if (answer != QLatin1String("create") || name.isEmpty() || syncing_)
            return;
        spawnDetached(syncThen("Host Game", name.toStdString()), "OnlineMode");
    });
    lobbyNameDialog_->present();
    field->setFocus();
    field->selectAll();
}

void OnlineModeScreen::browseLobbies() {
    if (syncing_ || !validateSelectedDeck())
        return;
    if (Router* router = Router::of(this))
        router->push(new LobbyBrowserScreen(hubStoredDecks(decks_), *selected_), "/lobby-browser");
}

QCoro::Task<void> OnlineModeScreen::syncThen(const char* purpose, std::optional<std::string> lobbyName) {
    const std::weak_ptr<bool> alive = alive_;
    const StoredDeck& chosen = decks_[static_cast<std::size_t>(*selected_)].deck;
    if (chosen.deckId <= 0) {
        showMessage(QStringLiteral("Invalid deck — please re-save it in the Deck Builder"));
        co_return;
    }
    const std::int64_t deckId = chosen.deckId;
    syncing_ = true;
    rebuild();
    const std::shared_ptr<AuthService> held = sources_.account;  // the service outlives this task
    AuthService& auth = held ? *held : AuthService::instance();
    const auto loadDeck = sources_.loadDeck;
    try {
        const DeckSyncResult synced = co_await syncSavedDeck(auth, loadDeck, deckId);
        Router* router = hubShown(alive) ? Router::of(this) : nullptr;
        if (router) {
            Log::line("OnlineMode", std::string(purpose) + ": deck synced as " + outsideText(synced.serverDeckId));
            if (lobbyName)
                router->push(
                    new LobbyHostScreen(synced.serverDeckId, synced.localDeckId, synced.castleCardId, *lobbyName),
                    "/lobby-host");
            else
                router->push(new MatchmakingScreen(synced.serverDeckId, synced.localDeckId, synced.castleCardId),
                             "/matchmaking");
        }
    } catch (const std::exception& error) {
        if (hubShown(alive))
            showMessage(QStringLiteral("Failed to sync deck: ") + QString::fromStdString(hubErrorText(error)));
    }
    if (!hubShown(alive))
        co_return;
    syncing_ = false;
    rebuild();
}

void OnlineModeScreen::reconnectToGame() {
    if (rejoining_ || !activeGame_ || !activeGame_->gameToken)
        return;
    rejoining_ = true;
    rebuild();
    spawnDetached(rejoin(*activeGame_), "OnlineMode");
}

QCoro::Task<void> OnlineModeScreen::rejoin(ActiveGameInfo game) {
    const std::weak_ptr<bool> alive = alive_;
    const std::shared_ptr<AuthService> held = sources_.account;  // the service outlives this task
    AuthService& auth = held ? *held : AuthService::instance();
    try {
        GameServerJoin join{game.gameServerUrl, game.gameToken.value_or(""),    game.roomId,
                            "Player",           "Server rejected reconnection", ""};
        Clock* clock = sources_.clock;
        // Named, not a temporary of the awaited call: the compiler mishandles such temporaries.
        const std::function<bool()> stillShown = [alive] { return hubShown(alive); };
        std::unique_ptr<GameConnection> connection = co_await joinGameServer(auth, std::move(join), stillShown, clock);
        if (!connection || !hubShown(alive))
            co_return;
        MultiplayerGameSetup setup;
        setup.config = GameModeConfig::online(auth.username(), game.playerNumber, game.gameServerUrl);
        setup.connection = std::move(connection);
        setup.account = sources_.account;
        Router* router = Router::of(this);
        if (!router)
            co_return;
        router->replace(new MultiplayerGameScreen(std::move(setup)), "/multiplayer-game");
    } catch (const std::exception& error) {
        if (!hubShown(alive))
            co_return;
        rejoining_ = false;
        showMessage(QStringLiteral("Reconnection failed: ") + QString::fromStdString(hubErrorText(error)));
        activeGame_.reset();
        rebuild();
    }
}

void OnlineModeScreen::logout() {
    spawnDetached(signOut(), "OnlineMode");
}

QCoro::Task<void> OnlineModeScreen::signOut() {
    const std::weak_ptr<bool> alive = alive_;
    const std::shared_ptr<AuthService> held = sources_.account;  // the service outlives this task
    AuthService& auth = held ? *held : AuthService::instance();
    co_await auth.logout();
    if (hubShown(alive))
        rebuild();
}

void OnlineModeScreen::showMessage(const QString& text) {
    message_->showMessage(text, MessageBar::kErrorColor, kMessageMs);
}

void OnlineModeScreen::rebuild() {
    const bool loggedIn = !initialising_ && isLoggedIn();
    logout_->setVisible(loggedIn);
    loggedOut_->setVisible(!initialising_ && !loggedIn);
    scroll_->setVisible(loggedIn);
    back_->setVisible(!initialising_);
    if (loggedIn)
        buildLoggedIn();
    resizeEvent(nullptr);
    update();
}

void OnlineModeScreen::buildLoggedIn() {
    const int scrolled = scroll_->verticalScrollBar()->value();
    entries_.clear();
    page_ = new QWidget();
    page_->setAutoFillBackground(false);
    auto* outer = new QHBoxLayout(page_);
    auto* column = new QVBoxLayout();
    outer->addStretch(1);
    outer->addLayout(column, 0);
    outer->addStretch(1);
    column->setSpacing(12);
    auto* holder = new QWidget(page_);
    holder->setFixedWidth(std::min(640, std::max(320, width() - 48)));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 16, 0, 24);
    layout->setSpacing(12);
    column->addWidget(holder);
    AuthService& auth = sources_.accountService();

    banner_ = nullptr;
    rejoin_ = nullptr;
    if (activeGame_) {
        banner_ = new QWidget(holder);
        banner_->setStyleSheet(
            QStringLiteral("QWidget#banner { background: rgba(255,152,0,40);"
                           " border: 1px solid #FF9800; border-radius: 10px; }"));
        banner_->setObjectName(QStringLiteral("banner"));
        banner_->setAttribute(Qt::WA_StyledBackground);
        auto* bannerLayout = new QVBoxLayout(banner_);
        auto* warning = hubLabel(QStringLiteral("⚠  You have an active game in progress!"),
                                 QStringLiteral("color: #FFB74D; font-size: 15px; font-weight: bold;"), banner_);
        rejoin_ = new GameActionButton(rejoining_ ? QStringLiteral("Reconnecting...") : QStringLiteral("Rejoin Game"),
                                       rejoining_ ? 0 : 0xe037, 0xFFF57C00, banner_);
        rejoin_->setEnabled(!rejoining_);
        rejoin_->setMinimumHeight(40);
        connect(rejoin_, &QAbstractButton::clicked, this, [this] { reconnectToGame(); });
        bannerLayout->addWidget(warning);
        bannerLayout->addWidget(rejoin_);
        layout->addWidget(banner_);
    }

    // The profile card.
    auto* profile = new QWidget(holder);
    profile->setObjectName(QStringLiteral("profile"));
    profile->setAttribute(Qt::WA_StyledBackground);
    profile->setStyleSheet(
        QStringLiteral("QWidget#profile { background: rgba(255,255,255,14); border-radius: 10px; }"));
    auto* profileLayout = new QHBoxLayout(profile);
    const QString userName = QString::fromStdString(auth.username().value_or("Player"));
    auto* initial = hubLabel(userName.left(1).toUpper(),
                             QStringLiteral("color: white; background: #7C4DFF; border-radius: 28px;"
                                            " font-size: 26px; font-weight: bold;"),
                             profile);
    initial->setFixedSize(56, 56);
    initial->setAlignment(Qt::AlignCenter);
    auto* details = new QVBoxLayout();
    profileName_ = hubLabel(userName, QStringLiteral("color: white; font-size: 20px; font-weight: bold;"), profile);
    details->addWidget(profileName_);
    if (const std::optional<UserProfile>& stats = auth.profile()) {
        auto* chips = new QHBoxLayout();
        chips->addWidget(hubLabel(QStringLiteral("ELO: %1").arg(stats->currentElo),
                                  QStringLiteral("color: #FFC107; border: 1px solid #FFC107; border-radius: 10px;"
                                                 " padding: 2px 10px;"),
                                  profile));
        chips->addWidget(hubLabel(QStringLiteral("Rank: ") + QString::fromStdString(stats->rankTier),
                                  QStringLiteral("color: #00BCD4; border: 1px solid #00BCD4; border-radius: 10px;"
                                                 " padding: 2px 10px;"),
                                  profile));
        chips->addStretch(1);
        details->addLayout(chips);
        details->addWidget(hubLabel(recordLine(), QStringLiteral("color: #B0BEC5; font-size: 13px;"), profile));
    }
    profileLayout->addWidget(initial);
    profileLayout->addSpacing(8);
    profileLayout->addLayout(details, 1);
    layout->addWidget(profile);

    layout->addWidget(hubLabel(QStringLiteral("Select Deck"),
                               QStringLiteral("color: white; font-size: 18px; font-weight: bold;"), holder));
    if (decksLoading_) {
        layout->addWidget(hubLabel(QStringLiteral("Loading decks..."), QStringLiteral("color: #90A4AE;"), holder));
    } else if (decks_.empty()) {
        auto* hint = hubLabel(QStringLiteral("No saved decks found.\nCreate a deck in the Deck Builder first."),
                              QStringLiteral("color: #90A4AE; border: 1px solid #455A64; border-radius: 8px;"
                                             " padding: 16px;"),
                              holder);
        hint->setAlignment(Qt::AlignCenter);
        layout->addWidget(hint);
    } else {
        for (std::size_t i = 0; i < decks_.size(); ++i) {
            auto* entry = new HubDeckEntry(decks_[i], static_cast<int>(i), holder);
            entry->setSelected(selected_ == static_cast<int>(i));
            connect(entry, &QAbstractButton::clicked, this, [this, i] { selectDeck(static_cast<int>(i)); });
            entries_.push_back(entry);
            layout->addWidget(entry);
        }
    }

    const bool usable = !decks_.empty() && selected_ && !syncing_;
    findMatch_ = new GameActionButton(syncing_ ? QStringLiteral("Syncing deck...") : QStringLiteral("Find Match"),
                                      syncing_ ? 0 : 0xe037, 0xFF7C4DFF, holder);
    findMatch_->setMinimumHeight(52);
    findMatch_->setEnabled(usable);
    connect(findMatch_, &QAbstractButton::clicked, this, [this] { findMatch(); });
    layout->addSpacing(8);
    layout->addWidget(findMatch_);
    auto* pair = new QHBoxLayout();
    const quint32 outline = selected_ ? 0xFF7C4DFF : 0xFF616161;
    GameActionButton::Look look;
    look.border = outline;
    look.borderWidth = 1.5;
    look.labelSize = 14;
    hostGame_ = new GameActionButton(QStringLiteral("Host Game"), theme::icons::tethering, 0x00000000, holder);
    browse_ = new GameActionButton(QStringLiteral("Browse Lobbies"), 0xe896, 0x00000000, holder);
    for (GameActionButton* button : {hostGame_, browse_}) {
        button->setLook(look);
        button->setMinimumHeight(44);
        button->setEnabled(usable);
        pair->addWidget(button);
    }
    connect(hostGame_, &QAbstractButton::clicked, this, [this] { hostGame(); });
    connect(browse_, &QAbstractButton::clicked, this, [this] { browseLobbies(); });
    layout->addLayout(pair);
    layout->addStretch(1);

    // The previous page goes later: one of its buttons may be the one being pressed.
    if (QWidget* previous = scroll_->takeWidget())
        previous->deleteLater();
    scroll_->setWidget(page_);
    page_->setAutoFillBackground(false);  // the scroll area turns it on; the hub's own backdrop shows through
    scroll_->verticalScrollBar()->setValue(scrolled);
}

void OnlineModeScreen::resizeEvent(QResizeEvent*) {
    back_->setGeometry(8, 8, 40, 40);
    logout_->setGeometry(width() - 48, 8, 40, 40);
    loggedOut_->setGeometry(0, 56, width(), height() - 56);
    scroll_->setGeometry(0, 56, width(), height() - 56);
    message_->place();
}

void OnlineModeScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (initialising_) {
        painter.fillRect(rect(), Qt::black);
        const QPointF centre = rect().center();
        painter.setPen(QPen(theme::argb(0xFF7C4DFF), 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(QRectF(centre.x() - 20, centre.y() - 20, 40, 40), 90 * 16, 270 * 16);
        return;
    }
    painter.fillRect(rect(), theme::argb(0xFF14101F));
    painter.fillRect(QRect(0, 0, width(), 56), theme::argb(0xFF311B92));
    painter.setPen(Qt::white);
    painter.setFont(theme::displayFont(20, 700));
    painter.drawText(QRect(56, 0, width() - 112, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Online Play"));
}

}  // namespace quorvane
