#pragma once

#include <QString>

#include "model/card_activation.h"
#include "ui/game/announce/timed_overlay.h"
#include "ui/game/announce/tween_sequence.h"

class QPainter;

namespace quorvane {

// The label, icon and colour of a kind of card activation.
struct ActivationTypeLook {
    QString label;
    char16_t icon = 0;
    quint32 color = 0;

    static ActivationTypeLook of(CardActivationType type);
};

// The card that tells both players which card is played, by whom and how, over a dimmed game area. It
// grows in, holds and shrinks away over its duration (round(3000 × the animation speed multiplier) ms),
// takes the pointer while it shows and completes once; a summon's cell is shown only when the display
// information lets the viewer see it.
class CardActivationAnnouncement : public TimedOverlay {
    Q_OBJECT

public:
    CardActivationAnnouncement(CardActivationDisplayInfo info, QString playerName, int durationMs,
                               std::function<void()> onComplete, QWidget* parent);

    const CardActivationDisplayInfo& info() const { return info_; }
    const QString& playerName() const { return playerName_; }
    // A card the viewer may not see (another seat's trap being set) shows its back.
    void setConcealed(bool concealed);
    bool isConcealed() const { return concealed_; }
    // The "Row r, Col c" chip's text, or empty when the chip is not shown.
    QString positionChipText() const;
    QRectF cardRect() const;

    static const TweenSequence& scale();
    static const TweenSequence& opacity();
    // The vertical offset as a fraction of the card's height.
    static const TweenSequence& slide();
    static int durationFor(double speedMultiplier);
    // The dimmed game area is the backdrop: it repaints whole only while its strength changes.
    Frame frameAt(double progress) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCard(QPainter& painter, const QRectF& card) const;

    CardActivationDisplayInfo info_;
    QString playerName_;
    bool concealed_ = false;
    QPixmap picture_;  // the card and its shadow at full size
    QRectF pictureFor_;
    bool pictureConcealed_ = false;
};

}  // namespace quorvane
