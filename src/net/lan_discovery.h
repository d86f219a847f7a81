#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>
#include <QHostAddress>
#include <QObject>

#include "foundation/clock.h"
#include "net/lan_game_info.h"
#include "net/session_messages.h"

class QUdpSocket;

namespace quorvane {

// Where LAN announcements go and where they are heard. Tests point everything at 127.0.0.1.
struct LanDiscoveryConfig {
    QHostAddress bindAddress = QHostAddress(QHostAddress::AnyIPv4);
    QHostAddress broadcastAddress = QHostAddress(QHostAddress::Broadcast);
    quint16 discoveryPort = 41234;  // announcements are sent to and heard on it (0: any free port to listen on)
    quint16 announcedHostPort = 41235;
};

// Finds LAN games without a server. A host announces its game as a "lan_announce" datagram every 2 s; a
// joining machine listens, keeps one entry per room id in the order rooms were first heard, drops entries
// silent for more than 10 s, and publishes the whole list through discoveredGames() after announcements
// and after sweeps that removed something.
//
// At most kMaxGames rooms are kept. When the list is full, a new room takes the place of a room of the
// sender address that holds the most rooms (preferring rooms heard only once, then the room heard least
// recently), so that a machine flooding the network with rooms only ever pushes out its own, and a room
// of any other machine is listed at its first announcement. A new room of a sender that already holds as
// many rooms as any other waits, when every room of those senders has announced again, until some expire.
//
// Lists are delivered on a later turn of the event loop, at most one every kMinPublishIntervalMs:
// everything heard meanwhile goes into the next list, so a flood of announcements costs a few lists a
// second, not one per datagram. The announcing and the listening halves are independent.
class LanDiscovery : public QObject {
    Q_OBJECT

public:
    static constexpr std::int64_t kAnnouncePeriodMs = 2000;
    static constexpr std::int64_t kSweepPeriodMs = 3000;
    static constexpr std::int64_t kExpiryMicros = 10'000'000;
    // Rooms kept at once.
    static constexpr std::size_t kMaxGames = 1024;
    // Characters of an announced host name that are kept.
    static constexpr std::size_t kMaxHostNameCharacters = 1024;
    // The shortest time between two published lists.
    static constexpr std::int64_t kMinPublishIntervalMs = 250;

    // The announcement in one datagram, or none when the datagram holds anything else: bytes that are not
    // a UTF-8 JSON object, another "type", an unreadable "lan_announce", or a port outside 1-65535. The
    // host name is cleaned of what shows nothing and cut to kMaxHostNameCharacters (cleanName); one that
    // shows nothing reads "Player". Never throws.
    static std::optional<LanAnnounce> parseAnnouncement(const QByteArray& datagram);

    explicit LanDiscovery(LanDiscoveryConfig config = {}, Clock* clock = nullptr, QObject* parent = nullptr);
    ~LanDiscovery() override;

    // Starts (or restarts) announcing; the first announcement leaves at once. Throws NetworkError when
    // the socket cannot be set up.
    void startBroadcasting(const std::string& hostName, const std::string& roomId);
    void stopBroadcasting();

    // Starts (or restarts, with an empty list) listening. Throws NetworkError when the port cannot be bound.
    void startDiscovery();
    // Stops listening and forgets every game, without publishing (a list not yet delivered is dropped).
    void stopDiscovery();

    // Stops both halves; nothing is published afterwards.
    void dispose();

    // The port actually listened on (useful when the configured port is 0); 0 while not listening.
    quint16 listeningPort() const;
    std::vector<LanGameInfo> games() const;

    // This machine's IPv4 addresses other than loopback, interface by interface. Never throws.
    static std::vector<std::string> getLocalIpAddresses();

Q_SIGNALS:
    void discoveredGames(const std::vector<quorvane::LanGameInfo>& games);

private:
    void sendBroadcast();
    void readDatagrams();
    void handleDatagram(const QByteArray& data, const QHostAddress& sender);
    // Removes one room to make way for a new room of `sender`; false when the new room must wait.
    bool makeRoomFor(const std::string& sender);
    void forgetSender(const std::string& sender);
    void cleanupStaleGames();
    void emitGames();
    void deliverGames(std::uint64_t generation);

    LanDiscoveryConfig config_;
    Clock& clock_;
    std::unique_ptr<QUdpSocket> announceSocket_;
    QByteArray announcement_;
    ScopedTimer announceTimer_;
    std::unique_ptr<QUdpSocket> listenSocket_;
    ScopedTimer sweepTimer_;
    struct HeardRoom {
        LanGameInfo info;
        bool heardAgain = false;  // announced more than once: kept until it falls silent
    };
    tsl::ordered_map<std::string, HeardRoom> games_;
    std::unordered_map<std::string, std::size_t> roomsPerSender_;  // rooms kept per sender address
    bool closed_ = false;
    bool deliveryPending_ = false;
    ScopedTimer publishTimer_;  // a delivery held back by the publish interval
    std::optional<std::int64_t> lastPublishMicros_;
    std::uint64_t deliveryGeneration_ = 0;  // a delivery queued before the last stop is void
};

}  // namespace quorvane
