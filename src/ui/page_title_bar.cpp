/*
 * Builds the bar's row of controls and keeps the bar fitted to its page. A back click runs the
 * page's own action if one is set, else asks the router to pop. An event filter on the page calls
 * fitToPage, which gives way once the page's layout holds the bar.
 */
#include "ui/page_title_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include "ui/elided_label.h"
#include "ui/game/selection_popup.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

GameActionButton* titleBarButton(char16_t icon, const QString& label, QWidget* parent) {
    auto* button = new GameActionButton(label, icon, theme::colors::transparent, parent);
    GameActionButton::Look look;
    look.iconSize = theme::type::pageIcon;
    // Half the side of the square button makes the look a circle: 40 gives 20.
    look.radius = PageTitleBar::kButtonSize / 2.0;
    look.iconOnly = true;
    button->setLook(look);
    button->setToolTip(label);
    button->setFixedSize(PageTitleBar::kButtonSize, PageTitleBar::kButtonSize);
    return button;
}

}  // namespace

PageTitleBar::PageTitleBar(const QString& title, QWidget* page) : QWidget(page) {
    setObjectName(QStringLiteral("pageTitleBar"));
    setFixedHeight(kHeight);
    row_ = new QHBoxLayout(this);
    // Centres the buttons vertically: (56 - 40) / 2 leaves 8 above and below.
    const int edge = (kHeight - kButtonSize) / 2;
    row_->setContentsMargins(kBackLeft, edge, kBackLeft, edge);
    row_->setSpacing(8);
    back_ = titleBarButton(theme::icons::arrowBack, QStringLiteral("Back"), this);
    Router::markBackControl(back_);
    connect(back_, &QAbstractButton::clicked, this, [this] {
        // Read at click time, so setBackAction can be called at any point after construction.
        if (backAction_) {
            backAction_();
            return;
        }
        Router* router = Router::of(this);
        // Pops only if a page remains beneath and this bar lies inside the current page; otherwise
        // the click could close a different page or the last one.
        if (router && router->depth() > 1 && router->currentPage() && router->currentPage()->isAncestorOf(this))
            router->pop();
    });
    title_ = new ElidedLabel(title, this);
    title_->setFont(theme::displayFont(theme::type::pageTitle, 700));
    title_->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: transparent; }").arg(theme::css(theme::colors::pageTitle)));
    row_->addWidget(back_);
    row_->addSpacing(4);
    row_->addWidget(title_, 1);
    page->installEventFilter(this);
    fitToPage();
}

void PageTitleBar::setTitle(const QString& title) {
    // Compares with the full text, since the label may be showing a shortened one.
    if (title != title_->fullText())
        title_->setFullText(title);
}

QString PageTitleBar::title() const {
    return title_->fullText();
}

void PageTitleBar::setBackAction(std::function<void()> action) {
    backAction_ = std::move(action);
}

GameActionButton* PageTitleBar::addAction(char16_t icon, const QString& label) {
    GameActionButton* button = titleBarButton(icon, label, this);
    addTrailing(button);
    return button;
}

void PageTitleBar::addTrailing(QWidget* widget) {
    // The bar becomes the Qt parent and so deletes the widget along with itself.
    widget->setParent(this);
    row_->addWidget(widget);
}

bool PageTitleBar::eventFilter(QObject* watched, QEvent* event) {
    // A new child is stacked above its siblings, so the bar has to be raised again as well as
    // resized with the page.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        fitToPage();
    return QWidget::eventFilter(watched, event);
}

void PageTitleBar::fitToPage() {
    QWidget* page = parentWidget();
    // Only the page's top-level layout is checked; when it holds the bar directly, setting a
    // geometry here would fight it.
    if (!page || (page->layout() && page->layout()->indexOf(this) >= 0))
        return;
    setGeometry(0, 0, page->width(), kHeight);
    raise();
}

void PageTitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::argb(theme::colors::pageBar));
    painter.fillRect(QRect(0, height() - 1, width(), 1), theme::argb(theme::colors::pageBarEdge));
}

}  // namespace quorvane
