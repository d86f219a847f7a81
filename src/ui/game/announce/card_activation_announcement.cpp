/*
 * Shows a played card as a framed box over a dimmed game area and animates it by time. The base
 * overlay supplies the progress, and three tween sequences turn it into a scale, an opacity and a
 * vertical offset. frameAt() reports the area and dimming of a moment and paintEvent() paints that
 * moment from the same values, so the two have to change together. cardRect() sets the box, whose
 * height has to match the vertical steps in paintCard(). paintCard() runs when the cached picture
 * is missing or outdated; other frames just transform that picture.
 */
#include "ui/game/announce/card_activation_announcement.h"

#include <cmath>

#include <QPaintEvent>
#include <QPainter>

#include "model/card_model.h"
#include "ui/game/box_shadow.h"
#include "ui/game/card_face_painter.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr double kActivationCardWidth = 350, kActivationPad = 20, kFaceWidth = 163, kFaceHeight = 219;
constexpr double kActivationGap = 10, kChipHeight = 36;
constexpr char16_t kPlaceMarker = 0xe55f;
constexpr char16_t kHiddenCard = 0xe8fd;  // help_outline

// The bounds in frameAt(), the picture size in paintEvent() and the painting in paintCard() all
// take the shadow from here. A shadow that differed between them could be cut off at the edge of
// the picture.
BoxShadow activationCardShadow(const QColor& color) {
    return BoxShadow{theme::withAlpha(color, 0.5), 5, 31, {}};
}

// How dark the game area under the card is at a strength of the card (0 to 1).
int activationDim(double alpha) {
    // Full strength gives 255 × 0.54 = 137.7, rounded to 138; half strength gives 68.85, rounded
    // to 69.
    return static_cast<int>(std::lround(255 * 0.54 * alpha));
}

}  // namespace

ActivationTypeLook ActivationTypeLook::of(CardActivationType type) {
    switch (type) {
        case CardActivationType::summon:
            return {QStringLiteral("SUMMONING"), 0xe147, theme::colors::activationSummon};
        case CardActivationType::spell:
            return {QStringLiteral("CASTING"), 0xe663, theme::colors::activationCast};
        case CardActivationType::trap:
            return {QStringLiteral("TRAP!"), 0xe002, theme::colors::activationTrap};
        case CardActivationType::effect:
            return {QStringLiteral("EFFECT"), 0xe3e7, theme::colors::activationEffect};
        case CardActivationType::equipment:
            return {QStringLiteral("EQUIPPING"), 0xe9e0, theme::colors::activationEquip};
        case CardActivationType::socket:
            return {QStringLiteral("SOCKETING"), 0xe9b0, theme::colors::activationSocket};
    }
    // Reached when the value matches none of the cases; it then looks like an effect.
    return {QStringLiteral("EFFECT"), 0xe3e7, theme::colors::activationEffect};
}

CardActivationAnnouncement::CardActivationAnnouncement(CardActivationDisplayInfo info, QString playerName,
                                                       int durationMs, std::function<void()> onComplete,
                                                       QWidget* parent)
    : TimedOverlay(durationMs, std::move(onComplete), parent),
      info_(std::move(info)),
      playerName_(std::move(playerName)) {
    setAttribute(Qt::WA_NoSystemBackground);
}

// The weights add up to 100, so they read as percentages of the run: in 3000 ms the card grows for
// 450 ms, holds for 2100 ms and shrinks for 450 ms. easeOutBack overshoots its end value, so the
// card is briefly larger than full size before it settles.
const TweenSequence& CardActivationAnnouncement::scale() {
    static const TweenSequence sequence{
        {15, 0.5, 1.0, easing::easeOutBack}, {70, 1.0, 1.0}, {15, 1.0, 0.8, easing::easeIn}};
    return sequence;
}

// The fade in ends at 12.5, before the growth ends at 15, and the fade out begins at 81.25, before
// the shrinking begins at 85.
const TweenSequence& CardActivationAnnouncement::opacity() {
    static const TweenSequence sequence{{12.5, 0, 1}, {68.75, 1, 1}, {18.75, 1, 0}};
    return sequence;
}

// Positive values lie below the resting place. A card 327 px high starts about 98 px low, rests at
// 0 and leaves upwards by about 65 px.
const TweenSequence& CardActivationAnnouncement::slide() {
    static const TweenSequence sequence{{15, 0.3, 0, easing::easeOut}, {70, 0, 0}, {15, 0, -0.2, easing::easeIn}};
    return sequence;
}

