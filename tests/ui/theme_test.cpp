// The theme's helpers that stand in for colours and sizes spelled out where they are used: a colour with another
// alpha, as a QColor and as an ARGB value, and the font size a style sheet sets.

#include "ui/theme.h"

#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

TEST(ThemeTest, AnotherAlphaKeepsTheColourAndReplacesOnlyTheAlpha) {
    struct Case {
        quint32 color;
        int alpha;
        quint32 expected;
    };
    for (const Case& c : {Case{0xFF2196F3, 0x4D, 0x4D2196F3}, Case{0x80123456, 0xFF, 0xFF123456},
                          Case{0xFFFFFFFF, 0, 0x00FFFFFF}, Case{0x00000000, 0x8A, 0x8A000000}}) {
        EXPECT_EQ(theme::argbWithAlpha(c.color, static_cast<quint32>(c.alpha)), c.expected) << std::hex << c.color;
        const QColor color = theme::argb(c.color, c.alpha);
        const QColor spelled(qRed(c.color), qGreen(c.color), qBlue(c.color), c.alpha);
        EXPECT_EQ(color, spelled) << std::hex << c.color;
        EXPECT_EQ(color.rgba(), c.expected) << std::hex << c.color;
    }
}

TEST(ThemeTest, AStyleSheetFontSizeIsWrittenInWholePixelsOrPoints) {
    EXPECT_EQ(theme::fontSize(theme::type::control).toStdString(), "font-size: 14px;");
    EXPECT_EQ(theme::fontSize(theme::type::timer).toStdString(), "font-size: 44px;");
    EXPECT_EQ(theme::fontSizePoints(theme::type::settingsTitlePoints).toStdString(), "font-size: 18pt;");
}

}  // namespace
}  // namespace quorvane::testing
