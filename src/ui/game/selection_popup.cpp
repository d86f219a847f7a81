/*
 * Builds and paints a popup from a model of blocks, such as texts, badges, button rows and panels,
 * and works out where to put it beside an anchor. setModel is the way in: it stores the model,
 * remakes the child widgets when the popup's shape has changed, and in either case refreshes
 * colours and states in place. Widgets and model entries are matched by position, so rebuild and
 * refresh must walk the blocks in the same order. Press handlers look up their callback in the
 * current model at the time of the click. placeSelectionPopup is independent of the widgets and
 * works on rectangles alone.
 */
#include "ui/game/selection_popup.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <tuple>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/game/compact_attack_type_button.h"
#include "ui/game/item_activation_button.h"
#include "ui/game/popup_badge_label.h"
#include "ui/game/popup_panel_row.h"
#include "ui/layout_clamp.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

// The comparisons are strict, so boxes that merely touch do not overlap: a right edge at 100
// beside a left edge at 100 is no clash. An empty list gives false.
bool overlapsAny(const QRectF& box, const std::vector<QRectF>& occupied) {
    for (const QRectF& cell : occupied)
        if (box.right() > cell.left() && box.left() < cell.right() && box.bottom() > cell.top() &&
            box.top() < cell.bottom())
            return true;
    return false;
}

}  // namespace

