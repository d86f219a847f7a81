/*
 * Looks up laid-out texts and gradient brushes by a byte key and builds them on the first request.
 * Entries are not evicted, and a returned reference holds only until the next insertion into the
 * same hash.
 */
#include "ui/game/vfx/overlay_paint_cache.h"

#include <QRadialGradient>

namespace quorvane {

const QStaticText& OverlayPaintCache::text(const QString& text, const QFont& font) {
    // The separator keeps the end of the font key from running into the start of the text.
    const QByteArray key = (font.key() + QChar(0x1f) + text).toUtf8();
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        QStaticText laid(text);
        // Keeps markup characters in the text literal.
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), font);
        found = texts_.insert(key, laid);
    }
    return *found;
}

const QBrush& OverlayPaintCache::radial(std::initializer_list<Stop> stops) {
    QByteArray key;
    // Each stop takes 12 bytes: 8 for the position and 4 for the colour.
    key.reserve(static_cast<qsizetype>(stops.size() * 12));
    for (const Stop& stop : stops) {
        const double position = stop.first;
        const QRgb color = stop.second.rgba();
        key.append(reinterpret_cast<const char*>(&position), sizeof position);
        key.append(reinterpret_cast<const char*>(&color), sizeof color);
    }
    auto found = gradients_.find(key);
    if (found == gradients_.end()) {
        QRadialGradient gradient(QPointF(0, 0), 1);
        for (const Stop& stop : stops)
            gradient.setColorAt(stop.first, stop.second);
        found = gradients_.insert(key, QBrush(gradient));
    }
    return *found;
}

}  // namespace quorvane
