#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "foundation/clock.h"

namespace quorvane {

struct CardModel;

// One card of the card browser: the card face filling the tile, a count badge ("2/4") while the deck holds
// copies (red at the copy limit, green below it), and while hovered a strip reading "Click to add" or
// "Max copies". A primary click adds a copy; a secondary click or a long press asks for the preview.
class CardTile : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLongPressMs = 500;

    using CardAction = std::function<void(const std::shared_ptr<const CardModel>&)>;

    CardTile(std::shared_ptr<const CardModel> card, int count, int limit, CardAction onAdd, CardAction onPreview,
             QWidget* parent = nullptr);

    const std::shared_ptr<const CardModel>& card() const { return card_; }
    // The deck's copies of the card and its copy limit changed.
    void setCount(int count, int limit);
    bool isAtLimit() const { return count_ >= limit_; }
    // "2/4", or empty when the deck holds no copy.
    QString badgeText() const;
    // The hover strip's text, or empty while the pointer is away.
    QString hoverText() const;
    bool isHovered() const { return hovered_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<const CardModel> card_;
    int count_;
    int limit_;
    CardAction onAdd_;
    CardAction onPreview_;
    bool hovered_ = false;
    bool longPressed_ = false;
    ScopedTimer longPress_;
};

}  // namespace quorvane
