/*
 * Turns two texts fixed at build time into the first route and the fullscreen flag. The launch
 * text passes through settingFromText() to a LaunchSetting, which initialRouteOf() maps to a
 * route. Unrecognised text never fails: it selects the default flow, or a windowed start.
 */
#include "content/launch_config.h"

#include <algorithm>
#include <cctype>
#include <string>

#ifndef QUORVANE_LAUNCH_TEXT
// "default" is not in the table of launch texts; it reaches the default flow through the fallback
// for unlisted text.
#define QUORVANE_LAUNCH_TEXT "default"
#endif
#ifndef QUORVANE_FULLSCREEN_TEXT
#define QUORVANE_FULLSCREEN_TEXT "false"
#endif

namespace quorvane {
namespace {
// The lambda takes unsigned char because tolower() is undefined for negative char values.
std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}
}  // namespace

std::string_view initialRouteOf(LaunchSetting setting) {
    // Without a default label, compilers can warn when a new setting has no route here.
    switch (setting) {
        case LaunchSetting::defaultFlow:
            return "/splash";
        case LaunchSetting::mainMenu:
            return "/main-menu";
        case LaunchSetting::deckBuilder:
            return "/deck-builder";
        case LaunchSetting::gameplay:
            return "/gameplay";
        case LaunchSetting::debugGameplay:
            return "/debug-gameplay";
        case LaunchSetting::aiVsAi:
            return "/ai-vs-ai";
        case LaunchSetting::scenarioTest:
            return "/scenario-test";
        case LaunchSetting::onlineMode:
            return "/online-mode";
        case LaunchSetting::storyMode:
            return "/story-mode";
        case LaunchSetting::settings:
            return "/settings";
    }
    // Reached only by a value outside the enumerators.
    return "/splash";
}

LaunchSetting LaunchConfig::current() {
    return settingFromText(QUORVANE_LAUNCH_TEXT);
}

LaunchSetting LaunchConfig::settingFromText(std::string_view text) {
    // Entries must be in lower case, since the input is lowered before the comparison.
    // "Deck_Builder" becomes "deck_builder" and matches; "deck-builder" matches nothing, because
    // only the listed spellings count.
    static constexpr std::pair<std::string_view, LaunchSetting> kTexts[] = {
        {"main_menu", LaunchSetting::mainMenu},
        {"mainmenu", LaunchSetting::mainMenu},
        {"deck_builder", LaunchSetting::deckBuilder},
        {"deckbuilder", LaunchSetting::deckBuilder},
        {"gameplay", LaunchSetting::gameplay},
        {"debug_gameplay", LaunchSetting::debugGameplay},
        {"debuggameplay", LaunchSetting::debugGameplay},
        {"ai_vs_ai", LaunchSetting::aiVsAi},
        {"aivsai", LaunchSetting::aiVsAi},
        {"scenario_test", LaunchSetting::scenarioTest},
        {"scenariotest", LaunchSetting::scenarioTest},
        {"online_mode", LaunchSetting::onlineMode},
        {"onlinemode", LaunchSetting::onlineMode},
        {"story_mode", LaunchSetting::storyMode},
        {"storymode", LaunchSetting::storyMode},
        {"settings", LaunchSetting::settings},
    };
    std::string key = lowered(text);
    for (const auto& [candidate, setting] : kTexts)
        if (candidate == key)
            return setting;
    return LaunchSetting::defaultFlow;
}

bool LaunchConfig::startsFullscreen() {
    return fullscreenFromText(QUORVANE_FULLSCREEN_TEXT);
}

bool LaunchConfig::fullscreenFromText(std::string_view text) {
    // Only the whole word counts: "1", "on" or " true" with a space all give false.
    return lowered(text) == "true";
}

}  // namespace quorvane
