#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPointer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/animation_config.h"
#include "controller/controller_fixture.h"
#include "foundation/enum_names.h"
#include "foundation/later_queue.h"
#include "model/game_state.h"
#include "ui/client_window.h"
#include "ui/game/selection_popup.h"
#include "ui/menu/main_menu_screen.h"
#include "ui/net/lan_host_screen.h"
#include "ui/net/lan_join_screen.h"
#include "ui/net/lan_mode_screen.h"
#include "ui/net/multiplayer_game_screen.h"
#include "ui/net/network_play_sources.h"
#include "ui/shell/localization.h"
#include "ui/shell/my_app.h"
#include "ui/shell/router.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {

// A port nothing listens on now, on 127.0.0.1.
inline quint16 freeTcpPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline quint16 freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

using LanWindow = ClientWindow;

// LAN play between windows of this process on 127.0.0.1, in virtual time. Messages between the match
// screens are counted; while one is on its way (or a join or a discovery runs), virtual time stands still
// so that no timer of either side overtakes the network.
class LanPlayTest : public UiTest {
protected:
    // A bound on a whole match in real time, far above what a loaded machine takes (about 150 s in a debug
    // build), so that a stuck match ends the test instead of hanging it.
    static constexpr std::int64_t kRealLimitMs = 600'000;
    static constexpr int kHostAttempts = 5;
    // How often the held loop may find itself with nothing to do (each wait ends within 20 ms, by the wake
    // timer) before a message on its way, a join or a discovery counts as stalled and time moves again.
    // Only waits count, never the time the loop spends busy: a loaded machine makes the hold longer, it
    // never lets a timer overtake a message that is merely late.
    static constexpr int kStallWaits = 200;
    // A match in which nothing has moved for this long in virtual time has stopped: longer than the
    // longest wait of a copy on its peer (RemoteMatchSeat's limits).
    static constexpr std::int64_t kStallMs = 300'000;

    LanPlayTest() {
        // Two windows play a whole match within the real-time limit: their announcements run at top speed.
        AnimationConfig::instance().setSpeedMultiplier(AnimationConfig::kMinMultiplier);
        pool = packagedControllerPool();
        sources.loadCards = [this] { return pool; };
        sources.loadPersonalities = [] {};
        sources.loadDecks = [this] { return decks; };
        sources.loadDeck = [this](std::int64_t id) -> std::optional<StoredDeck> {
            for (const StoredDeck& deck : decks)
                if (deck.deckId == id)
                    return deck;
            return std::nullopt;
        };
        sources.makeContext = [this] {
            auto context = std::make_shared<MatchContext>(time.clock(), std::make_shared<Random>(seed));
            auto console = std::make_shared<std::vector<std::string>>();
            consoles.push_back(console);
            context->diagnostics = [console](const std::string& line) { console->push_back(line); };
            return context;
        };
        sources.coin = [] { return true; };
        sources.seed = [this] { return static_cast<std::uint32_t>(seed); };
        sources.adjustConfig = [this](GameModeConfig& config) {
            config.showPreBattleIntro = false;
            if (adjust)
                adjust(config);
        };
        sources.observe = [this](NetworkMode seat, bool sent, const GameMessage& message) {
            // What the host's screen hears of the joiner: its acts, its readiness and its end of the match.
            const bool counted =
                message.is<GameActionMessage>() || message.is<PlayerReady>() || message.is<GameOverMessage>();
            if (seat == NetworkMode::lanHost)
                ++(sent ? hostSent : hostReceived);
            else if (!sent)
                ++clientReceived;
            else if (counted)
                ++clientSent;
            quietWaits = 0;
        };
        sources.host.bindAddress = QHostAddress::LocalHost;
        sources.host.port = freeTcpPort();
        sources.discovery.bindAddress = QHostAddress::LocalHost;
        sources.discovery.broadcastAddress = QHostAddress::LocalHost;
        sources.discovery.discoveryPort = freeUdpPort();
        sources.discovery.announcedHostPort = sources.host.port;
        sources.clock = &time.clock();
        NetworkPlaySources::setForTesting(sources);
        real.start();
        time.clock().setHoldWhile([this] {
            if (frozen)
                return true;
            if (!holding() || real.elapsed() >= kRealLimitMs)
                return false;
            ++quietWaits;
            return true;
        });
        // A held loop looks at the hold again at least this often, so that a stalled wait ends.
        wake.start(20);
    }
    ~LanPlayTest() override {
        time.clock().setHoldWhile(nullptr);
        NetworkPlaySources::setForTesting(std::nullopt);
        AnimationConfig::resetForTesting();
    }