GameActionButton::GameActionButton(const QString& label, char16_t icon, quint32 color, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), color_(color) {
    setText(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The accessible name keeps the label available to screen readers when an icon-only look hides
    // the text.
    setAccessibleName(label);
}

void GameActionButton::setGlyph(char16_t icon) {
    if (icon_ != icon) {
        icon_ = icon;
        // Gaining or losing an icon changes the size hint, so the layout has to be told. A new
        // colour or active state needs just a repaint.
        updateGeometry();
        update();
    }
}

void GameActionButton::setColor(quint32 color) {
    if (color_ != color) {
        color_ = color;
        update();
    }
}

void GameActionButton::setActive(bool active) {
    if (active_ != active) {
        active_ = active;
        update();
    }
}

void GameActionButton::setLook(const Look& look) {
    look_ = look;
    updateGeometry();
    update();
}

// Both sizeHint and paintEvent take their font from here, so the measured width matches the
// painted text. Pixel sizes are whole numbers above 0 in Qt, hence the rounding and the lower
// limit of 1.
QFont GameActionButton::labelFont() const {
    if (look_.displayFont)
        return theme::displayFont(look_.labelSize, 700);
    QFont label = font();
    label.setPixelSize(std::max(1, static_cast<int>(std::lround(look_.labelSize))));
    label.setBold(true);
    return label;
}

void GameActionButton::setChip(std::optional<PopupBadge> chip) {
    chip_ = std::move(chip);
    updateGeometry();
    update();
}

// Includes the 6 px gap before the chip. paintEvent uses the same 6 when it places the chip, so
// the two must change together.
double GameActionButton::chipWidth() const {
    return chip_ ? popupBadgeSize(*chip_).width() + 6 : 0;
}

QString GameActionButton::shownText() const {
    return look_.iconOnly ? QString() : text();
}

QSize GameActionButton::sizeHint() const {
    const QFontMetricsF metrics(labelFont());
    // Without horizontal padding the look falls back to a fixed height of 34 px, with 50 px around
    // the label when there is an icon and 30 otherwise.
    if (look_.paddingX <= 0)
        return {static_cast<int>(metrics.horizontalAdvance(text())) + (icon_ ? 50 : 30), 34};
    const QString shown = shownText();
    const double gap = icon_ && !shown.isEmpty() ? look_.iconSize * 0.35 : 0;
    const double content = (icon_ ? look_.iconSize : 0) + gap + metrics.horizontalAdvance(shown) + chipWidth();
    const double line = std::max(icon_ ? look_.iconSize : 0.0, metrics.height());
    // The outline's inset (at least 1 px a side) comes on top of the padding.
    const double inset = 2 * std::max(1.0, look_.borderWidth / 2);
    // The extra pixel is room for the labelWidth + 1 that paintEvent allows before it elides. An
    // 18 px icon, a 40 px label, 12 px of padding and a border of at most 2 px give 18 + 6.3 + 40
    // + 24 + 2 = 90.3, so the width is 92. The look's minimum width applies last.
    const int width = static_cast<int>(std::ceil(content + 2 * look_.paddingX + inset)) + 1;
    const int height = look_.height > 0 ? static_cast<int>(std::lround(look_.height))
                                        : static_cast<int>(std::ceil(line + 2 * look_.paddingY + inset));
    return QSize(std::max(width, static_cast<int>(std::lround(look_.minWidth))), height);
}

void GameActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = theme::argb(color_);
    fill = theme::withAlpha(fill, fill.alphaF() * look_.fillOpacity);
    // Disabled comes first, so such a button shows neither press nor hover. A fully transparent
    // fill stays invisible however much it is lightened, so hovering gives it a fill of its own.
    if (!isEnabled())
        fill = theme::withAlpha(fill, fill.alphaF() * 0.3);
    else if (isDown())
        fill = fill.darker(120);
    else if (underMouse())
        fill = fill.alpha() == 0 ? theme::argb(theme::colors::popupHoverFill) : fill.lighter(115);
    // Half of the pen lies outside the box, so an inset of at least 1 px keeps the 2 px active and
    // focus rings from being cut off at the widget's edge.
    const double inset = std::max(1.0, look_.borderWidth / 2);
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // The first match wins: the look's own active colour, then the focus ring, then the plain
    // border. An activeBorder of 0 counts as unset, and the active button then gets the focus
    // ring's colour.
    if (active_ && look_.activeBorder)
        painter.setPen(QPen(theme::argb(look_.activeBorder), 2));
    else if (active_ || hasFocus())
        painter.setPen(QPen(theme::argb(theme::colors::focusRing), 2));
    else if (look_.border && look_.borderWidth > 0)
        painter.setPen(QPen(theme::argb(look_.border), look_.borderWidth));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, look_.radius, look_.radius);
    QColor ink = isEnabled() ? theme::argb(theme::colors::white) : theme::argb(theme::colors::popupOffChipText);
    ink.setAlphaF(static_cast<float>(ink.alphaF() * look_.inkOpacity));
    painter.setPen(ink);
    const QFont font = labelFont();
    if (look_.paddingX > 0) {
        // Icon and label centred together.
        const QFontMetricsF metrics(font);
        const QString shown = shownText();
        const double gap = icon_ && !shown.isEmpty() ? look_.iconSize * 0.35 : 0;
        // The label gets its natural width or what the padding, icon and chip leave of the box,
        // whichever is smaller. Icon, label and chip are then centred as one group: 18 + 6.3 + 40
        // without a chip starts 32.15 px left of the centre.
        const double labelWidth =
            std::min(metrics.horizontalAdvance(shown),
                     box.width() - 2 * look_.paddingX - (icon_ ? look_.iconSize + gap : 0) - chipWidth());
        double x = box.center().x() - ((icon_ ? look_.iconSize + gap : 0) + labelWidth + chipWidth()) / 2;
        // Has to run before the icon is drawn, because the chip's position is counted from the
        // group's left edge and x moves on past the icon below. The ink is set again in case
        // painting the badge left another pen behind.
        if (chip_) {
            const QSizeF chip = popupBadgeSize(*chip_);
            const double chipLeft = x + (icon_ ? look_.iconSize + gap : 0) + labelWidth + 6;
            paintPopupBadge(
                painter, QRectF(chipLeft, box.center().y() - chip.height() / 2, chip.width(), chip.height()), *chip_);
            painter.setPen(ink);
        }
        if (icon_) {
            painter.setFont(theme::iconFont(look_.iconSize));
            painter.drawText(QRectF(x, box.top(), look_.iconSize, box.height()), Qt::AlignCenter, theme::icon(icon_));
            x += look_.iconSize + gap;
        }
        if (shown.isEmpty())
            return;
        painter.setFont(font);
        painter.drawText(QRectF(x, box.top(), labelWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(shown, Qt::ElideRight, static_cast<int>(labelWidth + 1)));
        return;
    }
    // The look without padding: the icon stands at the left edge and the label is centred in the
    // space that remains.
    QRectF label = box.adjusted(6, 0, -6, 0);
    if (icon_) {
        painter.setFont(theme::iconFont(look_.iconSize));
        const QRectF glyph(label.left(), label.top(), look_.iconSize + 2, label.height());
        painter.drawText(glyph, Qt::AlignCenter, theme::icon(icon_));
        label.setLeft(glyph.right() + 2);
    }
    painter.setFont(font);
    painter.drawText(label, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(label.width())));
}

