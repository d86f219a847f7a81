/*
 * Checks how a build text becomes an application mode and what the process-wide AppModeConfig
 * answers for it. The mode is static state shared by the whole test program, so the second test
 * resets it before its first check and again at its end.
 */
#include "content/app_mode_config.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(AppModeConfig, BuildTextsSelectTheModeWithoutRegardToCase) {
    const std::pair<const char*, AppMode> cases[] = {
        {"demo", AppMode::demo},       {"DEMO", AppMode::demo},       {"release", AppMode::release},
        {"Regular", AppMode::release}, {"RELEASE", AppMode::release}, {"debug", AppMode::debug},
        {"", AppMode::debug},          {"demo ", AppMode::debug},     {"production", AppMode::debug},
    };
    // Case is ignored but spaces are not trimmed, so "demo " falls to debug like any unknown text.
    for (const auto& [text, mode] : cases)
        EXPECT_EQ(AppModeConfig::modeFromText(text), mode) << '"' << text << '"';
}

TEST(AppModeConfig, IsDebugUntilInitialisedAndAnswersForTheMode) {
    AppModeConfig::resetForTesting();
    EXPECT_EQ(AppModeConfig::current(), AppMode::debug);
    EXPECT_TRUE(AppModeConfig::showDebugSection());
    EXPECT_EQ(AppModeConfig::versionSuffix(), "-debug");

    AppModeConfig::setCurrentForTesting(AppMode::demo);
    EXPECT_TRUE(AppModeConfig::isDemo());
    EXPECT_FALSE(AppModeConfig::showDebugSection());
    EXPECT_EQ(AppModeConfig::displayName(), "Demo");
    EXPECT_EQ(AppModeConfig::versionSuffix(), "-demo");

    AppModeConfig::setCurrentForTesting(AppMode::release);
    EXPECT_TRUE(AppModeConfig::isRelease());
    EXPECT_EQ(AppModeConfig::displayName(), "Release");
    // A release carries no suffix, unlike the other two modes.
    EXPECT_EQ(AppModeConfig::versionSuffix(), "");
    AppModeConfig::resetForTesting();
}

}  // namespace
}  // namespace quorvane
