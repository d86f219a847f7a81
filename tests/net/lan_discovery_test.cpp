#include "net/lan_discovery.h"

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "foundation/virtual_clock.h"
#include "net/log_capture.h"
#include "net/network_error.h"
#include "support/fake_servers.h"

namespace quorvane {
namespace {

using testing::waitUntil;

// A listener on an ephemeral loopback port, a hand-driven virtual clock, and helpers to announce games
// to it from loopback senders.
class LanDiscoveryTest : public ::testing::Test {
protected:
    LanDiscoveryTest()
        : discovery(LanDiscoveryConfig{.bindAddress = QHostAddress::LocalHost, .discoveryPort = 0}, &clock) {
        QObject::connect(&discovery, &LanDiscovery::discoveredGames,
                         [this](const std::vector<LanGameInfo>& games) { published.push_back(games); });
        discovery.startDiscovery();
        sender.bind(QHostAddress::LocalHost, 0);
    }

    LanDiscoveryConfig announcerConfig() const {
        return {.bindAddress = QHostAddress::LocalHost,
                .broadcastAddress = QHostAddress::LocalHost,
                .discoveryPort = discovery.listeningPort()};
    }

    // Sends one datagram, once a list held back by the publish interval has gone out and the next may go
    // at once, and waits until the listener has published.
    void deliver(const std::string& payload) {
        clock.advance(LanDiscovery::kMinPublishIntervalMs);
        QCoreApplication::processEvents();
        clock.advance(LanDiscovery::kMinPublishIntervalMs);
        auto before = published.size();
        sender.writeDatagram(QByteArray::fromStdString(payload), QHostAddress::LocalHost, discovery.listeningPort());
        ASSERT_TRUE(waitUntil([&] { return published.size() > before; }));
    }
    // Loopback datagrams queue up in sending order: once a marker sent last has been published, everything
    // sent before it has been handled. Returns how many lists were published before the marker's.
    std::size_t flush() {
        auto before = published.size();
        deliver(announce("marker", "zzzzzz"));
        EXPECT_EQ(published.back().back().roomId, "zzzzzz");
        return published.size() - before - 1;
    }
    void deliverIgnored(const std::string& payload) {
        sender.writeDatagram(QByteArray::fromStdString(payload), QHostAddress::LocalHost, discovery.listeningPort());
        EXPECT_EQ(flush(), 0u);
    }

    static std::string announce(const std::string& host, const std::string& room, int port = 41235) {
        return R"({"type":"lan_announce","host_name":")" + host + R"(","port":)" + std::to_string(port) +
               R"(,"version":"9.9.9","player_count":2,"max_players":2,"room_id":")" + room + R"("})";
    }

    std::vector<std::string> roomsOf(const std::vector<LanGameInfo>& games) const {
        std::vector<std::string> rooms;
        for (const auto& game : games)
            rooms.push_back(game.roomId);
        return rooms;
    }

