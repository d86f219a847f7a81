#pragma once

#include <functional>
#include <map>

#include <QCoro/QCoroTask>
#include <QWidget>

#include "content/ui_settings.h"
#include "foundation/task_guard.h"

class QAbstractButton;
class QCheckBox;
class QPushButton;

namespace quorvane {

class LayoutSlider;

// The in-match layout editor: a panel docked to the right over a dimmed game screen with the layout
// presets, the horizontal and vertical shares, the action panel width and the board's aspect lock. Every
// control changes the layout settings at once, so the screen behind re-lays itself live. "Save" writes
// now and tells whether the write succeeded; closing the editor writes whatever changed since the last
// save; opening and closing it untouched writes nothing. A click on the dimmed area or on the close
// button calls `onClose`.
class UISettingsOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPanelWidth = 380;

    explicit UISettingsOverlay(std::function<void()> onClose, QWidget* parent = nullptr);
    ~UISettingsOverlay() override;

    bool hasUnsavedChanges() const { return unsaved_; }
    QPushButton* presetChip(UIPreset preset) const { return chips_.at(preset); }
    LayoutSlider* slider(const QString& label) const;
    QCheckBox* aspectLockSwitch() const { return lockSwitch_; }
    QPushButton* resetButton() const { return reset_; }
    QPushButton* saveButton() const { return save_; }
    QAbstractButton* closeButton() const { return close_; }
    // The text of the message bar now shown, empty when none.
    QString message() const;
    QRect panelRect() const;

    QCoro::Task<void> saveNow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void build();
    void onSettingsChanged();
    void refresh();

    std::function<void()> onClose_;
    bool unsaved_ = false;
    QWidget* panel_ = nullptr;
    std::map<UIPreset, QPushButton*> chips_;
    std::map<QString, LayoutSlider*> sliders_;
    QCheckBox* lockSwitch_ = nullptr;
    QWidget* unlockedSliders_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* save_ = nullptr;
    QAbstractButton* close_ = nullptr;
    TaskGuard guard_;
};

}  // namespace quorvane
