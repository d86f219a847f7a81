#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/clock.h"
#include "match/action_result.h"
#include "model/game_action.h"
#include "model/position.h"

namespace quorvane {

class AnimationConfig;
class GameManager;
class UnitOnBoard;

// A drawn board position in cell units (0.0 is the first row or column); between two cells while a
// unit slides from one to the next.
struct VisualPosition {
    double row = 0.0;
    double col = 0.0;

    static VisualPosition fromPosition(Position cell) {
        return {static_cast<double>(cell.row), static_cast<double>(cell.col)};
    }
    bool operator==(const VisualPosition&) const = default;
    // "VisualPosition(row, col)"
    std::string toString() const;
};

// The point `t` of the way from `from` to `to`.
VisualPosition lerp(const VisualPosition& from, const VisualPosition& to, double t);

// Moves a unit across the board cell by cell before the move is applied to the match: it asks the
// facade for the path, slides the unit's drawn position along it in `kFramesPerStep` frames per cell,
// reporting every drawn position, rests on the last cell for the rest of its step, and then posts the
// move (`post`: the controller's one path of acts, which applies it through the facade) and reports the
// result. The match state does not change until the last frame.
//
// One movement at a time. Frames run on one-shot timers of the match's clock; the step lasts the
// animation speed's movement step, a frame an eighth of it (at least 8 ms, at most the step).
class UnitMovementAnimator {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;
    using PositionCallback = std::function<void(const VisualPosition&)>;
    using Post = std::function<ActionResult(const GameAction&)>;
    // success, message (a refusal or the facade's text), and the unit and the cell it ended on when the
    // movement ran to its end (short of the target when a unit its seat could not see stood in the way).
    using CompleteCallback = std::function<void(bool success, const std::optional<std::string>& message,
                                                const UnitRef& unit, std::optional<Position> target)>;

    static constexpr int kFramesPerStep = 8;
    static constexpr std::int64_t kMinFrameMs = 8;

    // `speed` null: the process-wide animation speed.
    UnitMovementAnimator(GameManager& gameManager, Post post, PositionCallback onPositionUpdate,
                         CompleteCallback onComplete, std::function<void()> onRepaint,
                         const AnimationConfig* speed = nullptr);
    UnitMovementAnimator(const UnitMovementAnimator&) = delete;
    UnitMovementAnimator& operator=(const UnitMovementAnimator&) = delete;

    // Starts the movement, or refuses it through `onComplete` ("Another movement is in progress",
    // "No valid path to target", "Target is out of range"). A seat's chosen move (`chosen`) reaches the
    // peer when it lands; the match's own (berserk) moves do not, as the act they belong to does. The match
    // has checked its own moves, which need no path: without one they are shown as a single step.
    void startMovement(const UnitRef& unit, Position target, bool chosen = false);
    // Stops a running movement without applying it and without calling any callback.
    void cleanup();

    std::int64_t stepDuration() const;
    std::int64_t frameDuration() const;

    // Whether a movement runs, the unit it moves and where that unit is drawn now (none when idle).
    bool isAnimating() const { return animating_; }
    const UnitRef& movingUnit() const { return movingUnit_; }
    const std::optional<VisualPosition>& visualPosition() const { return visualPosition_; }

private:
    void animateNextFrame();
    void completeMovement();
    void report(const VisualPosition& position);

    GameManager& gameManager;
    Post post_;
    PositionCallback onPositionUpdate;
    CompleteCallback onComplete;
    std::function<void()> onRepaint;
    const AnimationConfig* speed;
    ScopedTimer frameTimer;
    bool animating_ = false;
    bool chosen_ = false;
    UnitRef movingUnit_;
    std::optional<std::vector<Position>> path_;  // the part of the way the unit walks
    Position target_{};                          // the cell it was sent to
    int currentStep_ = 0;
    int currentFrame_ = 0;
    std::optional<VisualPosition> visualPosition_;
};

}  // namespace quorvane
