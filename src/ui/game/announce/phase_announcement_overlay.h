#pragma once

#include <optional>

#include <QPixmap>
#include <QString>

#include "model/game_enums.h"
#include "ui/game/announce/timed_overlay.h"
#include "ui/game/announce/tween_sequence.h"

class QPainter;

namespace quorvane {

// What a phase announcement shows: the title and subtitle, its icon and colours, and for the main phase
// of a named player the seat's tag with the Sun or Moon icon.
struct PhaseAnnouncementLook {
    QString title;
    std::optional<QString> subtitle;
    char16_t icon = 0;
    quint32 primary = 0, secondary = 0, accent = 0;
    // Both present or both absent.
    std::optional<QString> playerTag;
    std::optional<char16_t> dayNightIcon;
    bool isDay = true;
    // The line shown large: the subtitle for a named player's turn, else the title.
    QString largeLine() const;
    // The line shown small under it (empty: none).
    QString smallLine() const;
    bool hasPlayerName = false;

    static PhaseAnnouncementLook of(GamePhase phase, const std::optional<QString>& playerName,
                                    std::optional<Player> currentPlayer, std::optional<bool> isDay);
};

// The card that announces a new phase in the middle of the game area: it fades and pops in, holds and
// shrinks away over round(1200 × the animation speed multiplier) ms, lets the pointer through, and
// completes once.
class PhaseAnnouncementOverlay : public TimedOverlay {
    Q_OBJECT

public:
    PhaseAnnouncementOverlay(PhaseAnnouncementLook look, int durationMs, std::function<void()> onComplete,
                             QWidget* parent);

    const PhaseAnnouncementLook& look() const { return look_; }
    // The card's box in this overlay's coordinates, before scaling.
    QRectF cardRect() const;
    // The large line as shown: a player's name in it cut so that the card fits the overlay's width.
    QString shownLargeLine() const;

    // Opacity: 0 to 1, held, 1 to 0 (weights 20, 60, 20). Scale: 0.8 to 1.1 to 1.0, held, to 0.9 (15, 10,
    // 65, 10).
    static const TweenSequence& opacity();
    static const TweenSequence& scale();
    // round(1200 × multiplier).
    static int durationFor(double speedMultiplier);
    Frame frameAt(double progress) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCard(QPainter& painter, const QRectF& card) const;

    PhaseAnnouncementLook look_;
    QPixmap picture_;  // the card and its shadow at full size
    QRectF pictureFor_;
};

}  // namespace quorvane
