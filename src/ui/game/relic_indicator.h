#pragma once

#include <optional>

#include <QString>
#include <QWidget>

#include "ui/shell/animation_controller.h"

namespace quorvane {

// The look of the relic badge at a moment of its activation.
struct RelicLook {
    QColor background;
    QColor border;
    double borderWidth = 0.5;
    QColor text;
    QColor icon;
    bool bold = false;
    double scale = 1;
    std::optional<QColor> shadow;  // with its alpha
    double shadowSpread = 0;
    double shadowBlur = 0;

    // `flash`: the flash's linear progress while it runs; `pulse`: the pulse's linear value (0 to 1).
    static RelicLook of(bool activating, std::optional<double> flash, double pulse);
};

// The one-line badge naming the relic a player brought; while the match's relic activation runs it
// flashes once (400 ms) and then pulses (800 ms each way) until the activation ends. Its two
// animations tick only while they run.
class RelicIndicator : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPulseMs = 800;
    static constexpr int kFlashMs = 400;

    explicit RelicIndicator(QWidget* parent = nullptr);

    void setRelic(const QString& name, const QString& description, bool activating);
    bool isActivating() const { return activating_; }
    AnimationController& pulse() { return pulse_; }
    AnimationController& flash() { return flash_; }
    RelicLook look() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void start();
    void stopAll();

    QString name_;
    bool activating_ = false;
    AnimationController pulse_{kPulseMs, this};
    AnimationController flash_{kFlashMs, this};
};

}  // namespace quorvane
