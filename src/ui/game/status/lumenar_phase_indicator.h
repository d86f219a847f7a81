#pragma once

#include <optional>

#include <QWidget>

#include "ui/shell/animation_controller.h"

namespace quorvane {

// The Sun or Moon band of the status panel. It flashes once, over 600 ms, in the new stretch's accent
// whenever it is updated with the other stretch; the first update after it was made only records it.
class LumenarPhaseIndicator : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFlashMs = 600;

    explicit LumenarPhaseIndicator(QWidget* parent = nullptr);

    void setPhase(bool isSun, double scale);
    bool isSun() const { return sun_.value_or(true); }
    bool isFlashing() const { return flash_.isRunning(); }
    // The flash layer's opacity now (0 when not flashing).
    double flashOpacity() const;
    const AnimationController& flash() const { return flash_; }
    AnimationController& flash() { return flash_; }
    // The band's height at a scale.
    static double heightFor(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<bool> sun_;
    double scale_ = 1.0;
    AnimationController flash_{kFlashMs, this};
};

}  // namespace quorvane
