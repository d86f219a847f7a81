/*
 * Runs two-seat matches over local web sockets: a room is made with a token for each seat, the
 * seats join and send their ready messages, and the second ready starts a referee that plays the
 * match on the server. Seat actions go to the referee, and what it sends goes to both seats, with
 * a per-seat order keeping action results in sequence. A timer looks at the running matches for
 * phase changes and results that come without a message. Seats are numbered 1 and 2 in messages,
 * while the room's arrays are indexed by seat - 1.
 */
#include "support/stand_in_server/stand_in_game_server.h"

#include <QHostAddress>

#include "controller/peer_silence.h"
#include "decks/random_deck.h"
#include "foundation/clock.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "match/game_manager.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "support/stand_in_server/stand_in_referee.h"

namespace quorvane::testing {

namespace {

constexpr std::string_view kTag = "StandInGame";

// Gives the word a PhaseChangeMessage carries for a phase. The switch has no default, so a
// compiler that checks enum switches can point out a phase added later.
std::string phaseText(GamePhase phase) {
    switch (phase) {
        case GamePhase::mulligan:
            return "mulligan";
        case GamePhase::setup:
            return "setup";
        case GamePhase::standbyPhase:
            return "standbyPhase";
        case GamePhase::drawPhase:
            return "drawPhase";
        case GamePhase::mainPhase:
            return "mainPhase";
        case GamePhase::preCombatPhase:
            return "preCombatPhase";
        case GamePhase::battlePhase:
            return "battlePhase";
        case GamePhase::postCombatPhase:
            return "postCombatPhase";
        case GamePhase::endPhase:
            return "endPhase";
        case GamePhase::gameOver:
            return "gameOver";
    }
    // Reached only by a value that none of the cases names.
    return "unknown";
}

// Steps the referee's seats take without an action_result of their own (a LAN host takes them straight
// from its peer); the other seat hears of them only through the server.
bool isStepWithoutResult(const std::string& action) {
    // Any other action name is taken to get its action_result from the referee, so a new step that
    // gets none has to be added here.
    return action == "mulligan_done" || action == "end_phase" || action == "pass" || action == "skip_battle";
}

}  // namespace

// These are defaulted in this file, where stand_in_referee.h is included, because destroying or
// replacing the owned referee needs its complete type.
StandInRoom::StandInRoom() = default;
StandInRoom::~StandInRoom() = default;
StandInRoom::StandInRoom(StandInRoom&&) noexcept = default;
StandInRoom& StandInRoom::operator=(StandInRoom&&) noexcept = default;

StandInGameServer::StandInGameServer(std::vector<std::shared_ptr<const CardModel>> pool, quint16 port)
    : pool_(std::move(pool)),
      server_(std::make_unique<QWebSocketServer>(QStringLiteral("stand-in"), QWebSocketServer::NonSecureMode)) {
    // The port is read back from the server rather than copied from the argument, since listening
    // on port 0 lets the system pick one. If listening fails, port_ keeps its initial value.
    if (server_->listen(QHostAddress::LocalHost, port))
        port_ = server_->serverPort();
    connect(server_.get(), &QWebSocketServer::newConnection, this, [this] { accept(); });
    // The match goes on between the seats' messages (battle turns, the end of a turn): watched here.
    watchTimer_.setInterval(50);
    // Looks at the rooms every 50 ms. A phase that begins and ends between two looks is not
    // announced.
    connect(&watchTimer_, &QTimer::timeout, this, [this] {
        for (auto& [id, room] : rooms_)
            watch(room);
    });
    watchTimer_.start();
}

StandInGameServer::~StandInGameServer() {
    for (auto& [id, room] : rooms_)
        for (auto& socket : room.sockets)
            if (socket)
                socket->abort();
    // Done here rather than left to the member destructors, so the referees go while the members
    // their send callback uses still exist.
    rooms_.clear();
}

std::string StandInGameServer::url() const {
    return "ws://127.0.0.1:" + std::to_string(port_);
}

// Room number 3, for example, gets the id "room3" and the tokens "game-3-1" and "game-3-2", the
// last digit being the seat.
StandInRoom& StandInGameServer::addRoom(const std::string& player1, const std::string& player2) {
    StandInRoom room;
    const int number = nextRoom_++;
    room.roomId = "room" + std::to_string(number);
    room.usernames = {player1, player2};
    room.tokens = {"game-" + std::to_string(number) + "-1", "game-" + std::to_string(number) + "-2"};
    // The key is built before the value, so the id is copied before the room is moved from.
    auto [it, inserted] = rooms_.emplace(room.roomId, std::move(room));
    return it->second;
}

StandInRoom* StandInGameServer::room(const std::string& roomId) {
    auto it = rooms_.find(roomId);
    return it == rooms_.end() ? nullptr : &it->second;
}

// A room counts only while it has no result and both its names are filled; a room with one empty
// name is passed over even for the player who is in it.
StandInRoom* StandInGameServer::runningRoomOf(const std::string& username) {
    for (auto& [id, room] : rooms_)
        if (!room.result && !room.usernames[0].empty() && !room.usernames[1].empty() &&
            (room.usernames[0] == username || room.usernames[1] == username))
            return &room;
    return nullptr;
}

void StandInGameServer::dropSeat(const std::string& roomId, int seat) {
    // Does nothing for an unknown room or an empty seat. The abort closes the connection without a
    // closing handshake, as a lost connection would.
    if (StandInRoom* found = room(roomId); found && found->sockets[static_cast<std::size_t>(seat - 1)])
        found->sockets[static_cast<std::size_t>(seat - 1)]->abort();
}

void StandInGameServer::accept() {
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (server_->hasPendingConnections()) {
        QWebSocket* socket = server_->nextPendingConnection();
        socket->setParent(this);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& text) { handleText(socket, text.toStdString()); });
        // A socket goes once it is disconnected, after the event loop has finished with its
        // signals.
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    }
}

