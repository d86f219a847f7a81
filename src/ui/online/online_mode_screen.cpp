/*
 * Shows the online hub and passes the player's clicks to an OnlineHubModel, which reports back
 * through its changed signal. Both pages, logged out and logged in, are built once; after that a
 * render pass chooses the visible one and copies the model's state into its widgets. Only the deck
 * entries are made anew, when the model's deck version moves on. The model's hooks become router
 * calls that open the lobby, queue and match pages. Construction has a fixed order: widgets, then
 * connections, then a first render, and the model starts last.
 */
#include "ui/online/online_mode_screen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/game/selection_popup.h"
#include "ui/message_bar.h"
#include "ui/name_field.h"
#include "ui/net/multiplayer_game_screen.h"
#include "ui/online/lobby_browser_screen.h"
#include "ui/online/lobby_host_screen.h"
#include "ui/online/login_screen.h"
#include "ui/online/matchmaking_screen.h"
#include "ui/page_title_bar.h"
#include "ui/shell/router.h"
#include "ui/shown_name.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// Shared by the rejoin and find buttons. render swaps it for 0 while the button's work is running
// and puts it back afterwards.
constexpr char16_t kHubPlayIcon = 0xe037;

// Plain text format matters because some labels show names from the account or the deck list;
// markup in them appears as typed. style holds bare declarations, each ending in a semicolon so
// that the helpers below can be joined.
QLabel* hubLabel(const QString& text, const QString& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    return label;
}

QString hubColour(quint32 colour) {
    return QStringLiteral("color: %1;").arg(theme::css(colour));
}

QString hubChipStyle(quint32 colour) {
    return hubColour(colour) +
           QStringLiteral(" border: 1px solid %1; border-radius: 10px; padding: 2px 10px;").arg(theme::css(colour));
}

// The size is written without trailing zeros, so 14.0 gives "font-size: 14px;".
QString hubTextStyle(quint32 colour, double size, bool bold = false) {
    return hubColour(colour) + QStringLiteral(" font-size: %1px;%2").arg(size).arg(bold ? " font-weight: bold;" : "");
}

}  // namespace

OnlineModeScreen::OnlineModeScreen(QWidget* parent) : QWidget(parent), model_(NetworkPlaySources::current()) {
    // Qt no longer clears the background for this widget, so paintEvent has to fill the whole
    // rectangle in each state.
    setAttribute(Qt::WA_OpaquePaintEvent);
    buildLoggedOut();
    buildLoggedIn();
    bar_ = new PageTitleBar(QStringLiteral("Online Play"), this);
    logout_ = bar_->addAction(0xe9ba, QStringLiteral("Logout"));
    connect(logout_, &QAbstractButton::clicked, this, [this] { logout(); });
    // Created after the pages and the bar, so it is stacked above them. It must exist before the
    // first render, which places it through resizeEvent.
    message_ = new MessageBar(this);
    connectModel();
    render();
    // With an account already signed in, much of the start may run inside this call and emit
    // signals, so the connections have to be in place.
    model_.start();
}

OnlineModeScreen::~OnlineModeScreen() = default;

// The hooks capture this without a guard. That holds because the model is a member of the screen,
// and its tasks test that the model is alive before they call a hook.
void OnlineModeScreen::connectModel() {
    connect(&model_, &OnlineHubModel::changed, this, [this] { render(); });
    connect(&model_, &OnlineHubModel::message, this,
            [this](const QString& text) { message_->showMessage(text, MessageBar::kErrorColor, kMessageMs); });
    model_.onLobbyNameWanted = [this](const QString& defaultName) { askLobbyName(defaultName); };
    model_.onBrowse = [this](std::vector<StoredDeck> decks, int selected) {
        if (Router* router = Router::of(this))
            router->push(new LobbyBrowserScreen(std::move(decks), selected), "/lobby-browser");
    };
    model_.onDeckSynced = [this](const DeckSyncResult& synced, const std::optional<std::string>& lobbyName) {
        Router* router = Router::of(this);
        if (!router)
            return;
        // The presence of a name decides the page: createLobby passes one and gets the hosted
        // lobby, findMatch passes none and gets the queue.
        if (lobbyName)
            router->push(new LobbyHostScreen(synced.serverDeckId, synced.localDeckId, synced.castleCardId, *lobbyName),
                         "/lobby-host");
        else
            router->push(new MatchmakingScreen(synced.serverDeckId, synced.localDeckId, synced.castleCardId),
                         "/matchmaking");
    };
    // The hub is replaced, not covered, because the match takes its place. Without a router the
    // connection is destroyed with the parameter on return. The setup names no deck or castle,
    // unlike the one openOnlineMatch builds.
    model_.onRejoined = [this](std::unique_ptr<GameConnection> connection, GameModeConfig config) {
        Router* router = Router::of(this);
        if (!router)
            return;
        MultiplayerGameSetup setup;
        setup.config = std::move(config);
        setup.connection = std::move(connection);
        setup.account = model_.sources().account;
        router->replace(new MultiplayerGameScreen(std::move(setup)), "/multiplayer-game");
    };
}

