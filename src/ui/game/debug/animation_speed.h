#pragma once

#include <QtGlobal>

namespace quorvane {

// The development speed slider's scale: a position from 0 (sixteen times as fast) to 1 (half as fast)
// against the animation multiplier, 2^(5 x position - 4), and the 13 stops a drag snaps to.
inline constexpr int kAnimationSpeedDivisions = 12;

double animationMultiplierAt(double position);
double animationSpeedPosition(double multiplier);
// The multiplier at stop 0 to 12.
double animationMultiplierAtStop(int stop);
// The badge and track colour of a multiplier (ARGB): green when fast through orange to red when slow.
quint32 animationSpeedColor(double multiplier);

}  // namespace quorvane
