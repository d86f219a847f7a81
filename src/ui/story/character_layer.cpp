/*
 * Draws the characters on stage as translucent cards with an icon, a name and an expression.
 * setCharacters stores the list and tells speakerFade_ who is present and who speaks; its ticks
 * repaint the widget, and paintEvent reads each card's opacity from it. Rectangles are worked out
 * from the widget's current size on each call, from spriteSize through slotRect to spriteRect, so
 * a resize leaves nothing stale.
 */
#include "ui/story/character_layer.h"

#include <algorithm>
#include <array>

#include <QPainter>
#include <QPainterPath>

#include "ui/story/dialogue_overlay.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

// Applies to the left and right slots; the far ones touch the widget's edges.
constexpr double kSideInset = 50;
constexpr double kCardRadius = 12;
// Above a card on a low stage, and the smallest a card gets there.
constexpr double kTopMargin = 8;
constexpr double kSmallestScale = 0.5;

// The drawn name: the metadata's, or the id in words when that is empty (first letters raised only).
QString stageNameOf(const std::string& characterId) {
    const CharacterMetadata metadata = CharacterMetadata::getMetadata(characterId);
    return QString::fromStdString(metadata.displayName.empty() ? formatCharacterName(characterId)
                                                               : metadata.displayName);
}

}  // namespace

CharacterLayer::CharacterLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&speakerFade_.animation(), &AnimationController::ticked, this, qOverload<>(&QWidget::update));
}

double CharacterLayer::opacityOf(const std::string& characterId) const {
    return speakerFade_.opacityOf(characterId);
}

// The speaking flags passed in are overwritten: without a speaker, or with one who is not in the
// list, nobody is marked as speaking.
void CharacterLayer::setCharacters(std::vector<CharacterDisplayConfig> characters,
                                   std::optional<std::string> speakerId) {
    std::vector<std::string> ids;
    for (CharacterDisplayConfig& character : characters) {
        character.speaking = speakerId && character.characterId == *speakerId;
        ids.push_back(character.characterId);
    }
    speakerFade_.setCharacters(ids, speakerId);
    characters_ = std::move(characters);
    update();
}

// Cards shrink to fit above the dialogue band but never grow: room for three quarters of the
// sprite height gives 0.75, while a quarter, or negative room, stops at 0.5.
QSizeF CharacterLayer::spriteSize() const {
    const double room = height() - DialogueOverlay::kBoxBand - kTopMargin;
    return kSpriteSize * std::clamp(room / kSpriteSize.height(), kSmallestScale, 1.0);
}

QRectF CharacterLayer::slotRect(CharacterPosition position) const {
    const QSizeF size = spriteSize();
    const double w = width();
    double x = 0;
    switch (position) {
        case CharacterPosition::farLeft:
            x = 0;
            break;
        case CharacterPosition::left:
            x = kSideInset;
            break;
        case CharacterPosition::center:
            x = (w - size.width()) / 2;
            break;
        case CharacterPosition::right:
            x = w - kSideInset - size.width();
            break;
        case CharacterPosition::farRight:
            x = w - size.width();
            break;
    }
    const double standing = height() - DialogueOverlay::kBoxBand;
    // Cards normally stand on the dialogue band. One too tall for that moves down into it to keep
    // the top margin: with the band at 150, a card 200 high ends at 208. The widget's own bottom
    // edge is the last limit, even if the top is then cut off.
    const double bottom = std::min<double>(height(), std::max(standing, kTopMargin + size.height()));
    return QRectF(QPointF(x, bottom - size.height()), size);
}

// Scaling is about the slot's centre, so a 300 high slot at 1.2 gains 30 pixels above and 30
// below; the offset is added unscaled. An unknown id gives an empty rectangle, and of entries
// sharing an id the first decides.
QRectF CharacterLayer::spriteRect(const std::string& characterId) const {
    for (const CharacterDisplayConfig& character : characters_) {
        if (character.characterId != characterId)
            continue;
        const QRectF slot = slotRect(character.position);
        const QSizeF size = slot.size() * character.scale;
        QRectF card(QPointF(0, 0), size);
        card.moveCenter(slot.center() + character.offset);
        return card;
    }
    return {};
}