    VirtualClock clock{1767225600000000LL, /*autoAdvance=*/false};
    LanDiscovery discovery;
    QUdpSocket sender;
    std::vector<std::vector<LanGameInfo>> published;
};

TEST_F(LanDiscoveryTest, AnnouncerIsHeardAtOnceAndEveryTwoSeconds) {
    testing::LogCapture log;
    LanDiscovery host(announcerConfig(), &clock);
    host.startBroadcasting("Alice", "room01");
    ASSERT_TRUE(waitUntil([&] { return published.size() == 1; }));
    const LanGameInfo& game = published[0][0];
    EXPECT_EQ(game.hostName, "Alice");
    EXPECT_EQ(game.address, "127.0.0.1");
    EXPECT_EQ(game.wsUrl(), "ws://127.0.0.1:41235");
    EXPECT_EQ(game.lastSeenMicros, clock.nowMicros());

    // Every announcement refreshes the entry; "Discovered game" is logged only the first time.
    clock.advance(2000);
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] { return published.back()[0].lastSeenMicros == clock.nowMicros(); }));
    EXPECT_EQ(log.count("[LanDiscovery] Discovered game: Alice at 127.0.0.1:41235"), 1);
    host.stopBroadcasting();

    // Restarting leaves a single timer. Loopback datagrams are queued as they are sent, so a socket of
    // the test's own counts them exactly.
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    auto datagrams = [&probe] {
        int count = 0;
        for (; probe.hasPendingDatagrams(); ++count)
            probe.receiveDatagram();
        return count;
    };
    LanDiscovery counted({.bindAddress = QHostAddress::LocalHost,
                          .broadcastAddress = QHostAddress::LocalHost,
                          .discoveryPort = probe.localPort()},
                         &clock);
    counted.startBroadcasting("Alice", "room01");
    counted.startBroadcasting("Alice", "room01");
    clock.advance(2000);
    EXPECT_EQ(datagrams(), 3);  // one at each start, one tick
    counted.stopBroadcasting();
    clock.advance(4000);
    EXPECT_EQ(datagrams(), 0);
}