QPointF placeSelectionPopup(const QRectF& anchor, QSizeF popup, QSizeF body, double boardLeft, double gameAreaHeight,
                            const std::vector<QRectF>& occupied, const std::vector<QRectF>& kept) {
    // These bound the popup's left edge. When the body is too narrow for that range, the whole
    // body is used instead: with a board at 200 and a body of 700 the upper bound is 172, so a
    // popup 260 wide may start anywhere from 0 to 440.
    double low = boardLeft;
    double high = body.width() - 528;
    if (high < low) {
        low = 0;
        high = std::max(0.0, body.width() - popup.width());
    }
    const auto clampLeft = [&](double left) { return clampSize(left, low, high); };
    // Keeps 8 px free above and below: a popup 300 high in a body of 800 may have its top between
    // 8 and 492.
    const auto clampTop = [&](double top) { return clampSize(top, 8, body.height() - popup.height() - 8); };
    // An anchor at or below the last 20 px of the game area gets its popup just above that area's
    // lower edge. Neither list of boxes is consulted here: with a height of 700, an anchor top of
    // 680 or more puts the popup's bottom at 684.
    if (anchor.top() >= gameAreaHeight - 20)
        return {clampLeft(anchor.center().x() - popup.width() / 2), gameAreaHeight - popup.height() - 16};
    // In order of preference: above, right, left and below the anchor, 12 px away. Clamping can
    // push a place back over the anchor; whether a place is acceptable is decided by the two lists
    // alone.
    const QPointF candidates[] = {
        {clampLeft(anchor.center().x() - popup.width() / 2), clampTop(anchor.top() - popup.height() - 12)},
        {clampLeft(anchor.right() + 12), clampTop(anchor.center().y() - popup.height() / 2)},
        {clampLeft(anchor.left() - popup.width() - 12), clampTop(anchor.center().y() - popup.height() / 2)},
        {clampLeft(anchor.center().x() - popup.width() / 2), clampTop(anchor.bottom() + 12)},
    };
    // Then beside a kept box that stands around the anchor: above, below, left or right of it.
    std::vector<QPointF> places(std::begin(candidates), std::end(candidates));
    // Each kept box adds four more places, 8 px away from it. Those above and below stay centred
    // on the anchor's x, and those at the sides on its y, so the popup remains close to what it
    // belongs to.
    for (const QRectF& box : kept) {
        places.emplace_back(clampLeft(anchor.center().x() - popup.width() / 2),
                            clampTop(box.top() - popup.height() - 8));
        places.emplace_back(clampLeft(anchor.center().x() - popup.width() / 2), clampTop(box.bottom() + 8));
        places.emplace_back(clampLeft(box.left() - popup.width() - 8),
                            clampTop(anchor.center().y() - popup.height() / 2));
        places.emplace_back(clampLeft(box.right() + 8), clampTop(anchor.center().y() - popup.height() / 2));
    }
    // Beside the anchor over other units rather than away from it; never over a kept box while a place is
    // left.
    const auto first = [&](std::size_t from, std::size_t to, bool overUnits) -> std::optional<QPointF> {
        // The earliest place in the range wins. Kept boxes rule a place out in either mode;
        // occupied cells do so just while overUnits is false.
        for (std::size_t index = from; index < to; ++index)
            if (const QRectF box(places[index], popup);
                !overlapsAny(box, kept) && (overUnits || !overlapsAny(box, occupied)))
                return places[index];
        return std::nullopt;
    };
    const std::size_t beside = std::size(candidates);
    // Four passes: beside the anchor without covering units, beside it over units, then the same
    // two for the places around kept boxes. Two kept boxes give 12 places, 0 to 3 in the first two
    // passes and 4 to 11 in the others. Without kept boxes the second pass always succeeds with
    // the place above.
    for (const auto& [from, to, overUnits] :
         {std::tuple{std::size_t{0}, beside, false}, std::tuple{std::size_t{0}, beside, true},
          std::tuple{beside, places.size(), false}, std::tuple{beside, places.size(), true}})
        if (const std::optional<QPointF> place = first(from, to, overUnits))
            return *place;
    // Reached when every place overlaps a kept box; the popup then goes above the anchor
    // regardless.
    return candidates[0];
}

