/*
 * Maps an animation value to a number by finding the weighted stretch it falls in and easing
 * inside that stretch. The constructor sums the weights once, with negative ones counted as zero,
 * and the other methods divide by that sum.
 */
#include "ui/game/announce/tween_sequence.h"

#include <algorithm>

namespace quorvane {

TweenSequence::TweenSequence(std::initializer_list<TweenSegment> segments, CubicBezier outer)
    : TweenSequence(std::vector<TweenSegment>(segments), outer) {}

TweenSequence::TweenSequence(std::vector<TweenSegment> segments, CubicBezier outer)
    : segments_(std::move(segments)), outer_(outer) {
    for (const TweenSegment& segment : segments_)
        total_ += std::max(0.0, segment.weight);
}

double TweenSequence::valueAt(double t) const {
    if (segments_.empty())
        return 0;
    if (total_ <= 0)
        return segments_.front().from;
    const double progress = outer_(std::clamp(t, 0.0, 1.0));
    double begin = 0;
    // With weights 1 and 3 the first stretch ends at 0.25, so a progress of 0.5 lies a third of
    // the way into the second. The last stretch also takes progress of 1 or more, where no end
    // would be greater.
    for (const TweenSegment& segment : segments_) {
        const double end = begin + std::max(0.0, segment.weight) / total_;
        if (progress < end || &segment == &segments_.back()) {
            const double span = end - begin;
            const double local = span > 0 ? std::clamp((progress - begin) / span, 0.0, 1.0) : 1.0;
            return segment.from + (segment.to - segment.from) * segment.curve(local);
        }
        begin = end;
    }
    return segments_.back().to;
}

std::vector<double> TweenSequence::segmentEnds() const {
    std::vector<double> ends;
    double sum = 0;
    for (const TweenSegment& segment : segments_) {
        sum += std::max(0.0, segment.weight);
        ends.push_back(total_ > 0 ? sum / total_ : 1.0);
    }
    return ends;
}

std::vector<double> TweenSequence::segmentEndsMs(double durationMs) const {
    std::vector<double> ends = segmentEnds();
    for (double& end : ends)
        end *= durationMs;
    return ends;
}

}  // namespace quorvane