QString OnlineModeScreen::messageText() const {
    return message_->shownText();
}

// isVisibleTo asks whether the banner would show if holder_ were shown, so the answer follows
// render's choice even while the window itself is hidden.
GameActionButton* OnlineModeScreen::rejoinButton() const {
    return banner_->isVisibleTo(holder_) ? rejoin_ : nullptr;
}

QWidget* OnlineModeScreen::rejoinBanner() const {
    return banner_->isVisibleTo(holder_) ? banner_ : nullptr;
}

void OnlineModeScreen::navigateToLogin() {
    Router* router = Router::of(this);
    if (!router)
        return;
    auto* login = new LoginScreen(model_.sources().account);
    // The login page is handed to the router and may report after the hub has gone, so it holds a
    // guarded pointer. It gets the hub's own account, which lets the model see the login.
    login->onLoggedIn = [hub = QPointer<OnlineModeScreen>(this)] {
        if (hub)
            hub->model_.loggedIn();
    };
    router->push(login, "/login");
}

void OnlineModeScreen::hostGame() {
    // While a name dialog is still held, another press does not open a second one.
    if (!lobbyNameDialog_)
        model_.hostGame();
}

void OnlineModeScreen::askLobbyName(const QString& defaultName) {
    // The lobby's name first: cancelled, dismissed or blank, nothing is synced.
    lobbyNameDialog_ = new InWindowDialog(InWindowDialog::pageOf(this), QStringLiteral("Lobby Name"));
    auto* field = new QLineEdit(defaultName);
    field->setPlaceholderText(QStringLiteral("Enter a name for your lobby"));
    limitNameField(*field, kMaxLobbyNameCharacters);
    lobbyNameDialog_->setBody(field);
    lobbyNameDialog_->addButton(DialogButton{QStringLiteral("Cancel"), QString(), 0});
    lobbyNameDialog_->addButton(
        DialogButton{QStringLiteral("Create"), QStringLiteral("create"), theme::colors::hubAccent});
    // Return gives the same answer as the Create button, so both run through the one handler
    // below. The dialog is the context object, which ends the connection when it is destroyed.
    connect(field, &QLineEdit::returnPressed, lobbyNameDialog_,
            [dialog = lobbyNameDialog_] { dialog->answer("create"); });
    // Only the answer "create" goes on. The text is read at that moment and createLobby turns away
    // a blank one, so no check is needed here.
    lobbyNameDialog_->setAnswerHandler([hub = QPointer<OnlineModeScreen>(this), field](const QString& answer) {
        if (hub && answer == QLatin1String("create"))
            hub->model_.createLobby(field->text());
    });
    lobbyNameDialog_->present();
    // The offered name is selected whole: typing replaces it, and Return accepts it unchanged.
    field->setFocus();
    field->selectAll();
}