GameActionButton::Look popupButtonLook(PopupButton::Form form) {
    GameActionButton::Look look;
    look.activeBorder = theme::colors::white;
    look.displayFont = false;
    switch (form) {
        case PopupButton::Form::normal:
            look = {.iconSize = 18,
                    .labelSize = 11,
                    .radius = 6,
                    .paddingX = 12,
                    .paddingY = 4,
                    .height = 36,
                    .minWidth = 60};
            break;
        case PopupButton::Form::iconOnly:
            look = {.iconSize = 16,
                    .radius = 6,
                    .paddingX = 8,
                    .paddingY = 4,
                    .height = 32,
                    .minWidth = 32,
                    .iconOnly = true};
            break;
        case PopupButton::Form::large:
            look = {.iconSize = 27,
                    .labelSize = 16,
                    .radius = 9,
                    .paddingX = 18,
                    .paddingY = 6,
                    .height = 54,
                    .minWidth = 90};
            break;
        case PopupButton::Form::largeIconOnly:
            look = {.iconSize = 24,
                    .radius = 9,
                    .paddingX = 12,
                    .paddingY = 6,
                    .height = 48,
                    .minWidth = 48,
                    .iconOnly = true};
            break;
        // The 0.3 multiplies the colour's own alpha, and disabling the button multiplies it by 0.3
        // again, which leaves 0.09 of it.
        case PopupButton::Form::compact:
            look = {.iconSize = 12,
                    .labelSize = 10,
                    .radius = 4,
                    .paddingX = 8,
                    .paddingY = 2,
                    .inkOpacity = 0.7,
                    .height = 24,
                    .fillOpacity = 0.3};
            break;
        // makePopupButton comes here for wide alone among these three, because the other two forms
        // get widget classes of their own.
        case PopupButton::Form::wide:
        case PopupButton::Form::attackKind:
        case PopupButton::Form::item:
            look = {.iconSize = 14, .labelSize = 12, .radius = 6, .paddingX = 12, .paddingY = 4, .height = 34};
            break;
    }
    // Each case above assigns a whole new Look, which resets the fields it does not name to their
    // defaults. These two therefore have to be set after the switch.
    look.activeBorder = theme::colors::white;
    look.displayFont = false;
    return look;
}

SelectionPopup::SelectionPopup(QWidget* parent) : QWidget(parent) {
    // The frame holds the title; its content scrolls once the popup would grow past its height limit.
    auto* frame = new QVBoxLayout(this);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A thin grey bar without arrows over the popup's dark panel.
    scroll_->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                       "QScrollBar:vertical { width: 6px; background: transparent; margin: 0 0 0 0; }"
                       "QScrollBar::handle:vertical { background: %1; min-height: 24px; border-radius: 3px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(theme::css(theme::colors::popupRowBorder)));
    // rebuild fetches this layout back from content_ and casts it to QVBoxLayout, so it must stay
    // of that type. The scroll area takes ownership of content_.
    content_ = new QWidget;
    new QVBoxLayout(content_);
    scroll_->setWidget(content_);
    frame->addWidget(scroll_);
}

void SelectionPopup::scrollTo(QWidget* child) {
    // The child must lie inside the scrolled content. A rebuild returns the scroll position to the
    // top, so call this after setModel.
    scroll_->ensureWidgetVisible(child);
}

GameActionButton* SelectionPopup::button(const QString& label) const {
    // Covers the action buttons of panels as well as those in rows. With equal labels the first
    // one wins, and the pointer is good until the next rebuild.
    for (GameActionButton* candidate : buttons_)
        if (candidate->text() == label)
            return candidate;
    return nullptr;
}

