/*
 * Runs one network match, from taking over an open LAN host or connection to showing the board and
 * tearing it down. The constructor hooks up the peer's callbacks and starts runSetup(), which
 * loads cards and deck and then follows the host's or the client's path: the two exchange a deck
 * choice and a start message before play. Peer messages that come too early wait in a queue until
 * the match is shown, then go to the link like later ones. Callbacks and coroutines can outlast
 * the screen, so they test a shared alive flag before touching members. A failure during set-up
 * replaces the page with an error; a lost peer during play brings up a dialog.
 */
#include "ui/net/multiplayer_game_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <QPainter>

#include "controller/match_session.h"
#include "controller/match_view.h"
#include "controller/network_game_start.h"
#include "controller/network_match_link.h"
#include "controller/owned_match.h"
#include "controller/peer_deck_check.h"
#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "foundation/task_guard.h"
#include "model/game_state.h"
#include "net/auth_service.h"
#include "net/game_connection.h"
#include "net/lan_game_host.h"
#include "ui/game/game_result_banner.h"
#include "ui/game/selection_popup.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/net/network_action_panel.h"
#include "ui/net/opponent_left_dialog.h"
#include "ui/page_title_bar.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// The screen exists and is not being taken down.
bool matchScreenShown(const std::weak_ptr<bool>& alive) {
    // Two things are tested because the flag turns false at the start of the destructor while its
    // owner still exists; after destruction the lock itself fails.
    const std::shared_ptr<bool> shown = alive.lock();
    return shown && *shown;
}

using MatchCard = std::shared_ptr<const CardModel>;

// The words of the match's link about the game server, by how they begin: those about this window's result, and
// the one that says its match has parted from the server's.
enum class RefereeNotice { none, result, parted };

// Sorts by the opening words alone, so it depends on the exact wording of the sender. A text that
// begins differently falls to none and is shown as a passing message.
RefereeNotice refereeNoticeOf(const std::string& text) {
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test that does not scan the rest of the text.
    const auto begins = [&text](std::string_view words) { return text.rfind(words, 0) == 0; };
    if (begins("Waiting for the game server's result") || begins("The game server sent no result"))
        return RefereeNotice::result;
    if (begins("Your match has parted from the game server's"))
        return RefereeNotice::parted;
    return RefereeNotice::none;
}

// Returns null for an id that is not in the pool; loadSavedDeck() then leaves that choice empty or
// skips the card.
MatchCard matchCardWithId(const std::vector<MatchCard>& pool, const std::string& id) {
    for (const MatchCard& card : pool)
        if (card->id == id)
            return card;
    return nullptr;
}

}  // namespace