TEST_F(LanDiscoveryTest, RoomIdIsTheKeyAndKeepsItsPlace) {
    deliver(announce("A", "r1"));
    deliver(announce("B", "r2", 5000));
    deliver(announce("A moved", "r1"));  // same room from elsewhere: replaced in place
    ASSERT_EQ(roomsOf(published.back()), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(published.back()[0].hostName, "A moved");
    EXPECT_EQ(published.back()[1].wsUrl(), "ws://127.0.0.1:5000");
}

TEST_F(LanDiscoveryTest, BadOrForeignDatagramsChangeNothing) {
    deliverIgnored("not json");
    deliverIgnored(R"({"type":"ping"})");
    deliverIgnored(R"({"type":"lan_announce","host_name":"x"})");
    deliverIgnored("\xff\xfe{}");
    EXPECT_EQ(discovery.games().size(), 1u);
}

TEST(LanDiscoveryAnnouncement, PortsNamesAndNestingAreBounded) {
    auto read = [](const std::string& hostName, const std::string& port) {
        return LanDiscovery::parseAnnouncement(
            QByteArray::fromStdString(R"({"type":"lan_announce","host_name":")" + hostName + R"(","port":)" + port +
                                      R"(,"version":"0.1.0","player_count":1,"max_players":2,"room_id":"r"})"));
    };
    struct Case {
        std::string port;
        bool kept;
    };
    for (const Case& c : std::vector<Case>{{"1", true},
                                           {"65535", true},
                                           {"0", false},
                                           {"65536", false},
                                           {"-41235", false},
                                           {"4294967297", false},
                                           {"1e400", false}})
        EXPECT_EQ(read("Ann", c.port).has_value(), c.kept) << c.port;

    auto longName = read(std::string(1000, 'a') + std::string(100, 'b'), "41235");
    ASSERT_TRUE(longName);
    EXPECT_EQ(longName->hostName, std::string(1000, 'a') + std::string(24, 'b'));
    auto forged = read(R"(Ann\n[LanDiscovery] Discovered game: Bob)", "41235");
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->hostName, "Ann [LanDiscovery] Discovered game: Bob");  // a space, not a line break
    // Names that show nothing, or would pass for another, are cleaned (cleanName).
    EXPECT_EQ(read(R"(\u200b\u3164)", "41235")->hostName, "Player");
    EXPECT_EQ(read(R"(Ann\u200b)", "41235")->hostName, "Ann");
    EXPECT_EQ(read(R"(abc\u202eliat evil)", "41235")->hostName, "abcliat evil");

    EXPECT_FALSE(LanDiscovery::parseAnnouncement(
        QByteArray::fromStdString(R"({"type":"lan_announce","host_name":)" + std::string(100'000, '[') + "}")));
}

// A flood of announcements publishes at most one list per interval, however the datagrams arrive.
TEST_F(LanDiscoveryTest, AFloodOfAnnouncementsPublishesAtMostOneListAnInterval) {
    deliver(announce("Host", "same"));
    const std::size_t lists = published.size();
    for (int i = 0; i < 20; ++i) {
        sender.writeDatagram(QByteArray::fromStdString(announce("Host " + std::to_string(i), "same")),
                             QHostAddress::LocalHost, discovery.listeningPort());
        const std::string host = "Host " + std::to_string(i);
        ASSERT_TRUE(waitUntil([&] { return discovery.games().front().hostName == host; }));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(published.size(), lists);
    clock.advance(LanDiscovery::kMinPublishIntervalMs);
    ASSERT_TRUE(waitUntil([&] { return published.size() == lists + 1; }));
    EXPECT_EQ(published.back().front().hostName, "Host 19");
    QCoreApplication::processEvents();
    EXPECT_EQ(published.size(), lists + 1);
}

// Once the room limit is reached, a new room takes the place of the one heard least recently: a flood of
// rooms that announce once cannot keep out a game that keeps announcing.
TEST_F(LanDiscoveryTest, AFullListMakesWayForRoomsThatKeepAnnouncing) {
    const auto flood = [&](const std::string& prefix, std::size_t rooms) {
        for (std::size_t first = 0; first < rooms; first += 100) {
            const std::size_t end = std::min(first + 100, rooms);
            for (std::size_t i = first; i < end; ++i)
                sender.writeDatagram(QByteArray::fromStdString(announce("H", prefix + std::to_string(i))),
                                     QHostAddress::LocalHost, discovery.listeningPort());
            const std::string last = prefix + std::to_string(end - 1);
            ASSERT_TRUE(waitUntil([&] {
                const auto games = discovery.games();
                return !games.empty() && games.back().roomId == last;
            }));
        }
    };
    flood("fake", LanDiscovery::kMaxGames);
    ASSERT_EQ(discovery.games().size(), LanDiscovery::kMaxGames);

    deliver(announce("Genuine", "genuine"));
    auto games = discovery.games();
    ASSERT_EQ(games.size(), LanDiscovery::kMaxGames);
    EXPECT_EQ(games.front().roomId, "fake1");
    EXPECT_EQ(games.back().roomId, "genuine");

    clock.advance(1000);
    deliver(announce("Genuine", "genuine"));
    clock.advance(1000);
    flood("more", 200);
    games = discovery.games();
    ASSERT_EQ(games.size(), LanDiscovery::kMaxGames);
    EXPECT_EQ(games.front().roomId, "fake201");
    EXPECT_TRUE(
        std::any_of(games.begin(), games.end(), [](const LanGameInfo& game) { return game.roomId == "genuine"; }));
}

// A room that has announced again stays in every list however many rooms a flood announces once between
// its announcements; when every room kept has announced again, a newcomer waits for one to expire.
TEST_F(LanDiscoveryTest, ARoomThatKeepsAnnouncingStaysListedThroughAFlood) {
    deliver(announce("Genuine", "genuine"));
    clock.advance(2000);
    deliver(announce("Genuine", "genuine"));
    const std::size_t listed = published.size();
    const auto inList = [](const std::vector<LanGameInfo>& games) {
        return std::any_of(games.begin(), games.end(),
                           [](const LanGameInfo& game) { return game.roomId == "genuine"; });
    };
    for (std::size_t first = 0; first < 3 * LanDiscovery::kMaxGames; first += 100) {
        for (std::size_t i = first; i < first + 100; ++i)
            sender.writeDatagram(QByteArray::fromStdString(announce("H", "fake" + std::to_string(i))),
                                 QHostAddress::LocalHost, discovery.listeningPort());
        const std::string last = "fake" + std::to_string(first + 99);
        ASSERT_TRUE(waitUntil([&] { return discovery.games().back().roomId == last; }));
        clock.advance(LanDiscovery::kMinPublishIntervalMs);
    }
    flush();
    ASSERT_GT(published.size(), listed + 5);
    for (std::size_t i = listed; i < published.size(); ++i)
        EXPECT_TRUE(inList(published[i])) << "list " << i;
    EXPECT_TRUE(inList(discovery.games()));

    // Every room kept has now announced again: a newcomer is dropped.
    const std::vector<LanGameInfo> kept = discovery.games();
    for (std::size_t first = 0; first < kept.size(); first += 100) {
        const std::size_t end = std::min(first + 100, kept.size());
        const std::int64_t now = clock.nowMicros();
        for (std::size_t i = first; i < end; ++i)
            sender.writeDatagram(QByteArray::fromStdString(announce("H", kept[i].roomId)), QHostAddress::LocalHost,
                                 discovery.listeningPort());
        ASSERT_TRUE(waitUntil([&] {
            const auto games = discovery.games();
            return std::any_of(games.begin(), games.end(), [&](const LanGameInfo& game) {
                return game.roomId == kept[end - 1].roomId && game.lastSeenMicros == now;
            });
        }));
        clock.advance(LanDiscovery::kMinPublishIntervalMs);
    }
    flush();
    sender.writeDatagram(QByteArray::fromStdString(announce("H", "late")), QHostAddress::LocalHost,
                         discovery.listeningPort());
    flush();
    const auto games = discovery.games();
    EXPECT_TRUE(inList(games));
    EXPECT_FALSE(
        std::any_of(games.begin(), games.end(), [](const LanGameInfo& game) { return game.roomId == "late"; }));
}

// A machine that fills the list first, announcing every one of its rooms again and again, never keeps a
// room of another machine out: a room opened during the flood is listed within 3 s and stays listed,
// while the flooder's rooms only take each other's places.
TEST_F(LanDiscoveryTest, ARoomOpenedDuringAFloodBegunFirstIsListedWithinThreeSeconds) {
    QUdpSocket flooder;
    ASSERT_TRUE(flooder.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    // Sends the next `datagrams` of the flood (round-robin over 2 × kMaxGames room ids), 100 at a time,
    // each batch handled before the next: loopback datagrams queue in sending order, so the batch has been
    // heard once a room of the test's own sender, announced after it, shows the batch's number.
    std::size_t sent = 0;
    const auto flood = [&](std::size_t datagrams) {
        for (const std::size_t end = sent + datagrams; sent < end;) {
            for (const std::size_t batchEnd = std::min(sent + 100, end); sent < batchEnd; ++sent) {
                const std::string room = "flood" + std::to_string(sent % (2 * LanDiscovery::kMaxGames));
                flooder.writeDatagram(QByteArray::fromStdString(announce("Flood", room)), QHostAddress::LocalHost,
                                      discovery.listeningPort());
            }
            const std::string marker = "Marker " + std::to_string(sent);
            sender.writeDatagram(QByteArray::fromStdString(announce(marker, "marker")), QHostAddress::LocalHost,
                                 discovery.listeningPort());
            ASSERT_TRUE(waitUntil([&] {
                const auto games = discovery.games();
                return std::any_of(games.begin(), games.end(),
                                   [&](const LanGameInfo& game) { return game.hostName == marker; });
            }));
        }
    };
    // The flood fills the list with rooms that have all announced twice.
    for (int round = 0; round < 2; ++round) {
        sent = 0;
        flood(LanDiscovery::kMaxGames);
        clock.advance(LanDiscovery::kMinPublishIntervalMs);
    }
    ASSERT_EQ(discovery.games().size(), LanDiscovery::kMaxGames);
    const auto listed = [](const std::vector<LanGameInfo>& games) {
        return std::any_of(games.begin(), games.end(),
                           [](const LanGameInfo& game) { return game.roomId == "genuine"; });
    };

    LanDiscovery host(announcerConfig(), &clock);
    const std::int64_t opened = clock.nowMicros();
    const std::size_t before = published.size();
    host.startBroadcasting("Genuine", "genuine");
    // The flood goes on, with its rooms kept and its rooms pushed out, while 4 s pass in steps of the
    // publish interval.
    std::optional<std::size_t> firstList;
    std::int64_t firstListedAt = 0;
    for (int step = 0; step < 16; ++step) {
        flood(200);
        clock.advance(LanDiscovery::kMinPublishIntervalMs);
        QCoreApplication::processEvents();
        if (!firstList && published.size() > before && listed(published.back())) {
            firstList = published.size() - 1;
            firstListedAt = clock.nowMicros();
        }
    }
    ASSERT_TRUE(firstList) << "never listed during the flood";
    EXPECT_LE(firstListedAt - opened, 3'000'000);
    for (std::size_t i = *firstList; i < published.size(); ++i)
        EXPECT_TRUE(listed(published[i])) << "list " << i;
    EXPECT_EQ(discovery.games().size(), LanDiscovery::kMaxGames);
}

TEST_F(LanDiscoveryTest, SilentHostsExpireAfterTenSecondsOnTheNextSweep) {
    deliver(announce("Old", "old"));
    clock.advance(6000);  // sweeps at 3 s and 6 s find nothing stale and publish nothing
    deliver(announce("Fresh", "new"));
    auto count = published.size();
    clock.advance(3000);  // 9 s: still fresh
    clock.advance(1000);  // 10 s since "old", and no sweep due
    QCoreApplication::processEvents();
    EXPECT_EQ(published.size(), count);
    EXPECT_EQ(discovery.games().size(), 2u);
    clock.advance(2000);  // the sweep at 12 s removes "old" only, and publishes once
    ASSERT_TRUE(waitUntil([&] { return published.size() == count + 1; }));
    EXPECT_EQ(roomsOf(published.back()), (std::vector<std::string>{"new"}));
}

TEST_F(LanDiscoveryTest, RestartingDiscoveryForgetsGamesAndDisposeSilencesIt) {
    deliver(announce("A", "r1"));
    discovery.stopDiscovery();
    discovery.startDiscovery();
    EXPECT_TRUE(discovery.games().empty());
    deliver(announce("B", "r2"));
    EXPECT_EQ(roomsOf(published.back()), (std::vector<std::string>{"r2"}));

    auto count = published.size();
    sender.writeDatagram(QByteArray::fromStdString(announce("C", "r3")), QHostAddress::LocalHost,
                         discovery.listeningPort());
    discovery.dispose();
    QCoreApplication::processEvents();
    EXPECT_EQ(published.size(), count);
}

TEST(LanDiscovery, BindFailureIsRaised) {
    QUdpSocket occupier;
    ASSERT_TRUE(occupier.bind(QHostAddress::LocalHost, 0));  // exclusive: no address sharing
    VirtualClock clock{1767225600000000LL, false};
    LanDiscovery discovery(
        LanDiscoveryConfig{.bindAddress = QHostAddress::LocalHost, .discoveryPort = occupier.localPort()}, &clock);
    testing::LogCapture log;
    EXPECT_THROW(discovery.startDiscovery(), NetworkError);
    EXPECT_TRUE(log.containsPrefix("[LanDiscovery] Failed to start discovery: "));
    EXPECT_EQ(discovery.listeningPort(), 0);
}

TEST(LanDiscovery, LocalAddressesAreIpv4WithoutLoopback) {
    for (const auto& address : LanDiscovery::getLocalIpAddresses()) {
        QHostAddress parsed(QString::fromStdString(address));
        EXPECT_EQ(parsed.protocol(), QAbstractSocket::IPv4Protocol) << address;
        EXPECT_FALSE(parsed.isLoopback()) << address;
    }
}

}  // namespace
}  // namespace quorvane
