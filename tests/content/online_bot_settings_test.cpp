/*
 * Checks which online bot settings are accepted from JSON text, and in which app mode the local
 * file is consulted at all. The first test passes text straight to read(); the second redirects
 * the app data folder to a temporary one and goes through load().
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "content/online_bot_settings.h"
#include "foundation/app_paths.h"

namespace quorvane {
namespace {

// The file's values replace the defaults one by one; anything else keeps them.
TEST(OnlineBotSettings, TheFileReplacesOnlyItsWellFormedValues) {
    const OnlineBotSettings defaults;
    const OnlineBotSettings read = OnlineBotSettings::read(
        R"({"apiUrl":"https://accounts.example","password":"abcdefgh123","serviceKey":7,"extra":true})");
    EXPECT_EQ(read.apiUrl, "https://accounts.example");
    EXPECT_EQ(read.gameServerUrl, defaults.gameServerUrl);
    EXPECT_EQ(read.password, "abcdefgh123");
    // The number 7 is not a string, so this key keeps its default while the valid keys beside it
    // are still taken.
    EXPECT_EQ(read.serviceKey, "");

    // One byte over the limit, the smallest length that must be refused; the file of spaces below
    // does the same for the whole text.
    const std::string longValue(OnlineBotSettings::kMaxValueBytes + 1, 'k');
    for (const std::string& hostile :
         {std::string(), std::string("[\"apiUrl\"]"), std::string("{\"apiUrl\":"), std::string("\"text\""),
          "{\"serviceKey\":\"" + longValue + "\"}", std::string(OnlineBotSettings::kMaxFileBytes + 1, ' ')}) {
        const OnlineBotSettings kept = OnlineBotSettings::read(hostile);
        EXPECT_EQ(kept.apiUrl, defaults.apiUrl);
        EXPECT_EQ(kept.serviceKey, "");
        EXPECT_EQ(kept.password, "");
    }
}

// The secrets come from the local file in the debug app mode only.
TEST(OnlineBotSettings, OnlyTheDebugModeReadsTheLocalFile) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quorvane_bot_settings_test";
    // Leftovers of an aborted run would make the first load() find a file.
    std::filesystem::remove_all(folder);
    AppPaths::setLocalAppDataOverride(folder);
    EXPECT_EQ(OnlineBotSettings::load(AppMode::debug).password, "");
    // filePath() depends on the override, so the override has to be set before this call.
    std::filesystem::create_directories(OnlineBotSettings::filePath().parent_path());
    std::ofstream(OnlineBotSettings::filePath()) << R"({"password":"abcdefgh123","serviceKey":"dev-key-words-here"})";
    EXPECT_EQ(OnlineBotSettings::load(AppMode::debug).serviceKey, "dev-key-words-here");
    EXPECT_EQ(OnlineBotSettings::load(AppMode::demo).serviceKey, "");
    EXPECT_EQ(OnlineBotSettings::load(AppMode::release).password, "");
    AppPaths::setLocalAppDataOverride({});
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quorvane
