/*
 * Turns the build's mode text into one process-wide AppMode and supplies the label and version
 * suffix for each mode. initialize() parses the macro text and overwrites the single value held by
 * currentMode(). Readers get debug until then, so it has to run before code that branches on the
 * mode.
 */
#include "content/app_mode_config.h"

#include <algorithm>
#include <cctype>
#include <string>

#ifndef QUORVANE_APP_MODE_TEXT
#define QUORVANE_APP_MODE_TEXT "demo"
#endif

namespace quorvane {
namespace {
AppMode& currentMode() {
    static AppMode mode = AppMode::debug;
    return mode;
}
}  // namespace

std::string_view appModeDisplayName(AppMode mode) {
    switch (mode) {
        case AppMode::debug:
            return "Debug";
        case AppMode::demo:
            return "Demo";
        case AppMode::release:
            return "Release";
    }
    // Reached when mode holds a value outside the three enumerators, for example after a cast; the
    // caller then gets an empty view.
    return {};
}

std::string_view appModeVersionSuffix(AppMode mode) {
    switch (mode) {
        case AppMode::debug:
            return "-debug";
        case AppMode::demo:
            return "-demo";
        case AppMode::release:
            return "";
    }
    return {};
}

void AppModeConfig::initialize() {
    currentMode() = modeFromText(QUORVANE_APP_MODE_TEXT);
}

AppMode AppModeConfig::modeFromText(std::string_view text) {
    std::string lowered(text);
    // std::tolower is undefined for negative values other than EOF, so the lambda takes unsigned
    // char to keep bytes above 127 in range.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lowered == "demo")
        return AppMode::demo;
    if (lowered == "release" || lowered == "regular")
        return AppMode::release;
    return AppMode::debug;
}

AppMode AppModeConfig::current() {
    return currentMode();
}

void AppModeConfig::setCurrentForTesting(AppMode mode) {
    currentMode() = mode;
}
void AppModeConfig::resetForTesting() {
    currentMode() = AppMode::debug;
}

}  // namespace quorvane