int CardActivationAnnouncement::durationFor(double speedMultiplier) {
    return static_cast<int>(std::lround(3000 * speedMultiplier));
}

// Asking for a repaint is enough: paintEvent() compares this flag with the one the picture was
// made for and redraws the picture when they differ.
void CardActivationAnnouncement::setConcealed(bool concealed) {
    concealed_ = concealed;
    update();
}

// Row and column appear as they are stored, with nothing added. cardRect() and paintCard() both
// decide by this text whether there is a chip, which keeps the box height and its content in step.
QString CardActivationAnnouncement::positionChipText() const {
    if (info_.type != CardActivationType::summon || !info_.showTarget || !info_.targetPosition)
        return {};
    return QStringLiteral("Row %1, Col %2").arg(info_.targetPosition->row).arg(info_.targetPosition->col);
}

// The width is 350 px, less in a narrow overlay but never under 200: an overlay 300 px wide gives
// 284. The height is 40 + 30 + 6 + 22 + 10 + 219 = 327, or 373 with the chip and its gap.
QRectF CardActivationAnnouncement::cardRect() const {
    const double width = std::min(kActivationCardWidth, std::max(200.0, this->width() - 16.0));
    double height = 2 * kActivationPad + 30 + 6 + 22 + kActivationGap + kFaceHeight;
    if (!positionChipText().isEmpty())
        height += kActivationGap + kChipHeight;
    return QRectF((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

TimedOverlay::Frame CardActivationAnnouncement::frameAt(double t) const {
    const double alpha = std::clamp(opacity().valueAt(t), 0.0, 1.0);
    const double dim = activationDim(alpha);
    // Without a visible card there is no card area to report, but the dimming still counts, as
    // paintEvent() paints the backdrop before it makes the same test.
    if (alpha <= 0 || !info_.card)
        return Frame{{}, {}, dim};
    const double s = scale().valueAt(t);
    const double shift = slide().valueAt(t);
    const QRectF card = cardRect();
    const QColor color = theme::argb(ActivationTypeLook::of(info_.type).color);
    return Frame{transformedArea(boxShadowBounds(card, activationCardShadow(color)), card.center(), s,
                                 QPointF(0, shift * card.height())),
                 {alpha, s, shift},
                 dim};
}

void CardActivationAnnouncement::paintEvent(QPaintEvent* event) {
    const double t = progress();
    const double alpha = std::clamp(opacity().valueAt(t), 0.0, 1.0);
    QPainter painter(this);
    paintBackdrop(painter, event->rect(), theme::argb(theme::colors::black, activationDim(alpha)));
    if (alpha <= 0 || !info_.card)
        return;
    // The card is drawn once into a picture; each frame moves, scales and fades that picture.
    const QRectF card = cardRect();
    const QColor color = theme::argb(ActivationTypeLook::of(info_.type).color);
    // Widened to whole pixels, so the picture has a whole size and is placed at a whole position
    // before the transform.
    const QRectF bounds = boxShadowBounds(card, activationCardShadow(color)).toAlignedRect();
    const qreal ratio = devicePixelRatioF();
    // The bounds change with the overlay's size, so a resize also leads here. The card information
    // and the player's name need no test because they are set once, in the constructor.
    if (picture_.isNull() || pictureFor_ != bounds || pictureConcealed_ != concealed_ ||
        picture_.devicePixelRatio() != ratio) {
        // The pixmap is sized in device pixels and then told its ratio, so painting goes on in
        // logical units: 400 px at a ratio of 2 takes 800 device pixels.
        picture_ = QPixmap((bounds.size() * ratio).toSize());
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::transparent);
        QPainter onPicture(&picture_);
        // paintCard() works in the overlay's coordinates; this moves the top left of the bounds to
        // the picture's origin.
        onPicture.translate(-bounds.topLeft());
        paintCard(onPicture, card);
        pictureFor_ = bounds;
        pictureConcealed_ = concealed_;
    }
    const double s = scale().valueAt(t);
    // The transform called last acts first on the picture: it is scaled about the card's centre
    // and then moved. The slide therefore stays a fraction of the full height, whatever the scale
    // is.
    painter.translate(0, slide().valueAt(t) * card.height());
    painter.translate(card.center());
    painter.scale(s, s);
    painter.translate(-card.center());
    painter.setOpacity(alpha);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(bounds.topLeft(), picture_);
}

// Paints at full size and opacity, as the animation is applied to the finished picture. It
// dereferences the card unless concealed, so callers have to rule out a null card first.
void CardActivationAnnouncement::paintCard(QPainter& painter, const QRectF& card) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ActivationTypeLook look = ActivationTypeLook::of(info_.type);
    const QColor color = theme::argb(look.color);
    paintBoxShadow(painter, card, 20, activationCardShadow(color));
    painter.setPen(QPen(color, 4));
    painter.setBrush(theme::withAlpha(theme::argb(theme::colors::activationBox), 0.98));
    // The 4 px pen is centred on the outline, so moving it in by 2 px keeps the border inside the
    // card.
    painter.drawRoundedRect(card.adjusted(2, 2, -2, -2), 20, 20);

    double y = card.top() + kActivationPad;
    QFont label = theme::plainFont(theme::type::panelTitle, true);
    label.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    const double labelWidth = QFontMetricsF(label).horizontalAdvance(look.label);
    // Icon, gap and label are centred as one group: a label 120 px wide makes 160 px, starting 80
    // px left of the centre.
    const double rowLeft = card.center().x() - (30 + kActivationGap + labelWidth) / 2;
    painter.setPen(color);
    painter.setFont(theme::iconFont(theme::iconSize::card));
    painter.drawText(QRectF(rowLeft, y, 30, 30), Qt::AlignCenter, theme::icon(look.icon));
    painter.setFont(label);
    painter.drawText(QRectF(rowLeft + 30 + kActivationGap, y, labelWidth + 4, 30), Qt::AlignVCenter | Qt::AlignLeft,
                     look.label);
    y += 30 + 6;
    painter.setPen(theme::argb(theme::colors::softText));
    painter.setFont(theme::plainFont(theme::type::lead));
    const QRectF nameBox(card.left() + kActivationPad, y, card.width() - 2 * kActivationPad, 22);
    painter.drawText(nameBox, Qt::AlignCenter,
                     QFontMetricsF(painter.font()).elidedText(playerName_, Qt::ElideRight, nameBox.width()));
    y += 22 + kActivationGap;
    const QRectF face(card.center().x() - kFaceWidth / 2, y, kFaceWidth, kFaceHeight);
    if (concealed_) {
        QLinearGradient back(face.topLeft(), face.bottomRight());
        back.setColorAt(0, theme::argb(theme::colors::activationArtTop));
        back.setColorAt(1, theme::argb(theme::colors::activationBox));
        painter.setPen(QPen(color, 2));
        painter.setBrush(back);
        painter.drawRoundedRect(face.adjusted(1, 1, -1, -1), 10, 10);
        painter.setPen(theme::withAlpha(color, 0.8));
        painter.setFont(theme::iconFont(theme::iconSize::announcement));
        painter.drawText(face, Qt::AlignCenter, theme::icon(kHiddenCard));
    } else {
        paintCardFace(painter, face, *info_.card, CardFaceLook{});
    }
    y += kFaceHeight;
    const QString chip = positionChipText();
    if (!chip.isEmpty()) {
        y += kActivationGap;
        QFont chipFont = theme::plainFont(theme::type::body);
        chipFont.setWeight(QFont::Medium);
        const double textWidth = QFontMetricsF(chipFont).horizontalAdvance(chip);
        // Margin 12, icon 20, gap 6, the text, margin 12. The text below therefore starts at 12 +
        // 20 + 6 = 38.
        const double chipWidth = 12 + 20 + 6 + textWidth + 12;
        const QRectF box(card.center().x() - chipWidth / 2, y, chipWidth, kChipHeight);
        const QColor green = theme::argb(theme::colors::activationSummon);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::withAlpha(green, 0.2));
        painter.drawRoundedRect(box, 8, 8);
        painter.setPen(green);
        painter.setFont(theme::iconFont(theme::iconSize::button));
        painter.drawText(QRectF(box.left() + 12, box.top(), 20, box.height()), Qt::AlignCenter,
                         theme::icon(kPlaceMarker));
        painter.setFont(chipFont);
        painter.drawText(QRectF(box.left() + 38, box.top(), textWidth + 4, box.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, chip);
    }
}

}  // namespace quorvane
