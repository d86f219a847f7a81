#pragma once

#include <QWidget>

#include "ui/game/status/game_status_texts.h"

namespace quorvane {

class LumenarPhaseIndicator;

// The block at the top of a match screen's action panel: "TURN n · CYCLE c", the Sun or Moon band, the
// phase chip and the turn owner (or the spectating or story badge). Its owner hands it the texts on
// every refresh; it repaints only when they or the scale changed.
class GameStatusPanel : public QWidget {
    Q_OBJECT

public:
    explicit GameStatusPanel(QWidget* parent = nullptr);

    void setStatus(const GameStatusTexts& texts, double scale);
    const GameStatusTexts& texts() const { return texts_; }
    double scale() const { return scale_; }
    LumenarPhaseIndicator* indicator() const { return indicator_; }
    // The height the panel's lines need at its scale.
    int preferredHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double firstLineHeight() const;
    double chipHeight() const;
    void placeIndicator();

    GameStatusTexts texts_;
    double scale_ = 1.0;
    bool hasTexts_ = false;
    LumenarPhaseIndicator* indicator_;
};

}  // namespace quorvane
