#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include "model/game_enums.h"
#include "net/game_message.h"
#include "support/stand_in_server/stand_in_seat_order.h"

namespace quorvane {
class Random;
struct CardModel;
}  // namespace quorvane

namespace quorvane::testing {

class StandInReferee;

// One game room: two seats, each with its account and game token, the seats' deck choices and, once both
// chose, the match the server referees.
struct StandInRoom {
    std::string roomId;
    std::array<std::string, 2> usernames;
    std::array<std::string, 2> tokens;
    std::array<QPointer<QWebSocket>, 2> sockets;
    std::array<std::optional<PlayerReady>, 2> ready;
    std::array<std::optional<GameStartMessage>, 2> starts;
    std::unique_ptr<StandInReferee> referee;
    std::optional<GameOverMessage> result;
    std::optional<GamePhase> phaseSent;
    // Per seat: the order in which both seats hear of its actions.
    std::array<StandInSeatOrder, 2> order;
    // Per seat: when its last message came (the clock's ms).
    std::array<std::int64_t, 2> lastHeardMs{};

    StandInRoom();
    ~StandInRoom();
    StandInRoom(StandInRoom&&) noexcept;
    StandInRoom& operator=(StandInRoom&&) noexcept;
};

// The game server: WebSocket on 127.0.0.1. A join_request takes a seat of its room only with that seat's
// game token; both seats' player_ready start the match (game_start to each seat, with a seed and both
// choices), every game_action is played on the server's own copy of the match through the match engine
// and answered to both seats with an action_result ("success", or "invalid" with the reason); the end of
// that match is sent to both as game_over. A seat's own game_over ends the room's match only as the silence
// rule allows: the seat names itself the winner and the other seat has sent nothing for the silence limit.
// Switches refuse joins, leave them unanswered, drop a seat or refuse a seat's action.
class StandInGameServer : public QObject {
public:
    enum class JoinAnswer { answer, refuse, ignore };

    explicit StandInGameServer(std::vector<std::shared_ptr<const CardModel>> pool, quint16 port = 0);
    ~StandInGameServer() override;

    quint16 port() const { return port_; }
    // "ws://127.0.0.1:<port>"
    std::string url() const;

    StandInRoom& addRoom(const std::string& player1, const std::string& player2);
    StandInRoom* room(const std::string& roomId);
    const std::map<std::string, StandInRoom>& rooms() const { return rooms_; }
    // The room of the account whose match has not ended (a hosted lobby's room once its guest joined).
    StandInRoom* runningRoomOf(const std::string& username);
    // Cuts the seat's connection (no closing handshake).
    void dropSeat(const std::string& roomId, int seat);
    // Answers the join requests left unanswered (JoinAnswer::ignore) as the seat's token deserves.
    void answerIgnoredJoins();
    std::size_t ignoredJoins() const { return ignored_.size(); }
    // Ends a room's match (as the engine's end does): game_over to both seats.
    void endMatch(const std::string& roomId, int winner, const std::string& reason);

    JoinAnswer joinAnswer = JoinAnswer::answer;
    std::string refusal = "Room closed";
    // Refuses a seat's game_action as the server's own rules might: when this names a reason, the action is not
    // played on the server's copy and both seats hear it answered "invalid" with that reason, in the seat's
    // order. Unset (or none named): the server's copy judges every action.
    std::function<std::optional<std::string>(int seat, const GameActionMessage&)> refuseAction;
    // The seed of the next match started (then counted up).
    std::uint32_t nextSeed = 1;
    // Called once a room's match has ended (winner 1 or 2, 0 for a draw).
    std::function<void(const StandInRoom&, int)> onMatchEnded;
    // Every message received, as (room, seat, message); the join requests are not kept.
    std::vector<std::tuple<std::string, int, GameMessage>> received;
    // How many game messages went out to the seats (the answers to joins and pings not counted).
    std::size_t sentToSeats = 0;

private:
    void accept();
    void handleText(QWebSocket* socket, const std::string& text);
    void handleJoin(QWebSocket* socket, const JoinRequest& request);
    void handleReady(StandInRoom& room, int seat, const PlayerReady& ready);
    void startMatch(StandInRoom& room);
    PlayerReady drawnChoice(Random& random) const;
    void sendTo(StandInRoom& room, int seat, const GameMessage& message);
    void sendToBoth(StandInRoom& room, const GameMessage& message);
    void handleAction(StandInRoom& room, int seat, const GameActionMessage& action);
    // The referee answered one action of the seat: the steps held back behind it go out.
    void answered(StandInRoom& room, int seat);
    // Reports a new phase of the room's match, or its end.
    void watch(StandInRoom& room);
    std::pair<StandInRoom*, int> seatOf(QWebSocket* socket);

    std::vector<std::shared_ptr<const CardModel>> pool_;
    std::unique_ptr<QWebSocketServer> server_;
    quint16 port_ = 0;
    std::map<std::string, StandInRoom> rooms_;
    std::vector<std::pair<QPointer<QWebSocket>, JoinRequest>> ignored_;
    int nextRoom_ = 1;
    QTimer watchTimer_;
};

}  // namespace quorvane::testing