// Order matters here: children and callbacks come first, then the messages received before this
// screen existed, and the set-up last.
MultiplayerGameScreen::MultiplayerGameScreen(MultiplayerGameSetup setup, QWidget* parent)
    : QWidget(parent),
      config_(std::move(setup.config)),
      lanHost_(std::move(setup.lanHost)),
      connection_(std::move(setup.connection)),
      deckId_(setup.deckId),
      castleCardId_(std::move(setup.castleCardId)),
      relicCardId_(std::move(setup.relicCardId)),
      hostSide_(setup.hostSide),
      peerReady_(std::move(setup.peerReady)),
      account_(std::move(setup.account)),
      sources_(NetworkPlaySources::current()) {
    // Tells Qt not to clear the background before painting, so paintEvent() has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    back_ = new GameActionButton(QStringLiteral("Back"), theme::icons::arrowBack, theme::colors::plainButton, this);
    connect(back_, &QAbstractButton::clicked, this, [this] { leave(); });
    // The match itself has no title bar: the frame is shown while the match is set up or has failed.
    titleBar_ = new PageTitleBar(QStringLiteral("Multiplayer"), this);
    titleBar_->setBackAction([this] { leave(); });
    messageBar_ = new QLabel(this);
    messageBar_->setTextFormat(Qt::PlainText);
    messageBar_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; padding: 0 16px; }")
                                   .arg(theme::css(theme::colors::errorBar), theme::css(theme::colors::white)));
    messageBar_->setFont(theme::plainFont(theme::type::message));
    messageBar_->hide();
    messageTimer_.setSingleShot(true);
    connect(&messageTimer_, &QTimer::timeout, messageBar_, &QWidget::hide);

    // The peer's messages are taken from the first moment: a "game_start" sent at once after the join is
    // kept for the set-up, and whatever else comes before the match is built waits for it.
    const std::weak_ptr<bool> alive = alive_;
    if (connection_) {
        connection_->onMessage = [this, alive](const GameMessage& message) {
            if (matchScreenShown(alive))
                handlePeerMessage(message);
        };
        connection_->onDisconnected = [this, alive](const std::string& reason) {
            if (!matchScreenShown(alive))
                return;
            // Online, the other end of the connection is the game server; on a LAN it is the
            // opponent's host. The same event is therefore a lost server in one case and a
            // departed opponent in the other.
            if (config_.networkMode == NetworkMode::online)
                handleConnectionLost(outsideText(reason));
            else
                handleOpponentGone("Host disconnected during game: " + outsideText(reason));
        };
    }
    if (lanHost_) {
        // The match's seat is the joined player's: once that player leaves, nobody else takes it.
        lanHost_->keepSeatForClient();
        lanHost_->onPlayerReady = [this, alive](const PlayerReady& ready) {
            if (!matchScreenShown(alive))
                return;
            if (sources_.observe)
                sources_.observe(config_.networkMode, false, ready);
            // Only the first deck message counts. A later one is still observed, but cannot change
            // a choice that the set-up may already have used.
            if (peerReady_)
                return;
            peerReady_ = ready;
            peerReadyArrived_->complete();
        };
        lanHost_->onClientDisconnected = [this, alive] {
            if (matchScreenShown(alive))
                handleOpponentGone("Client disconnected during game");
        };
    }
    // Replayed in the order received and through the same handler as live messages, so a start
    // message among them already completes the wait in setUpClient().
    for (const GameMessage& message : setup.received)
        handlePeerMessage(message);
    if (peerReady_)
        peerReadyArrived_->complete();
    placeChildren();
    // A QCoro task runs at once up to its first suspension, so everything it touches must be ready
    // by this line.
    spawnDetached(runSetup(), "Multiplayer");
}

// The flag goes first so that callbacks set off by the teardown return early. After that the parts
// go in order of dependence: the board, the link, then the controller they both use, and finally
// the network ends.
MultiplayerGameScreen::~MultiplayerGameScreen() {
    *alive_ = false;
    // Deleted by hand because QWidget would delete its children only after this class's members,
    // the controller among them, are gone.
    delete body_;
    body_ = nullptr;
    link_.reset();
    if (controller_) {
        controller_->screenHooks().onError = nullptr;
        controller_->dispose();
    }
    if (lanHost_) {
        // The callbacks are cleared before hosting stops, so stopping cannot call back into a
        // screen that is half destroyed.
        lanHost_->onPlayerReady = nullptr;
        lanHost_->onClientDisconnected = nullptr;
        lanHost_->onGameAction = nullptr;
        lanHost_->onGameOver = nullptr;
        lanHost_->stopHosting();
    }
    if (connection_) {
        connection_->onMessage = nullptr;
        connection_->onDisconnected = nullptr;
        connection_->disconnect();
    }
    // A set-up still waiting for the peer ends on its abandoned wait.
    gameStart_.reset();
    peerReadyArrived_.reset();
}

// Writes through the match's own context once there is one, and to the general log before that.
void MultiplayerGameScreen::log(const char* component, const std::string& line) const {
    if (controller_ && controller_->context())
        controller_->context()->diagnose(component, line);
    else
        Log::line(component, line);
}

