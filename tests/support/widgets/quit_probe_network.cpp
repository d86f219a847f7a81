// The network screens of the quit probe: a LAN host and its joiner, and two seats of the stand-in server,
// on 127.0.0.1 in one process. Virtual time stands still for a few idle moments of the loop after each
// message, and for as long as a seat connects: a join waits for its answer, however busy the machine, and
// not for a join time limit that the virtual clock would reach first.

#include <QPointer>
#include <QTimer>
#include <QUdpSocket>

#include <array>
#include <optional>

#include "controller/controller_fixture.h"
#include "foundation/preference_store.h"
#include "foundation/random.h"
#include "foundation/secure_store.h"
#include "model/match_context.h"
#include "net/auth_service.h"
#include "support/network_seat_setup.h"
#include "support/stand_in_server/stand_in_server.h"
#include "support/virtual_time.h"
#include "support/widgets/quit_probe_screen.h"
#include "ui/game/selection_popup.h"
#include "ui/net/lan_address.h"
#include "ui/net/lan_host_screen.h"
#include "ui/net/lan_join_screen.h"
#include "ui/net/multiplayer_game_screen.h"
#include "ui/net/network_play_sources.h"
#include "ui/online/online_mode_screen.h"
#include "ui/shell/router.h"

namespace quorvane::testing {
namespace {

// Idle moments of the loop that virtual time stands still for after a message.
constexpr int kProbeQuietWaits = 3;
// How often a held loop looks at the hold again (real ms): a wake-up, not a measure of anything.
constexpr int kProbeWakeMs = 1;

// The seats of a network match in this process: the window's router and a hidden second one.
struct NetworkProbe {
    explicit NetworkProbe(QWidget& window) : second(new Router(&window)) {
        second->hide();
        second->push(new QWidget, "/main-menu");
    }

