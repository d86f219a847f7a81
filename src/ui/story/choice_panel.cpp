/*
 * Shows the answers of a choice beat as a column of buttons under an optional prompt and reports a
 * click through onSelect. ChoicePanel::setChoices filters the beat's choices by the story flags,
 * makes one ChoiceButton for each that remains and places them; the panel paints only the prompt,
 * each button paints itself. The index into the script's list travels with each button, so
 * filtering never changes what a click selects. The prompt's height depends on the panel's current
 * width, so the width has to be set before sizeHint is asked.
 */
#include "ui/story/choice_panel.h"

#include <algorithm>

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/game/box_shadow.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr int kChoiceButtonHeight = 56;
constexpr int kChoiceButtonGap = 8;
constexpr char16_t kChevronIcon = 0xe5cc;  // chevron_right
const QColor kAmber = theme::argb(theme::colors::choiceAmber);

}  // namespace

ChoiceButton::ChoiceButton(int scriptIndex, const QString& text, QWidget* parent)
    : QAbstractButton(parent), scriptIndex_(scriptIndex) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // Without a focus policy a click on an answer leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    hover_.setValue(1.0);  // at rest, fully away from the hovered look
    connect(&hover_, &AnimationController::ticked, this, qOverload<>(&QWidget::update));
}

// The animation value counts progress towards the current target, not towards the hovered look, so
// it is mirrored while the button returns to rest. That is why the constructor sets it to 1.0: not
// hovered and finished gives an amount of 0.
double ChoiceButton::hoverAmount() const {
    return hovered_ ? hover_.value() : 1.0 - hover_.value();
}

// Keeps the look from jumping when the pointer turns back midway. If it leaves at an amount of
// 0.25, the value is set to 0.75, which hoverAmount reads as 1 - 0.75 = 0.25, and the fade goes on
// from there.
void ChoiceButton::hoverTowards(bool hovered) {
    if (hovered == hovered_)
        return;
    const double amount = hoverAmount();
    hovered_ = hovered;
    // The animation runs towards the new look from the amount shown now.
    hover_.setValue(hovered ? amount : 1.0 - amount);
    hover_.start(AnimationController::Mode::once);
    update();
}

// Blends each channel in a straight line between the idle and the hovered colour. The clamp keeps
// the channels in the range fromRgbF accepts. The values returned follow the field order of Look,
// so a new field must be added at the same place in both.
ChoiceButton::Look ChoiceButton::lookAt(double hoverAmount) {
    const double t = std::clamp(hoverAmount, 0.0, 1.0);
    auto mix = [t](QColor from, QColor to) {
        return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                                float(from.greenF() + (to.greenF() - from.greenF()) * t),
                                float(from.blueF() + (to.blueF() - from.blueF()) * t),
                                float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
    };
    const QColor dark = theme::argb(theme::colors::choiceDark);
    return Look{mix(theme::argb(theme::colors::choiceIdleFill), kAmber),
                mix(kAmber, dark),
                mix(Qt::black, Qt::white),
                mix(Qt::white, dark),
                mix(kAmber, Qt::white),
                0.5 * t};
}

QSize ChoiceButton::sizeHint() const {
    return QSize(600, kChoiceButtonHeight);
}

void ChoiceButton::enterEvent(QEnterEvent* event) {
    hoverTowards(true);
    QAbstractButton::enterEvent(event);
}

void ChoiceButton::leaveEvent(QEvent* event) {
    hoverTowards(false);
    QAbstractButton::leaveEvent(event);
}

void ChoiceButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double amount = hoverAmount();
    const Look look = lookAt(amount);
    // The inset leaves room inside the widget for the outer half of the border and a strip of the
    // glow, since a widget cannot paint outside its own rectangle.
    const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
    if (look.glow > 0)
        paintBoxShadow(painter, box, 10, BoxShadow{theme::withAlpha(kAmber, look.glow), 1, 14, {}});
    painter.setBrush(look.fill);
    painter.setPen(QPen(kAmber, 2));
    painter.drawRoundedRect(box, 10, 10);

    const QRectF badge(box.left() + 12, box.center().y() - 16, 32, 32);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.badge);
    painter.drawEllipse(badge);
    painter.setPen(look.badgeText);
    painter.setFont(theme::plainFont(theme::type::body, true));
    painter.drawText(badge, Qt::AlignCenter, badgeText());

    painter.setPen(look.text);
    // Weight cannot be blended like a colour, so it switches to bold halfway through the fade.
    painter.setFont(theme::plainFont(theme::type::lead, amount >= 0.5));
    // The 80 px cover the margins and the chevron's column. On a 600 px button the box is 592
    // wide, the text runs from 62 to 542 and the chevron's area starts at 556; longer text is
    // elided.
    const QRectF textRect(badge.right() + 14, box.top(), box.width() - badge.width() - 80, box.height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     QFontMetricsF(painter.font()).elidedText(text(), Qt::ElideRight, textRect.width()));

    painter.setPen(look.chevron);
    painter.setFont(theme::iconFont(theme::iconSize::tile));
    painter.drawText(QRectF(box.right() - 40, box.top(), 32, box.height()), Qt::AlignCenter,
                     QString(QChar(kChevronIcon)));
}

