#pragma once

#include <optional>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "controller/game_screen_actions.h"
#include "controller/hand_input.h"
#include "controller/match_view.h"
#include "ui/game/card_detail/selected_glow.h"
#include "ui/game/card_face_cache.h"
#include "ui/game/hand_view_model.h"
#include "ui/shell/animation_controller.h"

namespace quorvane {

class CardDetailDialog;
class GameActionButton;

// The hand strip under the board: the viewed player's cards as faces (dimmed when unaffordable,
// outlined when selected or chosen for a discard cost), dimmed as a whole off that player's turn, with
// arrows that scroll a row wider than the strip. A click selects a card (or toggles it while a discard
// cost is paid) and reports where the selected card sits after the frame; hover goes to the interaction
// state; a double click opens the card's detail (its Discard and Play go through the person's input). The
// selected card pulses with a glow. In a story match playable cards glow green and a pointer bounces over
// the first one the player can afford; a possessed item that is not equipped carries a small mark. It
// paints only the cards that changed.
class HandAreaWidget : public QWidget {
    Q_OBJECT

public:
    HandAreaWidget(MatchView view, GameScreenActions& actions, HandInput& input, QWidget* parent = nullptr);

    void refresh();
    const HandViewModel& model() const { return model_; }
    // A card's box in this widget's coordinates (scrolled); empty when outside the hand.
    QRectF cardRect(int index) const;
    QSizeF cardSize() const;
    int scrollOffset() const { return offset_; }
    int maxScrollOffset() const;
    GameActionButton* leftArrow() const { return left_; }
    GameActionButton* rightArrow() const { return right_; }
    // The glow around the selected card.
    SelectedGlow& glow() { return glow_; }
    // The card faces as last painted.
    const CardFaceCache& faces() const { return faces_; }
    // The bouncing pointer over the first card a story match's player can play; gone for good once a card
    // is tapped. Its box in this widget's coordinates, empty when it does not show.
    QRectF hintRect() const;
    bool hintDismissed() const { return hintDismissed_; }
    AnimationController& hintBounce() { return hintBounce_; }
    // The possessed-item marker of a card's box.
    static QRectF possessedMarkRect(const QRectF& card);
    // The card detail opened by a double click on a card, while it is open.
    CardDetailDialog* detailDialog() const;
    // Opens the card detail of the card at `index` over the window.
    void openCardDetail(int index);

    static constexpr int kPadding = 8;
    static constexpr int kCardGap = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::optional<int> cardAt(QPointF point) const;
    void tapCard(int index);
    void reportCard(int index);
    void updateArrows();
    void scrollBy(int direction);
    double arrowWidth() const;
    double cardScale() const;
    void paintCues(QPainter& painter, const QRegion& region);
    void updateHint();

    const MatchView view_;
    GameScreenActions& actions_;
    HandInput& input_;
    HandViewModel model_;
    std::optional<int> hovered_;
    int offset_ = 0;
    int scrollDirection_ = 0;
    QTimer scrollTimer_;
    GameActionButton* left_ = nullptr;
    GameActionButton* right_ = nullptr;
    SelectedGlow glow_{this};
    CardFaceCache faces_;
    AnimationController hintBounce_{900, this};
    bool hintDismissed_ = false;
    // The last press on a card, to tell the second press of a double click.
    std::optional<int> lastTapIndex_;
    quint64 lastTapTime_ = 0;
    QPointer<CardDetailDialog> detail_;
};

}  // namespace quorvane
