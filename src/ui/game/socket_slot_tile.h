#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QImage>
#include <QWidget>

#include "model/socketed_card.h"
#include "ui/game/socket_slot_state.h"
#include "ui/shell/animation_controller.h"

class QPainter;

namespace quorvane {

// Paints the severance of a card leaving its slot at progress t (0 to 1) into a box of `size`: a veil,
// a ring, a rift, shards, sparkles, a flash and an edge. Keeps nothing between frames.
void paintSeverance(QPainter& painter, const QSizeF& size, double t);

// The icon of a card's kind: a person for a unit, a wand for a spell, an infinity sign for a continuous
// socket card, a bolt for any other socket card and a question mark for anything else.
char16_t cardKindIcon(const CardModel& card);

// One socket slot of a player panel: the tile with its art, centre disc, accent dot, slot number and
// hidden marker, and under it the enabled switch of a face-down trigger card. When a card leaves the
// slot, the tile plays the 900 ms severance before it shows the empty slot; the run belongs to the
// tile and ends with it.
class SocketSlotTile : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSeveranceMs = 900;
    static constexpr double kSwitchRow = 18;

    struct Actions {
        std::function<void()> tap;
        std::function<void()> cardTap;
        std::function<void(QRectF)> selectForCast;  // the slot view's bounds in window coordinates
        std::function<void()> toggle;
    };

    explicit SocketSlotTile(QWidget* parent = nullptr);

    // A new build of the tile: its slot's card (copied), the view flags and actions, the tile size.
    void setSlot(std::optional<SocketedCard> card, SocketSlotView view, Actions actions, QSizeF tileSize);

    const SocketSlotState& state() const { return state_; }
    const SocketSlotView& view() const { return view_; }
    bool isSevering() const { return severing_; }
    // The severance's eased progress (0 when none runs).
    double severanceProgress() const;
    AnimationController& severance() { return severance_; }
    QRectF tileRect() const { return {0, 0, tileSize_.width(), tileSize_.height()}; }
    QRectF switchRect() const;
    bool compact() const { return tileSize_.width() < 45; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintTile(QPainter& painter);
    void paintSwitch(QPainter& painter);
    void refreshToolTip();

    std::optional<SocketedCard> card_;
    SocketSlotView view_;
    SocketSlotState state_;
    Actions actions_;
    QSizeF tileSize_{40, 56};
    bool severing_ = false;
    AnimationController severance_{kSeveranceMs, this};
    QImage artTile_;  // the card's art cut to the tile, and the picture it was made from
    std::string artTilePath_;
};

}  // namespace quorvane
