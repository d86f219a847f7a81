/*
 * Shows and steers a spectated match from one column of widgets. User input goes out through
 * actions_ or the process-wide AnimationConfig, and refresh() then reads the state back from view_
 * and that config, so the widgets hold no state of their own that could drift. Whatever refresh()
 * writes into the slider and the check box is signal-blocked, which keeps reading from turning
 * into writing. place() lays the column out by hand from both ends and leaves the middle to the
 * log.
 */
#include "ui/dev/ai_control_panel.h"

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

#include "content/animation_config.h"
#include "controller/match_view.h"
#include "model/game_state.h"
#include "ui/dev/ai_vs_ai_choices.h"
#include "ui/game/log/inline_action_log_widget.h"
#include "ui/game/selection_popup.h"
#include "ui/game/status/game_status_panel.h"
#include "ui/game/status/game_status_texts.h"
#include "ui/game/vision/spectator_vision_toggle.h"
#include "ui/theme.h"

namespace quorvane {

AIControlPanel::AIControlPanel(MatchView view, GameScreenActions& actions, std::function<void()> onNewGame,
                               std::function<void()> onBack, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent),
      view_(view),
      actions_(actions),
      onChanged_(std::move(onChanged)),
      status_(new GameStatusPanel(this)) {
    pause_ = new QToolButton(this);
    pause_->setFont(theme::iconFont(theme::iconSize::panel));
    pause_->setStyleSheet(QStringLiteral("QToolButton { color: white; background: %1; border-radius: 22px; }")
                              .arg(theme::css(theme::colors::pauseButton)));
    // The button does not flip its own icon: refresh() asks the view whether the match is now
    // paused and draws that.
    connect(pause_, &QAbstractButton::clicked, this, [this] {
        actions_.togglePause();
        refresh();
    });
    running_ = new QLabel(this);
    running_->setAlignment(Qt::AlignCenter);
    speedCaption_ = new QLabel(QStringLiteral("Speed"), this);
    speedCaption_->setStyleSheet(theme::textStyle(theme::colors::softText) + QStringLiteral(" ") +
                                 theme::fontSize(theme::type::small));
    speed_ = new QSlider(Qt::Horizontal, this);
    speed_->setRange(0, kSpeedSteps);
    speed_->setPageStep(1);
    speedValue_ = new QLabel(this);
    speedValue_->setStyleSheet(theme::textStyle(theme::colors::valueText) + QStringLiteral(" ") +
                               theme::fontSize(theme::type::small) + QStringLiteral(" font-weight: bold;"));
    // Runs when the slider's value changes outside refresh(), which blocks this signal. Step 3,
    // for example, sets the multiplier to 0.5 + 0.5 * 3 = 2.0, and refresh() then updates the
    // label from the stored value.
    connect(speed_, &QSlider::valueChanged, this, [this](int step) {
        AnimationConfig::instance().setSpeedMultiplier(speedAtStep(step));
        refresh();
        if (onChanged_)
            onChanged_();
    });
    // Without an action log neither the log nor the vision switch is built. Both pointers then
    // stay null, so refresh() and place() test them before use.
    if (const GameActionLog* log = view_.actionLog()) {
        log_ = new InlineActionLogWidget(*log, actions_, this);
        vision_ = new SpectatorVisionToggle(view_, actions_, this);
    }
    overlay_ = new QCheckBox(QStringLiteral("Debug Overlay"), this);
    overlay_->setStyleSheet(
        (QStringLiteral("QCheckBox { color: %1; ") + theme::fontSize(theme::type::small) + QStringLiteral(" }"))
            .arg(theme::css(theme::colors::lightText)));
    connect(overlay_, &QCheckBox::toggled, this, [this](bool on) {
        actions_.setShowDebugOverlay(on);
        if (onChanged_)
            onChanged_();
    });
    newGame_ =
        new GameActionButton(QStringLiteral("New Game"), theme::icons::refresh, theme::colors::devRetryButton, this);
    // The callback is moved into the connection and may be empty, hence the test at click time.
    connect(newGame_, &QAbstractButton::clicked, this, [onNewGame = std::move(onNewGame)] {
        if (onNewGame)
            onNewGame();
    });
    back_ = new GameActionButton(QStringLiteral("Back to Menu"), 0, theme::colors::transparent, this);
    connect(back_, &QAbstractButton::clicked, this, [onBack = std::move(onBack)] {
        if (onBack)
            onBack();
    });
    refresh();
}

QString AIControlPanel::runningText() const {
    return running_->text();
}

QString AIControlPanel::speedText() const {
    return speedValue_->text();
}

// Finds a button by its exact text among all descendants, not just direct children. Buttons that
// are not on screen are passed over, so this returns null for every label while the panel itself
// is not shown.
GameActionButton* AIControlPanel::button(const QString& label) const {
    for (GameActionButton* candidate : findChildren<GameActionButton*>())
        if (candidate->text() == label && candidate->isVisible())
            return candidate;
    return nullptr;
}

void AIControlPanel::refresh() {
    if (view_.hasMatch())
        status_->setStatus(makeGameStatusTexts(view_, GameStatusMode::aiVsAi, std::nullopt, height() < 400), 1.0);
    const bool paused = view_.isPaused();
    pause_->setText(theme::icon(paused ? 0xe037 : 0xe034));  // play_arrow, pause
    pause_->setToolTip(paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    pause_->setAccessibleName(pause_->toolTip());
    running_->setText(paused ? QStringLiteral("PAUSED") : QStringLiteral("RUNNING"));
    running_->setStyleSheet(theme::textStyle(paused ? theme::colors::pausedText : theme::colors::runningText) +
                            QStringLiteral(" font-weight: bold; ") + theme::fontSize(theme::type::small));
    // The multiplier is shared by the whole process and may lie between two steps or outside the
    // slider's range. At 5.0 the handle rests on the last step while the label still reads "5.0x".
    const double multiplier = AnimationConfig::instance().speedMultiplier();
    {
        // Without the blocker, moving the handle would store the rounded speed: a multiplier of
        // 1.3 sits nearest step 2, and its signal would overwrite 1.3 with 1.5.
        const QSignalBlocker block(speed_);
        speed_->setValue(stepOfSpeed(std::clamp(multiplier, 0.5, 4.0)));
    }
    speedValue_->setText(speedLabel(multiplier));
    if (vision_)
        vision_->refresh();
    {
        // Blocked for the same reason: showing the flag must not set it again. With no match the
        // box is unchecked, and person() is not asked.
        const QSignalBlocker block(overlay_);
        overlay_->setChecked(view_.hasMatch() && view_.person().selection().showDebugOverlay);
    }
    // Laid out again on each refresh because the preferred heights of the status and the vision
    // switch are read there; update() then repaints the divider at its new height.
    place();
    update();
}

void AIControlPanel::resizeEvent(QResizeEvent*) {
    place();
}

// Stacks status, pause and speed downwards from the top, and the buttons, overlay box and vision
// switch upwards from the bottom. With a height of 600, Back to Menu takes 562 to 588, New Game
// 522 to 558 and the overlay box 494 to 516.
void AIControlPanel::place() {
    const int margin = 12;
    const int inner = width() - 2 * margin;
    int top = margin;
    status_->setGeometry(margin, top, inner, status_->preferredHeight());
    top += status_->preferredHeight() + 8;
    // Kept for paintEvent(), which draws the one-pixel rule here; the 9 added next cover that
    // pixel and a gap of 8.
    dividerY_ = top;
    top += 9;
    pause_->setGeometry(margin + inner / 2 - 22, top, 44, 44);
    top += 46;
    running_->setGeometry(margin, top, inner, 18);
    top += 24;
    speedCaption_->setGeometry(margin, top, inner - 50, 18);
    speedValue_->setGeometry(margin + inner - 50, top, 50, 18);
    top += 20;
    speed_->setGeometry(margin, top, inner, 24);
    top += 30;
    int bottom = height() - margin;
    back_->setGeometry(margin, bottom - 26, inner, 26);
    bottom -= 30;
    newGame_->setGeometry(margin, bottom - 36, inner, 36);
    bottom -= 42;
    overlay_->setGeometry(margin, bottom - 22, inner, 22);
    bottom -= 26;
    // isHidden() is true only for a widget hidden on its own account. isVisible() would also be
    // false while the panel has not been shown yet, and the switch would then get no place.
    if (vision_ && !vision_->isHidden()) {
        vision_->setGeometry(margin, bottom - vision_->preferredHeight(), inner, vision_->preferredHeight());
        bottom -= vision_->preferredHeight() + 6;
    }
    // The log takes what is left between the two stacks; on a short panel they meet, and the
    // height stops at 0 instead of going negative.
    if (log_)
        log_->setGeometry(margin, top, inner, std::max(0, bottom - top));
}

void AIControlPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRectF(12, dividerY_, width() - 24, 1), theme::argb(theme::colors::actionPanelRule));
}

}  // namespace quorvane
