#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "content/app_mode_config.h"

namespace quorvane {

// The development settings of the two-bot online test: the default account-server and game-server
// addresses, the test accounts' default password and the account server's service key. The secrets live
// only in a local file outside the repository (`<local data>/dev/online_bot_test.json`, a JSON object with
// "apiUrl", "gameServerUrl", "password" and "serviceKey", each text) and are read in the debug app mode
// only; elsewhere, and for a missing or unreadable file, the addresses are the local stand-in's and both
// secrets are empty. Neither secret is ever shown or logged.
struct OnlineBotSettings {
    static constexpr std::size_t kMaxFileBytes = 16 * 1024;
    static constexpr std::size_t kMaxValueBytes = 512;

    std::string apiUrl = "http://127.0.0.1:5000";
    std::string gameServerUrl = "ws://127.0.0.1:5001";
    std::string password;
    std::string serviceKey;

    // The values of the file's text over the defaults: keys that are missing, not text or too long keep
    // their default; text that is not a JSON object (or too long) gives the defaults. Never throws.
    static OnlineBotSettings read(std::string_view text);
    static std::filesystem::path filePath();
    // The settings of this build: read from filePath() in the debug app mode, the defaults elsewhere.
    static OnlineBotSettings load(AppMode mode);
    // What load() gives from now on (tests: the stand-in's); empty restores the file.
    static void setForTesting(std::optional<OnlineBotSettings> settings);
};

}  // namespace quorvane
