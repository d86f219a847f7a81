/*
 * Paints a status page by hand and lays real buttons over it. The owner passes title, icon and
 * lines through setContent and adds buttons one by one; each change places the button row again,
 * since its height depends on the number of lines. The back arrow works through the router and
 * appears only while this page lies on a pushed one.
 */
#include "ui/dev/dev_page.h"

#include <QPainter>

#include "ui/game/selection_popup.h"
#include "ui/page_title_bar.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

constexpr char16_t kErrorSign = 0xe000;

// The router page a widget lies on, when that page was pushed over another.
QWidget* pushedPageOf(QWidget* widget, Router*& router) {
    router = Router::of(widget);
    // With a depth of 1 there is no page to go back to.
    if (!router || router->depth() < 2)
        return nullptr;
    QWidget* page = router->currentPage();
    // The current page must be or contain the widget, so a covered page does not pop the one above
    // it.
    return page && (page == widget || page->isAncestorOf(widget)) ? page : nullptr;
}

}  // namespace

DevPage::DevPage(QWidget* parent) : QWidget(parent) {
    // Tells Qt not to clear the background first, which obliges paintEvent to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    bar_ = new PageTitleBar(QString(), this);
    back_ = bar_->backButton();
    back_->hide();
    bar_->setBackAction([this] {
        Router* router = nullptr;
        if (pushedPageOf(this, router))
            router->pop();
    });
}

void DevPage::showEvent(QShowEvent*) {
    Router* router = nullptr;
    // Decided at each show, because the router can tell only once the page has its place in it.
    back_->setVisible(pushedPageOf(this, router) != nullptr);
}

void DevPage::setContent(const QString& title, char16_t icon, const QString& emoji, std::vector<Line> lines) {
    title_ = title;
    bar_->setTitle(title);
    icon_ = icon;
    emoji_ = emoji;
    lines_ = std::move(lines);
    place();
    update();
}

GameActionButton* DevPage::addButton(const QString& label, char16_t icon, quint32 color) {
    auto* button = new GameActionButton(label, icon, color, this);
    // A child added to a parent that is already visible stays hidden until shown.
    button->show();
    buttons_.push_back(button);
    place();
    return button;
}

void DevPage::clearButtons() {
    for (GameActionButton* button : buttons_) {
        // Hidden at once but deleted later, so a button's own click handler may call this.
        button->hide();
        button->deleteLater();
    }
    buttons_.clear();
}

QStringList DevPage::texts() const {
    QStringList texts;
    for (const Line& line : lines_)
        texts << line.text;
    return texts;
}

GameActionButton* DevPage::button(const QString& label) const {
    for (GameActionButton* button : buttons_)
        if (button->text() == label)
            return button;
    return nullptr;
}

void DevPage::resizeEvent(QResizeEvent*) {
    place();
}

void DevPage::place() {
    int total = 0;
    for (GameActionButton* button : buttons_)
        total += button->sizeHint().width() + 12;
    // The last button's gap is taken off again. Two buttons of 100 in a width of 500 give a total
    // of 224, so they start at 144 and 256 and leave 144 on both sides.
    int x = (width() - total + 12) / 2;
    const int y = height() / 2 + 40 + 26 * static_cast<int>(lines_.size());
    for (GameActionButton* button : buttons_) {
        const QSize hint = button->sizeHint();
        button->setGeometry(x, y, hint.width(), std::max(hint.height(), 40));
        x += hint.width() + 12;
    }
}

void DevPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme::argb(theme::colors::devBackground));

    // More lines move the icon up by 12 each while place moves the buttons down by 26. At height
    // 600 with two lines the text starts at 244 and the buttons at 392.
    const double centreY = height() / 2.0 - 40 - 12 * static_cast<double>(lines_.size());
    const QRectF iconBox(width() / 2.0 - 40, centreY - 80, 80, 80);
    if (!emoji_.isEmpty()) {
        painter.setFont(theme::plainFont(theme::type::statusIcon));
        painter.drawText(iconBox, Qt::AlignCenter, emoji_);
    } else if (icon_) {
        // The error sign in red, any other icon in lavender.
        painter.setPen(theme::argb(icon_ == kErrorSign ? theme::colors::missingText : theme::colors::lightLavender));
        painter.setFont(theme::iconFont(theme::iconSize::placeholder));
        painter.drawText(iconBox, Qt::AlignCenter, theme::icon(icon_));
    } else {
        painter.setPen(QPen(theme::argb(theme::colors::lavender), 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts sixteenths of a degree: the arc starts at the top and runs clockwise for three
        // quarters.
        painter.drawArc(iconBox.adjusted(18, 18, -18, -18), 90 * 16, -270 * 16);
    }
    double y = centreY + 8;
    for (const Line& line : lines_) {
        painter.setPen(theme::argb(line.color));
        painter.setFont(theme::plainFont(line.size, line.bold));
        const double h = line.size * 1.8;
        painter.drawText(QRectF(24, y, width() - 48, h), Qt::AlignCenter | Qt::TextWordWrap, line.text);
        y += h + 4;
    }
}

}  // namespace quorvane
