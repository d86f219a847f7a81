#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QCoro/QCoroTask>

#include "decks/bot_test_deck.h"
#include "foundation/log.h"
#include "net/http_json_client.h"

namespace quorvane {

class Clock;

// A failure of the two-bot online test; its text form ("Exception: <message>") ends the run on screen.
class BotTestFailure : public std::runtime_error {
public:
    explicit BotTestFailure(const std::string& message) : std::runtime_error(message) {}
};

// The "match" object of a matchmaking status reply.
struct BotMatchRecord {
    int playerNumber = 0;
    std::string roomId;
    std::string gameToken;
};

// A bot's deck once the account server holds it.
struct SyncedBotDeck {
    std::string serverDeckId;
    BotTestDeck deck;
};

// The account-server requests of the two-bot online test, made one at a time with JSON bodies: login,
// the clean-up of a stale game, the deck upload, the queue and the polling for the match. Passwords and
// the service key go only to an https:// or loopback http:// address, and neither is ever logged. Each
// step throws BotTestFailure with the message the screen shows, except the clean-up, which only logs.
class OnlineBotAccountSteps {
public:
    static constexpr int kPollAttempts = 30;
    static constexpr std::int64_t kPollDelayMs = 2000;
    // Replies read as JSON are bounded.
    static constexpr std::size_t kMaxReplyBytes = 1 << 20;

    // `clock` null: the process-wide clock.
    OnlineBotAccountSteps(std::string apiBase, std::string serviceKey, LogCallback log, Clock* clock = nullptr);

    QCoro::Task<std::string> authenticate(std::string username, std::string password);
    QCoro::Task<void> forceCleanStaleGame(std::string token, std::string label);
    QCoro::Task<SyncedBotDeck> uploadDeck(std::string token, BotTestDeck deck);
    QCoro::Task<void> joinQueue(std::string token, std::string deckId);
    QCoro::Task<BotMatchRecord> pollForMatch(std::string token);

    // The readers of the replies; each throws BotTestFailure for a reply that is not the expected JSON.
    static std::string readLoginToken(std::string_view body);
    static std::optional<std::string> readExistingDeckId(std::string_view body);
    static std::string readDeckId(std::string_view body);
    // The "error" text of a 409 reply (empty when absent).
    static std::string readConflictError(std::string_view body);
    // The "status" and, when it is an object, the "match" of a status reply.
    struct PollReply {
        std::string status;
        std::optional<BotMatchRecord> match;
    };
    static PollReply readPollReply(std::string_view body);
    // Whether the reply says the account has a running game, and its room when it names one.
    struct ActiveGame {
        bool active = false;
        std::optional<std::string> roomId;
    };
    static ActiveGame readActiveGame(std::string_view body);

private:
    void log(const std::string& line) const;
    void requireSecretAddress() const;

    std::string apiBase_;
    std::string serviceKey_;
    LogCallback log_;
    Clock& clock_;
    HttpJsonClient http_;
};

}  // namespace quorvane
