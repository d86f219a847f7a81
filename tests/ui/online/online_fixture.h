#pragma once

#include <functional>

#include <QDeadlineTimer>
#include <QDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/animation_config.h"
#include "controller/controller_fixture.h"
#include "decks/deck_draft.h"
#include "foundation/enum_names.h"
#include "foundation/secure_store.h"
#include "foundation/task_guard.h"
#include "model/game_state.h"
#include "net/auth_service.h"
#include "support/fake_servers.h"
#include "support/match_digest.h"
#include "support/stand_in_server/stand_in_server.h"
#include "ui/game/selection_popup.h"
#include "ui/net/multiplayer_game_screen.h"
#include "ui/net/network_play_sources.h"
#include "ui/online/login_screen.h"
#include "ui/online/online_game_join.h"
#include "ui/online/online_mode_screen.h"
#include "ui/shell/my_app.h"
#include "ui/shell/router.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {

// One client window with an account service of its own, opened on the main menu.
struct OnlineWindow {
    explicit OnlineWindow(const std::string& accountUrl)
        : account(std::make_shared<AuthService>(accountUrl, &secure, &preferences)) {
        router.resize(1280, 720);
        MyApp::registerRoutes(router);
        router.pushNamed("/main-menu");
        router.show();
    }
    template <typename Page>
    Page* page() const {
        return qobject_cast<Page*>(router.currentPage());
    }

    MemorySecureStore secure;
    MemoryPreferenceStore preferences;
    std::shared_ptr<AuthService> account;
    Router router;
};

// Online play against the stand-in server on 127.0.0.1, in virtual time that moves only when the test
// says so: the sockets work in real time meanwhile, and no time limit of the client runs out while an
// answer is on its way.
class OnlineTest : public UiTest {
protected:
    OnlineTest() {
        AnimationConfig::instance().setSpeedMultiplier(AnimationConfig::kMinMultiplier);
        time.clock().setHoldWhile([] { return true; });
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
        sources.adjustConfig = [](GameModeConfig& config) { config.showPreBattleIntro = false; };
        sources.clock = &time.clock();
    }
    ~OnlineTest() override {
        windows.clear();
        processEvents();
        // Requests a closed screen sent without waiting (a queue leave, a lobby cancel) end on their answer.
        settle([] { return liveDetachedTasks() == 0; });
        time.clock().setHoldWhile(nullptr);
        NetworkPlaySources::setForTesting(std::nullopt);
        AnimationConfig::resetForTesting();
    }

    // A window whose screens use its own account (the sources are taken when a screen is made).
    OnlineWindow& openWindow() {
        windows.push_back(std::make_unique<OnlineWindow>(server.accountUrl()));
        use(*windows.back());
        return *windows.back();
    }
    void use(OnlineWindow& window) {
        sources.account = window.account;
        NetworkPlaySources::setForTesting(sources);
    }
    // Logs the window's account in (registering it on the stand-in first).
    void logIn(OnlineWindow& window, const std::string& name) {
        if (!server.account(name))
            server.addAccount(name, "password1");
        ASSERT_TRUE(runTask(window.account->login(name, "password1")).success);
    }
    // The window's hub, once it has finished opening.
    OnlineModeScreen* openHub(OnlineWindow& window) {
        use(window);
        window.router.pushNamed("/online-mode");
        auto* hub = window.page<OnlineModeScreen>();
        settle([&] { return hub && !hub->isInitialising(); });
        return hub;
    }

    // How the windows of `openRoomMatch` take their seats: rejoining the room from their hubs, telling no deck
    // (the stand-in then deals each seat one from the seed), or joining it with the saved deck, as the queue and
    // a lobby hand a seat over.
    enum class RoomEntry { rejoin, withSavedDeck };

