#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include <QPixmap>
#include <QWidget>

#include "ui/game/player_card_layout.h"
#include "ui/game/player_portrait.h"

namespace quorvane {

class RelicIndicator;
struct PlayerState;

// One player's card in the player panel: the portrait, the stats bar (champion and castle HP, deck,
// hand and scrap counts) and the relic badge, laid out for the box the panel offers. A tap on the scrap
// badge calls `onScrapTap`; nothing here changes the match.
class PlayerInfoCard : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        bool isOpponent = false;
        bool isPlayer2 = false;
        std::function<void()> onScrapTap;
        std::shared_ptr<const AIPersonality> personality;
        bool isCurrentTurn = false;
        QString playerLabel;
        bool isRelicActivating = false;
        std::function<void(QPainter&, const QRectF&)> avatar;
    };

    explicit PlayerInfoCard(QWidget* parent = nullptr);

    void setPlayer(const PlayerState& player, Inputs inputs);

    PlayerCardLayout cardLayout() const;
    QRectF portraitRect() const;
    QRectF statsRect() const;
    QRectF scrapBadgeRect() const;
    RelicIndicator* relic() const { return relic_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Hp {
        bool present = false;
        long long current = 0;
        long long max = 0;
    };
    // Everything the card shows, compared to decide whether it repaints.
    using Shown = std::tuple<QString, bool, long long, long long, bool, long long, long long, int, int, int, bool, bool,
                             bool, const void*, bool, QString, bool>;
    Shown shown() const;
    void placeRelic();
    void paintCard(QPainter& painter) const;
    void paintPortrait(QPainter& painter, const QRectF& box, const PortraitFrameInputs& portrait) const;
    void paintStats(QPainter& painter, const QRectF& box, bool tiny) const;
    // Draws one HP badge into `box` (or measures it when painter is null); returns its width.
    double paintHpBadge(QPainter* painter, QPointF at, double height, const QString& symbol, const Hp& hp,
                        long long lowAt, quint32 color, quint32 lowColor, bool tiny) const;

    Inputs inputs_;
    QString name_;
    Hp champion_;
    Hp castle_;
    int deck_ = 0;
    int hand_ = 0;
    int scrap_ = 0;
    bool hasRelic_ = false;
    RelicIndicator* relic_;
    mutable QRectF scrapBadge_;
    QPixmap picture_;  // the card as last painted
    std::optional<Shown> pictureOf_;
    QRectF pictureScrapBadge_;
    // The portrait as last painted, with what it was painted from; it reaches this far past its box
    // (its glow).
    static constexpr double kPortraitReach = 16;
    using PortraitKey = std::tuple<const AIPersonality*, QString, bool, bool, bool, QString, bool, QSizeF, qreal>;
    mutable QPixmap portrait_;
    mutable std::optional<PortraitKey> portraitOf_;
};

}  // namespace quorvane