    bool inFlight() const { return hostSent != clientReceived || clientSent != hostReceived; }
    bool holding() const {
        if (inFlight() && quietWaits < kStallWaits)
            return true;
        for (const QPointer<LanJoinScreen>& join : joins)
            if (join && (join->isConnecting() || (waitForGames && join->games().empty())))
                return quietWaits < kStallWaits;
        return false;
    }

    // What moves while a match goes on: the messages, each copy's cycle and phase.
    std::string progress(const GameState& host, const GameState& client) const {
        return std::to_string(hostSent) + "/" + std::to_string(hostReceived) + "/" + std::to_string(clientSent) + "/" +
               std::to_string(clientReceived) + "; " + whereItStands(host, client);
    }
    static std::string whereItStands(const GameState& host, const GameState& client) {
        const auto at = [](const GameState& state) {
            return "cycle " + std::to_string(state.turnNumber) + ", " + displayForm(state.phase) + ", " +
                   displayForm(state.currentPlayer) + " to act";
        };
        return "the host at " + at(host) + "; the client at " + at(client);
    }

    // Stops virtual time (`frozen`) while `look` runs, once the messages on their way, a step of the clock
    // already due and the work queued for the next turns of the event loop have run: what `look` finds changed,
    // it changed itself.
    template <typename Look>
    void whileTimeStands(Look look) {
        frozen = true;
        time.clock().setAutoAdvance(false);
        for (int turn = 0; turn < 1'000 && (turn == 0 || inFlight() || LaterQueue::hasPending()); ++turn) {
            LaterQueue::runUntilEmpty(1);
            processEvents();
            settle();
        }
        look();
        time.clock().setAutoAdvance(true);
        frozen = false;
    }

    // Lets every message on its way arrive, without letting virtual time pass.
    void settle() {
        time.clock().runUntil([this] { return !inFlight() || real.elapsed() >= kRealLimitMs; });
    }
    void advance(std::int64_t ms) {
        runTask(sleepFor(time.clock(), ms));
        processEvents();
    }
    // Lets virtual time pass in steps until the condition holds (at most `limitMs` of it).
    template <typename Condition>
    bool advanceUntil(Condition condition, std::int64_t limitMs = 20'000) {
        for (std::int64_t waited = 0; waited < limitMs && !condition(); waited += 50)
            advance(50);
        return condition();
    }

    // The LAN setup screen of a window, with a name typed.
    LanModeScreen* openLanPlay(LanWindow& window, const QString& name) {
        MainMenuScreen* menu = window.page<MainMenuScreen>();
        EXPECT_TRUE(menu && menu->activate(i18n("main_menu.lan_play")));
        auto* setup = window.page<LanModeScreen>();
        if (setup) {
            setup->nameField()->setText(name);
            processEvents();
        }
        return setup;
    }

    // The port was free when it was chosen, but another test program running beside this one can take it
    // before the host listens: a host that cannot listen goes back and hosts again on another free port.
    LanHostScreen* host(LanWindow& window, const QString& name, PlayerSide side) {
        LanModeScreen* setup = openLanPlay(window, name);
        for (int attempt = 1;; ++attempt) {
            if (!setup)
                return nullptr;
            setup->sideChip(side)->click();
            setup->hostButton()->click();
            auto* screen = window.page<LanHostScreen>();
            advanceUntil([&] { return screen && !screen->isStarting(); });
            if (!screen || !screen->errorText() || attempt == kHostAttempts)
                return screen;
            screen->backButton()->click();
            processEvents();
            sources.host.port = freeTcpPort();
            sources.discovery.announcedHostPort = sources.host.port;
            NetworkPlaySources::setForTesting(sources);
            setup = window.page<LanModeScreen>();
        }
    }

