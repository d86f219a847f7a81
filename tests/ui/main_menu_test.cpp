/*
 * Tests the main menu on two levels: the plain functions that turn an app mode, a size or an
 * animation value into buttons, scales and rectangles, and the screen widget itself. The model and
 * layout tests build no widget. The widget tests share a fixture that stops the clock's automatic
 * advance, so a test moves time itself before it looks at navigation or at the start-up notice.
 * Two of them put the menu on a Router, because only there can a pressed entry be seen to change
 * the route.
 */
#include "ui/menu/main_menu_screen.h"

#include <filesystem>
#include <functional>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "content/database_fixture.h"
#include "content/database_helper.h"
#include "content/database_initializer.h"
#include "foundation/app_paths.h"
#include "ui/settings/settings_widgets.h"
#include "ui/shell/localization.h"
#include "ui/shell/router.h"
#include "ui_test_fixture.h"

namespace quorvane {
namespace {

// Keeps the order of mainMenuButtons, so comparing the result with a list checks the order of the
// buttons as well as which ones there are.
std::vector<std::string> routesOf(AppMode mode) {
    std::vector<std::string> routes;
    for (const MenuButtonEntry& button : mainMenuButtons(mode))
        routes.push_back(button.route);
    return routes;
}

TEST(MainMenuModelTest, ModeButtonsDependOnTheBuild) {
    std::vector<std::string> regular = {"/lan-mode",     "/online-mode",    "/story-mode",
                                        "/deck-builder", "/avatar-builder", "/settings"};
    EXPECT_EQ(routesOf(AppMode::debug), regular);
    EXPECT_EQ(routesOf(AppMode::release), regular);

    std::vector<MenuButtonEntry> demo = mainMenuButtons(AppMode::demo);
    // Fatal on purpose: the lines below index up to demo[6], which would read past the end of a
    // shorter list.
    ASSERT_EQ(demo.size(), 7u);
    EXPECT_TRUE(demo[0].isGameplayDemo);
    EXPECT_EQ(demo[3].labelKey, "main_menu.story_demo");
    EXPECT_EQ(demo[5].entryAnimation, 6);
    EXPECT_EQ(demo[6].entryAnimation, 6);  // settings comes in with the sixth button
}

TEST(MainMenuModelTest, ScaleHidesSubtitlesAtOrBelowFourHundredEighty) {
    struct Case {
        double height, scale;
        bool subtitles;
    };
    // The scale is height / 800 held between 0.5 and 1.0: 300 would give 0.375 and is raised to
    // 0.5, 480 gives 0.6, 481 gives 0.60125, and 1200 is capped at 1.0. Subtitles need a scale
    // strictly above 0.6, so 480 and 481 sit on the two sides of the limit.
    for (Case c : {Case{300, 0.5, false}, Case{400, 0.5, false}, Case{480, 0.6, false}, Case{481, 0.60125, true},
                   Case{800, 1.0, true}, Case{1200, 1.0, true}}) {
        EXPECT_DOUBLE_EQ(mainMenuScale(c.height), c.scale) << c.height;
        // Feeds in the computed scale, not the literal from the table, so the limit at 480 is
        // tested with the value the division really yields.
        EXPECT_EQ(showsSubtitles(mainMenuScale(c.height)), c.subtitles) << c.height;
    }
}

TEST(MainMenuModelTest, OnlyTheDemoVersionLineHasASuffix) {
    QString version = i18n("app.version");
    EXPECT_EQ(mainMenuVersionLine(AppMode::debug), version);
    EXPECT_EQ(mainMenuVersionLine(AppMode::release), version);
    EXPECT_EQ(mainMenuVersionLine(AppMode::demo), version + "-demo");
}

TEST(MainMenuModelTest, EntryAndExitAnimationsFollowTheirIntervals) {
    MenuEntryValues start = menuEntryValues(0.0);
    EXPECT_EQ(start.logoScale, 0.8);
    EXPECT_EQ(start.titleSlide, 15.0);
    MenuEntryValues mid = menuEntryValues(0.5);
    EXPECT_EQ(mid.buttons[0], 1.0);  // button 1 ends at 0.5
    EXPECT_EQ(mid.buttons[5], 0.0);  // button 6 runs 0.5..0.75
    // 0.6 lies inside button 6's interval, so its value has left 0.0. Only the sign is checked,
    // which leaves the easing curve free to change.
    EXPECT_GT(menuEntryValues(0.6).buttons[5], 0.0);
    EXPECT_EQ(mid.debugSection, 0.0);
    EXPECT_EQ(menuEntryValues(0.9).debugSection, 1.0);
    // Exit values run down to 0.0 in stages: at 0.5 the debug and button fades are finished while
    // uiFade still has some way to go, and by 0.7 that one has ended too.
    MenuExitValues exit = menuExitValues(0.5);
    EXPECT_EQ(exit.debugFade, 0.0);
    EXPECT_EQ(exit.buttonsFade, 0.0);
    EXPECT_GT(exit.uiFade, 0.0);
    EXPECT_EQ(menuExitValues(0.7).uiFade, 0.0);
}

class MainMenuScreenTest : public testing::UiTest {
protected:
    MainMenuScreenTest() { time.clock().setAutoAdvance(false); }

