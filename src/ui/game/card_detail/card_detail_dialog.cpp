/*
 * Lays a card's details over its parent as a centred box with optional Discard and Play buttons,
 * and removes itself once it is answered. The constructor builds the widgets, taking the scrolling
 * content from card_detail::buildContent and finding the close button inside it by name.
 * resizeEvent places the box through placeBox, and paintEvent draws the shadow and frame around
 * wherever it was placed. Each way of closing ends in closeThen, where `closing_` lets only the
 * first one through. The static colour and number helpers are also used by the content sections.
 */
#include "ui/game/card_detail/card_detail_dialog.h"

#include <cmath>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "model/card_model.h"
#include "ui/game/box_shadow.h"
#include "ui/game/card_detail/card_detail_sections.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr int kDetailWidth = 350, kDetailMaxHeight = 600;
constexpr char16_t kDetailDelete = 0xe92b, kDetailPlay = 0xe037;

// The icon and the text need different fonts, so they are two labels laid out inside a button that
// has no text of its own. That is why the accessible name and the minimum height are set by hand.
QPushButton* detailButton(char16_t icon, const QString& text, quint32 color, QWidget* parent) {
    auto* button = new QPushButton(parent);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    auto* glyph = new QLabel(theme::icon(icon), button);
    glyph->setFont(theme::iconFont(theme::type::section));
    // Without this on both labels, they and not the button would be the target of the mouse.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* caption = new QLabel(text, button);
    caption->setObjectName(QStringLiteral("caption"));
    caption->setFont(theme::plainFont(theme::type::control, true));
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addStretch();
    row->addWidget(glyph);
    row->addWidget(caption);
    row->addStretch();
    button->setMinimumHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(text);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 6px; }"
                                         "QPushButton:disabled { background: %2; }"
                                         "QLabel { color: white; background: transparent; }"
                                         "QPushButton:disabled QLabel { color: %3; }")
                              .arg(card_detail::css(color), card_detail::css(theme::colors::detailButtonOutline),
                                   card_detail::css(theme::colors::white, 0.5)));
    return button;
}

}  // namespace

QString CardDetailDialog::formatSpeed(int speed) {
    if (speed < 1000)
        return QString::number(speed);
    // One decimal, rounded: 1540 gives "1.5" and reads "1.5k", while 1040 gives "1.0" and reads
    // "1k".
    const QString text = QString::number(speed / 1000.0, 'f', 1);
    // A whole number of thousands after rounding: the rounded whole ("1990" reads "2k", not "1k").
    if (text.endsWith(QStringLiteral(".0")))
        return text.left(text.size() - 2) + QStringLiteral("k");
    return text + QStringLiteral("k");
}

// The match is exact and in lower case. Other names fall through to grey, as does the empty name
// paintEvent passes when there is no card.
quint32 CardDetailDialog::karmaColor(const std::string& karma) {
    if (karma == "white")
        return theme::colors::karmaWhite;
    if (karma == "black")
        return theme::colors::karmaBlackMark;
    return theme::colors::secondaryText;
}

quint32 CardDetailDialog::rarityColor(const std::string& rarity) {
    if (rarity == "common")
        return theme::colors::detailCommon;
    if (rarity == "uncommon")
        return theme::colors::detailUncommon;
    if (rarity == "rare")
        return theme::colors::detailRare;
    if (rarity == "epic")
        return theme::colors::detailEpic;
    if (rarity == "legendary")
        return theme::colors::detailLegendary;
    return theme::colors::secondaryText;
}

