/*
 * Keeps a start and a target opacity for each character on show and blends them all with one
 * shared animation, which setCharacters() restarts when some opacity has to change.
 */
#include "ui/story/speaker_fade.h"

#include "ui/shell/easing.h"

namespace quorvane {

SpeakerFade::SpeakerFade(double idleOpacity, QObject* parent)
    : idleOpacity_(idleOpacity), animation_(kDurationMs, parent) {
    animation_.setValue(1.0);
}

double SpeakerFade::fadeOpacity(double t, double from, double to) {
    return tweenValue(t, from, to, 0.0, 1.0, easing::easeInOut);
}

double SpeakerFade::opacityOf(const std::string& characterId) const {
    const auto fade = fades_.find(characterId);
    if (fade == fades_.end())
        return idleOpacity_;
    return fadeOpacity(animation_.value(), fade->second.first, fade->second.second);
}

void SpeakerFade::setCharacters(const std::vector<std::string>& characterIds,
                                const std::optional<std::string>& speakerId) {
    std::map<std::string, std::pair<double, double>, std::less<>> fades;
    bool changed = false;
    for (const std::string& id : characterIds) {
        const double target = speakerId && id == *speakerId ? 1.0 : idleOpacity_;
        // Read while the old fades and animation value still stand: a character caught at 0.85 on
        // its way to 1 fades back from 0.85 without a jump. A newcomer starts at its target and so
        // does not trigger a fade.
        const double now = fades_.contains(id) ? opacityOf(id) : target;
        changed = changed || now != target;
        fades[id] = {now, target};
    }
    fades_ = std::move(fades);
    if (changed) {
        animation_.setValue(0.0);
        animation_.start(AnimationController::Mode::once);
    }
}

}  // namespace quorvane