namespace {

// What decides whether the popup's children must be made again: the frame, title and every text.
std::vector<QString> popupShape(const SelectionPopupModel& model) {
    // Colours and the enabled and active states are left out, since refresh can change those on
    // existing widgets. Row sizes are included because the same three buttons split as 2 and 1 or
    // as 1 and 2 have equal texts but need different layouts.
    std::vector<QString> shape{model.title, QString::number(static_cast<int>(model.kind)),
                               QString::number(static_cast<int>(model.frame))};
    for (const PopupBlock& block : model.blocks) {
        shape.push_back(QString::number(block.index()));
        if (const auto* row = std::get_if<std::vector<PopupRowItem>>(&block))
            shape.push_back(QString::number(row->size()));
        if (const auto* panel = std::get_if<PopupPanel>(&block))
            shape.push_back(panel->chip ? panel->chip->text : QString());
    }
    const std::vector<QString> texts = model.texts();
    shape.insert(shape.end(), texts.begin(), texts.end());
    return shape;
}

GameActionButton* makePopupButton(const PopupButton& entry, QWidget* parent) {
    GameActionButton* widget = nullptr;
    // The two special forms bring their own classes and do not receive popupButtonLook here. The
    // remaining forms share the plain class and differ in look, chip and, for wide, in stretching
    // across the row.
    if (entry.form == PopupButton::Form::attackKind) {
        widget = new CompactAttackTypeButton(entry.label, entry.icon, entry.color, entry.attack, entry.range, parent);
    } else if (entry.form == PopupButton::Form::item) {
        widget = new ItemActivationButton(entry, parent);
    } else {
        widget = new GameActionButton(entry.label, entry.icon, entry.color, parent);
        widget->setLook(popupButtonLook(entry.form));
        widget->setChip(entry.chip);
        if (entry.form == PopupButton::Form::wide)
            widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    widget->setObjectName(entry.name);
    return widget;
}

}  // namespace

// The top margin is a gap, the title's height and another gap: 36, 52 or 30 px. paintEvent draws
// the title at the same offsets, so a change to one needs the other.
QMargins SelectionPopup::frameMargins() const {
    switch (model_.frame) {
        case SelectionPopupModel::Frame::normal:
            return {12, 8 + 20 + 8, 12, 8};
        case SelectionPopupModel::Frame::large:
            return {18, 12 + 28 + 12, 18, 12};
        case SelectionPopupModel::Frame::compactAttack:
        case SelectionPopupModel::Frame::compactItems:
            return {8, 8 + 16 + 6, 8, 8};
    }
    return {};
}

void SelectionPopup::setModel(SelectionPopupModel model) {
    // The model must be stored first, as everything below reads model_. From here until refresh()
    // the pointers in buttonEntries_ still refer to the previous model's entries, so no press may
    // be handled in between.
    model_ = std::move(model);
    std::vector<QString> shape = popupShape(model_);
    // An equal shape means that the existing widgets still match the blocks one for one, which
    // refresh relies on when it pairs them by index.
    if (shape != shape_) {
        shape_ = std::move(shape);
        rebuild();
    }
    refresh();
    // Runs the callback once control is back in the event loop. Several setModel calls before that
    // share one timer, and the latest model's callback is used; it is dropped if the popup is
    // hidden by then.
    if (model_.afterFrame && !afterFramePending_) {
        afterFramePending_ = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared first so that the callback can itself set a model and schedule another run.
            // The callback is copied because such a call would replace model_.afterFrame while it
            // is executing.
            afterFramePending_ = false;
            if (isVisible() && model_.afterFrame) {
                const auto once = model_.afterFrame;
                once();
            }
        });
    }
    update();
}

void SelectionPopup::refresh() {
    std::size_t buttonIndex = 0;
    std::size_t panelIndex = 0;
    buttonEntries_.clear();
    // Collects the button entries in the order in which rebuild made the widgets. A row of two
    // buttons followed by a panel with an action gives entries 0, 1 and 2. The pointers lead into
    // model_ and last until the model is replaced.
    for (const PopupBlock& block : model_.blocks) {
        if (const auto* row = std::get_if<std::vector<PopupRowItem>>(&block)) {
            for (const PopupRowItem& item : *row)
                if (const auto* entry = std::get_if<PopupButton>(&item))
                    buttonEntries_.push_back(entry);
        } else if (const auto* panel = std::get_if<PopupPanel>(&block)) {
            auto* widget = static_cast<PopupPanelRow*>(panels_[panelIndex++]);
            widget->setPanel(*panel);
            if (panel->action)
                buttonEntries_.push_back(&*panel->action);
        }
    }
    for (GameActionButton* widget : buttons_) {
        // Unchecked: there must be an entry for each widget, which holds as long as the shape is
        // unchanged.
        const PopupButton& entry = *buttonEntries_[buttonIndex++];
        widget->setEnabled(entry.enabled);
        widget->setColor(entry.color);
        widget->setActive(entry.active);
        widget->setChip(entry.chip);
        // The reason explains why a button is off, so an enabled one gets an empty tooltip.
        widget->setToolTip(entry.enabled ? QString() : entry.reason);
    }
}

