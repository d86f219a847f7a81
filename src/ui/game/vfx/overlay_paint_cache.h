#pragma once

#include <initializer_list>
#include <unordered_map>
#include <utility>

#include <QBrush>
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QStaticText>

namespace quorvane {

// What the overlay painters draw the same way frame after frame, made once: texts laid out per font and
// radial gradients of radius 1 around the origin per colour stops (drawn scaled to their size, their
// changing strength applied as the painter's opacity).
class OverlayPaintCache {
public:
    using Stop = std::pair<double, QColor>;

    const QStaticText& text(const QString& text, const QFont& font);
    const QBrush& radial(std::initializer_list<Stop> stops);

    // How many texts and gradients are kept (tests).
    std::size_t texts() const { return texts_.size(); }
    std::size_t gradients() const { return gradients_.size(); }

private:
    QHash<QByteArray, QStaticText> texts_;
    QHash<QByteArray, QBrush> gradients_;
};

}  // namespace quorvane
