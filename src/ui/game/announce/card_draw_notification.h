#pragma once

#include <functional>
#include <optional>

#include <QPointF>
#include <QString>

#include "rules/game_start_system.h"
#include "ui/game/announce/timed_overlay.h"
#include "ui/game/announce/tween_sequence.h"

namespace quorvane {

// The colours and icon of a draw notification, by its effect id: gold, dark or the plain blue.
struct DrawNotificationTheme {
    quint32 primary = 0, secondary = 0, dark = 0;
    char16_t icon = 0;

    static DrawNotificationTheme of(const std::string& vfxId);
};

// The run of a draw notification from its configuration: the bounded fade in, hold and fade out, the
// opacity stretches weighted by their rounded percentages (no hold stretch when its share rounds to 0) and
// the pop of the scale.
struct DrawNotificationTiming {
    std::int64_t fadeInMs = 0, holdMs = 0, fadeOutMs = 0;
    int inWeight = 0, holdWeight = 0, outWeight = 0;

    std::int64_t totalMs() const { return fadeInMs + holdMs + fadeOutMs; }
    TweenSequence opacity() const;
    static const TweenSequence& scale();
    static DrawNotificationTiming of(const NotificationPopupConfig& config);
};

// The texts of a draw notification: the count ("1 card", "3 cards", "0 cards"), the message (the draw's own
// or "<player> drew <count>") and the badge ("+<count>").
struct DrawNotificationTexts {
    QString count;
    QString message;
    QString badge;
    QString source;

    static DrawNotificationTexts of(const DrawVfxInfo& draw, const QString& playerName);
};

// The banner over the board that tells a player drew cards through an effect (or carries an effect's own
// notice): it pops in, holds and fades out, placed at a point of the board or beside the unit that drew,
// lets the pointer through and completes once.
class CardDrawNotificationOverlay : public TimedOverlay {
    Q_OBJECT

public:
    using CellOrigin = std::function<QPointF(Position)>;

    CardDrawNotificationOverlay(DrawVfxInfo draw, QString playerName, std::function<void()> onComplete,
                                CellOrigin cellOrigin, double cellSize, QWidget* parent);

    const DrawNotificationTexts& texts() const { return texts_; }
    const DrawNotificationTheme& theme() const { return theme_; }
    const DrawNotificationTiming& timing() const { return timing_; }
    // The banner's top centre in this overlay's coordinates (clamped to the board).
    QPointF anchor() const;
    QSizeF bannerSize() const;

    // The top centre for a board area of `board`: beside the anchor cell when the configuration asks for
    // it and the draw has one, else at the configured fraction of the area; then kept 238 px from the
    // sides and between 8 px from the top and 88 px from the bottom.
    static QPointF anchorFor(const NotificationPopupConfig& config, const std::optional<Position>& cell,
                             const CellOrigin& cellOrigin, double cellSize, QSizeF board);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawVfxInfo draw_;
    NotificationPopupConfig config_;
    DrawNotificationTiming timing_;
    DrawNotificationTheme theme_;
    DrawNotificationTexts texts_;
    CellOrigin cellOrigin_;
    double cellSize_;
    TweenSequence opacity_;
};

}  // namespace quorvane
