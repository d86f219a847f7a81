#pragma once

#include <vector>

#include <QRectF>
#include <QString>
#include <QWidget>

namespace quorvane {

struct PlayerState;

// One player's Flow strip in the player panel: the current Flow against the cap as a number and, when
// the strip is tall enough, one chip per point of the cap, filled up to the current Flow. The viewer's
// own strip also shows the gold (above 0); the opponent's never does. Reads the player on each
// `setPlayer` and changes nothing.
class FlowDisplay : public QWidget {
    Q_OBJECT

public:
    enum class Form { oneLine, header, chips };

    // How a strip of the given size draws: its form, whether it is narrow (short words dropped, smaller
    // text) and the diameter of a chip.
    struct Layout {
        Form form = Form::chips;
        bool narrow = false;
        double chipSize = 12;
    };
    static Layout layoutFor(double width, double height, int cap);

    // What the strip reads: flow, cap and gold (gold only when it shows).
    struct Values {
        int flow = 0;
        int cap = 0;
        int gold = 0;
        bool showsGold = false;
    };
    static Values valuesOf(const PlayerState& player, bool isOpponent);

    // The chips' boxes in a chip area: a wrapping run, centred, 2 px between chips and lines.
    static std::vector<QRectF> chipBoxes(const QRectF& area, double size, int cap);

    // Side colours: the accent and the strip's background.
    static QColor accent(bool isPlayer2);
    static QColor background(bool isPlayer2);

    explicit FlowDisplay(QWidget* parent = nullptr);

    void setPlayer(const PlayerState& player, bool isOpponent, bool isPlayer2);

    const Values& values() const { return values_; }
    Layout currentLayout() const { return layoutFor(width(), height(), values_.cap); }
    // Where the chips go in the chips form (the rest of the strip under the header).
    QRectF chipArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintHeader(QPainter& painter, const QRectF& box, bool narrow) const;
    void paintOneLine(QPainter& painter, const QRectF& box) const;
    void paintChips(QPainter& painter, const QRectF& area, double size) const;

    Values values_;
    bool isPlayer2_ = false;
};

}  // namespace quorvane
