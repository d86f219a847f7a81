#include "ui/game/info/info_panel_scale.h"

#include <algorithm>

namespace quorvane {

InfoPanelScale InfoPanelScale::forSize(QSizeF available) {
    const double fit = std::min(available.height() / kFullHeight, available.width() / kFullWidth);
    // A size that is not a number (an empty layout pass) counts as the smallest.
    if (!(fit == fit))
        return {kMinimum};
    return {std::clamp(fit, kMinimum, 1.0)};
}

}  // namespace quorvane