// Pops only when this screen is on top and another page lies beneath it. A second call after the
// pop, or one made while another page covers the screen, has no effect.
void MultiplayerGameScreen::leave() {
    if (Router* router = Router::of(this); router && router->depth() > 1 && router->currentPage() == this)
        router->pop();
}

void MultiplayerGameScreen::repaintWhileLoading() {
    // Once the game screen body is shown it draws the match; the screen itself paints only around it, and a
    // repaint of the whole screen at each message would paint the whole match again.
    if (!body_)
        update();
}

void MultiplayerGameScreen::setStatus(const std::string& text) {
    status_ = text;
    statusHistory_.push_back(text);
    update();
}

// Ends loading and switches the page to its error state. The stored text also tells runSetup() to
// stop, and the loss handlers check it so that the first error stays on screen.
void MultiplayerGameScreen::fail(const std::string& text) {
    loading_ = false;
    error_ = text;
    placeChildren();
    update();
}

void MultiplayerGameScreen::showMessage(const std::string& text) {
    messageBar_->setText(QString::fromStdString(text));
    messageBar_->show();
    messageBar_->raise();
    // Starting a running timer begins its 3 seconds anew. A second message 2 seconds after the
    // first replaces its text and stays until second 5.
    messageTimer_.start(3000);
}

// Notices about the referee are kept and shown in the action panel, because they stay relevant;
// other texts only flash in the message bar. Each kind holds just its latest text.
void MultiplayerGameScreen::tell(const std::string& text) {
    switch (refereeNoticeOf(text)) {
        case RefereeNotice::none:
            showMessage(text);
            return;
        case RefereeNotice::result:
            resultNotice_ = text;
            break;
        case RefereeNotice::parted:
            partedNotice_ = text;
            break;
    }
    keepRefereeNotice();
}

std::string MultiplayerGameScreen::refereeNotice() const {
    // With at least one of the two empty, joining them gives the other one or nothing. The line
    // break is needed only when both are present, and then the parting comes first.
    if (partedNotice_.empty() || resultNotice_.empty())
        return partedNotice_ + resultNotice_;
    return partedNotice_ + "\n" + resultNotice_;
}

// Called on each new notice, on each change of the view and once when the board appears. Before
// that there is no panel, and the notices simply wait in their fields.
void MultiplayerGameScreen::keepRefereeNotice() {
    // The result the notices were about is shown now: the banner says the rest.
    if (controller_ && controller_->session().result().shown()) {
        partedNotice_.clear();
        resultNotice_.clear();
    }
    if (actionPanel_)
        actionPanel_->setRefereeNotice(QString::fromStdString(refereeNotice()));
}

// Turns the stored ids into cards from the pool. An empty result means no saved deck was asked for
// or found, and parts whose id the pool lacks stay unset.
MultiplayerGameScreen::SavedDeckChoice MultiplayerGameScreen::loadSavedDeck(const std::vector<MatchCard>& pool) const {
    SavedDeckChoice choice;
    if (!deckId_ || !sources_.loadDeck)
        return choice;
    try {
        const std::optional<StoredDeck> deck = sources_.loadDeck(*deckId_);
        if (!deck)
            return choice;
        if (!deck->kingCardId.empty())
            choice.champion = matchCardWithId(pool, deck->kingCardId);
        // A castle or relic handed in by the set-up wins over the one stored with the deck.
        const std::optional<std::string> castle = castleCardId_ ? castleCardId_ : deck->castleCardId;
        if (castle && !castle->empty())
            choice.castle = matchCardWithId(pool, *castle);
        const std::optional<std::string> relic = relicCardId_ ? relicCardId_ : deck->relicCardIds;
        if (relic && !relic->empty())
            choice.relic = matchCardWithId(pool, *relic);
        if (!deck->cardCounts.empty()) {
            std::vector<MatchCard> cards;
            for (const auto& [id, count] : deck->cardCounts)
                if (const MatchCard card = matchCardWithId(pool, id))
                    for (int copy = 0; copy < std::clamp(count, 0, kMaxStoredCardQuantity); ++copy)
                        cards.push_back(card);
            Log::line("Multiplayer", "Loaded saved deck with " + std::to_string(cards.size()) + " cards");
            choice.cards = std::move(cards);
        }
    } catch (const std::exception& error) {
        Log::line("Multiplayer", std::string("Failed to load saved deck: ") + error.what() + ", using random");
        // A fresh choice is returned, not the half-filled one, so that an error midway cannot mix
        // saved parts with random ones.
        return SavedDeckChoice{};
    }
    return choice;
}