ChoicePanel::ChoicePanel(QWidget* parent) : QWidget(parent) {}

// The rest of the string after the prefix is the flag's name, taken as it stands: "flag:met" looks
// up "met", and "!flag:met" shows the choice until that flag is set.
bool ChoicePanel::isChoiceVisible(const std::optional<std::string>& condition, const StoryFlagSet& flags) {
    if (!condition)
        return true;
    if (condition->starts_with("flag:"))
        return flags.contains(condition->substr(5));
    if (condition->starts_with("!flag:"))
        return !flags.contains(condition->substr(6));
    return true;
}

void ChoicePanel::setChoices(const StoryBeat& beat, const StoryFlagSet& flags) {
    for (ChoiceButton* button : buttons_)
        button->deleteLater();
    buttons_.clear();
    prompt_ = QString::fromStdString(beat.text.value_or(""));
    const std::vector<StoryChoice> choices = beat.choices.value_or(std::vector<StoryChoice>{});
    for (std::size_t index = 0; index < choices.size(); ++index) {
        if (!isChoiceVisible(choices[index].condition, flags))
            continue;
        auto* button = new ChoiceButton(static_cast<int>(index), QString::fromStdString(choices[index].text), this);
        // Captures the index in the script's list, not the place in buttons_. With the second of
        // three choices hidden, the two buttons report 0 and 2 and their badges read 1 and 3.
        connect(button, &QAbstractButton::clicked, this, [this, scriptIndex = static_cast<int>(index)] {
            if (onSelect)
                onSelect(scriptIndex);
        });
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        button->show();
        buttons_.push_back(button);
    }
    // Called directly because a new set of buttons may leave the panel's size unchanged, and then
    // no resize event would place them.
    layoutButtons();
    updateGeometry();
    update();
}

// Measures the wrapped prompt with the font and the side margins (24 px each) that paintEvent
// uses; the two must change together. The factor 1.5 adds air around the lines and 28 is the
// padding of 14 above and below: a text 20 px high gives 58.
double ChoicePanel::promptHeight() const {
    if (prompt_.isEmpty())
        return 0;
    const QFontMetricsF metrics(theme::plainFont(theme::type::section));
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, std::max(100, width() - 48), 10000),
                                               Qt::AlignCenter | Qt::TextWordWrap, prompt_);
    return bounds.height() * 1.5 + 28;
}

// With a prompt height of 58 and two buttons this is 58 + 12 + 2 * 64 = 198; the gap after the
// last button is counted too.
QSize ChoicePanel::sizeHint() const {
    const int buttons = static_cast<int>(buttons_.size());
    return QSize(800, static_cast<int>(promptHeight()) + 12 + buttons * (kChoiceButtonHeight + kChoiceButtonGap));
}

void ChoicePanel::layoutButtons() {
    double y = promptHeight();
    if (y > 0)
        y += 12;
    for (ChoiceButton* button : buttons_) {
        button->setGeometry(0, static_cast<int>(y), width(), kChoiceButtonHeight);
        y += kChoiceButtonHeight + kChoiceButtonGap;
    }
}

// A new width can wrap the prompt differently and so move every button, not just stretch it.
void ChoicePanel::resizeEvent(QResizeEvent*) {
    layoutButtons();
}

void ChoicePanel::paintEvent(QPaintEvent*) {
    if (prompt_.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, 1, width() - 2, promptHeight() - 2);
    painter.setBrush(theme::argb(theme::colors::dialogueBoxFill));
    painter.setPen(QPen(kAmber, 2));
    painter.drawRoundedRect(box, 12, 12);
    painter.setPen(Qt::white);
    painter.setFont(theme::plainFont(theme::type::section));
    painter.drawText(box.adjusted(24, 14, -24, -14), Qt::AlignCenter | Qt::TextWordWrap, prompt_);
}

}  // namespace quorvane
