#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/page_title_bar.h"
#include "ui/shell/router.h"

namespace quorvane::testing {

// The page shows the shared title bar across its top edge with a title, and the control Escape presses is
// the bar's back arrow, at the one place every pushed page has it.
inline void expectSharedPageFrame(QWidget* page) {
    auto* bar = page->findChild<PageTitleBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->title().isEmpty());
    EXPECT_EQ(QRect(bar->mapTo(page, QPoint()), bar->size()), QRect(0, 0, page->width(), PageTitleBar::kHeight));
    QAbstractButton* back = Router::backControlOf(page);
    ASSERT_EQ(back, bar->backButton());
    EXPECT_EQ(
        QRect(back->mapTo(page, QPoint()), back->size()),
        QRect(PageTitleBar::kBackLeft, PageTitleBar::kBackLeft, PageTitleBar::kButtonSize, PageTitleBar::kButtonSize));
}

}  // namespace quorvane::testing