// Creates the controller, after adjustConfig has had its turn on the configuration, and hooks up
// errors and view changes. Both set-up paths call it before they touch controller_.
void MultiplayerGameScreen::makeController(GameModeConfig config) {
    if (sources_.adjustConfig)
        sources_.adjustConfig(config);
    controller_ = OwnedMatch::create(std::move(config), sources_.makeContext ? sources_.makeContext() : nullptr);
    const std::weak_ptr<bool> alive = alive_;
    controller_->screenHooks().onError = [this, alive](const std::string& text) {
        if (matchScreenShown(alive))
            tell(text);
    };
    controller_->view().onChanged(this, [this, alive] {
        if (!matchScreenShown(alive))
            return;
        keepRefereeNotice();
        repaintWhileLoading();
    });
}

// Drives the whole set-up and is the place where its errors end up. After each co_await the screen
// may be gone, so the flag is tested before any member is used again.
QCoro::Task<void> MultiplayerGameScreen::runSetup() {
    const std::weak_ptr<bool> alive = alive_;
    try {
        setStatus("Loading cards...");
        // The wait lets control return to the event loop before the cards are loaded, which is
        // done in one go without further suspension.
        co_await (sources_.clock ? *sources_.clock : Clock::instance()).delay(0);
        if (!matchScreenShown(alive))
            co_return;
        std::vector<MatchCard> pool = sources_.loadCards ? sources_.loadCards() : std::vector<MatchCard>{};
        setStatus("Loading AI data...");
        if (sources_.loadPersonalities)
            sources_.loadPersonalities();
        setStatus("Loading deck...");
        const SavedDeckChoice deck = loadSavedDeck(pool);
        // Pool and deck are passed by reference. That holds because both live in this coroutine's
        // frame, which stays suspended until the awaited set-up has finished.
        if (config_.networkMode == NetworkMode::lanHost)
            co_await setUpHost(pool, deck);
        else if (config_.networkMode == NetworkMode::lanClient || config_.networkMode == NetworkMode::online)
            co_await setUpClient(pool, deck);
        else {
            GameModeConfig::Overrides overrides;
            makeController(config_.copyWith(overrides));
            co_await controller_->initialize(pool);
        }
        // The awaited set-up also returns normally when the screen closed or an error was shown,
        // for example when the opponent left while it was waiting, so both are checked here before
        // the board is built.
        if (!matchScreenShown(alive) || error_)
            co_return;
        if (controller_ && controller_->status().initError()) {
            fail(*controller_->status().initError());
            co_return;
        }
        // Cleared before showMatch(), whose placeChildren() hides the title bar according to this
        // flag.
        loading_ = false;
        showMatch();
        // What the peer sent while the match was being built.
        while (link_ && !early_.empty()) {
            const GameMessage message = std::move(early_.front());
            early_.pop_front();
            deliverToLink(message);
        }
    } catch (const TaskCancelled&) {
        throw;
    } catch (const CompleterAbandoned&) {
        // The screen closed while the set-up waited for the peer.
    } catch (const std::exception& failure) {
        if (matchScreenShown(alive))
            fail(failure.what());
    }
}

