#pragma once

#include <map>
#include <memory>
#include <tuple>

#include <QPixmap>
#include <QRectF>

#include "ui/game/card_face_painter.h"

class QPainter;

namespace quorvane {

// Card faces painted once and copied after: each face is kept as a picture per card, size, look, place
// within a device pixel and painter opacity, so that a copy gives the pixels paintCardFace gives there.
// A painter that turns or scales its drawing paints the face directly. At most kCapacity faces are kept;
// going past it starts the cache afresh.
class CardFaceCache {
public:
    static constexpr std::size_t kCapacity = 48;

    void paint(QPainter& painter, const QRectF& box, const std::shared_ptr<const CardModel>& card,
               const CardFaceLook& look);
    std::size_t size() const { return faces_.size(); }
    // How many faces were painted rather than copied.
    int facesPainted() const { return facesPainted_; }
    void clear() { faces_.clear(); }

private:
    // The card, the face's size and place within a pixel (1/64ths of a device pixel), the look, the
    // painter's opacity (1/1000ths) and the device pixel ratio (1/100ths).
    using Key = std::tuple<const CardModel*, double, double, int, int, bool, quint32, quint32, quint32, int, int>;
    struct Face {
        std::shared_ptr<const CardModel> card;  // keeps the key's card alive
        QPixmap picture;
        QPointF origin;  // where the picture's top left lies, relative to the face's box
    };

    std::map<Key, Face> faces_;
    int facesPainted_ = 0;
};

}  // namespace quorvane
