/*
 * Supplies the style sheet, widgets and helpers from which a settings page is put together. A
 * section exposes the layout of its card, and callers add rows to it. A row starts with icon,
 * title and subtitle, and can later take a widget below the title, a control at its end and a
 * callback for taps. The message bar is a child of the page and is found again by its object name,
 * so no pointer to it is kept.
 */
#include "ui/settings/settings_widgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/message_bar.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {

QString settingsPageStyle() {
    using namespace theme::colors;
    // The colours fill %1 to %8 in the order of the arguments, and %3 and %4 appear in several
    // rules. A new colour therefore goes at the end of the list, or the numbers in the text have
    // to move with it.
    return QStringLiteral(
               "QWidget#settingsPage { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }"
               "QLabel { color: %3; background: transparent; }"
               "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }"
               "QCheckBox::indicator { width: 44px; height: 24px; border-radius: 12px; background: %4; }"
               "QCheckBox::indicator:checked { background: %5; }"
               "QSlider::groove:horizontal { height: 4px; background: %4; border-radius: 2px; }"
               "QSlider::sub-page:horizontal { background: %6; border-radius: 2px; }"
               "QSlider::handle:horizontal { background: %7; width: 16px; height: 16px; margin: -6px 0; "
               "border-radius: 8px; }"
               "QComboBox { background: %8; color: %3; border: 1px solid %4; border-radius: 6px; padding: 4px "
               "10px; }")
        .arg(theme::css(settingsTop), theme::css(settingsBottom), theme::css(surfaceText), theme::css(settingsTrack),
             theme::css(settingsSwitchOn), theme::css(settingsSliderFill), theme::css(settingsSliderHandle),
             theme::css(settingsField));
}

SettingsSection::SettingsSection(char16_t icon, const QString& title, QColor color) {
    // A default QColor is invalid, which is how a caller leaves the colour to the theme's heading
    // colour.
    QColor headerColor = color.isValid() ? color : theme::argb(theme::colors::settingsHeading);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout();
    auto* iconLabel = new QLabel(theme::icon(icon), this);
    iconLabel->setFont(theme::iconFont(theme::iconSize::control));
    auto* titleLabel = new QLabel(title, this);
    // name() gives the form #rrggbb, so any transparency of the section colour is dropped.
    QString colorCss = QStringLiteral("color: %1;").arg(headerColor.name());
    iconLabel->setStyleSheet(colorCss);
    titleLabel->setStyleSheet(colorCss + QStringLiteral(" ") + theme::fontSizePoints(theme::type::settingsTitlePoints) +
                              QStringLiteral(" font-weight: bold;"));
    header->addWidget(iconLabel);
    header->addWidget(titleLabel, 1);
    layout->addLayout(header);
    auto* card = new QWidget(this);
    // The style sheet below selects by this name, so the background and round corners apply to the
    // card and are not passed on to the rows inside it.
    card->setObjectName(QStringLiteral("settingsCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("QWidget#settingsCard { background: rgba(43, 41, 48, 220); border-radius: 12px; }"));
    // The layout belongs to the card, so widgets added through rows() become children of the card
    // and not of the section.
    rows_ = new QVBoxLayout(card);
    rows_->setContentsMargins(0, 4, 0, 4);
    rows_->setSpacing(0);
    layout->addWidget(card);
}

SettingsTile::SettingsTile(char16_t icon, const QString& title, const QString& subtitle) {
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(16, 10, 16, 10);
    layout_->setSpacing(16);
    icon_ = new QLabel(this);
    icon_->setFont(theme::iconFont(theme::iconSize::bar));
    icon_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::colors::settingsRowIcon)));
    // One width for the icons lines up the titles of rows below each other, whatever the width of
    // the glyph.
    icon_->setFixedWidth(28);
    // Has to come after icon_ is created, since setIcon writes straight to that label.
    setIcon(icon);
    title_ = new QLabel(title, this);
    title_->setStyleSheet(QStringLiteral("color: white; ") + theme::fontSize(theme::type::body));
    subtitle_ = new QLabel(subtitle, this);
    subtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::colors::secondaryText)));
    subtitle_->setFont(theme::plainFont(theme::type::detail));
    texts_ = new QVBoxLayout();
    texts_->setSpacing(2);
    texts_->addWidget(title_);
    texts_->addWidget(subtitle_);
    layout_->addWidget(icon_);
    layout_->addLayout(texts_, 1);
    setMinimumHeight(56);
}

void SettingsTile::setIcon(char16_t icon) {
    icon_->setText(theme::icon(icon));
}

// The subtitle label is hidden but kept, so setSubtitle() and subtitle() still work on a row that
// shows a widget in its place.
void SettingsTile::setSubtitleWidget(QWidget* widget) {
    subtitle_->hide();
    widget->setParent(this);
    texts_->addWidget(widget);
}

// Appends after whatever the row already holds and does not replace an earlier control, so a row
// with one control calls this once.
void SettingsTile::setTrailing(QWidget* widget) {
    widget->setParent(this);
    layout_->addWidget(widget);
}

// An empty function takes the action away again and brings back the normal arrow cursor.
void SettingsTile::setTapAction(std::function<void()> action) {
    tapAction_ = std::move(action);
    setCursor(tapAction_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SettingsTile::tap() {
    if (tapAction_)
        tapAction_();
}

// The action runs on release, so a press that is dragged off the row and let go there does
// nothing. Plain labels pass mouse events on to their parent, so a click on the icon or title
// arrives here as well.
void SettingsTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

QCheckBox* makeSwitch(QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

void showMessageBar(QWidget* page, const QString& text, QColor background, int durationMs) {
    // Searching direct children alone keeps a bar that belongs to a page nested inside this one
    // from being taken for this page's own.
    auto* bar = page->findChild<MessageBar*>(QStringLiteral("messageBar"), Qt::FindDirectChildrenOnly);
    if (!bar) {
        bar = new MessageBar(page);
        bar->setObjectName(QStringLiteral("messageBar"));
    }
    // An invalid colour, the default argument, selects the bar's own confirm colour.
    bar->showMessage(text, background.isValid() ? background.rgba() : MessageBar::kConfirmColor, durationMs);
}

QLabel* shownMessageBar(const QWidget* page) {
    auto* bar = page->findChild<MessageBar*>(QStringLiteral("messageBar"), Qt::FindDirectChildrenOnly);
    // The bar outlives its message, so finding it is not enough: one with an empty text counts as
    // not shown and gives null.
    return bar && !bar->shownText().isEmpty() ? bar : nullptr;
}

}  // namespace quorvane
