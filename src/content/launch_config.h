#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// The screen the client opens first.
enum class LaunchSetting {
    defaultFlow,
    mainMenu,
    deckBuilder,
    gameplay,
    debugGameplay,
    aiVsAi,
    scenarioTest,
    onlineMode,
    storyMode,
    settings,
};

template <>
struct EnumTraits<LaunchSetting> {
    static constexpr std::string_view typeName = "LaunchSetting";
    static constexpr std::array values{
        std::pair{LaunchSetting::defaultFlow, std::string_view("defaultFlow")},
        std::pair{LaunchSetting::mainMenu, std::string_view("mainMenu")},
        std::pair{LaunchSetting::deckBuilder, std::string_view("deckBuilder")},
        std::pair{LaunchSetting::gameplay, std::string_view("gameplay")},
        std::pair{LaunchSetting::debugGameplay, std::string_view("debugGameplay")},
        std::pair{LaunchSetting::aiVsAi, std::string_view("aiVsAi")},
        std::pair{LaunchSetting::scenarioTest, std::string_view("scenarioTest")},
        std::pair{LaunchSetting::onlineMode, std::string_view("onlineMode")},
        std::pair{LaunchSetting::storyMode, std::string_view("storyMode")},
        std::pair{LaunchSetting::settings, std::string_view("settings")},
    };
};

// The route a launch setting opens: "/splash" for the default flow, "/main-menu", "/deck-builder", ...
std::string_view initialRouteOf(LaunchSetting setting);

// The first route and the fullscreen start, fixed when the client is built (CMake options QUORVANE_LAUNCH
// and QUORVANE_FULLSCREEN).
class LaunchConfig {
public:
    // The setting of the build's launch text.
    static LaunchSetting current();
    static std::string_view initialRoute() { return initialRouteOf(current()); }

    // The setting a launch text selects, compared without regard to case ("main_menu" or "mainmenu" give
    // mainMenu); any text not listed gives the default flow.
    static LaunchSetting settingFromText(std::string_view text);

    // Whether the window starts in fullscreen: the build's fullscreen text is "true" in any case.
    static bool startsFullscreen();
    static bool fullscreenFromText(std::string_view text);
};

}  // namespace quorvane
