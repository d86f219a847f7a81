/*
 * Checks how the speed multiplier is bounded, turned into waits and named for display. The three
 * tests each build their own AnimationConfig, drive it through setSpeedMultiplier and read the
 * durations or the label that follow. The multiplier scales a wait, so a smaller value means a
 * faster animation: 0.0625 turns 3000 ms into 188 ms and is labelled 16x.
 */
#include "content/animation_config.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(AnimationConfig, ClampsTheMultiplierAndNotifiesOnlyOnChange) {
    AnimationConfig config;
    int notifications = 0;
    QObject::connect(&config, &AnimationConfig::changed, [&] { ++notifications; });

    config.setSpeedMultiplier(0.01);
    EXPECT_EQ(config.speedMultiplier(), 0.0625);
    // 0.01 was already raised to 0.0625, so this sets the value in force and sends no second
    // notification.
    config.setSpeedMultiplier(0.0625);
    EXPECT_EQ(notifications, 1);
    config.setSpeedMultiplier(3);
    EXPECT_EQ(config.speedMultiplier(), 2.0);
    EXPECT_EQ(notifications, 2);

    // A multiplier that is not finite is refused: the speed and every scaled wait stay as they were.
    for (double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        config.setSpeedMultiplier(bad);
        EXPECT_EQ(config.speedMultiplier(), 2.0) << bad;
    }
    // 100 ms times the 2.0 kept from before the refused values.
    EXPECT_EQ(config.getScaledDuration(100).count(), 200);
    EXPECT_EQ(notifications, 2);
}

TEST(AnimationConfig, DurationsRoundHalvesAwayFromZero) {
    AnimationConfig config;
    EXPECT_EQ(config.activationDisplayDuration().count(), 3000);
    config.setSpeedMultiplier(0.0625);
    EXPECT_EQ(config.activationDisplayDuration().count(), 188);  // 187.5
    EXPECT_EQ(config.movementStepDuration().count(), 13);        // 12.5
    EXPECT_EQ(config.phaseAnnouncementDuration().count(), 75);
    EXPECT_EQ(config.getScaledDuration(4).count(), 0);  // 0.25
    config.setSpeedMultiplier(1.5);
    EXPECT_EQ(config.getScaledDuration(333).count(), 500);  // 499.5
}

TEST(AnimationConfig, SpeedLabels) {
    const std::pair<double, const char*> cases[] = {
        {0.0625, "16x Fast"}, {0.1, "8x Fast"},    {0.25, "4x Fast"},  {0.5, "2x Fast"},   {2.0, "0.5x Slow"},
        {1.5, "0.67x Slow"},  {1.9, "0.67x Slow"}, {1.0, "Normal"},    {1.1, "Normal"},    {0.9, "Normal"},
        {1.2, "0.8x Fast"},   {1.25, "0.8x Fast"}, {0.6, "1.7x Fast"}, {0.7, "1.4x Fast"}, {0.8, "1.3x Fast"},
    };
    AnimationConfig config;
    // One object serves all cases, so a label must depend on the latest multiplier alone. Labels
    // are not always the inverse: 1.9 shares 0.67x with 1.5, while 0.6 gives 1 / 0.6, rounded to
    // 1.7x.
    for (const auto& [multiplier, label] : cases) {
        config.setSpeedMultiplier(multiplier);
        EXPECT_EQ(config.speedLabel(), label) << multiplier;
    }
}

}  // namespace
}  // namespace quorvane
