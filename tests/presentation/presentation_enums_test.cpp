/*
 * Pins the numeric positions, text forms and colours of the presentation enumerations. Colours can
 * be reached through a category or through a bare position, and both routes are checked. Since the
 * expected positions are written out as numbers, inserting or reordering enumerators shows up as a
 * failure here.
 */
#include <gtest/gtest.h>

#include "presentation/action_category.h"
#include "presentation/hitsplat_type.h"
#include "presentation/unit_overlay_enums.h"

namespace quorvane {
namespace {

TEST(ActionCategoryColor, FollowsThePositionOfTheCategory) {
    struct Case {
        ActionCategory category;
        std::size_t position;
        Argb color;
    };
    // Position 4 is missing from this table; its colour is checked by number further down.
    const Case cases[] = {
        {ActionCategory::summon, 1, 0xFF4CAF50},  {ActionCategory::movement, 2, 0xFF2196F3},
        {ActionCategory::attack, 3, 0xFFFF9800},  {ActionCategory::death, 5, 0xFFB71C1C},
        {ActionCategory::spell, 6, 0xFF9C27B0},   {ActionCategory::effect, 7, 0xFFFFC107},
        {ActionCategory::card, 8, 0xFF009688},    {ActionCategory::flow, 9, 0xFF00BCD4},
        {ActionCategory::socket, 10, 0xFF3F51B5}, {ActionCategory::victory, 11, 0xFFFFEB3B},
        {ActionCategory::other, 12, 0xFF9E9E9E},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(enumIndex(c.category), c.position) << displayForm(c.category);
        EXPECT_EQ(actionCategoryColor(c.category), c.color) << displayForm(c.category);
    }
    // The positions 0 and 13, just outside the table's range of 1 to 12, give the same grey as the
    // category other.
    EXPECT_EQ(actionCategoryColorAt(0), 0xFF9E9E9Eu);
    EXPECT_EQ(actionCategoryColorAt(4), 0xFFF44336u);
    EXPECT_EQ(actionCategoryColorAt(13), 0xFF9E9E9Eu);
}

// The text form is the type name, a dot and the enumerator name. A late position such as 19 for
// goldGain also guards the ones before it, because an enumerator inserted earlier would push it to
// 20.
TEST(PresentationEnumerations, KeepTheirPositionsAndTextForms) {
    EXPECT_EQ(displayForm(ActionCategory::summon), "ActionCategory.summon");
    EXPECT_EQ(enumIndex(HitsplatType::damage), 0u);
    EXPECT_EQ(enumIndex(HitsplatType::rawDamage), 1u);
    EXPECT_EQ(enumIndex(HitsplatType::healing), 4u);
    EXPECT_EQ(enumIndex(HitsplatType::blocked), 6u);
    EXPECT_EQ(enumIndex(HitsplatType::goldGain), 19u);
    EXPECT_EQ(displayForm(HitsplatType::goldGain), "HitsplatType.goldGain");
    EXPECT_EQ(enumIndex(UnitOverlayType::killStack), 0u);
    EXPECT_EQ(enumIndex(UnitOverlayType::buff), 1u);
    EXPECT_EQ(enumIndex(UnitOverlayType::status), 3u);
    EXPECT_EQ(enumIndex(UnitOverlayType::shield), 5u);
    EXPECT_EQ(displayForm(KillStackStyle::orbitalCharges), "KillStackStyle.orbitalCharges");
    EXPECT_EQ(displayForm(UnitOverlayEventType::removed), "UnitOverlayEventType.removed");
    EXPECT_EQ(enumIndex(UnitOverlayEventType::removed), 2u);
}

}  // namespace
}  // namespace quorvane