std::pair<StandInRoom*, int> StandInGameServer::seatOf(QWebSocket* socket) {
    for (auto& [id, room] : rooms_)
        for (int seat : {1, 2})
            if (room.sockets[static_cast<std::size_t>(seat - 1)] == socket)
                return {&room, seat};
    // The answer for a socket that has not joined a room; the caller checks the room pointer
    // before using the seat.
    return {nullptr, 0};
}

void StandInGameServer::handleText(QWebSocket* socket, const std::string& text) {
    std::optional<GameMessage> message;
    try {
        message = GameMessage::decode(text);
    } catch (const std::exception& error) {
        Log::line(kTag, std::string("Unreadable message: ") + error.what());
        return;
    }
    // Answered before the seat lookup, so a socket that has not joined gets its pong too. A ping
    // is neither recorded nor counted in lastHeardMs: a seat that sends nothing else counts as
    // silent.
    if (message->is<PingMessage>()) {
        socket->sendTextMessage(QString::fromStdString(GameMessage(PongMessage{}).encode()));
        return;
    }
    if (const auto* join = message->getIf<JoinRequest>()) {
        handleJoin(socket, *join);
        return;
    }
    auto [room, seat] = seatOf(socket);
    if (!room)
        return;
    // Recorded before it is handled, so the list also holds messages that no branch below acts on.
    received.emplace_back(room->roomId, seat, *message);
    room->lastHeardMs[static_cast<std::size_t>(seat - 1)] = Clock::instance().nowMs();
    if (const auto* ready = message->getIf<PlayerReady>())
        handleReady(*room, seat, *ready);
    else if (const auto* action = message->getIf<GameActionMessage>(); action && room->referee && !room->result) {
        handleAction(*room, seat, *action);
        // Looks at once instead of waiting for the next tick, so a phase change or result this
        // action caused goes out straight away.
        watch(*room);
    } else if (const auto* over = message->getIf<GameOverMessage>(); over && room->referee) {
        // A seat's copy ended the match because the other seat fell silent: the room ends alike when it heard
        // nothing of that seat for as long. The first result the room holds stands.
        const std::int64_t otherSilentMs =
            Clock::instance().nowMs() - room->lastHeardMs[static_cast<std::size_t>(2 - seat)];
        // The index 2 - seat is the other seat's: 1 for seat 1 and 0 for seat 2. A seat can claim
        // only its own win, and silence of exactly the limit is enough.
        if (over->winner == seat && otherSilentMs >= PeerSilence::kLimitMs)
            endMatch(room->roomId, over->winner, over->reason);
        else
            Log::line(kTag, "A seat's game_over that the silence rule does not bear out is not taken");
    }
}

