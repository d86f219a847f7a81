/*
 * Drives a stack of pages through named pushes, pops and a fading replacement, then reads back its
 * depth, route name and current page. The fixture registers two routes whose builders make labels,
 * and the object name of a label is what tells a test which page is on top. The fade tests set the
 * transition's animation value by hand, so what they see does not hang on elapsed time.
 */
#include "ui/shell/router.h"

#include <QLabel>
#include <QPainter>

#include "ui/shell/cosmic_fade_transition.h"
#include "ui_test_fixture.h"

namespace quorvane {
namespace {

class RouterTest : public testing::UiTest {
protected:
    RouterTest() {
        router.resize(640, 360);
        router.registerRoute("/a", [this](const std::any&) { return page("a"); });
        // The cast needs the argument to hold exactly a std::string and throws std::bad_any_cast
        // otherwise. A bare literal would be stored as a const char*, so callers wrap it in
        // std::string first.
        router.registerRoute("/b", [this](const std::any& argument) {
            return page(argument.has_value() ? std::any_cast<std::string>(argument) : "b");
        });
    }
    QWidget* page(const std::string& name) {
        auto* label = new QLabel(QString::fromStdString(name));
        label->setObjectName(QString::fromStdString(name));
        return label;
    }
    std::string currentPageName() const {
        return router.currentPage() ? router.currentPage()->objectName().toStdString() : "";
    }

    Router router;
};

TEST_F(RouterTest, PushAndPopMoveThroughTheStackButNeverRemoveTheLastPage) {
    router.pushNamed("/a");
    router.pushNamed("/b", std::any(std::string("argument page")));
    EXPECT_EQ(router.depth(), 2);
    EXPECT_EQ(currentPageName(), "argument page");
    router.pop();
    EXPECT_EQ(currentPageName(), "a");
    // One page is left at this point, so this pop must leave it in place.
    router.pop();
    EXPECT_EQ(router.depth(), 1);
    EXPECT_EQ(router.currentRouteName(), "/a");
}

TEST_F(RouterTest, AnUnknownRoutePrintsOneLineAndStaysPut) {
    router.pushNamed("/a");
    EXPECT_FALSE(router.pushNamed("/lan-mode"));
    EXPECT_EQ(router.depth(), 1);
    EXPECT_EQ(router.currentRouteName(), "/a");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("[Router] ")) << lines[0];
    EXPECT_NE(lines[0].find("/lan-mode"), std::string::npos);
}

TEST_F(RouterTest, FadeReplacementKeepsTheOldPageUntilTheTransitionEnds) {
    router.pushNamed("/a");
    // A QPointer turns null when its widget is destroyed, so the checks below can ask whether the
    // old page still exists without touching a dangling pointer.
    QPointer<QWidget> old = router.currentPage();
    router.replaceWithFade(page("menu"), "/main-menu");
    EXPECT_EQ(router.depth(), 1);
    EXPECT_EQ(router.currentRouteName(), "/main-menu");
    ASSERT_TRUE(router.isTransitioning());
    // Held mid-way, so that the events below cannot see it end by the wall clock.
    router.transition()->animation().setValue(0.5);
    processEvents();
    EXPECT_TRUE(router.isTransitioning());
    EXPECT_TRUE(old);  // still running underneath
    router.transition()->animation().jumpToEnd();
    processEvents();
    EXPECT_FALSE(router.isTransitioning());
    EXPECT_FALSE(old);
    EXPECT_EQ(currentPageName(), "menu");
    // Asks whether the page would show if the router did, which holds even while the router itself
    // is not on the screen.
    EXPECT_TRUE(router.currentPage()->isVisibleTo(&router));
}

// A page that counts how often it is painted.
class CountingPage : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::darkMagenta);
    }
};

TEST_F(RouterTest, TheFadeTransitionPaintsTheIncomingPageFromOneGrab) {
    router.pushNamed("/a");
    auto* incoming = new CountingPage();
    router.replaceWithFade(incoming, "/main-menu");
    CosmicFadeTransition* transition = router.transition();
    // Starts as a null image, so the first comparison passes for a frame of any content; the later
    // ones compare neighbouring frames.
    QImage last;
    for (double t : {0.1, 0.3, 0.5, 0.8}) {
        transition->animation().setValue(t);
        QImage frame = transition->grab().toImage();
        EXPECT_NE(frame, last) << t;  // every frame shows the page at its own opacity and scale
        last = frame;
    }
    // Four frames were grabbed but the page was painted once: the transition reuses that picture
    // instead of painting the page for each frame.
    EXPECT_EQ(incoming->paints, 1);
}

}  // namespace
}  // namespace quorvane