    // The match screens of the two routers, the window's first.
    std::array<MultiplayerGameScreen*, 2> matches() const {
        return {first ? qobject_cast<MultiplayerGameScreen*>(first->currentPage()) : nullptr,
                second ? qobject_cast<MultiplayerGameScreen*>(second->currentPage()) : nullptr};
    }
    std::vector<UnifiedGameController*> controllers() const {
        std::vector<UnifiedGameController*> all;
        for (MultiplayerGameScreen* match : matches())
            all.push_back(match ? match->controller() : nullptr);
        if (!all.back())
            all.pop_back();
        return all;
    }
    // Each seat's set-up, played for the computer as a person's clicks would tell it.
    void playSetups() {
        const auto ready = matches();
        for (std::size_t seat = 0; seat < ready.size(); ++seat)
            if (ready[seat] && !ready[seat]->isLoading() && ready[seat]->controller())
                (void)setups[seat].step(*ready[seat]->controller(), cells[seat]);
    }
    // Holds virtual time for a few idle moments after each message the seats' screens send or take, and
    // as long as `connecting` says a seat is on its way (a hand-shake on its way is no message the screens
    // see): until the seat has its answer.
    void holdTime(VirtualClock& clock, NetworkPlaySources& sources, std::function<bool()> connecting) {
        sources.observe = [this](NetworkMode, bool, const GameMessage&) { quietWaits = 0; };
        clock.setHoldWhile([this, connecting = std::move(connecting)] {
            if (connecting())
                return true;
            if (quietWaits < kProbeQuietWaits) {
                ++quietWaits;
                return true;
            }
            return false;
        });
        wake.start(kProbeWakeMs);
    }
    QPointer<Router> first;
    QPointer<Router> second;
    std::array<NetworkSeatSetup, 2> setups;
    std::array<Random, 2> cells{Random(41), Random(42)};
    int quietWaits = 0;
    QTimer wake;
};

// Both seats played by the computer, from the packaged cards, on the probe's clock.
NetworkPlaySources probeNetworkSources(VirtualClock& clock) {
    NetworkPlaySources sources;
    sources.loadCards = [] { return packagedControllerPool(); };
    sources.loadPersonalities = [] {};
    sources.loadDecks = [] { return std::vector<StoredDeck>{}; };
    sources.loadDeck = [](std::int64_t) { return std::optional<StoredDeck>(); };
    sources.makeContext = [&clock] { return std::make_shared<MatchContext>(clock, std::make_shared<Random>(12)); };
    sources.coin = [] { return true; };
    sources.seed = [] { return std::uint32_t{12}; };
    sources.adjustConfig = [](GameModeConfig& config) {
        config.player1IsHuman = false;
        config.player2IsHuman = false;
    };
    sources.clock = &clock;
    return sources;
}

}  // namespace

QuitProbeScreen openLanProbeScreen(QWidget& window, Router& router, VirtualClock& clock) {
    auto probe = std::make_shared<NetworkProbe>(window);
    probe->first = &router;
    NetworkPlaySources sources = probeNetworkSources(clock);
    // The host listens on a port of its own choosing (probes run side by side): the joiner reads it off the
    // running host.
    QUdpSocket udp;
    udp.bind(QHostAddress::LocalHost, 0);
    sources.host.bindAddress = QHostAddress::LocalHost;
    sources.host.port = 0;
    sources.discovery.bindAddress = QHostAddress::LocalHost;
    sources.discovery.broadcastAddress = QHostAddress::LocalHost;
    sources.discovery.discoveryPort = udp.localPort();
    sources.discovery.announcedHostPort = 0;
    udp.close();
    auto joiner = std::make_shared<QPointer<LanJoinScreen>>();
    probe->holdTime(clock, sources, [joiner] { return *joiner && (*joiner)->isConnecting(); });
    NetworkPlaySources::setForTesting(sources);

    LanPlayChoice hostChoice;
    hostChoice.playerName = "Hana";
    hostChoice.side = PlayerSide::sun;
    auto* hosting = new LanHostScreen(hostChoice);
    router.push(hosting, "/lan-host");
    LanPlayChoice joinChoice;
    joinChoice.playerName = "Jun";
    auto* joining = new LanJoinScreen(joinChoice);
    *joiner = joining;
    probe->second->push(joining, "/lan-join");
    auto joined = std::make_shared<bool>(false);
    QuitProbeScreen screen;
    screen.controllers = [probe = probe.get()] { return probe->controllers(); };
    screen.step = [probe = probe.get(), hosting = QPointer<LanHostScreen>(hosting),
                   joining = QPointer<LanJoinScreen>(joining), joined] {
        // The joiner types the host's address once the host listens.
        if (!*joined && hosting && joining && !hosting->isStarting() && hosting->host() &&
            hosting->host()->isHosting()) {
            *joined = true;
            joining->connectToGame(LanAddress{"127.0.0.1", hosting->host()->port()}.url(), "127.0.0.1");
        }
        probe->playSetups();
    };
    screen.held = probe;
    return screen;
}

QuitProbeScreen openOnlineProbeScreen(QWidget& window, Router& router, VirtualClock& clock) {
    struct OnlineProbe : NetworkProbe {
        explicit OnlineProbe(QWidget& window) : NetworkProbe(window) {}
        StandInServer server{packagedControllerPool()};
        std::array<MemorySecureStore, 2> secure;
        std::array<MemoryPreferenceStore, 2> preferences;
        std::array<std::shared_ptr<AuthService>, 2> accounts;
        std::array<QPointer<OnlineModeScreen>, 2> hubs;
        std::array<bool, 2> rejoined{false, false};
    };
    auto probe = std::make_shared<OnlineProbe>(window);
    probe->first = &router;
    NetworkPlaySources sources = probeNetworkSources(clock);
    probe->holdTime(clock, sources, [probe = probe.get()] {
        for (const QPointer<OnlineModeScreen>& hub : probe->hubs)
            if (hub && (hub->isInitialising() || hub->isRejoining()))
                return true;
        return false;
    });
    const std::array<std::string, 2> names{"ann", "bob"};
    std::array<Router*, 2> routers{&router, probe->second.data()};
    for (std::size_t seat = 0; seat < 2; ++seat) {
        probe->server.addAccount(names[seat], "password1");
        probe->accounts[seat] =
            std::make_shared<AuthService>(probe->server.accountUrl(), &probe->secure[seat], &probe->preferences[seat]);
        (void)runTask(probe->accounts[seat]->login(names[seat], "password1"));
    }
    probe->server.openRoom(names[0], names[1]);
    probe->server.game().nextSeed = 31;
    for (std::size_t seat = 0; seat < 2; ++seat) {
        // A screen takes its sources when it is made: each hub its own account.
        sources.account = probe->accounts[seat];
        NetworkPlaySources::setForTesting(sources);
        probe->hubs[seat] = new OnlineModeScreen();
        routers[seat]->push(probe->hubs[seat], "/online-mode");
    }
    QuitProbeScreen screen;
    screen.controllers = [probe = probe.get()] { return probe->controllers(); };
    screen.step = [probe = probe.get()] {
        for (std::size_t seat = 0; seat < 2; ++seat) {
            OnlineModeScreen* hub = probe->hubs[seat];
            if (!probe->rejoined[seat] && hub && !hub->isInitialising() && hub->rejoinBanner()) {
                probe->rejoined[seat] = true;
                hub->rejoinButton()->click();
            }
        }
        probe->playSetups();
    };
    screen.held = probe;
    return screen;
}

}  // namespace quorvane::testing
