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

// One labelled slider of the layout screen: colour square, label, value chip, and a continuous slider
// whose changes go to `onChange`.
class LayoutSlider : public QWidget {
    Q_OBJECT

public:
    LayoutSlider(quint32 color, const QString& label, double minimum, double maximum, bool pixels, bool highlighted,
                 std::function<void(double)> onChange);

    void setValue(double value);
    QString valueText() const;
    // As if the player dragged the slider to `value`.
    void dragTo(double value);

private:
    QSlider* slider_;
    QLabel* chip_;
    double minimum_;
    bool pixels_;
    bool updating_ = false;
    std::function<void(double)> onChange_;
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