    // Two windows, "ann" and "bob", logged in and put in one room of the stand-in with `deck` saved, each
    // taking its seat from its hub as `entry` says; each match screen is added to `screens` once its set-up
    // has ended.
    void openRoomMatch(const StoredDeck& deck, std::uint32_t matchSeed, std::vector<MultiplayerGameScreen*>& screens,
                       RoomEntry entry = RoomEntry::rejoin) {
        decks = {deck};
        OnlineWindow& first = openWindow();
        logIn(first, "ann");
        OnlineWindow& second = openWindow();
        logIn(second, "bob");
        const StandInRoom& opened = server.openRoom("ann", "bob");
        room = opened.roomId;
        server.game().nextSeed = matchSeed;
        for (std::size_t seat = 0; seat < 2; ++seat) {
            OnlineWindow& window = seat == 0 ? first : second;
            OnlineModeScreen* hub = openHub(window);
            ASSERT_TRUE(hub && hub->rejoinBanner());
            if (entry == RoomEntry::rejoin) {
                QTest::mouseClick(hub->rejoinButton(), Qt::LeftButton);
                continue;
            }
            const GameServerJoin join{server.game().url(), opened.tokens[seat], room, "Player", "Join refused", ""};
            const OnlineMatchSeat taken{static_cast<int>(seat) + 1, server.game().url(),
                                        opened.usernames[1 - seat], deck.deckId,
                                        deck.castleCardId,          window.account};
            runTask(joinOnlineMatch(*hub, join, taken, {}, &time.clock()));
        }
        for (OnlineWindow* window : {&first, &second}) {
            ASSERT_TRUE(settle([&] {
                auto* match = window->page<MultiplayerGameScreen>();
                return match && !match->isLoading();
            })) << (window->page<MultiplayerGameScreen>() ? window->page<MultiplayerGameScreen>()->loadingStatus()
                                                          : std::string("no match screen"));
            screens.push_back(window->page<MultiplayerGameScreen>());
        }
    }

    // Runs the loop (and the timers due now) until the condition holds, or gives up at the hang limit of a wait
    // on real sockets.
    template <typename Condition>
    bool settle(Condition condition, int realMs = kRealHangLimitMs) {
        QDeadlineTimer deadline(realMs);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            time.clock().advance(0);
        }
        return true;
    }
    // Lets `ms` of virtual time pass in steps, the loop running between them.
    void pass(std::int64_t ms) {
        for (std::int64_t done = 0; done < ms; done += 50) {
            time.clock().advance(std::min<std::int64_t>(50, ms - done));
            processEvents();
        }
    }

    // Writes the window as a picture at both review sizes when QUORVANE_SCREENSHOT_DIR is set.
    // `atSize` runs after each resize, before the picture is taken.
    void shoot(QWidget& window, const QString& name, const std::function<void()>& atSize = {}) {
        const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        const QSize before = window.size();
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            window.resize(size);
            processEvents();
            if (atSize)
                atSize();
            window.grab().save(QDir(folder).filePath(QStringLiteral("online_%1_%2.png").arg(name).arg(size.width())));
        }
        window.resize(before);
        processEvents();
    }

    // A saved deck of the packaged cards: the first champion, castle and relic, `units` units three times.
    StoredDeck savedDeck(std::int64_t id, const std::string& name, int units, bool withRelic = true) const {
        StoredDeck deck;
        deck.deckId = id;
        deck.deckName = name;
        for (const auto& card : pool) {
            const bool hero = card->isUnit() && card->stats && card->stats->isHeroUnit;
            const bool castle = card->isUnit() && card->stats && card->stats->isCastle;
            if (hero && deck.kingCardId.empty())
                deck.kingCardId = card->id;
            else if (castle && !deck.castleCardId)
                deck.castleCardId = card->id;
            else if (withRelic && card->isRelic() && !deck.relicCardIds)
                deck.relicCardIds = card->id;
            else if (card->isUnit() && !hero && !castle && !card->isToken() && units > 0 && copyLimit(*card) >= 3) {
                deck.cardCounts[card->id] = 3;
                --units;
            }
        }
        deck.totalCards = 0;
        for (const auto& [id, count] : deck.cardCounts)
            deck.totalCards += count;
        return deck;
    }

    ControllerCardPool pool = packagedControllerPool();
    StandInServer server{pool};
    std::vector<StoredDeck> decks;
    std::string room;  // the room `openRoomMatch` opened
    std::uint64_t seed = 5;
    NetworkPlaySources sources;
    std::vector<std::shared_ptr<std::vector<std::string>>> consoles;
    std::vector<std::unique_ptr<OnlineWindow>> windows;
};

}  // namespace quorvane::testing