// The host decides everything shared: its own seat, the cards for the client's seat and the seed.
// It plays these into its own match first and then sends the client a start message made from the
// result.
QCoro::Task<void> MultiplayerGameScreen::setUpHost(const std::vector<MatchCard>& pool, const SavedDeckChoice& deck) {
    const std::weak_ptr<bool> alive = alive_;
    const PlayerSide side = hostSide_.value_or(PlayerSide::random);
    // Sun is seat 1 and moon is seat 2. Random, or no side at all, asks the coin: true gives 1,
    // false gives 2, and without a coin source the host takes 1.
    const int local = side == PlayerSide::sun                    ? 1
                      : side == PlayerSide::moon                 ? 2
                      : (sources_.coin ? sources_.coin() : true) ? 1
                                                                 : 2;
    Log::line("LanHost", "Host is Player " + std::to_string(local) + (local == 1 ? " (Sun)" : " (Moon)"));
    GameModeConfig::Overrides overrides;
    overrides.localPlayerNumber = local;
    overrides.selectedChampion = deck.champion;
    overrides.selectedCastle = deck.castle;
    overrides.selectedDeckCards = deck.cards;
    overrides.selectedRelic = deck.relic;
    GameModeConfig config = config_.copyWith(overrides);

    // The client tells its deck right after joining; the host waits a while for it.
    if (!peerReady_ && peerReadyArrived_) {
        // Timer and arriving deck complete the same completer, so whichever is first ends the
        // wait, and peerReady_ tells afterwards which it was. The timer stops with this scope.
        ScopedTimer limit(sources_.clock ? *sources_.clock : Clock::instance());
        // The timer holds only a weak pointer. A shared one would keep the completer alive after
        // the destructor drops it, and the wait would not end as abandoned.
        std::weak_ptr<Completer<void>> arrived = peerReadyArrived_;
        limit.startSingleShot(kPeerDeckWaitMs, [arrived] {
            if (auto completer = arrived.lock())
                completer->complete();
        });
        co_await peerReadyArrived_->future();
        if (!matchScreenShown(alive))
            co_return;
    }
    if (peerReady_) {
        // The client's ids are checked against the host's own pool. The result is either the cards
        // for that seat or a text with the reason for refusal; a refusal does not stop the match,
        // it only leaves remoteSeatCards as it was.
        const PeerDeckCheck::Result checked = PeerDeckCheck::check(*peerReady_, pool);
        if (const auto* cards = std::get_if<GameModeConfig::SeatCards>(&checked)) {
            config.remoteSeatCards = *cards;
            Log::line("LanHost", "Client's deck accepted: " + std::to_string(cards->deck.size()) + " cards");
        } else {
            Log::line("LanHost", "Client's deck refused (" + std::get<std::string>(checked) +
                                     "); the host chooses for the client's seat");
        }
    } else {
        Log::line("LanHost", "Client sent no deck; the host chooses for the client's seat");
    }
    makeController(std::move(config));
    const std::uint32_t seed = sources_.seed ? sources_.seed() : 0u;
    // The seed is set before the match is initialized, and the same number goes into the start
    // message, so that both ends work from one seed.
    controller_->session().setGameSeed(seed);
    log("LanHost", "Generated shared game seed: " + std::to_string(seed));
    if (lanHost_) {
        makeLink();
        // The client's actions go straight to the link and do not pass through the queue of early
        // messages, so the link has to exist before this callback is set.
        lanHost_->onGameAction = [this, alive](const GameActionMessage& action) {
            if (!matchScreenShown(alive) || !link_)
                return;
            if (sources_.observe)
                sources_.observe(config_.networkMode, false, action);
            link_->handleClientAction(action);
            repaintWhileLoading();
        };
        lanHost_->onGameOver = [this, alive](const GameOverMessage& over) {
            if (!matchScreenShown(alive) || !link_)
                return;
            if (sources_.observe)
                sources_.observe(config_.networkMode, false, over);
            link_->handlePeerMessage(over);
        };
    }
    setStatus("Initializing game...");
    co_await controller_->initialize(pool);
    if (!matchScreenShown(alive) || controller_->status().initError())
        co_return;
    // The client gets the seat the host does not have: 2 for a host in seat 1, otherwise 1. It is
    // read from the controller's configuration, the one the match was really built with.
    const int clientSeat = controller_->config().localPlayerNumber == 1 ? 2 : 1;
    const GameStartMessage start =
        NetworkGameStart::fromMatch(controller_->session().match().state(), clientSeat, seed);
    log("LanHost",
        "Sending GameStartMessage to client (P1 deck: " + std::to_string(start.p1Deck ? start.p1Deck->size() : 0) +
            ", P2 deck: " + std::to_string(start.p2Deck ? start.p2Deck->size() : 0) + ")...");
    sendToPeer(start);
    log("LanHost", "GameStartMessage sent");
}

