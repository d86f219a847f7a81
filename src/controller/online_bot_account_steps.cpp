/*
 * Carries out the account side of the two-bot test as coroutines: a step sends its request, judges
 * the HTTP status and then hands the body to one of the static readers. The readers build on three
 * helpers that check size, JSON syntax and field types, so a malformed reply surfaces as
 * BotTestFailure and not as a JSON library exception. No session is kept between steps: the login
 * token and the deck id go back to the caller, who passes them into the later calls. Joining the
 * queue has to come before polling, since the poll only reads the queue's status and never joins.
 */
#include "controller/online_bot_account_steps.h"

#include <utility>

#include <nlohmann/json.hpp>
#include "foundation/clock.h"

#include "foundation/json.h"
#include "net/game_server_address.h"

namespace quorvane {
namespace {

constexpr const char* kJsonType = "application/json";

// The size is tested before the parse, so an oversized body costs no parsing work. A body of
// exactly 1,048,576 bytes (1 << 20) still passes; one byte more throws.
Json botReplyJson(std::string_view body) {
    if (body.size() > OnlineBotAccountSteps::kMaxReplyBytes)
        throw BotTestFailure("Reply too large");
    // The last argument turns off nlohmann's own exceptions: bad text comes back as a discarded
    // value, which is then reported as BotTestFailure like the other reply errors.
    Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded())
        throw BotTestFailure("Reply is not JSON");
    return json;
}

Json botReplyObject(std::string_view body) {
    Json json = botReplyJson(body);
    if (!json.is_object())
        throw BotTestFailure("Reply is not a JSON object");
    return json;
}

// An absent field and a null one both give nullopt, leaving each caller to choose between a
// failure and a default. A value of another type throws: "roomId": 17 is an error, not a missing
// room.
std::optional<std::string> botTextField(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw BotTestFailure(std::string("Reply field ") + key + " is not text");
    return it->get<std::string>();
}

std::string bearer(const std::string& token) {
    return "Bearer " + token;
}

// With nullopt the request carries no Authorization header, as for the login, which has no token
// yet, and the clean-up, which identifies itself by the service key.
HttpJsonClient::Headers jsonHeaders(std::optional<std::string> token) {
    HttpJsonClient::Headers headers{{"Content-Type", kJsonType}};
    if (token)
        headers.emplace_back("Authorization", bearer(*token));
    return headers;
}

HttpJsonClient::Headers bearerHeaders(const std::string& token) {
    return {{"Authorization", bearer(token)}};
}

}  // namespace

// The clock is held by reference, so one passed in must outlive this object.
OnlineBotAccountSteps::OnlineBotAccountSteps(std::string apiBase, std::string serviceKey, LogCallback log, Clock* clock)
    : apiBase_(std::move(apiBase)),
      serviceKey_(std::move(serviceKey)),
      log_(std::move(log)),
      clock_(clock ? *clock : Clock::instance()) {}

void OnlineBotAccountSteps::log(const std::string& line) const {
    if (log_)
        log_(line);
}

// Throws before the caller has put a secret into a request, so it must stay ahead of the send in
// each step that carries the password or the service key.
void OnlineBotAccountSteps::requireSecretAddress() const {
    if (!accountAddressAllowed(apiBase_))
        throw BotTestFailure("API URL must be https:// or a loopback http:// address: " + apiBase_);
}

std::string OnlineBotAccountSteps::readLoginToken(std::string_view body) {
    const std::optional<std::string> token = botTextField(botReplyObject(body), "token");
    if (!token)
        throw BotTestFailure("Login reply has no token");
    return *token;
}

// The list is an array at top level, so this reads through botReplyJson; botReplyObject would
// refuse it. An empty array is a normal answer and gives nullopt.
std::optional<std::string> OnlineBotAccountSteps::readExistingDeckId(std::string_view body) {
    const Json decks = botReplyJson(body);
    if (!decks.is_array())
        throw BotTestFailure("Deck list is not a JSON array");
    for (const Json& deck : decks) {
        if (!deck.is_object())
            continue;
        // A deck without a name yields nullopt, which never equals the wanted name. The first deck
        // of that name decides: if it has no deckId the result is nullopt, and uploadDeck then
        // creates a new deck.
        if (botTextField(deck, "deckName") == BotTestDeck::kDeckName)
            return botTextField(deck, "deckId");
    }
    return std::nullopt;
}

