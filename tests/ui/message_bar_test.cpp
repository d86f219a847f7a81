// A page's message bar lies along the page's bottom edge whatever size the page takes after the message
// shows, and a long message wraps onto more lines instead of being cut.

#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

#include "ui/message_bar.h"
#include "ui/settings/settings_widgets.h"
#include "ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class MessageBarTest : public UiTest {};

TEST_F(MessageBarTest, TheBarFollowsItsPageAndALongMessageWrapsWhole) {
    // Shown while the page still has its first size, before the window lays it out.
    QWidget page;
    page.resize(640, 480);
    page.show();
    const QString text = QStringLiteral(
        "Your story progress could not be read. It was left untouched in /home/ann/.local/share/Quorvane/story. "
        "Progress made now will be kept in a new file beside it, and nothing of the old one is lost.");
    showMessageBar(&page, text, QColor(), 60'000);
    const QLabel* bar = shownMessageBar(&page);
    ASSERT_NE(bar, nullptr);

    for (const QSize size : {QSize(1280, 720), QSize(420, 720)}) {
        page.resize(size);
        processEvents();
        EXPECT_EQ(bar->geometry().bottom(), page.height() - 1);
        EXPECT_EQ(bar->x(), 0);
        EXPECT_EQ(bar->width(), page.width());
        EXPECT_GE(bar->height(), MessageBar::kHeight);
        // The whole text fits inside the bar's 16 px side and 14 px top and bottom padding.
        const QRect needed =
            QFontMetrics(bar->font()).boundingRect(QRect(0, 0, bar->width() - 32, 10'000), Qt::TextWordWrap, text);
        EXPECT_LE(needed.height() + 28, bar->height()) << size.width();
    }
}

// The bar only tells: a click on it goes to the control it lies over.
TEST_F(MessageBarTest, AClickOnTheBarReachesWhatLiesBelow) {
    QWidget page;
    page.resize(640, 480);
    auto* below = new QPushButton(QStringLiteral("Play"), &page);
    below->setGeometry(0, 440, 640, 40);
    page.show();
    int pressed = 0;
    QObject::connect(below, &QPushButton::clicked, [&] { ++pressed; });
    showMessageBar(&page, QStringLiteral("Not enough Flow"), QColor(), 60'000);
    const QLabel* bar = shownMessageBar(&page);
    ASSERT_TRUE(bar && bar->geometry().contains(QPoint(320, 460)));
    QWidget* top = page.childAt(QPoint(320, 460));
    ASSERT_EQ(top, below);
    QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(&page, QPoint(320, 460)));
    EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace quorvane::testing