// The client builds its controller with its own choices, tells them to the peer and then waits.
// What is finally played comes from the start message, which is adopted before the match is
// initialized.
QCoro::Task<void> MultiplayerGameScreen::setUpClient(const std::vector<MatchCard>& pool, const SavedDeckChoice& deck) {
    const std::weak_ptr<bool> alive = alive_;
    const bool online = config_.networkMode == NetworkMode::online;
    const char* component = online ? "Online" : "LanClient";
    GameModeConfig::Overrides overrides;
    overrides.selectedChampion = deck.champion;
    overrides.selectedCastle = deck.castle;
    overrides.selectedDeckCards = deck.cards;
    overrides.selectedRelic = deck.relic;
    makeController(config_.copyWith(overrides));
    if (connection_) {
        // This seat's deck choice goes to the peer, which checks it before using it.
        const PlayerReady ready = PeerDeckCheck::readyFor(deck.champion, deck.castle, deck.relic, deck.cards);
        Log::line(component, "Sending PlayerReady (champion: " + ready.championId + ", castle: " + ready.castleId +
                                 ", deck: " + std::to_string(ready.deckCardIds.size()) + " cards)");
        sendToPeer(ready);
    }
    setStatus(online ? "Waiting for opponent..." : "Waiting for host to start game...");
    Log::line(component,
              online ? "Waiting for GameStartMessage from server..." : "Waiting for GameStartMessage from host...");
    // There is no time limit here. The wait ends when a start message arrives, at once if it came
    // earlier, or when the destructor drops the completer.
    const GameStartMessage start = co_await gameStart_->future();
    if (!matchScreenShown(alive))
        co_return;
    // A returned text means the start message could not be used. It is shown as the error, and the
    // match is not initialized.
    if (const std::optional<std::string> failure = NetworkGameStart::adopt(controller_->controller(), start, pool)) {
        fail(*failure);
        co_return;
    }
    setStatus("Initializing game...");
    co_await controller_->initialize(pool);
    if (!matchScreenShown(alive) || controller_->status().initError())
        co_return;
    // Until the link exists, and until loading has ended, handlePeerMessage() puts the peer's
    // messages in the queue.
    if (connection_)
        makeLink();
}

// Outgoing messages are observed with true and incoming ones with false. A hosting screen sends
// through its host, any other through its connection.
void MultiplayerGameScreen::sendToPeer(const GameMessage& message) {
    if (sources_.observe)
        sources_.observe(config_.networkMode, true, message);
    if (lanHost_)
        lanHost_->sendToClient(message);
    else if (connection_)
        connection_->send(message);
}

// A start message is always taken out here and never reaches the link. Others are delivered once
// the match is shown and queued before that.
void MultiplayerGameScreen::handlePeerMessage(const GameMessage& message) {
    if (sources_.observe)
        sources_.observe(config_.networkMode, false, message);
    if (const auto* start = message.getIf<GameStartMessage>()) {
        if (gameStart_)
            gameStart_->complete(*start);  // the first one counts; later ones are refused
        return;
    }
    if (link_ && !loading_) {
        deliverToLink(message);
        // Queued messages are limited in number; once the queue is full, further ones are dropped,
        // so a peer cannot make it grow without end during a long set-up.
        repaintWhileLoading();
    } else if (early_.size() < kMaxEarlyMessages) {
        early_.push_back(message);
    }
}