void SelectionPopup::rebuild() {
    auto* column = static_cast<QVBoxLayout*>(content_->layout());
    // A press may have started this rebuild from inside its button: the old children go later.
    const auto retire = [](QLayoutItem* item) {
        // Hidden at once so that the old widget does not show beside its replacement before the
        // event loop deletes it. The layout item can go immediately, since takeAt handed over its
        // ownership.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    };
    // Rows are emptied first, because deleting a layout does not delete the widgets it arranges.
    // The row's own item holds no widget, so retire then deletes just the layout.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QLayout* row = item->layout())
            while (QLayoutItem* inner = row->takeAt(0))
                retire(inner);
        retire(item);
    }
    buttons_.clear();
    panels_.clear();
    layout()->setContentsMargins(frameMargins());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(model_.frame == SelectionPopupModel::Frame::large ? 10 : 6);
    const int rowGap = model_.frame == SelectionPopupModel::Frame::large ? 10 : 6;
    // Each button finds its current press by its place among the buttons.
    const auto connectPress = [this](QAbstractButton* widget, std::size_t at) {
        // The index is captured instead of the entry, because refresh replaces the entries while
        // the button lives on. The press is copied before the call, as it may set a new model and
        // so destroy the stored function while it runs.
        connect(widget, &QAbstractButton::clicked, this, [this, at] {
            if (at < buttonEntries_.size() && buttonEntries_[at]->press) {
                const auto press = buttonEntries_[at]->press;
                press();
            }
        });
    };
    std::size_t panelAt = 0;
    std::vector<PopupBadgeLabel*> labels;
    const auto label = [this, &labels](std::variant<PopupText, PopupBadge> content) {
        labels.push_back(new PopupBadgeLabel(std::move(content), this));
        return labels.back();
    };
    for (const PopupBlock& block : model_.blocks) {
        if (const auto* text = std::get_if<PopupText>(&block)) {
            column->addWidget(label(*text));
        } else if (const auto* badge = std::get_if<PopupBadge>(&block)) {
            // A banner has no alignment and so fills the column's width; other badges keep their
            // own width at the left.
            column->addWidget(label(*badge), 0,
                              badge->form == PopupBadge::Form::banner ? Qt::Alignment() : Qt::Alignment(Qt::AlignLeft));
        } else if (const auto* items = std::get_if<std::vector<PopupRowItem>>(&block)) {
            auto* row = new QHBoxLayout;
            row->setSpacing(rowGap);
            for (const PopupRowItem& item : *items) {
                if (const auto* entry = std::get_if<PopupButton>(&item)) {
                    GameActionButton* widget = makePopupButton(*entry, this);
                    connectPress(widget, buttons_.size());
                    buttons_.push_back(widget);
                    row->addWidget(widget);
                } else {
                    // The layout already puts rowGap between neighbours, so the added space is 10
                    // px for a gap of 6 and 6 px for a gap of 10.
                    row->addWidget(label(std::get<PopupBadge>(item)), 0, Qt::AlignVCenter);
                    // 16 px between the Flow cost pill and its button.
                    row->addSpacing(16 - rowGap);
                }
            }
            // Wide, attack and item buttons are meant to fill the row, and a trailing stretch
            // would compete with them for the width. Rows without such a button get the stretch,
            // which keeps their buttons at the left.
            const bool stretches = std::any_of(items->begin(), items->end(), [](const PopupRowItem& item) {
                const auto* entry = std::get_if<PopupButton>(&item);
                return entry &&
                       (entry->form == PopupButton::Form::wide || entry->form == PopupButton::Form::attackKind ||
                        entry->form == PopupButton::Form::item);
            });
            if (!stretches)
                row->addStretch();
            column->addLayout(row);
        } else if (const auto* panel = std::get_if<PopupPanel>(&block)) {
            auto* widget = new PopupPanelRow(*panel, this);
            const std::size_t at = panelAt++;
            connect(widget, &QAbstractButton::clicked, this, [this, at] {
                std::size_t seen = 0;
                // Counts panels alone: among text, panel, row and panel, the index 1 means the
                // fourth block. The return right after the press is essential, since the press may
                // have replaced model_ and with it the blocks being looped over.
                for (const PopupBlock& current : model_.blocks)
                    if (const auto* candidate = std::get_if<PopupPanel>(&current); candidate && seen++ == at) {
                        if (candidate->press) {
                            const auto press = candidate->press;
                            press();
                        }
                        return;
                    }
            });
            // The action belongs to the panel's row but joins the common numbering, at the same
            // point where refresh adds its entry.
            if (GameActionButton* action = widget->action()) {
                connectPress(action, buttons_.size());
                buttons_.push_back(action);
            }
            panels_.push_back(widget);
            column->addWidget(widget);
        }
    }
    // The layout leaves hidden widgets out of its size hint, so all children must be shown before
    // the popup is measured below.
    for (GameActionButton* button : buttons_)
        button->show();
    for (QAbstractButton* panel : panels_)
        panel->show();
    for (PopupBadgeLabel* label : labels)
        label->show();
    // The popup card is at least 200 wide; the compact frames are as wide as their content.
    const bool compact = model_.frame == SelectionPopupModel::Frame::compactAttack ||
                         model_.frame == SelectionPopupModel::Frame::compactItems;
    column->activate();
    const QSize hint = column->sizeHint();
    const QMargins margins = frameMargins();
    const int tall = hint.height() + margins.top() + margins.bottom();
    // Past its height limit the content scrolls, beside a scroll bar.
    const bool scrolls = tall > kMaxPopupHeight;
    const int bar = scrolls ? scroll_->verticalScrollBar()->sizeHint().width() + 4 : 0;
    scroll_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scroll_->verticalScrollBar()->setValue(0);
    // A hint 150 px wide becomes 174 with the normal margins and is raised to 200; in a compact
    // frame it becomes 166 and stays so. A scroll bar's width would be added first.
    resize(std::max(compact ? 0 : 200, hint.width() + margins.left() + margins.right() + bar),
           std::min(tall, kMaxPopupHeight));
}

