#include "net/lan_discovery.h"

#include <QCoreApplication>
#include <QUdpSocket>
#include <gtest/gtest.h>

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
    LanDiscoveryTest() : discovery(LanDiscoveryConfig{.bindAddress = QHostAddress::LocalHost, .discoveryPort = 0}, &clock) {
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

    // Sends one datagram and waits until the listener has published (or, with `expectList` false, until
    // a marker datagram sent after it has been handled).
    void deliver(const std::string& payload) {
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
        for (const auto& game : games) rooms.push_back(game.roomId);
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

    // Restarting leaves a single timer: two seconds later exactly one more announcement arrives.
    host.startBroadcasting("Alice", "room01");
    clock.advance(2000);
    EXPECT_EQ(flush(), 2u);  // the restart's own announcement and one tick
    EXPECT_EQ(log.count("[LanDiscovery] Discovered game: Alice at 127.0.0.1:41235"), 1);

    host.stopBroadcasting();
    clock.advance(4000);
    EXPECT_EQ(flush(), 0u);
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
    LanDiscovery discovery(LanDiscoveryConfig{.bindAddress = QHostAddress::LocalHost, .discoveryPort = occupier.localPort()},
                           &clock);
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
