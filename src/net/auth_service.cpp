#include "net/auth_service.h"

#include <nlohmann/json.hpp>

#include "foundation/log.h"
#include "foundation/preference_store.h"
#include "foundation/secure_store.h"
#include "net/network_error.h"

namespace quorvane {
namespace {
constexpr std::string_view kTag = "AuthService";
constexpr const char* kTokenKey = "auth_token";
constexpr const char* kUserIdKey = "auth_user_id";
constexpr const char* kUsernameKey = "auth_username";
constexpr const char* kReleaseServer = "https://accounts.quorvane.net";

std::shared_ptr<AuthService>& sharedService() {
    static std::shared_ptr<AuthService> service;
    return service;
}

const HttpJsonClient::Headers kJsonOnly{{"Content-Type", "application/json"}};

void logStoreError(const std::optional<std::string>& error, std::string_view what) {
    if (error) Log::line(kTag, "Could not " + std::string(what) + ": " + *error);
}
}  // namespace

AuthService::AuthService(std::string baseUrl, SecureStore* secureStore, PreferenceStore* preferences)
    : baseUrl_(std::move(baseUrl)), secureStore_(secureStore), preferences_(preferences) {}

AuthService::~AuthService() = default;

AuthService& AuthService::instance() {
    auto& service = sharedService();
    if (!service) service = std::make_shared<AuthService>(baseUrlForAppMode("debug"));
    return *service;
}

std::shared_ptr<AuthService> AuthService::setInstance(std::shared_ptr<AuthService> service) {
    auto previous = std::move(sharedService());
    sharedService() = std::move(service);
    return previous;
}

std::string AuthService::baseUrlForAppMode(std::string_view appModeName) {
    return appModeName == "debug" ? "http://localhost:5000" : kReleaseServer;
}

SecureStore& AuthService::secureStore() const { return secureStore_ ? *secureStore_ : SecureStore::instance(); }
PreferenceStore& AuthService::preferences() const { return preferences_ ? *preferences_ : PreferenceStore::instance(); }

QCoro::Task<void> AuthService::initialize() {
    try {
        auto stored = co_await secureStore().read(kTokenKey);
        token_ = stored.value;
        username_ = preferences().getString(kUsernameKey);
        if (token_) {
            bool profileRead = true;
            try {
                co_await getProfile();
            } catch (const std::exception&) {
                profileRead = false;
            }
            if (!profileRead) co_await logout();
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

QCoro::Task<AuthResult> AuthService::submitCredentials(std::string path, Json body, std::string fallbackError) {
    try {
        HttpReply reply = co_await http_.send("POST", baseUrl_ + path, kJsonOnly, body.dump());
        Json json = json::parse(reply.body, "reply");
        json::requireObject(json, "reply");
        if (reply.status != 200)
            co_return AuthResult{false, json::readString(json, "error", fallbackError)};
        std::string token = json::requireString(json, "token");
        const Json& user = json::requireObjectAt(json, "user");
        std::string name = json::requireString(user, "username");
        std::string userId = json::requireString(user, "userId");
        co_await saveAuth(std::move(token), std::move(userId), std::move(name));
        profile_ = UserProfile::fromJson(user);
        co_return AuthResult{true, std::nullopt};
    } catch (const std::exception& error) {
        co_return AuthResult{false, std::string("Connection error: ") + error.what()};
    }
}

QCoro::Task<void> AuthService::saveAuth(std::string token, std::string userId, std::string username) {
    token_ = token;
    username_ = username;
    logStoreError(co_await secureStore().write(kTokenKey, std::move(token)), "store the login token");
    logStoreError(co_await secureStore().write(kUserIdKey, std::move(userId)), "store the user id");
    preferences().setString(kUsernameKey, username);
}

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
    if (reply.status != 200) throw ServiceError("Failed to get profile: " + std::to_string(reply.status));
    profile_ = UserProfile::fromJson(json::parse(reply.body, "profile"));
    co_return *profile_;
}

QCoro::Task<std::optional<ActiveGameInfo>> AuthService::checkActiveGame() {
    if (!token_) co_return std::nullopt;
    try {
        HttpReply reply = co_await authenticatedGet("/api/matches/active");
        if (reply.status != 200) co_return std::nullopt;
        Json json = json::parse(reply.body, "reply");
        if (!json.is_object() || !json::readBool(json, "hasActiveGame", false)) co_return std::nullopt;
        json::requireString(json, "gameId");
        json::requireString(json, "matchId");
        co_return ActiveGameInfo{json::requireString(json, "gameServerUrl"), json::requireString(json, "roomId"),
                                 json::requireTruncatedInt32(json, "playerNumber"),
                                 json::optionalString(json, "gameToken")};
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::string> AuthService::syncDeckToServer(Json deck) {
    if (!token_) throw ServiceError("Not authenticated");
    std::string name = json::readString(deck, "deck_name", "Unnamed Deck");
    std::string championId = json::readString(deck, "king_card_id", "");
    if (championId.empty()) throw ServiceError("Deck has no champion selected");
    std::string castleId = json::readString(deck, "castle_card_id", "");
    if (castleId.empty()) throw ServiceError("Deck has no castle selected");

    std::vector<std::string> cardIds;
    if (json::has(deck, "card_counts")) {
        const Json& counts = json::requireObjectAt(deck, "card_counts");
        for (const auto& [cardId, count] : counts.items()) {
            int copies = json::asTruncatedInt32(count, "card_counts." + cardId);
            for (int i = 0; i < copies; ++i) cardIds.push_back(cardId);
        }
    }
    if (cardIds.size() < 60 || cardIds.size() > 100)
        throw ServiceError("Deck must have 60-100 cards (has " + std::to_string(cardIds.size()) + ")");

    std::optional<std::string> existingId;
    HttpReply list = co_await authenticatedGet("/api/decks");
    if (list.status == 200) {
        for (const Json& entry : json::parse(list.body, "decks")) {
            if (json::readString(entry, "deckName", "") == name) {
                existingId = json::requireString(entry, "deckId");
                break;
            }
        }
    }

    Json body = Json::object();
    body["deckName"] = name;
    body["cardIds"] = cardIds;
    body["kingCardId"] = championId;
    body["castleCardId"] = castleId;
    if (json::has(deck, "socket_slots")) {
        const Json& relics = json::requireArray(deck, "socket_slots");
        if (!relics.empty()) {
            std::vector<std::string> relicIds;
            for (const Json& id : relics) relicIds.push_back(json::asString(id, "socket_slots"));
            body["relicCardIds"] = relicIds;
        }
    }

    // (No co_await inside a conditional expression: the compiler mishandles its temporaries.)
    HttpReply reply;
    if (existingId)
        reply = co_await authenticatedPut("/api/decks/" + *existingId, std::move(body));
    else
        reply = co_await authenticatedPost("/api/decks", std::move(body));
    if (reply.status != 200 && reply.status != 201) throw ServiceError(parseServerError(reply));
    co_return json::requireString(json::parse(reply.body, "deck"), "deckId");
}

QCoro::Task<HttpReply> AuthService::authenticated(std::string method, std::string path, std::optional<std::string> body) {
    if (!token_) throw ServiceError("Not authenticated");
    co_return co_await sendWithCurrentToken(std::move(method), std::move(path), std::move(body));
}

QCoro::Task<HttpReply> AuthService::sendWithCurrentToken(std::string method, std::string path,
                                                         std::optional<std::string> body) {
    HttpJsonClient::Headers headers;
    if (token_) headers.emplace_back("Authorization", "Bearer " + *token_);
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

std::string AuthService::parseServerError(const HttpReply& reply) {
    std::string status = std::to_string(reply.status);
    try {
        Json json = json::parse(reply.body, "reply");
        json::requireObject(json, "reply");
        if (json::has(json, "error")) return json::requireString(json, "error");
        if (json::has(json, "errors")) {
            std::string message;
            for (const auto& [field, texts] : json::requireObjectAt(json, "errors").items()) {
                if (!message.empty()) message += "; ";
                message += field + ": ";
                if (!texts.is_array()) throw JsonFormatError(field, "expected array");
                bool first = true;
                for (const Json& text : texts) {
                    if (!first) message += ", ";
                    message += json::asString(text, field);
                    first = false;
                }
            }
            return message;
        }
        if (json::has(json, "title")) return json::requireString(json, "title");
        return "Server error (" + status + ")";
    } catch (const std::exception&) {
        return "Server error (" + status + "): " + reply.body;
    }
}

}  // namespace quorvane
