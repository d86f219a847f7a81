/*
 * Supplies the settings from a test override, a local JSON file or the struct's defaults, in that
 * order. load() chooses the source, and read() lays the accepted values over the defaults.
 * Unusable input is not reported; it just leaves defaults in place.
 */
#include "content/online_bot_settings.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>
#include "foundation/app_paths.h"

#include "foundation/json.h"

namespace quorvane {
namespace {

std::optional<OnlineBotSettings>& botSettingsOverride() {
    static std::optional<OnlineBotSettings> settings;
    return settings;
}

// Leaves the target untouched unless the value is accepted, so one bad entry does not discard the
// others.
void takeBotSetting(const Json& object, const char* key, std::string& target) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return;
    const std::string& value = it->get_ref<const std::string&>();
    if (value.size() <= OnlineBotSettings::kMaxValueBytes)
        target = value;
}

}  // namespace

OnlineBotSettings OnlineBotSettings::read(std::string_view text) {
    OnlineBotSettings settings;
    if (text.size() > kMaxFileBytes)
        return settings;
    // The false turns off exceptions: malformed text gives a discarded value, tested next.
    const Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return settings;
    takeBotSetting(object, "apiUrl", settings.apiUrl);
    takeBotSetting(object, "gameServerUrl", settings.gameServerUrl);
    takeBotSetting(object, "password", settings.password);
    takeBotSetting(object, "serviceKey", settings.serviceKey);
    return settings;
}

std::filesystem::path OnlineBotSettings::filePath() {
    return AppPaths::localAppDataDir() / "Quorvane" / "dev" / "online_bot_test.json";
}

OnlineBotSettings OnlineBotSettings::load(AppMode mode) {
    // Comes before the mode check, so an override applies in any mode.
    if (botSettingsOverride())
        return *botSettingsOverride();
    if (mode != AppMode::debug)
        return {};
    std::ifstream file(filePath(), std::ios::binary);
    if (!file)
        return {};
    std::string text;
    // One byte over the limit makes a larger file arrive as 16385 bytes, which read() rejects
    // instead of parsing a cut-off text.
    text.resize(kMaxFileBytes + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return read(text);
}

void OnlineBotSettings::setForTesting(std::optional<OnlineBotSettings> settings) {
    botSettingsOverride() = std::move(settings);
}

}  // namespace quorvane
