#pragma once

#include <initializer_list>
#include <vector>

#include "ui/shell/easing.h"

namespace quorvane {

// One stretch of a tween sequence: its weight among the stretches, the value at its start and at its end,
// and the curve that eases this stretch alone.
struct TweenSegment {
    double weight = 1;
    double from = 0;
    double to = 0;
    CubicBezier curve = easing::linear;
};

// A value made of weighted stretches over one animation value t (0 to 1): each stretch takes its weight's
// share of the run, in order. The whole run's progress may first go through an easing curve of its own
// (`outer`), before it is cut into stretches. A pure function of t, so timelines are tested without a window.
class TweenSequence {
public:
    TweenSequence(std::initializer_list<TweenSegment> segments, CubicBezier outer = easing::linear);
    explicit TweenSequence(std::vector<TweenSegment> segments, CubicBezier outer = easing::linear);

    double valueAt(double t) const;
    // Where each stretch ends, as a fraction of the (eased) run.
    std::vector<double> segmentEnds() const;
    // The ends in milliseconds of a run of `durationMs`, before any outer easing.
    std::vector<double> segmentEndsMs(double durationMs) const;

private:
    std::vector<TweenSegment> segments_;
    CubicBezier outer_;
    double total_ = 0;
};

}  // namespace quorvane