void CharacterLayer::paintCharacterCard(QPainter& painter, const QRectF& card,
                                        const CharacterDisplayConfig& character) {
    const CharacterLook look = stageLookOf(character.characterId);
    const QColor color = look.color;
    // Painted first and kept outside the card, since the fill is translucent and would let the
    // glow show through.
    paintGlowAround(painter, card, kCardRadius, BoxShadow{theme::withAlpha(color, 0.3), 2, 20, {}});
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, theme::withAlpha(color, 0.3));
    fill.setColorAt(1, theme::withAlpha(color, 0.1));
    QPainterPath shape;
    // The 2 pixel pen is centred on the path, so the inset of 1 puts the border's outer edge on
    // the card's edge.
    shape.addRoundedRect(card.adjusted(1, 1, -1, -1), kCardRadius, kCardRadius);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(theme::withAlpha(color, 0.5), 2));
    painter.drawPath(shape);

    // Taken from the final width, this combines the stage's shrinking with the character's own
    // scale: 0.5 and 1.2 give 0.6. The name then starts 4.8 pixels below the centre and the
    // expression 24.
    const double scale = card.width() / kSpriteSize.width();
    const QPointF centre = card.center();
    painter.setPen(color);
    painter.setFont(theme::iconFont(theme::iconSize::figure * scale));
    painter.drawText(QRectF(card.left(), centre.y() - 110 * scale, card.width(), 110 * scale), Qt::AlignCenter,
                     QString(QChar(look.icon)));
    painter.setFont(theme::plainFont(theme::type::section * scale, true));
    painter.drawText(QRectF(card.left() + 8, centre.y() + 8 * scale, card.width() - 16, 28 * scale),
                     Qt::AlignCenter | Qt::TextSingleLine, stageNameOf(character.characterId));
    QFont italic = theme::plainFont(theme::type::small * scale);
    italic.setItalic(true);
    painter.setFont(italic);
    painter.setPen(theme::withAlpha(color, 0.7));
    painter.drawText(QRectF(card.left() + 8, centre.y() + 40 * scale, card.width() - 16, 20 * scale),
                     Qt::AlignCenter | Qt::TextSingleLine,
                     QStringLiteral("[") + QString::fromStdString(character.expression) + QStringLiteral("]"));
}

// The card lies inside the window rectangle, so the odd-even rule counts it twice and leaves it
// out of the clip. Intersecting respects a clip already set, and the restore removes this one
// before the card is filled.
void CharacterLayer::paintGlowAround(QPainter& painter, const QRectF& card, double radius, const BoxShadow& glow) {
    painter.save();
    QPainterPath outside;
    outside.addRect(QRectF(painter.window()));
    outside.addRoundedRect(card, radius, radius);
    outside.setFillRule(Qt::OddEvenFill);
    painter.setClipPath(outside, Qt::IntersectClip);
    paintBoxShadow(painter, card, radius, glow);
    painter.restore();
}

void CharacterLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn position group by position, in stage order, each group in the order given.
    for (CharacterPosition position : {CharacterPosition::farLeft, CharacterPosition::left, CharacterPosition::center,
                                       CharacterPosition::right, CharacterPosition::farRight}) {
        // The whole list is scanned once per position, so where cards overlap, the later position,
        // or the later entry within one, ends up on top.
        for (const CharacterDisplayConfig& character : characters_) {
            if (character.position != position)
                continue;
            painter.setOpacity(opacityOf(character.characterId));
            paintCharacterCard(painter, spriteRect(character.characterId), character);
        }
    }
}

}  // namespace quorvane