// Nothing on this page depends on the model's data, so render only shows or hides it.
void OnlineModeScreen::buildLoggedOut() {
    loggedOut_ = new QWidget(this);
    auto* outLayout = new QVBoxLayout(loggedOut_);
    outLayout->setAlignment(Qt::AlignCenter);
    auto* cloud = hubLabel(theme::icon(theme::icons::cloud), hubColour(theme::colors::hubAccent), loggedOut_);
    cloud->setFont(theme::iconFont(theme::iconSize::hero));
    cloud->setAlignment(Qt::AlignCenter);
    auto* heading = hubLabel(QStringLiteral("Online Multiplayer"), hubColour(theme::colors::white), loggedOut_);
    heading->setFont(theme::displayFont(theme::type::heading, 700));
    heading->setAlignment(Qt::AlignCenter);
    auto* invitation =
        hubLabel(QStringLiteral("Login or create an account to play\nranked matches against other players."),
                 hubTextStyle(theme::colors::lightSlateText, theme::type::body), loggedOut_);
    invitation->setAlignment(Qt::AlignCenter);
    login_ = new GameActionButton(QStringLiteral("Login / Register"), 0xea77, theme::colors::hubAccent, loggedOut_);
    connect(login_, &QAbstractButton::clicked, this, [this] { navigateToLogin(); });
    outLayout->addWidget(cloud);
    outLayout->addWidget(heading);
    outLayout->addSpacing(8);
    outLayout->addWidget(invitation);
    outLayout->addSpacing(24);
    outLayout->addWidget(login_, 0, Qt::AlignHCenter);
}

