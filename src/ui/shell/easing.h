#pragma once

namespace quorvane {

// A cubic Bézier timing curve through (0, 0), (x1, y1), (x2, y2) and (1, 1), as used by the shell's
// animations. Evaluating it at a time fraction t gives the eased progress (which may overshoot 1 for
// curves such as ease-out-back).
class CubicBezier {
public:
    constexpr CubicBezier(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

    double operator()(double t) const;

private:
    double x1_, y1_, x2_, y2_;
};

namespace easing {
inline constexpr CubicBezier linear{0.0, 0.0, 1.0, 1.0};
inline constexpr CubicBezier easeOut{0.0, 0.0, 0.58, 1.0};
inline constexpr CubicBezier easeIn{0.42, 0.0, 1.0, 1.0};
inline constexpr CubicBezier easeInOut{0.42, 0.0, 0.58, 1.0};
inline constexpr CubicBezier easeOutCubic{0.215, 0.61, 0.355, 1.0};
inline constexpr CubicBezier easeOutQuart{0.165, 0.84, 0.44, 1.0};
inline constexpr CubicBezier easeOutBack{0.175, 0.885, 0.32, 1.275};
}  // namespace easing

// An animation value t (0 to 1) seen through the interval (begin, end): 0 before begin, 1 after end and
// curve((t - begin) / (end - begin)) between.
double intervalValue(double t, double begin, double end, const CubicBezier& curve);

// The same, mapped linearly onto the range from..to.
inline double tweenValue(double t, double from, double to, double begin, double end, const CubicBezier& curve) {
    return from + (to - from) * intervalValue(t, begin, end, curve);
}

}  // namespace quorvane
