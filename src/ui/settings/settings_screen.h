#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>
#include <vector>

#include "content/app_mode_config.h"
#include "content/ui_settings.h"
#include "foundation/task_guard.h"
#include "ui/shell/fullscreen_aware.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

namespace quorvane {

class SettingsTile;

// The volume as shown at the end of a slider row: the value times 100, rounded, followed by "%".
QString volumePercentText(double volume);

// The display name of a cursor style ("Arrow", "Crosshair", "Dot", "Diamond").
QString cursorStyleDisplayName(CursorStyle style);

// The row titles of the graphics section for a build and the copied stream cursor switch: the stream
// cursor rows only outside the demo build, the cursor style only while the stream cursor is on.
std::vector<QString> graphicsRowTitles(AppMode mode, bool streamCursorOn);

// The settings screen ("/settings"): layout, audio, graphics, controls, account and about sections. It
// owns no storage: every control calls the layout settings or the sound controls.
class SettingsScreen : public QWidget {
    Q_OBJECT

public:
    explicit SettingsScreen(QWidget* parent = nullptr);
    ~SettingsScreen() override;

    // The copies of the layout settings the screen shows.
    bool fullscreenCopy() const { return fullscreenCopy_; }
    bool streamCursorCopy() const { return streamCursorCopy_; }
    CursorStyle cursorStyleCopy() const { return cursorStyleCopy_; }

    // The rows, by title, for tests and for the layout screen's entry.
    SettingsTile* tile(const QString& title) const;
    QSlider* volumeSlider(int index) const { return sliders_[index]; }
    QLabel* volumeLabel(int index) const { return volumeLabels_[index]; }
    QCheckBox* muteSwitch() const { return muteSwitch_; }
    QCheckBox* fullscreenSwitch() const { return fullscreenSwitch_; }
    QCheckBox* streamCursorSwitch() const { return streamCursorSwitch_; }
    QComboBox* cursorStyleBox() const { return cursorStyleBox_; }

    QCoro::Task<void> toggleFullscreen(bool value);

private:
    void copySettings();
    void updateSettingsState();
    void refresh();
    void openLayoutSettings();
    void setStreamCursor(bool on);

    FullscreenAwareMixin fullscreenAware_;
    bool fullscreenCopy_ = false;
    bool streamCursorCopy_ = true;
    CursorStyle cursorStyleCopy_ = CursorStyle::arrow;

    std::vector<SettingsTile*> tiles_;
    QSlider* sliders_[3] = {};
    QLabel* volumeLabels_[3] = {};
    SettingsTile* muteTile_ = nullptr;
    QCheckBox* muteSwitch_ = nullptr;
    SettingsTile* fullscreenTile_ = nullptr;
    QCheckBox* fullscreenSwitch_ = nullptr;
    SettingsTile* streamCursorTile_ = nullptr;
    QCheckBox* streamCursorSwitch_ = nullptr;
    SettingsTile* cursorStyleTile_ = nullptr;
    QComboBox* cursorStyleBox_ = nullptr;
    bool refreshing_ = false;
    TaskGuard guard_;
};

}  // namespace quorvane
