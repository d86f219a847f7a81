#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QCoro/QCoroTask>

#include "content/app_mode_config.h"
#include "foundation/json.h"
#include "net/account_records.h"
#include "net/http_json_client.h"

namespace quorvane {

class PreferenceStore;
class SecureStore;

// The client of the account server: login and registration, the login token, user name and profile of
// this run, the stored login across runs, running games to rejoin, deck upload, and the authenticated
// requests that the lobby and matchmaking clients use. Bodies and replies are JSON with camelCase keys.
// The token lives only in memory and in the secure store ("auth_token", with "auth_user_id"); the user
// name goes to the preference "auth_username". Neither the token nor the password is ever logged.
class AuthService {
public:
    // The stores default to the process-wide ones.
    explicit AuthService(std::string baseUrl, SecureStore* secureStore = nullptr,
                         PreferenceStore* preferences = nullptr);
    ~AuthService();

    // The preference that holds the account server's address for the demo and release builds.
    static constexpr const char* kServerUrlPreference = "account_server_url";
    static constexpr const char* kDefaultServerUrl = "https://accounts.quorvane.net";
    // The deck sizes the server takes; an upload outside them is refused before any card list is built.
    static constexpr std::int64_t kMinDeckCards = 60;
    static constexpr std::int64_t kMaxDeckCards = 100;

    // The process-wide instance, created on first use with the address of the build's app mode.
    static AuthService& instance();
    // Installs an instance (tests, or start-up with another address); returns the previous one.
    static std::shared_ptr<AuthService> setInstance(std::shared_ptr<AuthService> service);
    // "http://localhost:5000" in the debug mode. In the demo and release modes the preference
    // kServerUrlPreference (kDefaultServerUrl when unset), which must be an "https://" address: any other
    // value is logged and the default is used, so the login never travels unencrypted.
    static std::string baseUrlForAppMode(AppMode mode, const PreferenceStore& preferences);

    const std::string& baseUrl() const { return baseUrl_; }
    const std::optional<std::string>& token() const { return token_; }
    const std::optional<std::string>& username() const { return username_; }
    const std::optional<UserProfile>& profile() const { return profile_; }
    bool isAuthenticated() const { return token_.has_value(); }

    // Reads the stored login again (every call); with a token, asks for the profile and logs out when the
    // server rejects the token (401 or 403). A server that cannot be reached or fails otherwise keeps the
    // stored login. Never fails.
    QCoro::Task<void> initialize();
    // Never fail: every problem becomes an AuthResult with its error text.
    QCoro::Task<AuthResult> login(std::string username, std::string password);
    QCoro::Task<AuthResult> registerAccount(std::string username, std::string email, std::string password);
    QCoro::Task<void> logout();

    // Throws NetworkError "Not authenticated" / "Failed to get profile: <status>" (carrying the status).
    QCoro::Task<UserProfile> getProfile();
    // A running game to rejoin, or none (also on any failure).
    QCoro::Task<std::optional<ActiveGameInfo>> checkActiveGame();
    // Uploads a saved deck record (keys "deck_name", "king_card_id", "castle_card_id", "card_counts",
    // "socket_slots", "relic_card_ids"; the relic goes up as "relicCardIds" from the socket slots, else
    // from the deck's relic), updating the server's deck of the same name when there is one; returns the
    // server's deck id. Throws NetworkError with the player-facing text; a deck of more than kMaxDeckCards
    // is refused from its counts alone.
    QCoro::Task<std::string> syncDeckToServer(Json deck);

    // Requests to baseUrl + path with the bearer token; the reply whatever its status. Throw NetworkError
    // "Not authenticated" without sending anything while logged out.
    QCoro::Task<HttpReply> authenticatedGet(std::string path);
    QCoro::Task<HttpReply> authenticatedPost(std::string path, Json body);
    QCoro::Task<HttpReply> authenticatedPut(std::string path, Json body);
    QCoro::Task<HttpReply> authenticatedDelete(std::string path);
    // The same request with whatever token is held (no "Authorization" header while logged out).
    QCoro::Task<HttpReply> sendWithCurrentToken(std::string method, std::string path,
                                                std::optional<std::string> body = std::nullopt);

    // The message of a refused request: the reply's "error", its "errors" by field, its "title", or
    // "Server error (<status>)"; "Server error (<status>): <body>" when the body cannot be read.
    static std::string parseServerError(const HttpReply& reply);

    // Readers of the server's replies, as pure functions of the body text. Each throws JsonFormatError
    // naming the key when the body does not have the expected shape.
    struct LoginReply {
        std::string token;
        std::string userId;
        std::string username;
        UserProfile profile;
    };
    static LoginReply readLoginReply(std::string_view body);
    // A running game from a 200 reply of "/api/matches/active"; none when "hasActiveGame" is not true.
    static std::optional<ActiveGameInfo> readActiveGame(std::string_view body);
    // The id of the first deck named `deckName` in a 200 reply of "/api/decks".
    static std::optional<std::string> readDeckId(std::string_view body, std::string_view deckName);

private:
    QCoro::Task<AuthResult> submitCredentials(std::string path, Json body, std::string fallbackError);
    QCoro::Task<HttpReply> authenticated(std::string method, std::string path, std::optional<std::string> body);
    QCoro::Task<void> saveAuth(std::string token, std::string userId, std::string username);
    SecureStore& secureStore() const;
    PreferenceStore& preferences() const;

    std::string baseUrl_;
    SecureStore* secureStore_;
    PreferenceStore* preferences_;
    HttpJsonClient http_;
    std::optional<std::string> token_;
    std::optional<std::string> username_;
    std::optional<UserProfile> profile_;
};

}  // namespace quorvane
