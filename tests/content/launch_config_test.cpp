/*
 * Checks how launch texts become the first route and the fullscreen flag, and which values the
 * default build starts with.
 */
#include "content/launch_config.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(LaunchConfig, LaunchTextsSelectTheFirstRoute) {
    // Case does not matter, as MAIN_MENU and DebugGameplay show. A text that is not recognised,
    // such as main-menu, leads to the splash just as the empty text does.
    const std::pair<const char*, const char*> cases[] = {
        {"default", "/splash"},
        {"", "/splash"},
        {"MAIN_MENU", "/main-menu"},
        {"main-menu", "/splash"},  // only the underscore and the joined forms are accepted
        {"mainmenu", "/main-menu"},
        {"deck_builder", "/deck-builder"},
        {"gameplay", "/gameplay"},
        {"DebugGameplay", "/debug-gameplay"},
        {"ai_vs_ai", "/ai-vs-ai"},
        {"scenariotest", "/scenario-test"},
        {"online_mode", "/online-mode"},
        {"story_mode", "/story-mode"},
        {"settings", "/settings"},
    };
    for (const auto& [text, route] : cases)
        EXPECT_EQ(initialRouteOf(LaunchConfig::settingFromText(text)), route) << '"' << text << '"';
}

// A text other than true counts as false, so "yes" does not switch fullscreen on.
TEST(LaunchConfig, FullscreenOnlyForTrueInAnyCase) {
    EXPECT_TRUE(LaunchConfig::fullscreenFromText("TRUE"));
    EXPECT_TRUE(LaunchConfig::fullscreenFromText("true"));
    EXPECT_FALSE(LaunchConfig::fullscreenFromText("yes"));
    EXPECT_FALSE(LaunchConfig::fullscreenFromText("false"));
}

// These expectations hold only for a build whose launch setting is the default flow.
TEST(LaunchConfig, DefaultBuildStartsAtTheSplashInAWindow) {
    EXPECT_EQ(LaunchConfig::current(), LaunchSetting::defaultFlow);
    EXPECT_EQ(LaunchConfig::initialRoute(), "/splash");
    EXPECT_FALSE(LaunchConfig::startsFullscreen());
}

}  // namespace
}  // namespace quorvane