// The content sits in holder_, a column of fixed width between two stretches that keep it centred;
// resizeEvent sets the width. Labels with changing text start empty and are filled by render,
// which the constructor calls afterwards.
void OnlineModeScreen::buildLoggedIn() {
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll_->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget();
    auto* outer = new QHBoxLayout(page);
    outer->addStretch(1);
    holder_ = new QWidget(page);
    outer->addWidget(holder_, 0);
    outer->addStretch(1);
    auto* layout = new QVBoxLayout(holder_);
    layout->setContentsMargins(0, 16, 0, 24);
    layout->setSpacing(12);

    banner_ = new QWidget(holder_);
    // The object name ties the style to this widget alone; a rule for plain QWidget would put the
    // same border on the children too.
    banner_->setObjectName(QStringLiteral("banner"));
    // A plain QWidget child paints its style sheet background and border only with this attribute.
    banner_->setAttribute(Qt::WA_StyledBackground);
    banner_->setStyleSheet(
        QStringLiteral("QWidget#banner { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(theme::css(theme::colors::bannerFill), theme::css(theme::colors::warningOrange)));
    auto* bannerLayout = new QVBoxLayout(banner_);
    bannerLayout->addWidget(hubLabel(QStringLiteral("⚠  You have an active game in progress!"),
                                     hubTextStyle(theme::colors::warningText, theme::type::body, true), banner_));
    rejoin_ = new GameActionButton(QStringLiteral("Rejoin Game"), kHubPlayIcon, theme::colors::rejoinButton, banner_);
    rejoin_->setMinimumHeight(40);
    connect(rejoin_, &QAbstractButton::clicked, this, [this] { reconnectToGame(); });
    bannerLayout->addWidget(rejoin_);
    layout->addWidget(banner_);

    // The profile card.
    auto* profile = new QWidget(holder_);
    profile->setObjectName(QStringLiteral("profile"));
    profile->setAttribute(Qt::WA_StyledBackground);
    profile->setStyleSheet(QStringLiteral("QWidget#profile { background: %1; border-radius: 10px; }")
                               .arg(theme::css(theme::colors::profileFill)));
    auto* profileLayout = new QHBoxLayout(profile);
    initial_ =
        hubLabel(QString(),
                 hubTextStyle(theme::colors::white, theme::type::heading, true) +
                     QStringLiteral(" background: %1; border-radius: 28px;").arg(theme::css(theme::colors::hubAccent)),
                 profile);
    // The side is twice the 28 px corner radius given above, which makes the box a circle. Change
    // the two together.
    initial_->setFixedSize(56, 56);
    initial_->setAlignment(Qt::AlignCenter);
    auto* details = new QVBoxLayout();
    profileName_ = hubLabel(QString(), hubTextStyle(theme::colors::white, theme::type::name, true), profile);
    details->addWidget(profileName_);
    auto* chips = new QHBoxLayout();
    rating_ = hubLabel(QString(), hubChipStyle(theme::colors::ratingChip), profile);
    rank_ = hubLabel(QString(), hubChipStyle(theme::colors::rankChip), profile);
    chips->addWidget(rating_);
    chips->addWidget(rank_);
    chips->addStretch(1);
    details->addLayout(chips);
    record_ = hubLabel(QString(), hubTextStyle(theme::colors::lightSlateText, theme::type::detail), profile);
    details->addWidget(record_);
    profileLayout->addWidget(initial_);
    profileLayout->addSpacing(8);
    profileLayout->addLayout(details, 1);
    layout->addWidget(profile);

    layout->addWidget(hubLabel(QStringLiteral("Select Deck"),
                               hubTextStyle(theme::colors::white, theme::type::section, true), holder_));
    decksLoading_ = hubLabel(QStringLiteral("Loading decks..."), hubColour(theme::colors::slateText), holder_);
    layout->addWidget(decksLoading_);
    noDecks_ = hubLabel(QStringLiteral("No saved decks found.\nCreate a deck in the Deck Builder first."),
                        hubColour(theme::colors::slateText) +
                            QStringLiteral(" border: 1px solid %1; border-radius: 8px; padding: 16px;")
                                .arg(theme::css(theme::colors::slateBorder)),
                        holder_);
    noDecks_->setAlignment(Qt::AlignCenter);
    layout->addWidget(noDecks_);
    // Starts empty and marks the place of the deck entries, between the notices and the buttons;
    // renderDecks fills it.
    deckList_ = new QVBoxLayout();
    deckList_->setSpacing(12);
    layout->addLayout(deckList_);

    findMatch_ = new GameActionButton(QStringLiteral("Find Match"), kHubPlayIcon, theme::colors::hubAccent, holder_);
    findMatch_->setMinimumHeight(52);
    connect(findMatch_, &QAbstractButton::clicked, this, [this] { findMatch(); });
    layout->addSpacing(8);
    layout->addWidget(findMatch_);
    auto* pair = new QHBoxLayout();
    hostGame_ =
        new GameActionButton(QStringLiteral("Host Game"), theme::icons::tethering, theme::colors::transparent, holder_);
    browse_ = new GameActionButton(QStringLiteral("Browse Lobbies"), 0xe896, theme::colors::transparent, holder_);
    for (GameActionButton* button : {hostGame_, browse_}) {
        button->setMinimumHeight(44);
        pair->addWidget(button);
    }
    connect(hostGame_, &QAbstractButton::clicked, this, [this] { hostGame(); });
    connect(browse_, &QAbstractButton::clicked, this, [this] { browseLobbies(); });
    layout->addLayout(pair);
    // Takes up spare height, so the content stays at the top when the window is taller than the
    // column.
    layout->addStretch(1);

    // The scroll area becomes the owner of page, which was created without a parent for that
    // reason.
    scroll_->setWidget(page);
    page->setAutoFillBackground(false);  // the scroll area turns it on; the hub's own backdrop shows through
}

// Picks one of three states. While the model initialises, the bar and both pages are hidden and
// paintEvent draws the wait; after that the login decides which page shows. The hub page therefore
// does not flash up before the decks are loaded.
void OnlineModeScreen::render() {
    const bool initialising = model_.isInitialising();
    const bool loggedIn = !initialising && model_.isLoggedIn();
    bar_->setVisible(!initialising);
    logout_->setVisible(loggedIn);
    loggedOut_->setVisible(!initialising && !loggedIn);
    scroll_->setVisible(loggedIn);
    if (loggedIn) {
        const bool rejoining = model_.isRejoining();
        // These widgets outlive each state, so a pass has to set both the busy and the idle look;
        // a value set only on the way in would stick.
        banner_->setVisible(model_.activeGame().has_value());
        rejoin_->setText(rejoining ? QStringLiteral("Reconnecting...") : QStringLiteral("Rejoin Game"));
        rejoin_->setGlyph(rejoining ? 0 : kHubPlayIcon);
        rejoin_->setEnabled(!rejoining);

        const QString name = model_.userName();
        initial_->setText(name.left(1).toUpper());
        profileName_->setText(isolated(name));
        // The profile can be missing although the account is logged in. The chips and the record
        // line are then hidden, and their texts are left alone.
        const std::optional<UserProfile>& stats = model_.profile();
        rating_->setVisible(stats.has_value());
        rank_->setVisible(stats.has_value());
        record_->setVisible(stats.has_value());
        if (stats) {
            rating_->setText(QStringLiteral("ELO: %1").arg(stats->currentElo));
            rank_->setText(QStringLiteral("Rank: ") + QString::fromStdString(stats->rankTier));
            record_->setText(model_.recordLine());
        }
        renderDecks();

        const bool syncing = model_.isSyncing();
        const bool usable = model_.canPlay();
        findMatch_->setText(syncing ? QStringLiteral("Syncing deck...") : QStringLiteral("Find Match"));
        findMatch_->setGlyph(syncing ? 0 : kHubPlayIcon);
        findMatch_->setEnabled(usable);
        GameActionButton::Look look;
        // The border follows the selection, not whether the buttons can be pressed, so it keeps
        // the accent colour while a deck is being synced.
        look.border = model_.selectedDeck() ? theme::colors::hubAccent : theme::colors::offBorder;
        look.borderWidth = 1.5;
        look.labelSize = 14;
        for (GameActionButton* button : {hostGame_, browse_}) {
            button->setLook(look);
            button->setEnabled(usable);
        }
    }
    // Called by hand so that the layout is right even when no size change follows. It passes null,
    // so resizeEvent must not read its event.
    resizeEvent(nullptr);
    // Needed when initialising ends, because the painted background changes from the wait to the
    // hub's own.
    update();
}

// The loading notice and the empty notice exclude each other: an empty list counts as having no
// decks only once loading has ended.
void OnlineModeScreen::renderDecks() {
    const std::vector<HubDeckRow>& decks = model_.decks();
    decksLoading_->setVisible(model_.areDecksLoading());
    noDecks_->setVisible(!model_.areDecksLoading() && decks.empty());
    // A new list of decks makes the entries again; any other change only marks the chosen one.
    if (shownDecksVersion_ != model_.decksVersion()) {
        shownDecksVersion_ = model_.decksVersion();
        // deleteLater keeps the old entries alive until control returns to the event loop, so a
        // render reached from an entry's own click does not destroy the sender.
        for (HubDeckEntry* entry : entries_)
            entry->deleteLater();
        entries_.clear();
        for (std::size_t i = 0; i < decks.size(); ++i) {
            auto* entry = new HubDeckEntry(decks[i], static_cast<int>(i), holder_);
            // i is captured by value and is the deck's position in the model's list. It stays
            // right because a newer list brings a new version and with it new entries.
            connect(entry, &QAbstractButton::clicked, this, [this, i] { selectDeck(static_cast<int>(i)); });
            entries_.push_back(entry);
            deckList_->addWidget(entry);
        }
    }
    // With no selection the optional equals none of the positions, so each entry is unmarked.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i]->setSelected(model_.selectedDeck() == static_cast<int>(i));
}

void OnlineModeScreen::resizeEvent(QResizeEvent*) {
    const int top = PageTitleBar::kHeight;
    loggedOut_->setGeometry(0, top, width(), height() - top);
    scroll_->setGeometry(0, top, width(), height() - top);
    // The column is 48 px narrower than the screen, held between 320 and 640: a width of 1000
    // gives 640, 500 gives 452, and 300 gives 320, which is wider than the screen and is left to
    // the scroll area.
    holder_->setFixedWidth(std::min(640, std::max(320, width() - 48)));
    message_->place();
}

void OnlineModeScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (model_.isInitialising()) {
        painter.fillRect(rect(), Qt::black);
        const QPointF centre = rect().center();
        painter.setPen(QPen(theme::argb(theme::colors::hubAccent), 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at the top and sweeps 270 degrees, leaving the upper right quarter of the 40
        // px ring open.
        painter.drawArc(QRectF(centre.x() - 20, centre.y() - 20, 40, 40), 90 * 16, 270 * 16);
        return;
    }
    painter.fillRect(rect(), theme::argb(theme::colors::hubBackground));
}

}  // namespace quorvane
