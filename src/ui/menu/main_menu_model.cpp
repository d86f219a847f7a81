#include "ui/menu/main_menu_model.h"

#include <algorithm>

#include "ui/shell/easing.h"
#include "ui/shell/localization.h"
#include "ui/theme.h"

namespace quorvane {

std::vector<MenuButtonEntry> mainMenuButtons(AppMode mode) {
    namespace icons = theme::icons;
    using namespace menu_accent;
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
        {"main_menu.avatar_builder", "main_menu.avatar_builder_subtitle", icons::personOutline, teal,
         "/avatar-builder", 5},
        {"main_menu.settings", "main_menu.settings_subtitle", icons::settings, grey, "/settings", 6},
    };
}

const std::array<SmallMenuButtonEntry, 3>& developerButtons() {
    static const std::array<SmallMenuButtonEntry, 3> buttons = {{
        {"AI vs AI", theme::icons::robot, menu_accent::purple, "/ai-vs-ai"},
        {"Scenarios", theme::icons::flask, menu_accent::teal, "/scenario-test"},
        {"Online Bot Test", theme::icons::tethering, menu_accent::cyan, "/online-bot-test"},
    }};
    return buttons;
}

double mainMenuScale(double safeHeight) { return std::clamp(safeHeight / 800.0, 0.5, 1.0); }

QString mainMenuVersionLine(AppMode mode) {
    QString line = i18n("app.version");
    if (mode == AppMode::demo) line += QString::fromUtf8(appModeVersionSuffix(mode).data());
    return line;
}

MenuEntryValues menuEntryValues(double t) {
    MenuEntryValues v{};
    v.logoFade = intervalValue(t, 0.0, 0.3, easing::easeOut);
    v.logoScale = tweenValue(t, 0.8, 1.0, 0.0, 0.35, easing::easeOutBack);
    v.titleFade = intervalValue(t, 0.15, 0.4, easing::easeOut);
    v.titleSlide = tweenValue(t, 15.0, 0.0, 0.15, 0.45, easing::easeOutCubic);
    for (std::size_t i = 0; i < v.buttons.size(); ++i) {
        double begin = 0.25 + 0.05 * static_cast<double>(i);
        v.buttons[i] = intervalValue(t, begin, begin + 0.25, easing::easeOutCubic);
    }
    v.debugSection = intervalValue(t, 0.55, 0.9, easing::easeOut);
    return v;
}

MenuExitValues menuExitValues(double t) {
    return {tweenValue(t, 1.0, 0.0, 0.0, 0.25, easing::easeOut), tweenValue(t, 1.0, 0.0, 0.1, 0.5, easing::easeOut),
            tweenValue(t, 1.0, 0.0, 0.2, 0.7, easing::easeInOut)};
}

quint32 menuBackgroundTop(double background) {
    return theme::lerp(theme::argb(0xFF311B92), theme::argb(0xFF4527A0), 0.3 * background).rgba();
}

}  // namespace quorvane
