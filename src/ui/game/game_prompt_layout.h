#pragma once

#include <QRectF>
#include <QSizeF>

namespace quorvane {

// The shades of one palette colour that the banners use (ARGB).
struct PromptPalette {
    quint32 shade200 = 0;
    quint32 shade300 = 0;
    quint32 base = 0;
    quint32 shade600 = 0;
    quint32 shade700 = 0;
    quint32 shade800 = 0;
    quint32 shade900 = 0;
};

namespace promptPalettes {
inline constexpr PromptPalette blueGrey{0, 0xFF90A4AE, 0xFF607D8B, 0, 0xFF455A64, 0, 0xFF263238};
inline constexpr PromptPalette green{0, 0xFF81C784, 0xFF4CAF50, 0xFF43A047, 0xFF388E3C, 0, 0xFF1B5E20};
inline constexpr PromptPalette cyan{0, 0xFF4DD0E1, 0xFF00BCD4, 0, 0xFF0097A7, 0, 0xFF006064};
inline constexpr PromptPalette amber{0xFFFFE082, 0xFFFFD54F, 0xFFFFC107, 0, 0xFFFFA000, 0xFFFF8F00, 0xFFFF6F00};
inline constexpr PromptPalette indigo{0xFF9FA8DA, 0xFF7986CB, 0xFF3F51B5, 0, 0xFF303F9F, 0, 0xFF1A237E};
inline constexpr PromptPalette purple{0, 0xFFBA68C8, 0xFF9C27B0, 0, 0xFF7B1FA2, 0, 0xFF4A148C};
inline constexpr PromptPalette deepPurple{0, 0xFF9575CD, 0xFF673AB7, 0, 0, 0, 0};
inline constexpr PromptPalette blue{0, 0xFF64B5F6, 0xFF2196F3, 0, 0, 0xFF1565C0, 0};
inline constexpr PromptPalette red{0, 0xFFE57373, 0xFFF44336, 0, 0, 0xFFC62828, 0};
inline constexpr PromptPalette grey{0, 0, 0xFF9E9E9E, 0, 0xFF616161, 0, 0};
inline constexpr PromptPalette teal{0, 0xFF4DB6AC, 0xFF009688, 0, 0xFF00796B, 0, 0xFF004D40};
}  // namespace promptPalettes

// The two scale factors of the banners for a body W by H: the width scale sw = clamp(W / 800, 0.5, 1) and
// the banner scale s = min(sw, clamp(H / 900, 0.5, 1)).
struct BannerScale {
    double sw = 1;
    double s = 1;
    static BannerScale of(QSizeF body);
};

// The measures of a centred banner at banner scale s.
struct CenteredBannerMetrics {
    double width;
    double paddingX;
    double paddingY;
    double radius;
    double border;
    double iconSize;
    double iconGap;
    double titleSize;
    double titleGap;
    double subtitleSize;
    double shadowSpread;
    double shadowBlur;
    static CenteredBannerMetrics at(double s);
};

// The measures of the mulligan card for a body W by H.
struct MulliganCardMetrics {
    bool compact;  // H < 500 or W < 500: no icon, stacked buttons
    double maxWidth;
    double maxHeight;
    double radius;
    double border;
    double iconSize;
    double iconGap;
    double titleSize;
    double titleGap;
    double subtitleSize;
    double buttonsGap;     // above the buttons
    double buttonSpacing;  // between the buttons (half when stacked)
    double buttonIconSize;
    double buttonLabelSize;
    double buttonPaddingX;
    double buttonPaddingY;
    double buttonRadius;
    double paddingX;
    double paddingY;
    double shadowSpread;
    double shadowBlur;
    static MulliganCardMetrics of(QSizeF body);
};

// The measures of the targeting strip across the top of the body for a body W wide.
struct TargetingStripMetrics {
    bool compact;  // W < 600: the bare name, no count badge, "X"
    double paddingX;
    double paddingY;
    double gap;
    double iconSize;
    double labelSize;
    double badgeSize;
    double cancelIconSize;
    double cancelLabelSize;
    static TargetingStripMetrics of(QSizeF body);
};

// Where the battle-phase banner of a given size stands, away from the acting unit at (row, column): at the
// bottom, its bottom edge clamp(H × hand / (hand + game), 60, 200) above the body's, for a unit in rows 0
// to 7, else 8 px below the top; 8 px from the left for a unit in columns 8 to 14, else its right edge
// the action panel's width + 8 px from the body's right edge.
QRectF battleBannerRect(QSizeF body, QSizeF banner, int row, int column, double actionPanelWidth, int handAreaFlex,
                        int gameAreaFlex);

// The targeting strip's box: across the top of the body from its left edge to the action panel.
QRectF targetingStripRect(QSizeF body, double actionPanelWidth, double height);

}  // namespace quorvane
