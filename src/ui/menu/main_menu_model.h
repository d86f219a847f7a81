#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include <QRectF>
#include <QSizeF>

#include "content/app_mode_config.h"
#include "ui/theme.h"

namespace quorvane {

// The view logic of the main menu, callable without a window.

// One large mode button: translated label and subtitle, icon, accent colour (ARGB), the route it pushes
// (empty for the gameplay demo, which opens the game setup dialog) and which entry animation (1..6)
// brings it in.
struct MenuButtonEntry {
    std::string labelKey;
    std::string subtitleKey;
    char16_t icon;
    quint32 accent;
    std::string route;
    int entryAnimation;
    bool isGameplayDemo = false;
};

// One small button of the developer block: its label's translation key, icon, accent and route.
struct SmallMenuButtonEntry {
    const char* labelKey;
    char16_t icon;
    quint32 accent;
    const char* route;
};

namespace menu_accent {
inline constexpr quint32 blue = theme::colors::accentBlue;
inline constexpr quint32 purple = theme::colors::accentPurple;
inline constexpr quint32 orange = theme::colors::accentOrange;
inline constexpr quint32 green = theme::colors::accentGreen;
inline constexpr quint32 teal = theme::colors::accentTeal;
inline constexpr quint32 grey = theme::colors::accentGrey;
inline constexpr quint32 deepPurple = theme::colors::accentDeepPurple;
inline constexpr quint32 cyan = theme::colors::accentCyan;
}  // namespace menu_accent

// The mode buttons of a build: six in debug and release, seven in demo (the gameplay demo first and the
// story demo in place of the story mode; the seventh comes in with the sixth).
std::vector<MenuButtonEntry> mainMenuButtons(AppMode mode);

// The developer block's small buttons: "AI vs AI" and "Scenarios" side by side, then "Online Bot Test".
const std::array<SmallMenuButtonEntry, 3>& developerButtons();

// The scale factor s of the menu: the safe-area height over 800, held within 0.5..1.
double mainMenuScale(double safeHeight);
inline bool showsSubtitles(double scale) {
    return scale > 0.6;
}

// The version line: the translated version, followed by "-demo" in the demo build only.
QString mainMenuVersionLine(AppMode mode);

// Values of the entry animations at entry-controller value t.
struct MenuEntryValues {
    double logoFade, logoScale, titleFade, titleSlide;
    std::array<double, 6> buttons;
    double debugSection;
};
MenuEntryValues menuEntryValues(double t);

// Values of the exit animations at exit-controller value t.
struct MenuExitValues {
    double debugFade, buttonsFade, uiFade;
};
MenuExitValues menuExitValues(double t);

// The top colour of the background gradient for the background controller's value.
quint32 menuBackgroundTop(double background);

// Where everything of the main menu lies in a window of `size`, at rest (the entry animation moves the
// mode buttons and the developer block down from here). Glows spill over these boxes; `logoGlow` holds
// the logo's.
struct MainMenuLayout {
    double scale = 1.0;
    QRectF logo;      // the logo's circle
    QRectF logoGlow;  // everything the logo's glow may touch
    QRectF title;
    QRectF badge;  // the demo badge's row; empty outside the demo build
    std::vector<QRectF> modeButtons;
    bool hasDeveloperBlock = false;
    QRectF developerHeading;
    QRectF debugGameplay;
    std::array<QRectF, 3> developerButtons{};
    QRectF version;
    QRectF returnToStars;
    std::array<QRectF, 2> muteSwitches{};  // sound effects, music
};
MainMenuLayout mainMenuLayout(QSizeF size, AppMode mode);

}  // namespace quorvane