std::string OnlineBotAccountSteps::readDeckId(std::string_view body) {
    const std::optional<std::string> id = botTextField(botReplyObject(body), "deckId");
    if (!id)
        throw BotTestFailure("Deck reply has no deckId");
    return *id;
}

std::string OnlineBotAccountSteps::readConflictError(std::string_view body) {
    return botTextField(botReplyObject(body), "error").value_or("");
}

// A missing "status" becomes empty text, which pollForMatch treats as still waiting. A "match"
// that is absent or null leaves the record unset, while one that is an object must hold a usable
// playerNumber.
OnlineBotAccountSteps::PollReply OnlineBotAccountSteps::readPollReply(std::string_view body) {
    const Json reply = botReplyObject(body);
    PollReply poll;
    poll.status = botTextField(reply, "status").value_or("");
    const auto match = reply.find("match");
    if (match != reply.end() && match->is_object()) {
        BotMatchRecord record;
        const auto number = match->find("playerNumber");
        if (number == match->end() || !number->is_number())
            throw BotTestFailure("Match has no playerNumber");
        const double value = number->get<double>();
        // The range is checked on the double, before the cast, because converting a value such as
        // 1e300 to int is undefined. The negated form would also refuse NaN.
        if (!(value >= 1 && value <= 2))
            throw BotTestFailure("Match playerNumber out of range");
        record.playerNumber = static_cast<int>(value);
        record.roomId = botTextField(*match, "roomId").value_or("");
        record.gameToken = botTextField(*match, "gameToken").value_or("");
        poll.match = std::move(record);
    }
    return poll;
}

OnlineBotAccountSteps::ActiveGame OnlineBotAccountSteps::readActiveGame(std::string_view body) {
    const Json reply = botReplyObject(body);
    ActiveGame game;
    const auto active = reply.find("hasActiveGame");
    // Anything but a literal true counts as no active game, so a reply with "hasActiveGame": "yes"
    // starts no clean-up.
    game.active = active != reply.end() && active->is_boolean() && active->get<bool>();
    // The room is read only for an active game, so an odd roomId in an inactive reply cannot
    // throw.
    if (game.active)
        game.roomId = botTextField(reply, "roomId");
    return game;
}

QCoro::Task<std::string> OnlineBotAccountSteps::authenticate(std::string username, std::string password) {
    requireSecretAddress();
    const std::string body = Json{{"username", username}, {"password", password}}.dump();
    const std::string method = "POST";
    const HttpReply reply = co_await http_.send(method, apiBase_ + "/api/auth/login", jsonHeaders(std::nullopt), body);
    if (reply.status != 200)
        throw BotTestFailure("Auth failed for " + username + ": " + std::to_string(reply.status) + " " + reply.body);
    co_return readLoginToken(reply.body);
}

// The whole body sits in one try block, so a refused address, a malformed reply or a failed
// request ends as a warning and the test goes on to its next step. A status other than 200 on the
// first request returns without a log line.
QCoro::Task<void> OnlineBotAccountSteps::forceCleanStaleGame(std::string token, std::string label) {
    try {
        const std::string get = "GET";
        const HttpReply active = co_await http_.send(get, apiBase_ + "/api/matches/active", bearerHeaders(token));
        if (active.status != 200)
            co_return;
        const ActiveGame game = readActiveGame(active.body);
        if (!game.active)
            co_return;
        log(label + " has stale active game (room=" + game.roomId.value_or("null") + ") — force-cleaning...");
        if (!game.roomId) {
            log("WARNING: " + label + " active game has no roomId — cannot force-clean");
            co_return;
        }
        // The lookup above used the account's token; the next request carries the service key, so
        // the address is checked here. A refusal throws into the catch below and the key is not
        // sent.
        requireSecretAddress();
        const std::string body = Json{{"roomId", *game.roomId}, {"reason", "BotTestCleanup"}}.dump();
        HttpJsonClient::Headers headers = jsonHeaders(std::nullopt);
        headers.emplace_back("X-Server-Api-Key", serviceKey_);
        const std::string post = "POST";
        const HttpReply cleaned =
            co_await http_.send(post, apiBase_ + "/api/matches/room-abandoned", std::move(headers), body);
        log(label + " stale game cleaned (status=" + std::to_string(cleaned.status) + ")");
    } catch (const std::exception& error) {
        log("WARNING: " + label + " stale game cleanup failed: " + error.what());
    }
}

