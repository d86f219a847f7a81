#pragma once

#include <memory>

namespace quorvane {

// The volume and mute switches that the main menu and the settings screen show and change. The audio
// facade plugs itself in through setInstance(); until it does, the values live in memory only (nothing
// plays and nothing is stored). Setters clamp volumes to 0..1 and take the value at once.
class SoundControls {
public:
    virtual ~SoundControls() = default;

    virtual double masterVolume() const { return master_; }
    virtual double musicVolume() const { return music_; }
    virtual double sfxVolume() const { return sfx_; }
    virtual bool isMuted() const { return muted_; }
    virtual bool isSfxMuted() const { return sfxMuted_; }
    virtual bool isMusicMuted() const { return musicMuted_; }

    virtual void setMasterVolume(double value);
    virtual void setMusicVolume(double value);
    virtual void setSfxVolume(double value);
    virtual void toggleMute() { muted_ = !muted_; }
    virtual void toggleSfxMute() { sfxMuted_ = !sfxMuted_; }
    virtual void toggleMusicMute() { musicMuted_ = !musicMuted_; }

    static SoundControls& instance();
    // Installs the audio facade's controls (null: back to the in-memory values); returns the previous one.
    static std::shared_ptr<SoundControls> setInstance(std::shared_ptr<SoundControls> controls);

private:
    double master_ = 1.0;
    double music_ = 0.6;
    double sfx_ = 1.0;
    bool muted_ = false;
    bool sfxMuted_ = false;
    bool musicMuted_ = false;
};

}  // namespace quorvane
