/*
 * Works out what the main menu holds and where it lies, as functions of the build mode, the window
 * size and the animation values. The button tables fix the order of the entries, and
 * mainMenuLayout() gives rectangles in that same order, so a caller pairs the two by index.
 * menuEntryValues() and menuExitValues() turn one controller value into the staggered fades and
 * slides of the parts. Nothing but the constant developer table is kept here between calls.
 */
#include "ui/menu/main_menu_model.h"

#include <algorithm>

#include "ui/shell/easing.h"
#include "ui/shell/localization.h"
#include "ui/theme.h"

namespace quorvane {

std::vector<MenuButtonEntry> mainMenuButtons(AppMode mode) {
    namespace icons = theme::icons;
    using namespace menu_accent;
    // The number near the end of an entry is a 1-based index into the six button values of
    // MenuEntryValues, so it must stay within 1..6; that is why the seventh demo entry repeats 6.
    if (mode == AppMode::demo) {
        return {
            {"main_menu.gameplay_demo", "main_menu.gameplay_demo_subtitle", icons::gameController, deepPurple, "", 1,
             true},
            {"main_menu.lan_play", "main_menu.lan_play_subtitle", icons::lan, blue, "/lan-mode", 2},
            {"main_menu.online_play", "main_menu.online_play_subtitle", icons::cloud, purple, "/online-mode", 3},
            {"main_menu.story_demo", "main_menu.story_demo_subtitle", icons::book, orange, "/story-mode", 4},
            {"main_menu.deck_builder", "main_menu.deck_builder_subtitle", icons::dashboard, green, "/deck-builder", 5},
            {"main_menu.avatar_builder", "main_menu.avatar_builder_subtitle", icons::personOutline, teal,
             "/avatar-builder", 6},
            {"main_menu.settings", "main_menu.settings_subtitle", icons::settings, grey, "/settings", 6},
        };
    }
    return {
        {"main_menu.lan_play", "main_menu.lan_play_subtitle", icons::lan, blue, "/lan-mode", 1},
        {"main_menu.online_play", "main_menu.online_play_subtitle", icons::cloud, purple, "/online-mode", 2},
        {"main_menu.story_mode", "main_menu.story_mode_subtitle", icons::book, orange, "/story-mode", 3},
        {"main_menu.deck_builder", "main_menu.deck_builder_subtitle", icons::dashboard, green, "/deck-builder", 4},
        {"main_menu.avatar_builder", "main_menu.avatar_builder_subtitle", icons::personOutline, teal, "/avatar-builder",
         5},
        {"main_menu.settings", "main_menu.settings_subtitle", icons::settings, grey, "/settings", 6},
    };
}

// The order matters to mainMenuLayout(): its first two rectangles are half width and the third is
// full width.
const std::array<SmallMenuButtonEntry, 3>& developerButtons() {
    static const std::array<SmallMenuButtonEntry, 3> buttons = {{
        {"main_menu.ai_vs_ai", theme::icons::robot, menu_accent::purple, "/ai-vs-ai"},
        {"main_menu.scenarios", theme::icons::flask, menu_accent::teal, "/scenario-test"},
        {"main_menu.online_bot_test", theme::icons::tethering, menu_accent::cyan, "/online-bot-test"},
    }};
    return buttons;
}

double mainMenuScale(double safeHeight) {
    // A height of 720 gives 0.9; 400 and below give 0.5, 800 and above give 1.
    return std::clamp(safeHeight / 800.0, 0.5, 1.0);
}

QString mainMenuVersionLine(AppMode mode) {
    QString line = i18n("app.version");
    if (mode == AppMode::demo)
        line += QString::fromUtf8(appModeVersionSuffix(mode).data());
    return line;
}

MenuEntryValues menuEntryValues(double t) {
    MenuEntryValues v{};
    v.logoFade = intervalValue(t, 0.0, 0.3, easing::easeOut);
    v.logoScale = tweenValue(t, 0.8, 1.0, 0.0, 0.35, easing::easeOutBack);
    v.titleFade = intervalValue(t, 0.15, 0.4, easing::easeOut);
    v.titleSlide = tweenValue(t, 15.0, 0.0, 0.15, 0.45, easing::easeOutCubic);
    for (std::size_t i = 0; i < v.buttons.size(); ++i) {
        // Each button starts 0.05 after the one before and takes 0.25, so the first runs from 0.25
        // to 0.5 and the sixth from 0.5 to 0.75.
        double begin = 0.25 + 0.05 * static_cast<double>(i);
        v.buttons[i] = intervalValue(t, begin, begin + 0.25, easing::easeOutCubic);
    }
    v.debugSection = intervalValue(t, 0.55, 0.9, easing::easeOut);
    return v;
}

// The parts leave in overlapping turns: the debug value is gone at 0.25, the buttons at 0.5 and
// the rest of the interface at 0.7.
MenuExitValues menuExitValues(double t) {
    return {tweenValue(t, 1.0, 0.0, 0.0, 0.25, easing::easeOut), tweenValue(t, 1.0, 0.0, 0.1, 0.5, easing::easeOut),
            tweenValue(t, 1.0, 0.0, 0.2, 0.7, easing::easeInOut)};
}

quint32 menuBackgroundTop(double background) {
    // The value is weighted by 0.3, so at 1 the colour has gone 30% of the way to the shifted one.
    return theme::lerp(theme::argb(theme::colors::skyTop), theme::argb(theme::colors::skyTopShifted), 0.3 * background)
        .rgba();
}

MainMenuLayout mainMenuLayout(QSizeF size, AppMode mode) {
    MainMenuLayout layout;
    const double w = size.width(), h = size.height();
    const double s = mainMenuScale(h);
    layout.scale = s;

    // A column of at most 450: header (2 parts), mode buttons (5), developer block (3) or a space (1), then
    // the version line.
    const double columnWidth = std::max(0.0, std::min(450.0, w - 32.0));
    const double left = (w - columnWidth) / 2;
    const double versionHeight = 28 * s;
    const double top = 16 * s;
    const double bottomPad = 72 * s;
    layout.hasDeveloperBlock = mode == AppMode::debug;
    // For 1280 by 720 in release, s is 0.9 and available is 720 - 14.4 - 64.8 - 25.2 = 615.6.
    const double available = std::max(0.0, h - top - bottomPad - versionHeight);
    double y = top;

    // Header: the logo's circle, the title and, in the demo build, the badge, centred as one block. It
    // takes two parts of the height, or what the block needs where two parts are too little (small
    // windows); the other parts share the rest.
    const double iconSize = std::clamp(64 * s, 28.0, 64.0);
    const double circle = iconSize * 1.25;
    const double titleSize = std::max(16.0, 34 * s);
    const double badgeHeight = mode == AppMode::demo ? 22 * s + 6 : 0;
    const double blockHeight = circle + 8 * s + titleSize * 1.3 + badgeHeight;
    const double otherParts = 5.0 + (layout.hasDeveloperBlock ? 3.0 : 1.0);
    // In the same window two of eight parts are 153.9, more than the block's 118.98, so the header
    // takes 153.9 and one part is (615.6 - 153.9) / 6 = 76.95. If the block needs all the height,
    // unit is 0 and the buttons shrink to nothing.
    const double headerHeight = std::min(available, std::max(2 * available / (otherParts + 2), blockHeight));
    const double unit = (available - headerHeight) / otherParts;
    const QRectF header(left, y, columnWidth, headerHeight);
    const double by = header.center().y() - blockHeight / 2;
    layout.logo = QRectF(header.center().x() - circle / 2, by, circle, circle);
    // The outer glow reaches (20 s) beyond the circle plus two blur deviations (30 s each); the entry's
    // ease-out-back lets the logo overshoot its size a little.
    const double glowMargin = 80 * s + circle * 0.1 + 2;
    layout.logoGlow = layout.logo.adjusted(-glowMargin, -glowMargin, glowMargin, glowMargin);
    layout.title = QRectF(left, by + circle + 8 * s, columnWidth, titleSize * 1.3);
    if (mode == AppMode::demo)
        layout.badge = QRectF(left, layout.title.bottom() + 6, columnWidth, 22 * s);
    y += headerHeight;

    // Mode buttons, spread evenly over their five parts.
    const std::size_t count = mainMenuButtons(mode).size();
    const double slot = 5 * unit / static_cast<double>(count);
    // Here slot is 5 * 76.95 / 6 = 64.125 and the button 56.925 high. The cap of 76 s limits it in
    // tall windows, and the max keeps it from going negative when slot is under 8 s.
    const double buttonHeight = std::max(0.0, std::min(slot - 8 * s, 76 * s));
    for (std::size_t i = 0; i < count; ++i) {
        layout.modeButtons.emplace_back(left, y + slot * static_cast<double>(i) + (slot - buttonHeight) / 2,
                                        columnWidth, buttonHeight);
    }
    y += 5 * unit;

    if (layout.hasDeveloperBlock) {
        const double block = 3 * unit;
        const double headingHeight = block * 0.16;
        layout.developerHeading = QRectF(left, y, columnWidth, headingHeight);
        // Three rows share what the heading leaves. A box is 8 s lower than its row and starts 4 s
        // into it, which puts 8 s between boxes.
        const double rowHeight = (block - headingHeight) / 3.0;
        const double boxHeight = std::max(0.0, rowHeight - 8 * s);
        layout.debugGameplay = QRectF(left, y + headingHeight + 4 * s, columnWidth, boxHeight);
        const double gap = 8 * s;
        const double half = (columnWidth - gap) / 2;
        const double rowTop = layout.debugGameplay.bottom() + 8 * s;
        layout.developerButtons = {QRectF(left, rowTop, half, boxHeight),
                                   QRectF(left + half + gap, rowTop, half, boxHeight),
                                   QRectF(left, rowTop + rowHeight, columnWidth, boxHeight)};
        y += block;
    } else {
        y += unit;
    }
    // The parts add up to available, so y is now h - bottomPad - versionHeight whatever the mode,
    // 630 in the example.
    layout.version = QRectF(left, y, columnWidth, versionHeight);

    // Over the column: "Return to Stars" bottom left, the two mute switches bottom right, 16 from the edges.
    layout.returnToStars = QRectF(16, h - 16 - 40, 190, 40);
    layout.muteSwitches = {QRectF(w - 16 - 88, h - 16 - 40, 40, 40), QRectF(w - 16 - 40, h - 16 - 40, 40, 40)};
    return layout;
}

}  // namespace quorvane