// The link must exist; both callers check that first.
void MultiplayerGameScreen::deliverToLink(const GameMessage& message) {
    link_->handlePeerMessage(message);
    // An online result changes both ratings on the server: read the new one a little later, whether or not
    // this copy of the match had already come to its end.
    if (message.is<GameOverMessage>() && !ratingRequested_ && config_.networkMode == NetworkMode::online) {
        ratingRequested_ = true;
        spawnDetached(fetchRatingChange(), "Multiplayer");
    }
}

// Reads the rating before and after a delay and records the difference. It is started at most once
// per screen, and a failure is only logged, leaving the result as it stands.
QCoro::Task<void> MultiplayerGameScreen::fetchRatingChange() {
    const std::weak_ptr<bool> alive = alive_;
    // The service outlives this task: the screen's own share of it is kept here.
    const std::shared_ptr<AuthService> held = account_ ? account_ : sources_.account;
    AuthService& auth = held ? *held : AuthService::instance();
    if (!auth.isAuthenticated())
        co_return;
    // Read before the delay, since the profile may be renewed while waiting. With 1000 before and
    // 1016 afterwards the recorded change is +16; 1000 is also assumed when there is no profile
    // yet.
    const int before = auth.profile() ? auth.profile()->currentElo : 1000;
    co_await (sources_.clock ? *sources_.clock : Clock::instance()).delay(kRatingFetchDelayMs);
    if (!matchScreenShown(alive))
        co_return;
    try {
        const UserProfile profile = co_await auth.getProfile();
        if (!matchScreenShown(alive) || !controller_)
            co_return;
        // This has to come before the log line, which dereferences the rating change stored in the
        // result.
        controller_->session().recordRating(profile.currentElo, profile.currentElo - before);
        log("Online", "ELO updated: " + std::to_string(before) + " → " + std::to_string(profile.currentElo) + " (" +
                          ratingChangeText(*controller_->session().result().eloChange) + ")");
        controller_->notify();
        repaintWhileLoading();
    } catch (const std::exception& error) {
        Log::line("Online", std::string("Failed to fetch ELO update: ") + error.what());
    }
}

// During set-up a lost server becomes the page's error, unless one is already shown. Later the
// link decides: when it returns false, no dialog appears.
void MultiplayerGameScreen::handleConnectionLost(const std::string& reason) {
    Log::line("Online", "Server disconnected during game: " + reason);
    if (loading_) {
        if (!error_)
            fail("Lost the connection to the game server");
        return;
    }
    // The link is asked before the dialog is tested, so it learns of the loss even when a dialog
    // is already open.
    if (!link_ || !link_->handleConnectionLost() || dialog_)
        return;
    dialog_ = new OpponentLeftDialog(
        QStringLiteral("Connection Lost"), QStringLiteral("The connection to the game server was lost."),
        [this] { QTimer::singleShot(0, this, [this] { leave(); }); }, this);
    dialog_->setGeometry(rect());
    dialog_->show();
    dialog_->raise();
}

// The LAN counterpart of handleConnectionLost(). When the link returns false no dialog is shown
// now; it may still come later through the callback set in makeLink().
void MultiplayerGameScreen::handleOpponentGone(const std::string& line) {
    Log::line(config_.networkMode == NetworkMode::lanHost ? "LanHost" : "LanClient", line);
    if (loading_) {
        if (!error_)
            fail("Opponent disconnected");
        return;
    }
    if (!link_ || !link_->handleOpponentDisconnected())
        return;
    showOpponentLeft();
}

// Reached both directly and from the link, so an open dialog is kept and no second one is stacked
// on it.
void MultiplayerGameScreen::showOpponentLeft() {
    if (dialog_)
        return;
    dialog_ = new OpponentLeftDialog([this] { QTimer::singleShot(0, this, [this] { leave(); }); }, this);
    dialog_->setGeometry(rect());
    dialog_->show();
    dialog_->raise();
}

