/*
 * Holds the player's login with the account server and makes the requests that need it. The token,
 * user name and profile in memory are shared state: start-up restores them, a successful login or
 * registration replaces them and a logout clears them. Authenticated requests pass through one
 * function that refuses to run without a token and one that attaches it. Failures surface
 * differently: credential calls return them as a result, the active-game check reports no game,
 * and profile and deck calls throw.
 */
#include "net/auth_service.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "foundation/preference_store.h"
#include "foundation/secure_store.h"
#include "net/network_error.h"

namespace quorvane {
namespace {
constexpr std::string_view kTag = "AuthService";
constexpr const char* kTokenKey = "auth_token";
constexpr const char* kUserIdKey = "auth_user_id";
constexpr const char* kUsernameKey = "auth_username";

// A function-local static is built on first use, so it does not depend on the initialization order
// of other files. It stays null until `instance` or `setInstance` fills it.
std::shared_ptr<AuthService>& sharedService() {
    static std::shared_ptr<AuthService> service;
    return service;
}

const HttpJsonClient::Headers kJsonOnly{{"Content-Type", "application/json"}};

// A store failure is logged and not thrown, so a login still works from memory for the current run
// when it cannot be saved.
void logStoreError(const std::optional<std::string>& error, std::string_view what) {
    if (error)
        Log::line(kTag, "Could not " + std::string(what) + ": " + *error);
}
}  // namespace

// The stores are borrowed and must outlive the service. Null selects the shared store, looked up
// at each use.
AuthService::AuthService(std::string baseUrl, SecureStore* secureStore, PreferenceStore* preferences)
    : baseUrl_(std::move(baseUrl)), secureStore_(secureStore), preferences_(preferences) {}

AuthService::~AuthService() = default;

// The server address is worked out once, when the service is created here; a preference changed
// later does not reach a service that already exists.
AuthService& AuthService::instance() {
    auto& service = sharedService();
    if (!service)
        service =
            std::make_shared<AuthService>(baseUrlForAppMode(AppModeConfig::current(), PreferenceStore::instance()));
    return *service;
}

// Hands back the old service so that the caller can restore it. References obtained from
// `instance` stay valid only while someone holds that pointer. Passing null makes the next
// `instance` call build a default service.
std::shared_ptr<AuthService> AuthService::setInstance(std::shared_ptr<AuthService> service) {
    auto previous = std::move(sharedService());
    sharedService() = std::move(service);
    return previous;
}

std::string AuthService::baseUrlForAppMode(AppMode mode, const PreferenceStore& preferences) {
    // Debug mode wins over a configured address, which is not even read.
    if (mode == AppMode::debug)
        return "http://localhost:5000";
    std::optional<std::string> configured = preferences.getString(kServerUrlPreference);
    if (!configured)
        return kDefaultServerUrl;
    if (configured->starts_with("https://") && configured->size() > std::string_view("https://").size())
        return *configured;
    Log::line(kTag, "Ignoring the account server address " + outsideText(*configured) + ": it must use https://");
    return kDefaultServerUrl;
}

SecureStore& AuthService::secureStore() const {
    return secureStore_ ? *secureStore_ : SecureStore::instance();
}
PreferenceStore& AuthService::preferences() const {
    return preferences_ ? *preferences_ : PreferenceStore::instance();
}

QCoro::Task<void> AuthService::initialize() {
    try {
        auto stored = co_await secureStore().read(kTokenKey);
        // The token must be in place before `getProfile`, which goes through `authenticated` and
        // throws without one.
        token_ = stored.value;
        username_ = preferences().getString(kUsernameKey);
        if (token_) {
            // Only the server's refusal of the token ends the login; while it cannot be reached, the
            // stored login is kept for a later try.
            bool rejected = false;
            // C++ forbids `co_await` inside a catch handler, so the handler only records the
            // refusal and the logout runs after the try block.
            try {
                co_await getProfile();
            } catch (const NetworkError& error) {
                rejected = error.isRejectedLogin();
                if (!rejected)
                    Log::line(kTag, "Could not read the profile: " + outsideText(error.what()));
            } catch (const std::exception& error) {
                Log::line(kTag, "Could not read the profile: " + outsideText(error.what()));
            }
            if (rejected)
                co_await logout();
        }
    } catch (const std::exception& error) {
        Log::line(kTag, std::string("Could not restore the login: ") + error.what());
    }
}

QCoro::Task<AuthResult> AuthService::login(std::string username, std::string password) {
    Json body = Json::object();
    body["username"] = std::move(username);
    body["password"] = std::move(password);
    return submitCredentials("/api/auth/login", std::move(body), "Login failed");
}

QCoro::Task<AuthResult> AuthService::registerAccount(std::string username, std::string email, std::string password) {
    Json body = Json::object();
    body["username"] = std::move(username);
    body["email"] = std::move(email);
    body["password"] = std::move(password);
    return submitCredentials("/api/auth/register", std::move(body), "Registration failed");
}

// The parameters are taken by value because a coroutine can outlive its caller's locals; its frame
// then owns the path, body and fallback text.
QCoro::Task<AuthResult> AuthService::submitCredentials(std::string path, Json body, std::string fallbackError) {
    try {
        HttpReply reply = co_await http_.send("POST", baseUrl_ + path, kJsonOnly, body.dump());
        // Any status but 200 is a refusal, explained by the reply's "error" text or by the
        // fallback when that is absent. A reply that is not a JSON object throws instead and comes
        // out as a connection error.
        if (reply.status != 200) {
            Json json = json::parse(reply.body, "reply");
            json::requireObject(json, "reply");
            co_return AuthResult{false, outsideText(json::readString(json, "error", fallbackError))};
        }
        // The whole reply is read before anything is saved, so a malformed one leaves the earlier
        // login untouched.
        LoginReply login = readLoginReply(reply.body);
        co_await saveAuth(std::move(login.token), std::move(login.userId), std::move(login.username));
        profile_ = login.profile;
        co_return AuthResult{true, std::nullopt};
    } catch (const std::exception& error) {
        co_return AuthResult{false, "Connection error: " + outsideText(error.what())};
    }
}

// Memory is updated before the first `co_await`, so requests made while the stores are still
// writing already use the new token.
QCoro::Task<void> AuthService::saveAuth(std::string token, std::string userId, std::string username) {
    token_ = token;
    username_ = username;
    logStoreError(co_await secureStore().write(kTokenKey, std::move(token)), "store the login token");
    logStoreError(co_await secureStore().write(kUserIdKey, std::move(userId)), "store the user id");
    preferences().setString(kUsernameKey, username);
}

// The memory is cleared first, so requests started while the stores are still deleting are refused
// at once.
QCoro::Task<void> AuthService::logout() {
    token_.reset();
    username_.reset();
    profile_.reset();
    logStoreError(co_await secureStore().remove(kTokenKey), "delete the login token");
    logStoreError(co_await secureStore().remove(kUserIdKey), "delete the user id");
    preferences().remove(kUsernameKey);
}

QCoro::Task<UserProfile> AuthService::getProfile() {
    HttpReply reply = co_await authenticatedGet("/api/auth/profile");
    // The status travels with the exception because `initialize` needs it to tell a refused token
    // from other trouble.
    if (reply.status != 200)
        throw NetworkError("Failed to get profile: " + std::to_string(reply.status), reply.status);
    // Parsing comes before the assignment, so a reply that fails to parse leaves the previous
    // profile in place.
    profile_ = UserProfile::fromJson(json::parse(reply.body, "profile"));
    co_return *profile_;
}

// An empty result covers no login, an error status, an unreadable reply and no running game alike;
// callers cannot tell these apart.
QCoro::Task<std::optional<ActiveGameInfo>> AuthService::checkActiveGame() {
    if (!token_)
        co_return std::nullopt;
    try {
        HttpReply reply = co_await authenticatedGet("/api/matches/active");
        if (reply.status != 200)
            co_return std::nullopt;
        co_return readActiveGame(reply.body);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

// Checks the deck completely before the first request, so an invalid deck throws without reaching
// the server. An existing deck of the same name is then updated, otherwise a new one is created,
// and the server's deck id is returned.
QCoro::Task<std::string> AuthService::syncDeckToServer(Json deck) {
    if (!token_)
        throw NetworkError("Not authenticated");
    std::string name = json::readString(deck, "deck_name", "Unnamed Deck");
    std::string championId = json::readString(deck, "king_card_id", "");
    if (championId.empty())
        throw NetworkError("Deck has no champion selected");
    std::string castleId = json::readString(deck, "castle_card_id", "");
    if (castleId.empty())
        throw NetworkError("Deck has no castle selected");

    // The size comes from the counts alone: a count far above the limit never becomes a list.
    static const Json kNoCounts = Json::object();
    // Missing counts read as an empty object, so the total is 0 and the size check below refuses
    // the deck. The static object gives the reference something lasting to bind to.
    const Json& counts = json::has(deck, "card_counts") ? json::requireObjectAt(deck, "card_counts") : kNoCounts;
    // The sum is 64-bit so that several counts near the 32-bit limit cannot overflow it. Negative
    // counts weigh nothing: 3 and -2 total 3.
    std::int64_t total = 0;
    for (const auto& [cardId, count] : counts.items())
        total += std::max(0, json::asTruncatedInt32(count, "card_counts." + cardId));
    if (total < kMinDeckCards || total > kMaxDeckCards)
        throw NetworkError("Deck must have 60-100 cards (has " + std::to_string(total) + ")");
    std::vector<std::string> cardIds;
    cardIds.reserve(static_cast<std::size_t>(total));
    for (const auto& [cardId, count] : counts.items()) {
        // The clamp must match the one in the counting pass, so that the list ends up as long as
        // the checked total. Counts of 2 for "a" and 1 for "b" give a, a, b.
        const int copies = std::max(0, json::asTruncatedInt32(count, cardId));
        cardIds.insert(cardIds.end(), static_cast<std::size_t>(copies), cardId);
    }

    std::optional<std::string> existingId;
    HttpReply list = co_await authenticatedGet("/api/decks");
    // An empty `existingId` is what later selects POST over PUT.
    if (list.status == 200)
        existingId = readDeckId(list.body, name);

    Json body = Json::object();
    body["deckName"] = name;
    body["cardIds"] = cardIds;
    body["kingCardId"] = championId;
    body["castleCardId"] = castleId;
    if (json::has(deck, "socket_slots")) {
        const Json& relics = json::requireArray(deck, "socket_slots");
        // An empty array must not set "relicCardIds", because the presence of that key would
        // switch off the single-relic fallback below.
        if (!relics.empty()) {
            std::vector<std::string> relicIds;
            for (const Json& id : relics)
                relicIds.push_back(json::asString(id, "socket_slots"));
            body["relicCardIds"] = relicIds;
        }
    }
    // The deck builder keeps the deck's relic under "relic_card_ids" (one card id) and leaves the socket
    // slots empty: that relic is the deck's, and the server learns it too.
    if (!body.contains("relicCardIds")) {
        const std::string relic = json::readString(deck, "relic_card_ids", "");
        if (!relic.empty())
            body["relicCardIds"] = std::vector<std::string>{relic};
    }

    // (No co_await inside a conditional expression: the compiler mishandles its temporaries.)
    HttpReply reply;
    if (existingId)
        reply = co_await authenticatedPut("/api/decks/" + urlPathSegment(*existingId), std::move(body));
    else
        reply = co_await authenticatedPost("/api/decks", std::move(body));
    if (reply.status != 200 && reply.status != 201)
        throw NetworkError(parseServerError(reply), reply.status);
    co_return json::requireString(json::parse(reply.body, "deck"), "deckId");
}

// Being a coroutine, it delivers the missing-token exception to whoever awaits the task, like any
// failure of the request itself.
QCoro::Task<HttpReply> AuthService::authenticated(std::string method, std::string path,
                                                  std::optional<std::string> body) {
    if (!token_)
        throw NetworkError("Not authenticated");
    co_return co_await sendWithCurrentToken(std::move(method), std::move(path), std::move(body));
}

// Not a coroutine: the headers are built during the call, so a login or logout while the request
// is under way does not change the token it carries. Without a token the header is simply left
// out.
QCoro::Task<HttpReply> AuthService::sendWithCurrentToken(std::string method, std::string path,
                                                         std::optional<std::string> body) {
    HttpJsonClient::Headers headers;
    if (token_)
        headers.emplace_back("Authorization", "Bearer " + *token_);
    headers.emplace_back("Content-Type", "application/json");
    return http_.send(std::move(method), baseUrl_ + path, std::move(headers), std::move(body));
}

QCoro::Task<HttpReply> AuthService::authenticatedGet(std::string path) {
    return authenticated("GET", std::move(path), std::nullopt);
}
QCoro::Task<HttpReply> AuthService::authenticatedPost(std::string path, Json body) {
    return authenticated("POST", std::move(path), body.dump());
}
QCoro::Task<HttpReply> AuthService::authenticatedPut(std::string path, Json body) {
    return authenticated("PUT", std::move(path), body.dump());
}
QCoro::Task<HttpReply> AuthService::authenticatedDelete(std::string path) {
    return authenticated("DELETE", std::move(path), std::nullopt);
}

// Picks the most specific text on offer: "error", then the per-field "errors", then "title", then
// the bare status.
std::string AuthService::parseServerError(const HttpReply& reply) {
    std::string status = std::to_string(reply.status);
    try {
        Json json = json::parse(reply.body, "reply");
        json::requireObject(json, "reply");
        if (json::has(json, "error"))
            return outsideText(json::requireString(json, "error"));
        if (json::has(json, "errors")) {
            std::string message;
            // Fields are joined by semicolons and their texts by commas: {"cards": ["too few", "no
            // king"], "name": ["taken"]} becomes "cards: too few, no king; name: taken".
            for (const auto& [field, texts] : json::requireObjectAt(json, "errors").items()) {
                if (!message.empty())
                    message += "; ";
                message += field + ": ";
                // This exception does not leave the function; the handler at the end answers with
                // the status and the raw body instead.
                if (!texts.is_array())
                    throw JsonFormatError(field, "expected array");
                bool first = true;
                for (const Json& text : texts) {
                    if (!first)
                        message += ", ";
                    message += json::asString(text, field);
                    first = false;
                }
            }
            return outsideText(message);
        }
        if (json::has(json, "title"))
            return outsideText(json::requireString(json, "title"));
        return "Server error (" + status + ")";
    } catch (const std::exception&) {
        // Reached when the body is not JSON or has an unexpected shape, so the caller still gets a
        // message rather than a second error.
        return "Server error (" + status + "): " + outsideText(reply.body);
    }
}

// A token alone is not enough: the nested "user" must supply both names and a readable profile, or
// the read throws and no login results.
AuthService::LoginReply AuthService::readLoginReply(std::string_view body) {
    Json json = json::parse(body, "reply");
    json::requireObject(json, "reply");
    std::string token = json::requireString(json, "token");
    return json::readNested(json, "user", [&token](const Json& user) {
        json::requireObject(user, "");
        return LoginReply{token, json::requireString(user, "userId"), json::requireString(user, "username"),
                          UserProfile::fromJson(user)};
    });
}

std::optional<ActiveGameInfo> AuthService::readActiveGame(std::string_view body) {
    Json json = json::parse(body, "reply");
    // A reply that is no object, or lacks the flag, counts as no running game; only once the flag
    // is true do missing fields throw.
    if (!json.is_object() || !json::readBool(json, "hasActiveGame", false))
        return std::nullopt;
    // Both ids are required but not kept, as rejoining uses the server address, room, seat and
    // game token.
    json::requireString(json, "gameId");
    json::requireString(json, "matchId");
    const std::optional<std::string> opponent = json::optionalString(json, "opponentUsername");
    return ActiveGameInfo{json::requireString(json, "gameServerUrl"), json::requireString(json, "roomId"),
                          json::requireTruncatedInt32(json, "playerNumber"), json::optionalString(json, "gameToken"),
                          opponent ? std::optional(cleanName(*opponent, kMaxOutsideTextBytes)) : std::nullopt};
}

// Names are compared exactly, case included, and the first match wins. An entry without a name
// reads as an empty one. A body that is not an array throws, which ends the sync before anything
// is written.
std::optional<std::string> AuthService::readDeckId(std::string_view body, std::string_view deckName) {
    Json json = json::parse(body, "decks");
    if (!json.is_array())
        throw JsonFormatError("decks", "expected array, found " + jsonKindName(json));
    for (const Json& entry : json)
        if (json::readString(entry, "deckName", "") == deckName)
            return json::requireString(entry, "deckId");
    return std::nullopt;
}

}  // namespace quorvane
