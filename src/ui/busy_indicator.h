#pragma once

#include <QColor>
#include <QWidget>

#include "ui/shell/animation_controller.h"

namespace quorvane {

// A small turning arc that says a request is under way; it turns only while shown.
class BusyIndicator : public QWidget {
    Q_OBJECT

public:
    explicit BusyIndicator(QColor color, QWidget* parent = nullptr);

    AnimationController& turn() { return turn_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor color_;
    AnimationController turn_{1000, this};
};

}  // namespace quorvane
