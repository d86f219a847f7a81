/*
 * Runs the online hub's logic: signs the account in, loads the decks, keeps the chosen one and
 * carries out deck sync, rejoin and logout as detached coroutines. A user action is checked at
 * once and then spawns a task, whose result comes back through the two signals or through a hook
 * the screen has set. Tasks may outlive the model, so they hold a weak copy of alive_ and test it
 * after an await before they touch members again. syncing_ and rejoining_ keep a second press from
 * starting the same work twice. Signals and hooks should be connected before start, since a task
 * can run a good way before it first suspends.
 */
#include "ui/online/online_hub_model.h"

#include <cmath>

#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "foundation/task_guard.h"
#include "net/auth_service.h"

namespace quorvane {

namespace {

// The pointer expires when the model's members are destroyed. The flag covers the time before
// that, when the destructor has begun but alive_ still exists, or when another caller holds it.
bool hubModelAlive(const std::weak_ptr<bool>& alive) {
    const std::shared_ptr<bool> held = alive.lock();
    return held && *held;
}

// Searches the pool in order and takes the first card with that id. A missing id, an empty one and
// one the pool does not hold all give no name. The pool must not contain null cards.
std::optional<std::string> hubCardName(const std::vector<std::shared_ptr<const CardModel>>& pool,
                                       const std::optional<std::string>& id) {
    if (!id || id->empty())
        return std::nullopt;
    for (const auto& card : pool)
        if (card->id == *id)
            return card->name;
    return std::nullopt;
}

std::string hubErrorText(const std::exception& error) {
    return std::string("Exception: ") + error.what();
}

}  // namespace

OnlineHubModel::OnlineHubModel(NetworkPlaySources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {}

OnlineHubModel::~OnlineHubModel() {
    *alive_ = false;
}

// Adding 0.5 before floor rounds a half upwards: 1 win in 8 matches is 12.5, which gives 13, and 1
// in 3 gives 33. The early return also keeps the division away from zero.
int OnlineHubModel::winRate(int wins, int matches) {
    if (matches <= 0)
        return 0;
    return static_cast<int>(std::floor(static_cast<double>(wins) * 100.0 / matches + 0.5));
}

void OnlineHubModel::start() {
    spawnDetached(initialize(), "OnlineMode");
}

bool OnlineHubModel::isLoggedIn() const {
    return sources_.accountService().isAuthenticated();
}

// A missing name and one that cleanName reduces to nothing both become "Player", so the result is
// not empty and callers can take its first character.
QString OnlineHubModel::userName() const {
    const std::string name = cleanName(sources_.accountService().username().value_or(""));
    return name.empty() ? QStringLiteral("Player") : QString::fromStdString(name);
}

const std::optional<UserProfile>& OnlineHubModel::profile() const {
    return sources_.accountService().profile();
}

// The rate uses the profile's own match count, not wins plus losses: 7 wins, 3 losses and 12
// matches read "7 W / 3 L (58%)".
QString OnlineHubModel::recordLine() const {
    const std::optional<UserProfile>& stats = profile();
    if (!stats)
        return {};
    return QStringLiteral("%1 W / %2 L (%3%)")
        .arg(stats->totalWins)
        .arg(stats->totalLosses)
        .arg(winRate(stats->totalWins, stats->totalMatchesPlayed));
}

QString OnlineHubModel::defaultLobbyName() const {
    return userName() + QStringLiteral("'s Game");
}

// Decks are loaded whether or not the login worked, but the running game is asked for only with an
// account. initialising_ falls after the last step, so the hub first appears with its decks and
// its rejoin banner already decided.
QCoro::Task<void> OnlineHubModel::initialize() {
    const std::weak_ptr<bool> alive = alive_;
    const std::shared_ptr<AuthService> held = sources_.account;  // the service outlives this task
    AuthService& auth = held ? *held : AuthService::instance();
    if (!auth.isAuthenticated())
        co_await auth.initialize();
    if (!hubModelAlive(alive))
        co_return;
    co_await loadDecks();
    if (!hubModelAlive(alive))
        co_return;
    if (auth.isAuthenticated()) {
        std::optional<ActiveGameInfo> game = co_await auth.checkActiveGame();
        if (!hubModelAlive(alive))
            co_return;
        activeGame_ = std::move(game);
    }
    initialising_ = false;
    Q_EMIT changed();
}

QCoro::Task<void> OnlineHubModel::loadDecks() {
    const std::weak_ptr<bool> alive = alive_;
    try {
        const std::vector<StoredDeck> stored = sources_.loadDecks ? sources_.loadDecks() : std::vector<StoredDeck>{};
        const std::vector<std::shared_ptr<const CardModel>> pool =
            sources_.loadCards ? sources_.loadCards() : std::vector<std::shared_ptr<const CardModel>>{};
        // Rows are collected in a local list first. If a loader throws, the previous decks,
        // version and selection stay as they were and only the loading flag changes.
        std::vector<HubDeckRow> rows;
        for (const StoredDeck& deck : stored)
            rows.push_back(HubDeckRow{deck, hubCardName(pool, deck.kingCardId), hubCardName(pool, deck.castleCardId),
                                      hubCardName(pool, deck.relicCardIds)});
        if (!hubModelAlive(alive))
            co_return;
        decks_ = std::move(rows);
        ++decksVersion_;
        // The selection is a position, dropped only when it lies past the end of the new list:
        // with 3 decks, position 3 is cleared and 2 stays.
        if (selected_ && *selected_ >= static_cast<int>(decks_.size()))
            selected_.reset();
        decksLoading_ = false;
    } catch (const std::exception& error) {
        Log::line("OnlineMode", std::string("Error loading decks: ") + hubErrorText(error));
        decksLoading_ = false;
    }
    co_return;
}

void OnlineHubModel::loggedIn() {
    Q_EMIT changed();
    // The lambda captures nothing and takes its values as parameters. Parameters are copied into
    // the coroutine's frame, whereas captures would die with the temporary lambda at the first
    // suspension.
    spawnDetached(
        [](OnlineHubModel* hub, std::weak_ptr<bool> alive) -> QCoro::Task<void> {
            co_await hub->loadDecks();
            if (hubModelAlive(alive))
                Q_EMIT hub->changed();
        }(this, alive_),
        "OnlineMode");
}

void OnlineHubModel::selectDeck(int position) {
    if (position < 0 || position >= static_cast<int>(decks_.size()) || selected_ == position)
        return;
    selected_ = position;
    Q_EMIT changed();
}

// Returning true promises that selected_ holds a valid index into decks_; the callers dereference
// it without a further test. Each refusal emits its own message, so callers just return.
bool OnlineHubModel::validateSelectedDeck() {
    if (!selected_ || *selected_ < 0 || *selected_ >= static_cast<int>(decks_.size())) {
        Q_EMIT message(QStringLiteral("Please select a deck first"));
        return false;
    }
    const StoredDeck& deck = decks_[static_cast<std::size_t>(*selected_)].deck;
    if (!deck.relicCardIds || deck.relicCardIds->empty()) {
        Q_EMIT message(QStringLiteral("Selected deck has no Relic — add one in the Deck Builder"));
        return false;
    }
    return true;
}

void OnlineHubModel::findMatch() {
    if (syncing_ || !validateSelectedDeck())
        return;
    spawnDetached(syncThen("Find Match"), "OnlineMode");
}

void OnlineHubModel::hostGame() {
    if (syncing_ || !validateSelectedDeck())
        return;
    // Tested before the name is asked for, so the player does not type one for a deck that
    // syncThen would refuse.
    if (decks_[static_cast<std::size_t>(*selected_)].deck.deckId <= 0) {
        Q_EMIT message(QStringLiteral("Invalid deck — please re-save it in the Deck Builder"));
        return;
    }
    if (onLobbyNameWanted)
        onLobbyNameWanted(defaultLobbyName());
}

void OnlineHubModel::createLobby(const QString& name) {
    // A name that shows nothing (blank, or only invisible characters) names no lobby.
    std::string lobbyName = cleanName(name.toStdString());
    // The deck is validated again because the selection or the list may have changed while the
    // name was being typed.
    if (lobbyName.empty() || syncing_ || !validateSelectedDeck())
        return;
    spawnDetached(syncThen("Host Game", std::move(lobbyName)), "OnlineMode");
}

// Nothing is uploaded here. The decks are copied in the order of decks_, which keeps the selected
// position valid for the receiver.
void OnlineHubModel::browseLobbies() {
    if (syncing_ || !validateSelectedDeck())
        return;
    std::vector<StoredDeck> stored;
    stored.reserve(decks_.size());
    for (const HubDeckRow& row : decks_)
        stored.push_back(row.deck);
    if (onBrowse)
        onBrowse(std::move(stored), *selected_);
}

// Call only after validateSelectedDeck has returned true. purpose is kept as a bare pointer across
// the await, so it must be a string literal or live as long.
QCoro::Task<void> OnlineHubModel::syncThen(const char* purpose, std::optional<std::string> lobbyName) {
    const std::weak_ptr<bool> alive = alive_;
    const StoredDeck& chosen = decks_[static_cast<std::size_t>(*selected_)].deck;
    if (chosen.deckId <= 0) {
        Q_EMIT message(QStringLiteral("Invalid deck — please re-save it in the Deck Builder"));
        co_return;
    }
    // Copied out because chosen refers into decks_, which a reload during the await would replace.
    const std::int64_t deckId = chosen.deckId;
    syncing_ = true;
    Q_EMIT changed();
    const std::shared_ptr<AuthService> held = sources_.account;  // the service outlives this task
    AuthService& auth = held ? *held : AuthService::instance();
    // A local copy, because sources_ is destroyed with the model while the upload may still be
    // running.
    const auto loadDeck = sources_.loadDeck;
    try {
        const DeckSyncResult synced = co_await syncSavedDeck(auth, loadDeck, deckId);
        if (hubModelAlive(alive)) {
            Log::line("OnlineMode", std::string(purpose) + ": deck synced as " + outsideText(synced.serverDeckId));
            if (onDeckSynced)
                onDeckSynced(synced, lobbyName);
        }
    } catch (const std::exception& error) {
        if (hubModelAlive(alive))
            Q_EMIT message(QStringLiteral("Failed to sync deck: ") + QString::fromStdString(hubErrorText(error)));
    }
    // Asked once more because the hook or a message handler may have destroyed the model.
    if (!hubModelAlive(alive))
        co_return;
    syncing_ = false;
    Q_EMIT changed();
}

void OnlineHubModel::reconnectToGame() {
    if (rejoining_ || !activeGame_ || !activeGame_->gameToken)
        return;
    rejoining_ = true;
    Q_EMIT changed();
    // The task gets its own copy of the game, since a failed rejoin resets activeGame_ while the
    // task is still running.
    spawnDetached(rejoin(*activeGame_), "OnlineMode");
}

QCoro::Task<void> OnlineHubModel::rejoin(ActiveGameInfo game) {
    const std::weak_ptr<bool> alive = alive_;
    const std::shared_ptr<AuthService> held = sources_.account;  // the service outlives this task
    AuthService& auth = held ? *held : AuthService::instance();
    try {
        // The empty last field is the log prefix, which turns off the join's line about the
        // server's answer.
        GameServerJoin join{game.gameServerUrl, game.gameToken.value_or(""),    game.roomId,
                            "Player",           "Server rejected reconnection", ""};
        Clock* clock = sources_.clock;
        // Named, not a temporary of the awaited call: the compiler mishandles such temporaries.
        const std::function<bool()> stillShown = [alive] { return hubModelAlive(alive); };
        std::unique_ptr<GameConnection> connection = co_await joinGameServer(auth, std::move(join), stillShown, clock);
        if (!connection || !hubModelAlive(alive))
            co_return;
        // rejoining_ stays set after a successful join, so the button cannot start a second one
        // while the hook changes pages.
        if (onRejoined)
            onRejoined(std::move(connection), GameModeConfig::online(auth.username(), game.playerNumber,
                                                                     game.gameServerUrl, game.opponentUsername));
    } catch (const std::exception& error) {
        if (!hubModelAlive(alive))
            co_return;
        // A failed join also forgets the game, so the screen hides the banner on the changed
        // signal and a further reconnectToGame returns at once.
        rejoining_ = false;
        Q_EMIT message(QStringLiteral("Reconnection failed: ") + QString::fromStdString(hubErrorText(error)));
        activeGame_.reset();
        Q_EMIT changed();
    }
}

void OnlineHubModel::logout() {
    spawnDetached(signOut(), "OnlineMode");
}

QCoro::Task<void> OnlineHubModel::signOut() {
    const std::weak_ptr<bool> alive = alive_;
    const std::shared_ptr<AuthService> held = sources_.account;  // the service outlives this task
    AuthService& auth = held ? *held : AuthService::instance();
    co_await auth.logout();
    // No login flag is kept in the model: the signal makes the screen ask isLoggedIn again, which
    // reads the service.
    if (hubModelAlive(alive))
        Q_EMIT changed();
}

}  // namespace quorvane