void SelectionPopup::paintEvent(QPaintEvent*) {
    if (model_.kind == SelectionPopupModel::Kind::none)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = theme::argb(model_.accent);
    const bool large = model_.frame == SelectionPopupModel::Frame::large;
    const bool compact = !large && model_.frame != SelectionPopupModel::Frame::normal;
    const double border = large ? 3 : 2;
    const double radius = large ? 14 : compact ? 8 : 10;
    // Moving the frame in by half the border keeps the whole stroke inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(QPen(theme::withAlpha(accent, 0.7), border));
    painter.setBrush(theme::argb(theme::colors::popupBoxFill));
    painter.drawRoundedRect(frame, radius, radius);
    const QMargins margins = frameMargins();
    if (compact) {
        // A 14 px icon and the title in 11 px bold.
        const char16_t glyph = model_.frame == SelectionPopupModel::Frame::compactAttack ? 0xe55c : 0xe1a1;
        painter.setPen(accent);
        painter.setFont(theme::iconFont(theme::type::control));
        painter.drawText(QRectF(margins.left(), 8, 14, 16), Qt::AlignCenter, theme::icon(glyph));
        painter.setFont(theme::plainFont(theme::type::caption, true));
        // The title starts 18 px after the margin, past the icon and a 4 px gap, and ends 8 px
        // before the right edge.
        painter.drawText(QRectF(margins.left() + 18, 8, width() - margins.left() - 26, 16),
                         Qt::AlignLeft | Qt::AlignVCenter, model_.title);
        return;
    }
    // The accent bar and the title.
    const double barWidth = large ? 4 : 3;
    const double barHeight = large ? 28 : 20;
    const double top = large ? 12 : 8;
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(margins.left(), top, barWidth, barHeight), 2, 2);
    painter.setPen(accent);
    const QFont title = theme::displayFont(large ? 18 : 13, 700);
    painter.setFont(title);
    // The title gets what the margins, bar and gap leave: a normal popup 200 px wide has 200 - 24
    // - 3 - 8 = 165 px from x = 23, and a longer title is elided.
    const QRectF titleBox(margins.left() + barWidth + (large ? 12 : 8), top,
                          width() - margins.left() - margins.right() - barWidth - (large ? 12 : 8), barHeight);
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(title).elidedText(model_.title, Qt::ElideRight, titleBox.width()));
}

}  // namespace quorvane
