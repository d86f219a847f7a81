#include "ui/shell/easing.h"

#include <cmath>

namespace quorvane {
namespace {

double bezier(double a, double b, double s) {
    // One coordinate of the curve with end points 0 and 1 and control points a and b.
    double inv = 1.0 - s;
    return 3.0 * inv * inv * s * a + 3.0 * inv * s * s * b + s * s * s;
}

double bezierSlope(double a, double b, double s) {
    double inv = 1.0 - s;
    return 3.0 * inv * inv * a + 6.0 * inv * s * (b - a) + 3.0 * s * s * (1.0 - b);
}

}  // namespace

double CubicBezier::operator()(double t) const {
    if (t <= 0.0)
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    // Find the curve parameter whose x is t: Newton steps, then bisection if they do not settle.
    double s = t;
    for (int i = 0; i < 8; ++i) {
        double error = bezier(x1_, x2_, s) - t;
        if (std::abs(error) < 1e-7)
            return bezier(y1_, y2_, s);
        double slope = bezierSlope(x1_, x2_, s);
        if (std::abs(slope) < 1e-6)
            break;
        s -= error / slope;
    }
    double low = 0.0, high = 1.0;
    s = t;
    for (int i = 0; i < 60; ++i) {
        double x = bezier(x1_, x2_, s);
        if (std::abs(x - t) < 1e-9)
            break;
        if (x < t)
            low = s;
        else
            high = s;
        s = (low + high) / 2.0;
    }
    return bezier(y1_, y2_, s);
}

double intervalValue(double t, double begin, double end, const CubicBezier& curve) {
    if (t <= begin)
        return 0.0;
    if (t >= end)
        return 1.0;
    return curve((t - begin) / (end - begin));
}

}  // namespace quorvane