    void layOut(MainMenuScreen& menu) { menu.resize(1280, 720); }
    // Entries are found by their displayed text, so callers pass the translated label, or the
    // tooltip in the case of the mute switches.
    bool hasTarget(const MainMenuScreen& menu, const QString& label) { return menu.entry(label) != nullptr; }
};

TEST_F(MainMenuScreenTest, ReturnToStarsLeavesOnce400MillisecondsAfterTheFirstTap) {
    MainMenuScreen menu;
    int navigations = 0;
    menu.setNavigateToSplash([&] { ++navigations; });
    layOut(menu);
    ASSERT_TRUE(menu.activate(i18n("main_menu.return_to_stars")));
    EXPECT_TRUE(menu.isExiting());
    // The taps are 200 ms apart: 200 + 199 = 399 must not navigate yet, and one more millisecond
    // must. A second tap that restarted the wait would move the navigation to 600 and fail here.
    time.clock().advance(200);
    menu.activate(i18n("main_menu.return_to_stars"));  // a second tap during the exit
    time.clock().advance(199);
    EXPECT_EQ(navigations, 0);
    time.clock().advance(1);
    EXPECT_EQ(navigations, 1);
    // Runs well past 600, when a second wait started by the second tap would have ended, to show
    // that the tap added no navigation of its own.
    time.clock().advance(1000);
    EXPECT_EQ(navigations, 1);
}

TEST_F(MainMenuScreenTest, DeveloperBlockOnlyInDebugBuilds) {
    for (AppMode mode : {AppMode::debug, AppMode::release, AppMode::demo}) {
        AppModeConfig::setCurrentForTesting(mode);
        MainMenuScreen menu;
        layOut(menu);
        EXPECT_EQ(hasTarget(menu, i18n("main_menu.ai_vs_ai")), mode == AppMode::debug) << enumName(mode);
        EXPECT_EQ(hasTarget(menu, i18n("debug.gameplay")), mode == AppMode::debug) << enumName(mode);
        EXPECT_EQ(hasTarget(menu, i18n("main_menu.gameplay_demo")), mode == AppMode::demo) << enumName(mode);
    }
}

TEST_F(MainMenuScreenTest, MuteSwitchesFlipAndChangeTheirTooltips) {
    MainMenuScreen menu;
    layOut(menu);
    ASSERT_TRUE(menu.activate("Mute Music"));
    EXPECT_TRUE(SoundControls::instance().isMusicMuted());
    // The two switches are independent: muting the music must leave the effects as they were.
    EXPECT_FALSE(SoundControls::instance().isSfxMuted());
    layOut(menu);
    EXPECT_TRUE(hasTarget(menu, "Unmute Music"));
    EXPECT_TRUE(hasTarget(menu, "Mute Sound Effects"));
}

TEST(MainMenuLayoutTest, EverythingHasItsPlaceWithoutPainting) {
    struct Case {
        QSizeF size;
        AppMode mode;
    };
    for (Case c :
         {Case{{1280, 720}, AppMode::debug}, Case{{1280, 720}, AppMode::demo}, Case{{1920, 1080}, AppMode::release},
          Case{{640, 360}, AppMode::debug}, Case{{640, 360}, AppMode::demo}}) {
        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()) + " " +
                     std::string(enumName(c.mode)));
        const MainMenuLayout layout = mainMenuLayout(c.size, c.mode);
        const QRectF window(QPointF(0, 0), c.size);
        ASSERT_EQ(layout.modeButtons.size(), mainMenuButtons(c.mode).size());
        EXPECT_EQ(layout.hasDeveloperBlock, c.mode == AppMode::debug);
        // An empty badge rectangle means there is no badge. The column below relies on this to
        // start at the badge in demo mode and at the title otherwise.
        EXPECT_EQ(layout.badge.isEmpty(), c.mode != AppMode::demo);
        // One centred column, top to bottom, of at most 450: title, mode buttons, developer block, version.
        std::vector<QRectF> column = {layout.badge.isEmpty() ? layout.title : layout.badge};
        column.insert(column.end(), layout.modeButtons.begin(), layout.modeButtons.end());
        if (layout.hasDeveloperBlock) {
            column.push_back(layout.debugGameplay);
            // Only the third developer button stands in the column and must be centred. The first
            // two are checked further down just for not overlapping each other.
            column.push_back(layout.developerButtons[2]);
        }
        column.push_back(layout.version);
        for (std::size_t i = 0; i < column.size(); ++i) {
            EXPECT_TRUE(window.contains(column[i])) << i;
            EXPECT_LE(column[i].width(), 450.0);
            EXPECT_DOUBLE_EQ(column[i].center().x(), c.size.width() / 2) << i;
            if (i > 0) {
                // Touching is allowed: QRectF::bottom() is y + height, so a rectangle may begin
                // exactly where the one above ends.
                EXPECT_LE(column[i - 1].bottom(), column[i].top()) << i;
            }
        }
        EXPECT_LE(layout.logo.bottom(), layout.title.top());
        EXPECT_FALSE(layout.developerButtons[0].intersects(layout.developerButtons[1]));
        // The corners, 16 from the edges.
        EXPECT_EQ(layout.returnToStars.bottomLeft(), QPointF(16, c.size.height() - 16));
        // For 1280 by 720 this is (1264, 704). QRectF gives the true corner, x + width and y +
        // height, without the one-pixel offset of the integer QRect.
        EXPECT_EQ(layout.muteSwitches[1].bottomRight(), QPointF(c.size.width() - 16, c.size.height() - 16));
        EXPECT_FALSE(layout.muteSwitches[0].intersects(layout.muteSwitches[1]));
    }
}

