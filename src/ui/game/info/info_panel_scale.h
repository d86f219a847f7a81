#pragma once

#include <QSizeF>

namespace quorvane {

// The one size factor of the info panel, measured by its frame from the space it is given and handed by
// value to every section it builds: at full size from 900 px of height and 250 px of width up, never below
// 85 %. Text shrinks least, icons more, gaps most, and boxes (corners, bars, slot squares) in step.
struct InfoPanelScale {
    static constexpr double kMinimum = 0.85;
    static constexpr double kFullHeight = 900;
    static constexpr double kFullWidth = 250;

    double scale = 1.0;

    // clamp(min(H / 900, W / 250), 0.85, 1.0).
    static InfoPanelScale forSize(QSizeF available);

    double font(double base) const { return base * (0.85 + 0.15 * scale); }
    double icon(double base) const { return base * (0.7 + 0.3 * scale); }
    double padding(double base) const { return base * (0.3 + 0.7 * scale); }
    double size(double base) const { return base * scale; }

    friend bool operator==(const InfoPanelScale&, const InfoPanelScale&) = default;
};

}  // namespace quorvane
