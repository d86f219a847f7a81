#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QObject>

#include "ui/shell/animation_controller.h"

namespace quorvane {

// Who speaks among the characters on show, as the opacity each is drawn with: the speaker at full
// opacity, the others at the idle opacity. A character who starts or stops speaking changes its opacity
// over 200 ms from what it shows at that moment; one who just came shows at once. The animation ticks
// while a fade runs (views repaint on its `ticked`).
class SpeakerFade {
public:
    static constexpr int kDurationMs = 200;

    SpeakerFade(double idleOpacity, QObject* parent);

    // The characters now on show, and who of them speaks.
    void setCharacters(const std::vector<std::string>& characterIds, const std::optional<std::string>& speakerId);
    // The opacity the character is drawn with now (the idle opacity for one not on show).
    double opacityOf(const std::string& characterId) const;
    AnimationController& animation() { return animation_; }
    // The opacity `t` (0 to 1) of the way from `from` to `to`.
    static double fadeOpacity(double t, double from, double to);

private:
    double idleOpacity_;
    std::map<std::string, std::pair<double, double>, std::less<>> fades_;  // from, to
    AnimationController animation_;
};

}  // namespace quorvane