// `options_` must stay in place as long as the dialog lives: the art widget refers to the card it
// holds, and the button handlers read their actions from it when clicked.
CardDetailDialog::CardDetailDialog(CardDetailOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    // The dialog covers its whole parent but fills nothing outside the box, so the screen stays
    // visible around it.
    setAttribute(Qt::WA_NoSystemBackground);
    // Escape reaches keyPressEvent only while the dialog can hold the keyboard focus, which show()
    // gives it.
    setFocusPolicy(Qt::StrongFocus);
    box_ = new QWidget(this);
    box_->setObjectName(QStringLiteral("detailBox"));
    auto* column = new QVBoxLayout(box_);
    // These margins keep the children off the frame 3 wide that paintEvent draws under the box.
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(0);
    scroll_ = new QScrollArea(box_);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so long texts wrap instead of being cut off,
    // as there is no horizontal scroll bar.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 4px 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 0.3); border-radius: 4px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    scroll_->viewport()->setAutoFillBackground(false);
    if (options_.card) {
        scroll_->setWidget(card_detail::buildContent(*options_.card, options_.isAlreadyEquipped, scroll_));
        // The box's own fill shows behind the content (the scroll area fills its widget otherwise).
        scroll_->widget()->setAutoFillBackground(false);
    }
    // The scroll area takes the spare height, so a long card scrolls while the buttons below keep
    // their full size.
    column->addWidget(scroll_, 1);
    if (options_.showDiscardButton || options_.showPlayButton) {
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(12, 12, 12, 12);
        buttons->setSpacing(8);
        if (options_.showDiscardButton) {
            discard_ = detailButton(kDetailDelete, QStringLiteral("Discard"), theme::colors::detailDiscardButton, box_);
            connect(discard_, &QPushButton::clicked, this, [this] { closeThen(options_.onDiscard); });
            buttons->addWidget(discard_, 1);
        }
        if (options_.showPlayButton) {
            play_ =
                detailButton(kDetailPlay, options_.canAfford ? QStringLiteral("Play") : QStringLiteral("Can't Afford"),
                             theme::colors::detailPlayButton, box_);
            // A card that cannot be paid for still shows the button, disabled and with the other
            // caption.
            play_->setEnabled(options_.canAfford);
            connect(play_, &QPushButton::clicked, this, [this] { closeThen(options_.onPlay); });
            buttons->addWidget(play_, 1);
        }
        column->addLayout(buttons);
    }
    column->addSpacing(8);
    // The button is made deep in the content by the header section, so the object name is the only
    // link to it. Without a card there is no content, and `close_` stays null.
    close_ = box_->findChild<QPushButton*>(QStringLiteral("closeButton"));
    if (close_)
        connect(close_, &QPushButton::clicked, this, &CardDetailDialog::dismiss);
}

// `parent` must not be null, as its area is read here. The dialog deletes itself after closing, so
// a caller that keeps the pointer needs one that notices this, such as a QPointer.
CardDetailDialog* CardDetailDialog::show(QWidget* parent, CardDetailOptions options) {
    auto* dialog = new CardDetailDialog(std::move(options), parent);
    dialog->setGeometry(parent->rect());
    // The qualified name is needed because the static show() hides the one of QWidget.
    dialog->QWidget::show();
    dialog->raise();
    dialog->setFocus();
    return dialog;
}

void CardDetailDialog::placeBox() {
    // At least 8 pixels stay free on each side: a parent 300 wide gives a box of 284.
    const int width = std::min(kDetailWidth, this->width() - 16);
    // As tall as the content at that width with the buttons under it, within 600 and the screen.
    int content = 0;
    // Wrapped texts and the square art make the height depend on the width, so it is asked for at
    // the inner width, less the two margins of 3.
    if (QWidget* column = scroll_->widget())
        content = column->layout() && column->layout()->hasHeightForWidth()
                      ? column->layout()->heightForWidth(width - 6)
                      : column->sizeHint().height();
    // What the box needs besides the scroll area: margins, button row and spacing.
    const int rest = box_->layout()->sizeHint().height() - scroll_->sizeHint().height();
    // With content 400 and rest 70 the box is 472 high; with content 900 in a window 500 high it
    // is 484 and scrolls. The minimum of 120 wins even over a lower window.
    const int height = std::max(120, std::min({kDetailMaxHeight, this->height() - 16, content + rest + 2}));
    box_->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void CardDetailDialog::resizeEvent(QResizeEvent*) {
    placeBox();
}

void CardDetailDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor karma = theme::argb(karmaColor(options_.card ? options_.card->karma : std::string()));
    const QRectF box = QRectF(box_->geometry());
    paintBoxShadow(painter, box, 16, BoxShadow{theme::withAlpha(karma, 0.3), 5, 20, {}});
    // The pen is centred on its path, so insetting by half its width keeps the whole frame inside
    // the box.
    painter.setPen(QPen(karma, 3));
    painter.setBrush(theme::argb(theme::colors::detailBoxFill));
    painter.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), 16, 16);
}

// The base class is not called, so the event stays accepted and a press, inside or outside the
// box, does not go on to the widgets under the dialog.
void CardDetailDialog::mousePressEvent(QMouseEvent* event) {
    if (!box_->geometry().contains(event->position().toPoint()))
        dismiss();
}

void CardDetailDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        dismiss();
    else
        QWidget::keyPressEvent(event);
}

void CardDetailDialog::dismiss() {
    closeThen(nullptr);
}

// `action` usually refers to a member of `options_`. It stays valid during the call because
// deleteLater only destroys the dialog once control is back in the event loop.
void CardDetailDialog::closeThen(const std::function<void()>& action) {
    // A second click or key press before the deletion must not run an action again.
    if (closing_)
        return;
    closing_ = true;
    hide();
    deleteLater();
    // The dialog is closed before its action runs.
    if (action)
        action();
}

}  // namespace quorvane