// Needs the controller to exist already. What the link sends goes through sendToPeer(), so it is
// observed like other outgoing messages.
void MultiplayerGameScreen::makeLink() {
    link_ = std::make_unique<NetworkMatchLink>(controller_->controller(),
                                               [this](const GameMessage& message) { sendToPeer(message); });
    // A leaving that waited for the peer's last acts to settle here, and then ended the match.
    const std::weak_ptr<bool> alive = alive_;
    link_->setOnOpponentLeft([this, alive] {
        if (matchScreenShown(alive))
            showOpponentLeft();
    });
}

// Builds the board for a match that is ready. Notices that arrived while loading are handed to the
// new panel here.
void MultiplayerGameScreen::showMatch() {
    const MatchScreen match = controller_->screen();
    const auto leaveLater = [this] { QTimer::singleShot(0, this, [this] { leave(); }); };
    body_ = new UnifiedGameScreenBody(
        match,
        [this, match, leaveLater](QWidget* parent) {
            actionPanel_ = new NetworkActionPanel(match.view, match.actions, leaveLater, parent);
            return actionPanel_;
        },
        UnifiedGameScreenBody::Options{nullptr, leaveLater, false, std::nullopt}, this);
    connect(body_, &UnifiedGameScreenBody::refreshed, actionPanel_, &NetworkActionPanel::refresh);
    keepRefereeNotice();
    body_->show();
    placeChildren();
    update();
}

void MultiplayerGameScreen::resizeEvent(QResizeEvent*) {
    placeChildren();
}

// Also decides what is visible: the title bar while loading or failed, Back only after a failure,
// and the board unless failed. It is called before the board or a dialog exists, hence the checks.
void MultiplayerGameScreen::placeChildren() {
    const bool failed = !loading_ && error_;
    back_->setVisible(failed);
    // The vertical middle of the area below the title bar plus 70 px. The error text ends 60 px
    // below that middle, so the button clears it by 10 px.
    back_->setGeometry(width() / 2 - 60, (height() + PageTitleBar::kHeight) / 2 + 70, 120, 40);
    titleBar_->setVisible(loading_ || failed);
    if (body_) {
        body_->setGeometry(rect());
        body_->setVisible(!failed);
    }
    if (dialog_)
        dialog_->setGeometry(rect());
    messageBar_->setGeometry(0, height() - 44, width(), 44);
    // Raised last, so that a message stays readable above the board.
    messageBar_->raise();
}

void MultiplayerGameScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme::argb(theme::colors::black));
    // The board covers the whole screen and draws the match itself, so only the black ground is
    // needed beneath it.
    if (body_ && !error_)
        return;
    const QRectF below(0, PageTitleBar::kHeight, width(), height() - PageTitleBar::kHeight);
    const QPointF centre = below.center();
    if (error_) {
        painter.setFont(theme::iconFont(theme::type::statusIcon));
        painter.setPen(theme::argb(theme::colors::errorText));
        painter.drawText(QRectF(centre.x() - 40, centre.y() - 110, 80, 70), Qt::AlignCenter,
                         theme::icon(theme::icons::error));
        painter.setFont(theme::plainFont(theme::type::body));
        painter.setPen(theme::argb(theme::colors::white));
        painter.drawText(QRectF(24, centre.y() - 30, width() - 48, 90), Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromStdString(*error_));
        return;
    }
    painter.setPen(QPen(theme::argb(theme::colors::loadingSpinner), 4, Qt::SolidLine, Qt::RoundCap));
    // QPainter counts arcs in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 90 and spanning 270 draws three quarters of a circle and leaves the upper right quarter
    // open.
    painter.drawArc(QRectF(centre.x() - 20, centre.y() - 50, 40, 40), 90 * 16, 270 * 16);
    painter.setPen(theme::argb(theme::colors::lightSlateText));
    painter.setFont(theme::plainFont(theme::type::body));
    painter.drawText(QRectF(0, centre.y() + 4, width(), 30), Qt::AlignHCenter | Qt::AlignTop,
                     QString::fromStdString(status_));
}

}  // namespace quorvane