// Counts the paint events a widget receives.
class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the watched widget still paints as usual and is merely
        // counted.
        return false;
    }
};

TEST_F(MainMenuScreenTest, ClicksAndKeysReachTheEntriesBeforeAnythingIsPainted) {
    Router router;
    router.resize(1280, 720);
    router.registerRoute("/main-menu", [](const std::any&) { return new MainMenuScreen(); });
    router.registerRoute("/settings", [](const std::any&) { return new QWidget(); });
    router.registerRoute("/deck-builder", [](const std::any&) { return new QWidget(); });
    router.pushNamed("/main-menu");
    auto* menu = static_cast<MainMenuScreen*>(router.currentPage());
    PaintCount count;
    // The filter is declared after the router and so dies before the menu does. Qt drops a
    // destroyed filter object by itself, so the menu is not left with a dangling one.
    menu->installEventFilter(&count);
    router.show();  // the first paint waits for the event loop

    const MainMenuLayout layout = mainMenuLayout(menu->size(), AppModeConfig::current());
    // Settings is the last mode button, so back() finds it. The point comes from the layout
    // function and not from the widget, which makes the click check that both agree.
    const QPoint settings = layout.modeButtons.back().center().toPoint();
    // childAt goes by the children's geometry, so a hit here shows that the entries already have
    // their places before the first paint.
    QWidget* hit = menu->childAt(settings);
    ASSERT_NE(hit, nullptr);
    const QPointF local = hit->mapFrom(menu, settings);
    // The last but one argument is the set of buttons held after the event: left for the press,
    // none for the release.
    QMouseEvent press(QEvent::MouseButtonPress, local, hit->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, local, hit->mapToGlobal(local), Qt::LeftButton, {}, {});
    // sendEvent delivers at once without running the event loop, so no paint can slip in between
    // the press, the release and the count below.
    QCoreApplication::sendEvent(hit, &press);
    QCoreApplication::sendEvent(hit, &release);
    EXPECT_EQ(count.paints, 0);
    EXPECT_EQ(router.currentRouteName(), "/settings");
    router.pop();

    // The entries take the keyboard focus in order, and Enter presses the focused one.
    MainMenuEntry* first = menu->entry(i18n(mainMenuButtons(AppModeConfig::current()).front().labelKey));
    ASSERT_NE(first, nullptr);
    first->setFocus();
    // Without an active window, as on a headless platform, no widget gets the application focus,
    // so that case is accepted as well.
    EXPECT_TRUE(first->hasFocus() || QApplication::focusWidget() == nullptr);
    EXPECT_EQ(first->nextInFocusChain(), menu->entries()[1]);
    MainMenuEntry* deckBuilder = menu->entry(i18n("main_menu.deck_builder"));
    ASSERT_NE(deckBuilder, nullptr);
    EXPECT_EQ(deckBuilder->focusPolicy(), Qt::StrongFocus);
    // The key goes straight to this widget, so the step works even when the window never became
    // active.
    QTest::keyClick(deckBuilder, Qt::Key_Return);
    EXPECT_EQ(router.currentRouteName(), "/deck-builder");
}

