#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <map>

#include "content/ui_settings.h"
#include "foundation/task_guard.h"
#include "ui/shell/fullscreen_aware.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace quorvane {

// One labelled slider of the layout screen: colour square, label, value chip, and a slider whose changes
// go to `onChange`. The slider moves in the chip's unit (a tenth of a per cent, a whole pixel), and each
// step changes the stored value (`read`) by at least that unit, so the chip changes with every step even
// where the stored value lies between two steps or the step is lost to rounding.
class LayoutSlider : public QWidget {
    Q_OBJECT

public:
    LayoutSlider(quint32 color, const QString& label, double minimum, double maximum, bool pixels, bool highlighted,
                 std::function<void(double)> onChange, std::function<double()> read);

    void setValue(double value);
    QString valueText() const;
    // As if the player dragged the slider to `value`.
    void dragTo(double value);

    QSlider* slider() const { return slider_; }

private:
    void onStep(int position);
    double unit() const { return pixels_ ? 1.0 : 0.1; }

    QSlider* slider_;
    QLabel* chip_;
    bool pixels_;
    bool updating_ = false;
    int position_ = 0;
    std::function<void(double)> onChange_;
    std::function<double()> read_;
};

// The layout settings screen: a live preview of the game screen's proportions on the left; presets,
// horizontal and vertical sliders and the aspect lock on the right. Every control calls the layout
// settings; whatever changed while the screen was open is saved when it closes.
class UISettingsScreen : public QWidget {
    Q_OBJECT

public:
    explicit UISettingsScreen(QWidget* parent = nullptr);
    ~UISettingsScreen() override;

    bool hasUnsavedChanges() const { return unsavedChanges_; }

    QPushButton* presetChip(UIPreset preset) const { return chips_.at(preset); }
    QLabel* presetDescriptionLabel() const { return description_; }
    LayoutSlider* slider(const QString& label) const;
    QCheckBox* aspectLockSwitch() const { return lockSwitch_; }

    QCoro::Task<void> saveSettings();
    void resetToDefault();

private:
    void onSettingsChanged();
    void refresh();

    FullscreenAwareMixin fullscreenAware_;
    bool unsavedChanges_ = false;
    std::map<UIPreset, QPushButton*> chips_;
    QLabel* description_ = nullptr;
    std::map<QString, LayoutSlider*> sliders_;
    QCheckBox* lockSwitch_ = nullptr;
    QLabel* lockSubtitle_ = nullptr;
    QWidget* unlockedSliders_ = nullptr;
    TaskGuard guard_;
};

}  // namespace quorvane