void StandInGameServer::handleAction(StandInRoom& room, int seat, const GameActionMessage& action) {
    const auto index = static_cast<std::size_t>(seat - 1);
    // With refuseAction set, the test can turn an action away: the seat gets an "invalid" result
    // with the reason, and the referee does not see the action.
    if (const std::optional<std::string> reason = refuseAction ? refuseAction(seat, action) : std::nullopt) {
        ActionResultMessage refused = ActionResultMessage::success(seat, action);
        refused.result = "invalid";
        refused.reason = *reason;
        // A refusal keeps its place among the seat's results: it goes out now only if the order
        // hands it back, and otherwise it is left for answered() to release.
        if (std::optional<ActionResultMessage> now = room.order[index].step(std::move(refused)))
            sendToBoth(room, *now);
        return;
    }
    // An action the referee will answer is noted before the referee gets it, so the order already
    // knows of it if the answer comes during the call. A step without a result gets a success made
    // here instead.
    if (!isStepWithoutResult(action.action))
        room.order[index].handOver();
    else if (std::optional<ActionResultMessage> now =
                 room.order[index].step(ActionResultMessage::success(seat, action)))
        sendToBoth(room, *now);
    room.referee->handleAction(seat, action);
}

void StandInGameServer::answered(StandInRoom& room, int seat) {
    // Sends, in the order given, the results that were waiting for the referee's answer to this
    // seat.
    for (const ActionResultMessage& step : room.order[static_cast<std::size_t>(seat - 1)].answered())
        sendToBoth(room, step);
}

void StandInGameServer::handleJoin(QWebSocket* socket, const JoinRequest& request) {
    // The request is kept with its socket so that answerIgnoredJoins can take it up later.
    if (joinAnswer == JoinAnswer::ignore) {
        ignored_.emplace_back(socket, request);
        return;
    }
    const auto reject = [socket](const std::string& reason) {
        socket->sendTextMessage(QString::fromStdString(GameMessage(JoinRejected{reason}).encode()));
    };
    if (joinAnswer == JoinAnswer::refuse) {
        reject(refusal);
        return;
    }
    // A request without a room id is treated like one for an unknown room, and a finished room is
    // refused in the same words.
    StandInRoom* found = request.roomId ? room(*request.roomId) : nullptr;
    if (!found || found->result) {
        reject("Room not found");
        return;
    }
    int seat = 0;
    // The token alone decides the seat; a missing or unknown one leaves it at 0.
    for (int candidate : {1, 2})
        if (request.token && *request.token == found->tokens[static_cast<std::size_t>(candidate - 1)])
            seat = candidate;
    if (seat == 0) {
        reject("Invalid game token");
        return;
    }
    auto& slot = found->sockets[static_cast<std::size_t>(seat - 1)];
    // Only another socket that is still connected blocks the seat. A player whose old connection
    // has dropped can therefore take it again, and a repeated request from the same socket is
    // accepted again.
    if (slot && slot != socket && slot->state() == QAbstractSocket::ConnectedState) {
        reject("Game is full");
        return;
    }
    slot = socket;
    socket->sendTextMessage(QString::fromStdString(GameMessage(JoinAccepted{seat, found->roomId}).encode()));
}

void StandInGameServer::answerIgnoredJoins() {
    // The list is taken out before the loop, because handleJoin may itself add to ignored_.
    const auto pending = std::move(ignored_);
    ignored_.clear();
    const JoinAnswer previous = joinAnswer;
    // Switched only for the loop, so these requests get real answers while later ones meet the
    // former setting again. Sockets that have closed meanwhile are skipped.
    joinAnswer = JoinAnswer::answer;
    for (const auto& [socket, request] : pending)
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            handleJoin(socket, request);
    joinAnswer = previous;
}

void StandInGameServer::handleReady(StandInRoom& room, int seat, const PlayerReady& ready) {
    const auto index = static_cast<std::size_t>(seat - 1);
    // A stored start means the match has begun: the new choice is disregarded and the same start
    // message, seed included, is sent again.
    if (room.starts[index]) {
        // A seat that comes back is started again from the match's beginning.
        sendTo(room, seat, *room.starts[index]);
        return;
    }
    room.ready[index] = ready;
    // Until both seats are ready, a seat's later message replaces its earlier one.
    if (room.ready[0] && room.ready[1])
        startMatch(room);
}

