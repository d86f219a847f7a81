/*
 * Sends a UDP announcement of a hosted game at intervals and, in a separate half, turns
 * announcements heard from the network into a bounded list of rooms. A datagram goes from
 * readDatagrams to handleDatagram, which parses it, updates games_ and asks emitGames for a
 * delivery; deliverGames later emits the list from the event loop. The periodic sweep joins the
 * same path after removing silent rooms. games_ and roomsPerSender_ must change together, since
 * makeRoomFor picks the room to evict by the counts per sender.
 */
#include "net/lan_discovery.h"

#include <algorithm>

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <nlohmann/json.hpp>

#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "net/game_message.h"
#include "net/network_error.h"

namespace quorvane {
namespace {
constexpr std::string_view kLanDiscovery = "LanDiscovery";
constexpr const char* kAnnouncedVersion = "0.1.0";
}  // namespace

// The clock is kept by reference, so one passed in must outlive this object. The timers are built
// from clock_, which the class declares before them and which is therefore initialised first.
LanDiscovery::LanDiscovery(LanDiscoveryConfig config, Clock* clock, QObject* parent)
    : QObject(parent),
      config_(std::move(config)),
      clock_(clock ? *clock : Clock::instance()),
      announceTimer_(clock_),
      sweepTimer_(clock_),
      publishTimer_(clock_) {}

LanDiscovery::~LanDiscovery() {
    dispose();
}

void LanDiscovery::startBroadcasting(const std::string& hostName, const std::string& roomId) {
    // Earlier announcing ends first, so when the bind below fails and throws, nothing is being
    // broadcast any more.
    stopBroadcasting();
    auto socket = std::make_unique<QUdpSocket>();
    // Port 0 lets the system pick a free source port. Listeners do not use it: they take the
    // game's port from the announcement itself.
    if (!socket->bind(config_.bindAddress, 0)) {
        std::string error = socket->errorString().toStdString();
        Log::line(kLanDiscovery, "Failed to start broadcasting: " + error);
        throw NetworkError(error);
    }
    // The announcement never changes while the host waits: encode it once.
    LanAnnounce announce{hostName, config_.announcedHostPort, kAnnouncedVersion, 1, 2, roomId};
    announcement_ = QByteArray::fromStdString(GameMessage(announce).encode());
    announceSocket_ = std::move(socket);
    sendBroadcast();
    announceTimer_.startPeriodic(kAnnouncePeriodMs, [this] { sendBroadcast(); });
    Log::line(kLanDiscovery, "Broadcasting on UDP " + std::to_string(config_.discoveryPort) + ": " + hostName);
}

void LanDiscovery::stopBroadcasting() {
    announceTimer_.cancel();
    announceSocket_.reset();
}

void LanDiscovery::sendBroadcast() {
    if (!announceSocket_)
        return;
    // A failed send is only logged; the timer keeps running and the next period tries again.
    if (announceSocket_->writeDatagram(announcement_, config_.broadcastAddress, config_.discoveryPort) < 0)
        Log::line(kLanDiscovery, "Broadcast send error: " + announceSocket_->errorString().toStdString());
}

void LanDiscovery::startDiscovery() {
    stopDiscovery();
    auto socket = std::make_unique<QUdpSocket>();
    // Together the flags let other programs on this machine bind the same discovery port, so two
    // instances can listen side by side.
    if (!socket->bind(config_.bindAddress, config_.discoveryPort,
                      QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        std::string error = socket->errorString().toStdString();
        Log::line(kLanDiscovery, "Failed to start discovery: " + error);
        throw NetworkError(error);
    }
    listenSocket_ = std::move(socket);
    connect(listenSocket_.get(), &QUdpSocket::readyRead, this, &LanDiscovery::readDatagrams);
    sweepTimer_.startPeriodic(kSweepPeriodMs, [this] { cleanupStaleGames(); });
    Log::line(kLanDiscovery, "Listening for LAN games on UDP " + std::to_string(listeningPort()));
}

void LanDiscovery::stopDiscovery() {
    sweepTimer_.cancel();
    listenSocket_.reset();
    games_.clear();
    roomsPerSender_.clear();
    // A list not yet delivered is dropped with the games.
    publishTimer_.cancel();
    // Left set, this flag would make emitGames return early after a restart, waiting for a
    // delivery that no longer comes.
    deliveryPending_ = false;
    // A delivery already queued with invokeMethod cannot be cancelled as the timer can; the new
    // number makes deliverGames ignore it when it arrives.
    ++deliveryGeneration_;
}

void LanDiscovery::dispose() {
    stopBroadcasting();
    stopDiscovery();
    closed_ = true;
}

quint16 LanDiscovery::listeningPort() const {
    return listenSocket_ ? listenSocket_->localPort() : 0;
}

std::vector<LanGameInfo> LanDiscovery::games() const {
    std::vector<LanGameInfo> list;
    list.reserve(games_.size());
    for (const auto& [roomId, room] : games_)
        list.push_back(room.info);
    return list;
}

void LanDiscovery::readDatagrams() {
    // Reads until the queue is empty, since QUdpSocket does not emit readyRead again while a
    // datagram is left unread.
    while (listenSocket_ && listenSocket_->hasPendingDatagrams()) {
        QNetworkDatagram datagram = listenSocket_->receiveDatagram();
        if (datagram.isValid())
            handleDatagram(datagram.data(), datagram.senderAddress());
    }
}

std::optional<LanAnnounce> LanDiscovery::parseAnnouncement(const QByteArray& datagram) {
    try {
        // The reader refuses ill-formed UTF-8 and deep nesting as well as anything that is not JSON.
        Json json = json::parse(std::string_view(datagram.constData(), static_cast<std::size_t>(datagram.size())),
                                "announcement");
        if (!json.is_object())
            return std::nullopt;
        auto type = json.find("type");
        // The type is settled before fromJson reads the fields, so another kind of message is
        // turned away whatever else it contains.
        if (type == json.end() || !type->is_string() || *type != LanAnnounce::kType)
            return std::nullopt;
        LanAnnounce announce = LanAnnounce::fromJson(json);
        if (announce.port < 1 || announce.port > 65535)
            return std::nullopt;
        announce.hostName = cleanName(announce.hostName, kMaxHostNameCharacters);
        if (announce.hostName.empty())
            announce.hostName = "Player";  // a name that shows nothing does not stand for a host
        return announce;
    } catch (const std::exception&) {
        // Covers both json::parse and fromJson: whichever throws, the caller just sees no
        // announcement.
        return std::nullopt;
    }
}

void LanDiscovery::handleDatagram(const QByteArray& data, const QHostAddress& sender) {
    std::optional<LanAnnounce> announce = parseAnnouncement(data);
    if (!announce)
        return;  // a bad datagram is dropped without a word
    QHostAddress address = sender;
    bool mapped = false;
    // The conversion succeeds for plain IPv4 and for IPv4 mapped into IPv6, so both end up written
    // the same way. Otherwise one machine could be counted as two senders in roomsPerSender_.
    quint32 ipv4 = address.toIPv4Address(&mapped);
    if (mapped)
        address = QHostAddress(ipv4);
    // The address is the one the datagram came from, while the port is the one the announcement
    // states.
    LanGameInfo info{announce->hostName, address.toString().toStdString(), announce->port, announce->roomId,
                     clock_.nowMicros()};
    auto existing = games_.find(announce->roomId);
    if (existing == games_.end()) {
        // Only a room id not yet listed needs space; a known room is refreshed even when the list
        // is full.
        if (games_.size() >= kMaxGames && !makeRoomFor(info.address))
            return;
        Log::line(kLanDiscovery,
                  "Discovered game: " + info.hostName + " at " + info.address + ":" + std::to_string(info.port));
        ++roomsPerSender_[info.address];
        // Copied out first, because info is moved into the entry within the same call.
        std::string roomId = info.roomId;
        games_.emplace(std::move(roomId), HeardRoom{std::move(info)});
    } else {
        // A room id now heard from another address belongs to that address, so one count moves
        // from the old sender to the new.
        if (existing->second.info.address != info.address) {
            forgetSender(existing->second.info.address);
            ++roomsPerSender_[info.address];
        }
        // The map's iterator gives only const access through second; value() is the way to change
        // an entry, and the room keeps its place in the order.
        existing.value() = HeardRoom{std::move(info), true};
    }
    emitGames();
}

// Example with a full list: sender A holds 1000 rooms and B holds 24. A first room from C finds
// most = 1000, so only A's rooms are considered and one of them goes, even if all were heard
// again. A new room from A itself replaces an A room heard only once, and is refused when there is
// none.
bool LanDiscovery::makeRoomFor(const std::string& sender) {
    // The senders that hold the most rooms give way first, so that one machine announcing many rooms never
    // keeps another machine's room out; among their rooms, one heard only once, then the one heard least
    // recently (the first of them).
    std::size_t most = 0;
    for (const auto& [address, rooms] : roomsPerSender_)
        most = std::max(most, rooms);
    const auto own = roomsPerSender_.find(sender);
    const bool senderHoldsTheMost = own != roomsPerSender_.end() && own->second == most;
    auto chosen = games_.end();
    for (auto entry = games_.begin(); entry != games_.end(); ++entry) {
        const HeardRoom& room = entry->second;
        // at() relies on the sender of each listed room being counted; it would throw if the two
        // containers had drifted apart.
        if (roomsPerSender_.at(room.info.address) != most)
            continue;
        if (chosen == games_.end() || (chosen->second.heardAgain && !room.heardAgain) ||
            (chosen->second.heardAgain == room.heardAgain &&
             room.info.lastSeenMicros < chosen->second.info.lastSeenMicros))
            chosen = entry;
    }
    // A sender that already holds as many rooms as any other does not push out rooms that keep announcing:
    // its new room waits until some expire.
    if (chosen == games_.end() || (chosen->second.heardAgain && senderHoldsTheMost))
        return false;
    // The count goes down before the erase, because the address passed here is a reference into
    // the entry.
    forgetSender(chosen->second.info.address);
    games_.erase(chosen);
    return true;
}

void LanDiscovery::forgetSender(const std::string& sender) {
    auto rooms = roomsPerSender_.find(sender);
    // An address whose count reaches zero is removed, so the map holds only senders with a listed
    // room and does not outgrow games_.
    if (rooms != roomsPerSender_.end() && --rooms->second == 0)
        roomsPerSender_.erase(rooms);
}

void LanDiscovery::cleanupStaleGames() {
    std::int64_t now = clock_.nowMicros();
    std::vector<std::string> stale;
    // Ids are gathered first because erasing from the ordered map invalidates the loop's
    // iterators. The limit is strict: a room silent for exactly 10 s stays. With sweeps 3 s apart,
    // a room last heard just as one ran survives those at 3, 6 and 9 s and goes at 12 s.
    for (const auto& [roomId, room] : games_)
        if (now - room.info.lastSeenMicros > kExpiryMicros)
            stale.push_back(roomId);
    if (stale.empty())
        return;
    for (const auto& roomId : stale) {
        forgetSender(games_.at(roomId).info.address);
        games_.erase(roomId);
    }
    emitGames();
}

void LanDiscovery::emitGames() {
    if (closed_ || deliveryPending_)
        return;
    // Listeners receive the list on a later turn, after the publishing step has returned, and no sooner
    // than the publish interval after the last list; one delivery carries everything published before it.
    deliveryPending_ = true;
    // Adding 999 rounds up to whole milliseconds, so the wait is not cut short. With the last list
    // at 1,000,000 µs and the clock at 1,100,400, 149,600 µs remain; 150,599 / 1000 gives 150 ms.
    // Before the first list there is no wait.
    const std::int64_t waitMs =
        lastPublishMicros_ ? (*lastPublishMicros_ + kMinPublishIntervalMs * 1000 - clock_.nowMicros() + 999) / 1000 : 0;
    if (waitMs > 0) {
        publishTimer_.startSingleShot(waitMs, [this, generation = deliveryGeneration_] { deliverGames(generation); });
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, generation = deliveryGeneration_] { deliverGames(generation); }, Qt::QueuedConnection);
}

void LanDiscovery::deliverGames(std::uint64_t generation) {
    if (generation != deliveryGeneration_)
        return;
    // Cleared before the signal, so a slot that causes another change can schedule the next list.
    deliveryPending_ = false;
    // This time is not reset by stopDiscovery, so the interval also holds across a restart.
    lastPublishMicros_ = clock_.nowMicros();
    if (!closed_)
        Q_EMIT discoveredGames(games());
}

std::vector<std::string> LanDiscovery::getLocalIpAddresses() {
    std::vector<std::string> addresses;
    try {
        for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces())
            for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
                QHostAddress ip = entry.ip();
                if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                    addresses.push_back(ip.toString().toStdString());
            }
    } catch (const std::exception& error) {
        Log::line(kLanDiscovery, std::string("Failed to get local IPs: ") + error.what());
    }
    // After an exception this still returns the addresses gathered before it.
    return addresses;
}

}  // namespace quorvane
