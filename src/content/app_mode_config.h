#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// How the client was built: a development build, the public demo, or the full release.
enum class AppMode { debug, demo, release };

template <>
struct EnumTraits<AppMode> {
    static constexpr std::string_view typeName = "AppMode";
    static constexpr std::array values{std::pair{AppMode::debug, std::string_view("debug")},
                                       std::pair{AppMode::demo, std::string_view("demo")},
                                       std::pair{AppMode::release, std::string_view("release")}};
};

// "Debug", "Demo", "Release"
std::string_view appModeDisplayName(AppMode mode);
// "-debug", "-demo", "" (appended to the version label)
std::string_view appModeVersionSuffix(AppMode mode);

// The app mode fixed when the client is built (CMake option QUORVANE_APP_MODE).
class AppModeConfig {
public:
    // Reads the build's mode text. Runs first thing at start-up; the mode does not change afterwards.
    static void initialize();

    // The mode a build text selects, compared without regard to case: "demo" gives demo, "release" or
    // "regular" give release, anything else (the empty text too) gives debug.
    static AppMode modeFromText(std::string_view text);

    // The mode; debug until initialize() has run.
    static AppMode current();
    static bool isDemo() { return current() == AppMode::demo; }
    static bool isRelease() { return current() == AppMode::release; }
    static bool showDebugSection() { return current() == AppMode::debug; }
    static std::string_view displayName() { return appModeDisplayName(current()); }
    static std::string_view versionSuffix() { return appModeVersionSuffix(current()); }

    // Tests only: pretend the build selected `mode`, or go back to the state before initialize().
    static void setCurrentForTesting(AppMode mode);
    static void resetForTesting();
};

}  // namespace quorvane