void StandInGameServer::startMatch(StandInRoom& room) {
    GameStartMessage start;
    // Each match takes the next seed in turn.
    start.seed = nextSeed++;
    // A seat that told no deck (a rejoined seat) plays one the server draws for it from the seed.
    Random random(static_cast<std::uint64_t>(*start.seed));
    // Both seats draw from the same generator, seat 1 first, so whether seat 1 draws affects what
    // seat 2 gets. A missing champion or an empty deck replaces the whole choice, castle, relic
    // and avatar included.
    for (auto& ready : room.ready)
        if (ready->championId.empty() || ready->deckCardIds.empty())
            *ready = drawnChoice(random);
    const PlayerReady& first = *room.ready[0];
    const PlayerReady& second = *room.ready[1];
    start.p1Champion = first.championId;
    start.p2Champion = second.championId;
    start.p1Castle = first.castleId;
    start.p2Castle = second.castleId;
    start.p1Deck = first.deckCardIds;
    start.p2Deck = second.deckCardIds;
    start.p1Relic = first.relicId;
    start.p2Relic = second.relicId;
    start.p1Avatar = first.avatar;
    start.p2Avatar = second.avatar;
    try {
        room.referee = std::make_unique<StandInReferee>(
            pool_, start, room.usernames, [this, roomId = room.roomId](const GameMessage& message) {
                // The callback looks the room up by its id for each message instead of holding a
                // reference, and drops the message if the room is gone.
                StandInRoom* target = this->room(roomId);
                if (!target)
                    return;
                // The result goes out before answered() releases the steps that waited behind it;
                // the other way round, the seats would see them out of order.
                sendToBoth(*target, message);
                if (const auto* result = message.getIf<ActionResultMessage>())
                    answered(*target, result->player);
            });
    } catch (const std::exception& error) {
        // The room then goes on without a referee: both seats still get their start message, but
        // their actions are only recorded.
        Log::line(kTag, std::string("The match could not be set up: ") + error.what());
    }
    // The two copies differ only in yourPlayer. Each is stored before it is sent, for a seat that
    // comes back.
    for (int seat : {1, 2}) {
        GameStartMessage mine = start;
        mine.yourPlayer = seat;
        room.starts[static_cast<std::size_t>(seat - 1)] = mine;
        sendTo(room, seat, mine);
    }
}

// Draws champion, castle and deck in that order; with the same seed and pool the draws repeat, and
// changing their order would change what a seed gives. Relic and avatar keep their defaults.
PlayerReady StandInGameServer::drawnChoice(Random& random) const {
    std::vector<std::string> champions, castles;
    for (const auto& card : pool_) {
        if (!card->isUnit() || !card->stats || card->isToken())
            continue;
        // A hero unit goes to the champions even if it is also marked as a castle.
        if (card->stats->isHeroUnit)
            champions.push_back(card->id);
        else if (card->stats->isCastle)
            castles.push_back(card->id);
    }
    PlayerReady ready;
    // An empty list leaves the id empty and uses up no draw.
    if (!champions.empty())
        ready.championId = champions[static_cast<std::size_t>(random.nextInt(static_cast<int>(champions.size())))];
    if (!castles.empty())
        ready.castleId = castles[static_cast<std::size_t>(random.nextInt(static_cast<int>(castles.size())))];
    for (const auto& card : buildRandomMatchDeck(pool_, random))
        ready.deckCardIds.push_back(card->id);
    return ready;
}

void StandInGameServer::watch(StandInRoom& room) {
    // The hasMatch test has to come before the state is read below.
    if (!room.referee || room.result || !room.referee->game().hasMatch())
        return;
    // The result is looked at before the phase, so a finished match is reported by its game_over
    // message and not by one more phase change.
    if (auto result = room.referee->result()) {
        endMatch(room.roomId, result->first, result->second);
        return;
    }
    const GameState& state = room.referee->game().state();
    // Compares the phase alone: a change of the current player within the same phase sends
    // nothing.
    if (room.phaseSent == state.phase)
        return;
    room.phaseSent = state.phase;
    sendToBoth(room, PhaseChangeMessage{phaseText(state.phase), state.currentPlayer == Player::player1 ? 1 : 2});
}

void StandInGameServer::endMatch(const std::string& roomId, int winner, const std::string& reason) {
    StandInRoom* found = room(roomId);
    if (!found || found->result)
        return;
    // Stored before the callback and the sending, so that a call coming back in here finds the
    // room ended and returns.
    found->result = GameOverMessage{winner, reason};
    // Runs before the seats are told, so whatever the callback updates is in place when they hear
    // of the end.
    if (onMatchEnded)
        onMatchEnded(*found, winner);
    sendToBoth(*found, *found->result);
}

void StandInGameServer::sendTo(StandInRoom& room, int seat, const GameMessage& message) {
    auto& socket = room.sockets[static_cast<std::size_t>(seat - 1)];
    // Nothing is queued for a seat that is away: it misses the message, and sentToSeats does not
    // count it.
    if (socket && socket->state() == QAbstractSocket::ConnectedState) {
        ++sentToSeats;
        socket->sendTextMessage(QString::fromStdString(message.encode()));
    }
}

void StandInGameServer::sendToBoth(StandInRoom& room, const GameMessage& message) {
    sendTo(room, 1, message);
    sendTo(room, 2, message);
}

}  // namespace quorvane::testing
