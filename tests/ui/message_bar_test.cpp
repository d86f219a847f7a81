// A page's message bar keeps to the page's bottom edge and width when the page changes size while it shows,
// whether or not the page lays it out again itself.

#include <QWidget>

#include "ui/message_bar.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class MessageBarTest : public UiTest {};

TEST_F(MessageBarTest, FollowsItsPageWhenThePageChangesSize) {
    QWidget page;
    page.resize(640, 360);
    auto* bar = new MessageBar(&page);
    page.show();
    bar->showMessage(QStringLiteral("Saved"));
    EXPECT_EQ(bar->geometry(), QRect(0, 360 - MessageBar::kHeight, 640, MessageBar::kHeight));
    for (const QSize size : {QSize(1280, 720), QSize(800, 600)}) {
        page.resize(size);
        processEvents();
        EXPECT_EQ(bar->geometry(), QRect(0, size.height() - MessageBar::kHeight, size.width(), MessageBar::kHeight));
    }
}

}  // namespace
}  // namespace quorvane::testing
