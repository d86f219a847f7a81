/*
 * Walks a unit along a board path on screen and posts its move to the match only once the walk is
 * over. A start request is checked against the path and the unit's range, then the path is stored
 * and frames follow one another, each arming a one-shot timer for the next. Positions go out
 * through the position and repaint callbacks, and the outcome through the completion callback.
 * Cleanup is the one way back to idle, and a new start is refused until it has run.
 */
#include "controller/unit_movement_animator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "content/animation_config.h"
#include "match/game_manager.h"
#include "model/unit_on_board.h"

namespace quorvane {

std::string VisualPosition::toString() const {
    std::ostringstream text;
    text << "VisualPosition(" << row << ", " << col << ")";
    return text.str();
}

VisualPosition lerp(const VisualPosition& from, const VisualPosition& to, double t) {
    return {from.row + (to.row - from.row) * t, from.col + (to.col - from.col) * t};
}

UnitMovementAnimator::UnitMovementAnimator(GameManager& manager, Post post, PositionCallback positionUpdate,
                                           CompleteCallback complete, std::function<void()> repaint,
                                           const AnimationConfig* animationSpeed)
    : gameManager(manager),
      post_(std::move(post)),
      onPositionUpdate(std::move(positionUpdate)),
      onComplete(std::move(complete)),
      onRepaint(std::move(repaint)),
      speed(animationSpeed),
      frameTimer(manager.matchContext().clock) {}

std::int64_t UnitMovementAnimator::stepDuration() const {
    // Read anew for each frame, so a changed step duration applies from the next timer on.
    const AnimationConfig& config = speed ? *speed : AnimationConfig::instance();
    return config.movementStepDuration().count();
}

std::int64_t UnitMovementAnimator::frameDuration() const {
    const std::int64_t step = stepDuration();
    const auto frame = std::lround(static_cast<double>(step) / kFramesPerStep);
    // The step bound is applied last and wins over the minimum: a step of 200 gives 25 ms, 40
    // gives 5 raised to 8, and 5 gives 1, raised to 8 and cut back to 5.
    return std::min<std::int64_t>(std::max<std::int64_t>(frame, kMinFrameMs), step);
}

void UnitMovementAnimator::startMovement(const UnitRef& unit, Position target, bool chosen) {
    // A refusal carries no unit and no cell, and leaves a movement already running untouched.
    const auto refuse = [this](const std::string& text) {
        if (onComplete)
            onComplete(false, text, nullptr, std::nullopt);
    };
    if (animating_)
        return refuse("Another movement is in progress");
    std::optional<PathResult> found = unit ? gameManager.getPathTo(unit, target) : std::nullopt;
    const bool walks = found && found->path.size() >= 2 && found->cost <= unit->effectiveMoveWithItems();
    // Also taken when a path exists but costs more than the unit's range; the range check below is
    // then skipped.
    if (!walks && unit && !chosen && unit->position != target)
        found = PathResult{{unit->position, target}, 1, true};
    // A path of the unit's own cell alone leads nowhere.
    else if (!found || found->path.size() < 2)
        return refuse("No valid path to target");
    else if (found->cost > unit->effectiveMoveWithItems())
        return refuse("Target is out of range");
    // The unit walks only as far as a unit its seat could not see lets it.
    if (std::optional<PathResult> walked = gameManager.walkedPath(*unit, target))
        found = std::move(walked);

    // Set before the first report, so a callback that asks for another movement is refused.
    animating_ = true;
    chosen_ = chosen;
    movingUnit_ = unit;
    target_ = target;
    path_ = std::move(found->path);
    currentStep_ = 0;
    currentFrame_ = 0;
    report(VisualPosition::fromPosition(path_->front()));
    animateNextFrame();
}

void UnitMovementAnimator::report(const VisualPosition& position) {
    visualPosition_ = position;
    if (onPositionUpdate)
        onPositionUpdate(position);
    if (onRepaint)
        onRepaint();
}

void UnitMovementAnimator::animateNextFrame() {
    // Also ends the chain when a callback has called cleanup during a report.
    if (!movingUnit_ || !path_) {
        cleanup();
        return;
    }
    const int cells = static_cast<int>(path_->size());
    // With three cells, the unit slides during frames 1 to 15, reaches the last cell at frame 16,
    // rests there without further reports, and completes at frame 24.
    if (++currentFrame_ >= kFramesPerStep) {
        ++currentStep_;
        currentFrame_ = 0;
        if (currentStep_ >= cells) {
            completeMovement();
            return;
        }
    }
    const bool lastCell = currentStep_ == cells - 1;
    if (!lastCell || currentFrame_ == 0) {
        const VisualPosition from = VisualPosition::fromPosition((*path_)[currentStep_]);
        const VisualPosition to = VisualPosition::fromPosition((*path_)[lastCell ? currentStep_ : currentStep_ + 1]);
        report(lerp(from, to, static_cast<double>(currentFrame_) / kFramesPerStep));
    }
    frameTimer.startSingleShot(frameDuration(), [this] { animateNextFrame(); });
}

void UnitMovementAnimator::completeMovement() {
    if (!movingUnit_ || !path_ || path_->empty()) {
        cleanup();
        if (onComplete)
            onComplete(false, std::string("Invalid state"), nullptr, std::nullopt);
        return;
    }
    // Copied because cleanup clears both members before the completion callback needs them.
    const UnitRef unit = movingUnit_;
    const Position end = path_->back();
    report(VisualPosition::fromPosition(end));
    // Sent to the cell it was aimed at: the match stops it where the walk ended, as every peer does.
    const game_action::AnimatedMove landing{unit->owner, unit->instanceId, target_, chosen_};
    const std::optional<std::string> error = post_(landing).error();
    // Must come before the callback: a movement started from there would otherwise be refused as
    // already in progress.
    cleanup();
    if (onComplete)
        onComplete(!error, error, unit, end);
}

void UnitMovementAnimator::cleanup() {
    frameTimer.cancel();
    animating_ = false;
    chosen_ = false;
    movingUnit_.reset();
    path_.reset();
    currentStep_ = 0;
    currentFrame_ = 0;
    visualPosition_.reset();
}

}  // namespace quorvane