    LanJoinScreen* join(LanWindow& window, const QString& name) {
        LanModeScreen* setup = openLanPlay(window, name);
        if (!setup)
            return nullptr;
        setup->joinButton()->click();
        auto* screen = window.page<LanJoinScreen>();
        joins.push_back(screen);
        processEvents();
        return screen;
    }

    // The window's match screen once its set-up has ended.
    MultiplayerGameScreen* matchOf(LanWindow& window) {
        advanceUntil([&] {
            auto* screen = window.page<MultiplayerGameScreen>();
            return screen && !screen->isLoading();
        });
        return window.page<MultiplayerGameScreen>();
    }

    // A tap on the row of the game list.
    static void tapGame(QListWidget& list, int row) {
        QListWidgetItem* item = list.item(row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
    }

    // Hana hosts on the Sun side and Jun joins by a tap on her listed game. Both match screens once set up, or
    // null.
    std::pair<MultiplayerGameScreen*, MultiplayerGameScreen*> openMatch(LanWindow& hostWindow, LanWindow& joinWindow) {
        LanJoinScreen* joining = host(hostWindow, "Hana", PlayerSide::sun) ? join(joinWindow, "Jun") : nullptr;
        if (!joining)
            return {nullptr, nullptr};
        waitForGames = true;
        const bool found = advanceUntil([&] { return !joining->games().empty(); }, 10'000);
        waitForGames = false;
        if (!found)
            return {nullptr, nullptr};
        tapGame(*joining->gameList(), 0);
        MultiplayerGameScreen* hostMatch = matchOf(hostWindow);
        return {hostMatch, matchOf(joinWindow)};
    }

    // As `openMatch`, with the person on the host's seat and the computer on the joiner's; the hidden joiner's
    // window and the host's at 960x540.
    std::pair<MultiplayerGameScreen*, MultiplayerGameScreen*> openHostsPersonMatch(LanWindow& hostWindow,
                                                                                   LanWindow& joinWindow) {
        adjust = [](GameModeConfig& config) {
            if (config.networkMode == NetworkMode::lanClient)
                config.player2IsHuman = false;
        };
        const auto opened = openMatch(hostWindow, joinWindow);
        joinWindow.router.hide();
        hostWindow.router.resize(960, 540);
        return opened;
    }

    // Writes the window (shown for the moment when it is hidden) as a picture at both review sizes when
    // QUORVANE_SCREENSHOT_DIR is set.
    void shoot(QWidget& window, const QString& name, std::vector<QSize> sizes = {{1280, 720}, {1920, 1080}}) {
        const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        const bool hidden = !window.isVisible();
        if (hidden)
            window.show();
        const QSize before = window.size();
        for (const QSize& size : sizes) {
            window.resize(size);
            // The board draws at the new size, tells where the selection stands, and the popup moves beside it.
            for (int turn = 0; turn < 3; ++turn)
                processEvents();
            window.grab().save(QDir(folder).filePath(QStringLiteral("lan_%1_%2.png").arg(name).arg(size.width())));
        }
        window.resize(before);
        processEvents();
        if (hidden)
            window.hide();
    }

    ControllerCardPool pool;
    std::vector<StoredDeck> decks;
    std::uint64_t seed = 12;
    std::function<void(GameModeConfig&)> adjust;
    NetworkPlaySources sources;
    std::vector<std::shared_ptr<std::vector<std::string>>> consoles;
    std::vector<QPointer<LanJoinScreen>> joins;
    bool waitForGames = false;
    // Virtual time stands still (`whileTimeStands`).
    bool frozen = false;
    int hostSent = 0, clientReceived = 0, clientSent = 0, hostReceived = 0;
    // The held loop's idle moments since the last message.
    int quietWaits = 0;
    QElapsedTimer real;
    QTimer wake;
};

}  // namespace quorvane::testing