// Reuses the deck of the test's name when the account has one, so repeated runs do not pile up
// copies. A list request that fails leaves `existing` empty, and the deck is then created by POST.
QCoro::Task<SyncedBotDeck> OnlineBotAccountSteps::uploadDeck(std::string token, BotTestDeck deck) {
    std::optional<std::string> existing;
    const std::string get = "GET";
    const HttpReply list = co_await http_.send(get, apiBase_ + "/api/decks", bearerHeaders(token));
    if (list.status == 200)
        existing = readExistingDeckId(list.body);
    // The body is built while `deck` is still whole, since the return statement moves it into the
    // result.
    const std::string body = deck.uploadBody().dump();
    const std::string method = existing ? "PUT" : "POST";
    const std::string url = existing ? apiBase_ + "/api/decks/" + urlPathSegment(*existing) : apiBase_ + "/api/decks";
    const HttpReply reply = co_await http_.send(method, url, jsonHeaders(token), body);
    // Both codes count as success because the same check serves the update and the creation.
    // Either reply must name a deckId, which is the id handed back even after a PUT.
    if (reply.status != 200 && reply.status != 201)
        throw BotTestFailure("Deck create failed: " + std::to_string(reply.status) + " " + reply.body);
    co_return SyncedBotDeck{readDeckId(reply.body), std::move(deck)};
}

// Leaves the queue first, so an entry from an earlier run with another deck does not stand in the
// way. The status of that DELETE is not looked at, as having no entry to remove is no failure.
QCoro::Task<void> OnlineBotAccountSteps::joinQueue(std::string token, std::string deckId) {
    const std::string remove = "DELETE";
    co_await http_.send(remove, apiBase_ + "/api/matchmaking/queue", bearerHeaders(token));
    const std::string body = Json{{"deckId", deckId}}.dump();
    const std::string post = "POST";
    const HttpReply reply = co_await http_.send(post, apiBase_ + "/api/matchmaking/queue", jsonHeaders(token), body);
    if (reply.status == 200)
        co_return;
    // A conflict has two meanings, told apart by the error text alone: one containing "active
    // game" stops the test, and any other is taken as being in the queue already. The match is
    // case-sensitive.
    if (reply.status == 409) {
        if (readConflictError(reply.body).find("active game") != std::string::npos)
            throw BotTestFailure(
                "Cannot join queue: there is still an active game. Wait for the stale game sweep (~10 min) or "
                "restart the Quorvane account API.");
        co_return;  // already queued
    }
    throw BotTestFailure("Join queue failed: " + std::to_string(reply.status) + " " + reply.body);
}

// Waits before each request, the first included: 30 attempts of 2000 ms make the 60 s named in the
// timeout text, with request time on top. That text is fixed, so it has to change along with the
// constants.
QCoro::Task<BotMatchRecord> OnlineBotAccountSteps::pollForMatch(std::string token) {
    for (int attempt = 0; attempt < kPollAttempts; ++attempt) {
        co_await clock_.delay(kPollDelayMs);
        const std::string get = "GET";
        HttpJsonClient::Headers headers = bearerHeaders(token);
        headers.emplace_back("Content-Type", kJsonType);
        const HttpReply reply = co_await http_.send(get, apiBase_ + "/api/matchmaking/status", std::move(headers));
        // A failed status request uses up one attempt and is tried again, whereas a 200 reply with
        // a malformed body throws out of the loop.
        if (reply.status != 200)
            continue;
        const PollReply poll = readPollReply(reply.body);
        if (poll.status == "matched") {
            if (poll.match)
                co_return *poll.match;
            log("WARNING: matched status but no match data, retrying...");
        } else if (poll.status == "not_in_queue") {
            // Only logged: the loop keeps polling until its attempts run out and does not join
            // again.
            log("WARNING: not in queue, re-joining may be needed");
        }
    }
    throw BotTestFailure("Matchmaking timeout (60s)");
}

}  // namespace quorvane