TEST_F(MainMenuScreenTest, ModeButtonsPushTheirRoutesAndUnknownScreensStayOnTheMenu) {
    Router router;
    router.resize(1280, 720);
    router.registerRoute("/main-menu", [](const std::any&) { return new MainMenuScreen(); });
    router.registerRoute("/settings", [](const std::any&) {
        auto* page = new QWidget();
        page->setObjectName("settings page");
        return page;
    });
    router.pushNamed("/main-menu");
    auto* menu = static_cast<MainMenuScreen*>(router.currentPage());
    // This router has no LAN route registered, so the press must leave the current route as it
    // was.
    menu->activate(i18n("main_menu.lan_play"));
    EXPECT_EQ(router.currentRouteName(), "/main-menu");
    menu->activate(i18n("main_menu.settings"));
    EXPECT_EQ(router.currentRouteName(), "/settings");
    router.pop();
    // Compares pointers: the menu has to stay alive beneath the settings page and come back as the
    // same object, not be built anew.
    EXPECT_EQ(router.currentPage(), menu);  // the menu as it was
}

// Saved data found damaged by the start-up is named on the main menu, whichever part it is and before any
// screen reads that part; a store of a newer client is named as read-only; a store that reads fine says
// nothing.
TEST_F(MainMenuScreenTest, SavedDataFoundDamagedAtStartUpIsNamedOnTheMenu) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        std::string named;  // empty: no notice
    };
    // Runs one SQL statement on the store over a connection of its own. An ASSERT in here leaves
    // only the lambda. The connection can't be removed inside it while db still refers to it, so
    // the loop does that after the call.
    const auto script = [](const fs::path& file, const char* statement) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("menu_test_script"));
        db.setDatabaseName(QString::fromStdString(file.string()));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QString::fromUtf8(statement))) << statement;
        db.close();
    };
    const std::vector<Case> cases{
        {"a store that reads fine", [](const fs::path&) {}, ""},
        {"a damaged deck page", [](const fs::path& file) { testing::damageTable(file, "local_decks"); },
         "Part of your saved data could not be read: your saved decks."},
        {"no card table", [&](const fs::path& file) { script(file, "DROP TABLE local_card_definitions"); },
         "Part of your saved data could not be read: the stored cards."},
        {"a store of a newer client", [&](const fs::path& file) { script(file, "PRAGMA user_version = 99"); },
         "written by a newer version of Quorvane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir data;
        AppPaths::setLocalAppDataOverride(fs::path(data.path().toStdString()));
        // Comes after the override, so that the next initialize opens a store in this case's
        // temporary folder and not one left from before.
        DatabaseHelper::resetForTests();
        DatabaseInitializer().initialize();  // an earlier run left the store
        // The path has to be read while the store is open. The helper is then reset before the
        // damage, so that the second initialize meets the file as damaged.
        const fs::path file = DatabaseHelper::instance().openedFile();
        DatabaseHelper::resetForTests();
        QSqlDatabase::removeDatabase(QStringLiteral("menu_test_script"));
        c.damage(file);
        QSqlDatabase::removeDatabase(QStringLiteral("menu_test_script"));
        try {
            DatabaseInitializer().initialize();  // this run's start-up
        } catch (const std::exception&) {
            // The start-up goes on without its check, as the client's does.
        }
        MainMenuScreen menu;
        layOut(menu);
        // The fixture's clock stands still, so the entry delay has to be passed by hand before the
        // notice is looked for.
        time.clock().advance(MainMenuScreen::kEntryDelayMs);
        const QLabel* bar = shownMessageBar(&menu);
        if (c.named.empty()) {
            // The streamed text is evaluated only when the check fails, which is when bar is not
            // null, so a missing bar is never dereferenced.
            EXPECT_EQ(bar, nullptr) << bar->text().toStdString();
        } else {
            ASSERT_NE(bar, nullptr);
            EXPECT_TRUE(bar->text().contains(QString::fromStdString(c.named))) << bar->text().toStdString();
            EXPECT_TRUE(bar->text().contains(QString::fromStdString(file.string()))) << bar->text().toStdString();
        }
        // Lets go of the store before the temporary folder is deleted at the end of this round.
        DatabaseHelper::resetForTests();
    }
    AppPaths::setLocalAppDataOverride({});
}

TEST_F(MainMenuScreenTest, TheLogoAndButtonsAppearOnlyAfterTheEntryRuns) {
    MainMenuScreen menu;
    menu.resize(1280, 720);
    QImage before = menu.grab().toImage();
    // Jumps the entry animation to its end without the clock, so the two pictures differ only by
    // the animation's value.
    menu.entryController().setValue(1.0);
    QImage after = menu.grab().toImage();
    // The first large button's accent (blue) shows at its left icon area once it has come in.
    auto blueness = [](const QImage& image) {
        int count = 0;
        // A 450 wide column centred in 1280 starts at (1280 - 450) / 2 = 415, so x from 415 to 469
        // covers the left end of the buttons.
        for (int y = 120; y < 260; ++y) {
            for (int x = 415; x < 470; ++x) {
                QColor c(image.pixel(x, y));
                if (c.blue() > 180 && c.red() < 100)
                    ++count;
            }
        }
        return count;
    };
    EXPECT_EQ(blueness(before), 0);
    // Asks for more than a few stray pixels but fixes no exact count, which would depend on how
    // the icon is rendered.
    EXPECT_GT(blueness(after), 10);
}

}  // namespace
}  // namespace quorvane
