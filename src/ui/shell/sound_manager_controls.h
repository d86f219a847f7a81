#pragma once

#include "ui/shell/sound_controls.h"

namespace quorvane {

// The settings screens' sound switches and sliders, driving the process-wide sound facade (which saves
// the values and applies them to the playing music).
class SoundManagerControls : public SoundControls {
public:
    double masterVolume() const override;
    double musicVolume() const override;
    double sfxVolume() const override;
    bool isMuted() const override;
    bool isSfxMuted() const override;
    bool isMusicMuted() const override;

    void setMasterVolume(double value) override;
    void setMusicVolume(double value) override;
    void setSfxVolume(double value) override;
    void toggleMute() override;
    void toggleSfxMute() override;
    void toggleMusicMute() override;
};

}  // namespace quorvane
