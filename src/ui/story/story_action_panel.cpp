/*
 * Stacks the side panel of a story match: status, end-turn button, info lines, action log and,
 * held to the bottom edge, the exit button. refresh() brings the contents up to date from the
 * match view and then calls place(), which computes all positions from the panel's current size;
 * resizing runs the same path. The glow around the end-turn button is painted by the panel itself,
 * driven by the pulse animation.
 */
#include "ui/story/story_action_panel.h"

#include <algorithm>

#include <QPainter>

#include "controller/match_view.h"
#include "model/game_state.h"
#include "ui/game/box_shadow.h"
#include "ui/game/log/inline_action_log_widget.h"
#include "ui/game/selection_popup.h"
#include "ui/game/status/game_status_panel.h"
#include "ui/layout_clamp.h"
#include "ui/theme.h"

namespace quorvane {
namespace {}  // namespace

StoryActionPanel::StoryActionPanel(MatchView view, GameScreenActions& actions, std::function<void()> onEndTurn,
                                   std::function<void()> onExit, QWidget* parent)
    : QWidget(parent), view_(view), actions_(actions), status_(new GameStatusPanel(this)) {
    endTurn_ = new EndTurnButton(view_, std::move(onEndTurn), this);
    exit_ =
        new GameActionButton(QStringLiteral("Exit Story"), theme::icons::logout, theme::colors::leaveMatchButton, this);
    connect(exit_, &QAbstractButton::clicked, this, [onExit = std::move(onExit)] {
        if (onExit)
            onExit();
    });
    info_ = new StoryInfoPanel(this);
    connect(&pulse_, &AnimationController::ticked, this, qOverload<>(&QWidget::update));
    refresh();
}

void StoryActionPanel::setInfoLines(std::vector<StoryInfoPanel::Line> lines) {
    // The new lines can change the info panel's size hint, which moves the log below it.
    info_->setLines(std::move(lines));
    place();
}

void StoryActionPanel::setEndTurnHighlighted(bool highlighted) {
    // Repeating the same value must not restart a running pulse.
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    if (highlighted)
        pulse_.start(AnimationController::Mode::pingPong);
    else
        pulse_.stop();
    // Once stopped, the pulse brings no more repaints, so the last glow has to be cleared here.
    update();
}

void StoryActionPanel::refresh() {
    const MatchView& view = view_;
    endTurn_->refresh(false);
    if (!view.hasMatch())
        return;
    // Created at the first refresh that finds a match, since it needs that match's action log. A
    // child added to a parent already on screen stays hidden until show() is called.
    if (!log_) {
        log_ = new InlineActionLogWidget(*view.actionLog(), actions_, this);
        log_->lower();
        log_->show();
    }
    status_->setStatus(makeGameStatusTexts(view, GameStatusMode::storyMode, Player::player1, height() < 400),
                       clampSize(width() / 200.0, 0.5, 1.0));
    // Comes after setStatus(), because place() stacks everything below the status panel's
    // preferred height.
    place();
    update();
}

void StoryActionPanel::resizeEvent(QResizeEvent*) {
    refresh();
}

void StoryActionPanel::place() {
    // Heights shrink in proportion below 600: at 450 the factor is 0.75, which gives an end-turn
    // button of 36, an exit button of 30 and gaps of 6.
    const double v = clampSize(height() / 600.0, 0.5, 1.0);
    const double margin = clampSize(12 * clampSize(width() / 200.0, 0.5, 1.0), 4, 12);
    const double inner = width() - 2 * margin;
    const double gap = clampSize(8 * v, 2, 8);
    double top = margin;
    status_->setGeometry(QRectF(margin, top, inner, status_->preferredHeight()).toRect());
    top += status_->preferredHeight() + gap;
    const double endHeight = clampSize(48 * v, 28, 48);
    endTurn_->setGeometry(QRectF(margin, top, inner, endHeight).toRect());
    top += endHeight + 2 * gap;
    const int infoHeight = info_->sizeHint().height();
    info_->setGeometry(QRectF(margin, top, inner, infoHeight).toRect());
    top += infoHeight + gap;
    const double exitHeight = clampSize(40 * v, 26, 40);
    exit_->setGeometry(QRectF(margin, height() - margin - exitHeight, inner, exitHeight).toRect());
    // The log takes what is left between the info lines and the exit button; on a short panel that
    // could be negative, hence the floor of 0.
    if (log_)
        log_->setGeometry(
            QRectF(margin, top, inner, std::max(0.0, height() - margin - exitHeight - gap - top)).toRect());
}

void StoryActionPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme::argb(theme::colors::actionPanelFill));
    if (!highlighted_)
        return;
    // The glow follows the pulse: stronger, wider and softer as it rises.
    const double v = pulse_.value();
    QColor glow = theme::argb(theme::colors::storyGlow);
    glow.setAlphaF(0.5 * v + 0.3);
    // From pulse 0 to 1 the alpha goes from 0.3 to 0.8 and the two sizes from 1 to 4 and from 8 to
    // 20. Child widgets paint after their parent, so the button covers the middle of the glow.
    paintBoxShadow(painter, QRectF(endTurn_->geometry()), 12, BoxShadow{glow, 3 * v + 1, 12 * v + 8, {}});
}

}  // namespace quorvane
