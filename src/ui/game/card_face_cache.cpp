/*
 * Paints a card face into a pixmap on first use and copies that pixmap while later calls have the
 * same key. Painters that scale, turn or blend differently go straight to paintCardFace; for the
 * others, paint() works out how far into a device pixel the face begins, then looks up or makes
 * the picture. An entry shares ownership of its card, so the address in its key cannot pass to
 * another card.
 */
#include "ui/game/card_face_cache.h"

#include <cmath>

#include <QPaintDevice>
#include <QPainter>

#include "model/card_model.h"

namespace quorvane {

void CardFaceCache::paint(QPainter& painter, const QRectF& box, const std::shared_ptr<const CardModel>& card,
                          const CardFaceLook& look) {
    if (!card)
        return;
    const QTransform transform = painter.combinedTransform();
    if (transform.type() > QTransform::TxTranslate || !painter.device() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        paintCardFace(painter, box, *card, look);
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QRectF bounds = cardFaceBounds(box);
    const QPointF device = transform.map(bounds.topLeft()) * ratio;
    const QPointF fraction(device.x() - std::floor(device.x()), device.y() - std::floor(device.y()));
    // Whatever changes the face's pixels has to be part of this key, a new field of the look
    // included, or an outdated picture is copied.
    const Key key{card.get(),
                  box.width(),
                  box.height(),
                  static_cast<int>(std::lround(fraction.x() * 64)),
                  static_cast<int>(std::lround(fraction.y() * 64)),
                  look.dimmed,
                  look.highlight,
                  look.cover,
                  look.background,
                  static_cast<int>(std::lround(painter.opacity() * 1000)),
                  static_cast<int>(std::lround(ratio * 100))};
    auto found = faces_.find(key);
    if (found == faces_.end()) {
        if (faces_.size() >= kCapacity)
            faces_.clear();
        // The origin is moved back by the fraction so that the copy starts on a whole device
        // pixel: a face whose bounds begin at device x 10.25 gets a picture starting at 10, with
        // 0.25 added to its width before rounding up.
        Face face{card,
                  QPixmap(static_cast<int>(std::ceil(bounds.width() * ratio + fraction.x())),
                          static_cast<int>(std::ceil(bounds.height() * ratio + fraction.y()))),
                  bounds.topLeft() - box.topLeft() - fraction / ratio};
        face.picture.setDevicePixelRatio(ratio);
        face.picture.fill(Qt::transparent);
        QPainter facePainter(&face.picture);
        facePainter.setRenderHints(painter.renderHints());
        facePainter.setOpacity(painter.opacity());
        facePainter.translate(-box.topLeft() - face.origin);
        paintCardFace(facePainter, box, *card, look);
        facePainter.end();
        ++facesPainted_;
        found = faces_.emplace(key, std::move(face)).first;
    }
    const qreal opacity = painter.opacity();
    // The picture was painted with the painter's opacity already; applied again, a frame at 0.5
    // would come out at 0.25.
    painter.setOpacity(1);
    painter.drawPixmap(box.topLeft() + found->second.origin, found->second.picture);
    painter.setOpacity(opacity);
}

}  // namespace quorvane
