#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QApplication;

namespace quorvane::theme {

// A colour from a 32-bit ARGB value (0xAARRGGBB).
inline QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

// `color` with its alpha replaced by `alpha` (0 to 1).
QColor withAlpha(QColor color, double alpha);

// Channel-by-channel interpolation (alpha included) from a to b by f.
QColor lerp(const QColor& a, const QColor& b, double f);

// The seed of the dark colour scheme (deep purple).
inline constexpr quint32 kSeed = 0xFF673AB7;

// Named colours of the screens (ARGB). Screens take their colours from here by name.
namespace colors {
// Accents of the menu entries.
inline constexpr quint32 accentBlue = 0xFF2196F3;
inline constexpr quint32 accentPurple = 0xFF9C27B0;
inline constexpr quint32 accentOrange = 0xFFFF9800;
inline constexpr quint32 accentGreen = 0xFF4CAF50;
inline constexpr quint32 accentTeal = 0xFF009688;
inline constexpr quint32 accentGrey = 0xFF9E9E9E;
inline constexpr quint32 accentDeepPurple = kSeed;
inline constexpr quint32 accentCyan = 0xFF00BCD4;
// The night-sky purples shared by the splash scene and the main menu.
inline constexpr quint32 skyTop = 0xFF311B92;
inline constexpr quint32 skyTopShifted = 0xFF4527A0;
inline constexpr quint32 glow = 0xFF7E57C2;
inline constexpr quint32 lavender = 0xFF9575CD;
inline constexpr quint32 lightLavender = 0xFFB39DDB;
inline constexpr quint32 paleLavender = 0xFFD1C4E9;
inline constexpr quint32 titleText = 0xFFEDE7F6;
inline constexpr quint32 badgeFill = 0xFF512DA8;
inline constexpr quint32 secondaryText = 0xFF9E9E9E;
inline constexpr quint32 developerText = 0xFFFFB74D;
// A story episode won (its completion title and button).
inline constexpr quint32 amber = 0xFFFFB300;
// A switched-off control.
inline constexpr quint32 offBorder = 0xFF616161;
inline constexpr quint32 offFill = 0xFF212121;
inline constexpr quint32 offIcon = 0xFF757575;
// The keyboard focus ring.
inline constexpr quint32 focusRing = 0xFFE1BEE7;
// The title bar every pushed page shows at its top: its fill, its lower edge, the title and the back arrow.
inline constexpr quint32 pageBar = 0xFF1D1533;
inline constexpr quint32 pageBarEdge = 0x667E57C2;
inline constexpr quint32 pageTitle = titleText;
// The online hub: its backdrop, the accent of the chosen deck and the main buttons, the slate greys of
// borders and quiet texts, a missing deck part, the rejoin banner and the profile's chips.
inline constexpr quint32 hubBackground = 0xFF14101F;
inline constexpr quint32 hubAccent = 0xFF7C4DFF;
inline constexpr quint32 slateBorder = 0xFF455A64;
inline constexpr quint32 slateText = 0xFF90A4AE;
inline constexpr quint32 lightSlateText = 0xFFB0BEC5;
inline constexpr quint32 entryFill = 0x08FFFFFF;
inline constexpr quint32 profileFill = 0x0EFFFFFF;
inline constexpr quint32 bannerFill = 0x28FF9800;
inline constexpr quint32 missingText = 0xFFEF5350;
inline constexpr quint32 warningOrange = accentOrange;
inline constexpr quint32 warningText = developerText;
inline constexpr quint32 rejoinButton = 0xFFF57C00;
inline constexpr quint32 ratingChip = 0xFFFFC107;
inline constexpr quint32 rankChip = accentCyan;
// The online screens' refusals and errors, their Retry and Cancel buttons, a joined player, the login page's
// backdrop, heading icon, fields, submit button and error box.
inline constexpr quint32 errorText = missingText;
inline constexpr quint32 retryButton = 0xFF3949AB;
inline constexpr quint32 cancelButton = 0xFF616161;
inline constexpr quint32 joinedText = 0xFF81C784;
inline constexpr quint32 loginBackground = 0xFF121A1F;
inline constexpr quint32 loginIcon = 0xFF7986CB;
inline constexpr quint32 fieldFill = 0xFF1E272C;
inline constexpr quint32 submitButton = 0xFF1E88E5;
inline constexpr quint32 errorBoxText = 0xFFFFCDD2;
inline constexpr quint32 errorBoxFill = 0x5AB71C1C;
inline constexpr quint32 errorBoxBorder = 0xFFE53935;
// The lobby list: a card's outline and fill, the host's initial, its rating chip, its age, the Join button,
// the scroll bar's handle and the grey of an empty list's Refresh.
inline constexpr quint32 cardOutline = 0x40FFFFFF;
inline constexpr quint32 cardFill = 0x20FFFFFF;
inline constexpr quint32 initialFill = 0xFF5C6BC0;
inline constexpr quint32 ratingChipFill = 0x28FFC107;
inline constexpr quint32 quietText = 0xFF78909C;
inline constexpr quint32 joinButton = 0xFF388E3C;
inline constexpr quint32 scrollHandle = 0x46FFFFFF;
inline constexpr quint32 plainButton = 0xFF424242;
// The LAN screens: the join page's blue (backdrop, list, fields, spinner, found games) and the host page's
// green (backdrop, address box, spinner, the joined player), the host's error text and its Start button.
inline constexpr quint32 lanJoinBackdrop = 0xFF0D47A1;
inline constexpr quint32 lanBlue = 0xFF1E88E5;
inline constexpr quint32 lanListFill = 0x0FFFFFFF;
inline constexpr quint32 lanListHover = 0x3C1E88E5;
inline constexpr quint32 lanListDivider = 0xFF263238;
inline constexpr quint32 lanFieldFill = 0x14FFFFFF;
inline constexpr quint32 lanSpinner = 0xFF42A5F5;
inline constexpr quint32 lanGameIcon = 0xFF90CAF9;
inline constexpr quint32 lanErrorBoxFill = 0x78B71C1C;
inline constexpr quint32 lanHostBackdrop = 0xFF1B5E20;
inline constexpr quint32 lanHostGreen = 0xFF66BB6A;
inline constexpr quint32 lanJoinedText = 0xFFA5D6A7;
inline constexpr quint32 lanHostErrorText = 0xFFEF9A9A;
inline constexpr quint32 startButton = joinButton;
// The story's list of episodes: its lilac labels and the rule under a chapter, grey details, the demo note
// (amber text on an orange box), and the dialog's Play and Skip buttons.
inline constexpr quint32 storyLilac = 0xFFCE93D8;
inline constexpr quint32 storyRule = 0xFF4A148C;
inline constexpr quint32 storyDetail = 0xFFBDBDBD;
inline constexpr quint32 storyNote = 0xFFFFCC80;
inline constexpr quint32 storyPlayButton = 0xFF7B1FA2;
inline constexpr quint32 storySkipButton = 0xFFE65100;
inline constexpr quint32 white = 0xFFFFFFFF;
inline constexpr quint32 black = 0xFF000000;
// The backdrop of the online screens below the hub (the top of its gradient).
inline constexpr quint32 onlineBackdrop = 0xFF1A237E;
// The plain backdrop of the development pages.
inline constexpr quint32 devBackground = 0xFF121212;
// The backdrop of the story's list of episodes.
inline constexpr quint32 storyBackground = 0xFF120A1E;
// The text of a worded button on a title bar.
inline constexpr quint32 barButtonText = 0xFFE0E0E0;
inline constexpr quint32 transparent = 0x00000000;
}  // namespace colors

// Type sizes in pixels.
namespace type {
inline constexpr double pageTitle = 20;  // the title of a page's title bar
inline constexpr double pageIcon = 24;   // the back arrow and the other icons of a title bar
inline constexpr double heading = 26;    // a page's own large heading
inline constexpr double section = 18;    // a section's heading
inline constexpr double name = 20;       // a player's name on a profile
inline constexpr double lead = 16;       // a line that stands out from running text
inline constexpr double body = 15;       // running text
inline constexpr double detail = 13;     // a line of details under a name
inline constexpr double small = 12;      // the parts of a list entry
}  // namespace type

// A colour (ARGB) as a style sheet writes it: "rgba(r, g, b, a)".
QString css(quint32 argb);

// Fusion style with a dark palette derived from the seed colour.
void apply(QApplication& application);

// Registers the packaged display font and makes sure the icon font can be found. Safe to call again.
void loadFonts();

// The display font family used for numerals and headings ("Cinzel").
inline constexpr const char* kDisplayFamily = "Cinzel";
QFont displayFont(double pixelSize, int weight = 400);
// The application's default family at a pixel size (cut to a whole pixel), plain or bold.
QFont plainFont(double pixelSize, bool bold = false);

// The icon font ("Material Icons") at a pixel size; draw an icon with its code point.
QFont iconFont(double pixelSize);
inline QString icon(char16_t codePoint) {
    return QString(QChar(codePoint));
}
// An icon of the icon font drawn in `color`, for buttons that take a QIcon.
QIcon iconImage(char16_t codePoint, const QColor& color);
// The same for a checkable button: drawn in `off` while unchecked and in `on` while checked.
QIcon toggleIconImage(char16_t codePoint, const QColor& off, const QColor& on);

// Code points of the icons the shell uses.
namespace icons {
inline constexpr char16_t lan = 0xe8be;  // settings_ethernet
inline constexpr char16_t cloud = 0xe2bd;
inline constexpr char16_t book = 0xe865;
inline constexpr char16_t dashboard = 0xe871;
inline constexpr char16_t personOutline = 0xe7ff;
inline constexpr char16_t settings = 0xe8b8;
inline constexpr char16_t gameController = 0xe338;  // videogame_asset
inline constexpr char16_t bug = 0xe868;
inline constexpr char16_t robot = 0xe859;  // android
inline constexpr char16_t flask = 0xea4b;  // science
inline constexpr char16_t tethering = 0xe1e2;
inline constexpr char16_t crescentMoon = 0xe3a8;  // brightness_3
inline constexpr char16_t volumeUp = 0xe050;
inline constexpr char16_t volumeOff = 0xe04f;
inline constexpr char16_t musicNote = 0xe405;
inline constexpr char16_t musicOff = 0xe440;
inline constexpr char16_t stars = 0xe8d0;
inline constexpr char16_t arrowForward = 0xe5e1;  // arrow_forward_ios
inline constexpr char16_t chevronRight = 0xe5cc;
inline constexpr char16_t arrowBack = 0xe5c4;
inline constexpr char16_t viewCompact = 0xe42b;
inline constexpr char16_t aspectRatio = 0xe85b;
inline constexpr char16_t equalizer = 0xe01d;
inline constexpr char16_t brush = 0xe3ae;
inline constexpr char16_t fullscreen = 0xe5d0;
inline constexpr char16_t fullscreenExit = 0xe5d1;
inline constexpr char16_t highQuality = 0xe024;
inline constexpr char16_t screenRotation = 0xe1c1;
inline constexpr char16_t mouse = 0xe323;
inline constexpr char16_t shapeLine = 0xe3c2;  // gesture
inline constexpr char16_t gamepad = 0xe30f;
inline constexpr char16_t keyboard = 0xe312;
inline constexpr char16_t person = 0xe7fd;
inline constexpr char16_t accountCircle = 0xe853;
inline constexpr char16_t logout = 0xe879;  // exit_to_app
inline constexpr char16_t info = 0xe88e;
inline constexpr char16_t code = 0xe86f;
inline constexpr char16_t copyright = 0xe90c;
inline constexpr char16_t refresh = 0xe5d5;
inline constexpr char16_t save = 0xe161;
inline constexpr char16_t dashboardCustomize = 0xe871;
inline constexpr char16_t swapHoriz = 0xe8d4;
inline constexpr char16_t swapVert = 0xe8d5;
inline constexpr char16_t tune = 0xe429;
}  // namespace icons

}  // namespace quorvane::theme
