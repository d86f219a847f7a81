/*
 * Forwards volume and mute reads and changes to the one SoundManager instance and keeps no state
 * of its own. Reads return the manager's value directly. Changes are coroutine tasks that are
 * started detached, so a setter or toggle may return before its task has finished.
 */
#include "ui/shell/sound_manager_controls.h"

#include "foundation/task_guard.h"
#include "presentation/sound_manager.h"

namespace quorvane {
namespace {
SoundManager& sound() {
    return SoundManager::instance();
}
// Takes over the task, because the void setters below have no coroutine of their own in which to
// await it. The text is the name under which the detached task is started.
void run(QCoro::Task<void> task) {
    spawnDetached(std::move(task), "SoundManager");
}
}  // namespace

double SoundManagerControls::masterVolume() const {
    return sound().masterVolume();
}
double SoundManagerControls::musicVolume() const {
    return sound().musicVolume();
}
double SoundManagerControls::sfxVolume() const {
    return sound().sfxVolume();
}
bool SoundManagerControls::isMuted() const {
    return sound().isMuted();
}
bool SoundManagerControls::isSfxMuted() const {
    return sound().isSfxMuted();
}
bool SoundManagerControls::isMusicMuted() const {
    return sound().isMusicMuted();
}

void SoundManagerControls::setMasterVolume(double value) {
    run(sound().setMasterVolume(value));
}
void SoundManagerControls::setMusicVolume(double value) {
    run(sound().setMusicVolume(value));
}
void SoundManagerControls::setSfxVolume(double value) {
    run(sound().setSfxVolume(value));
}
void SoundManagerControls::toggleMute() {
    run(sound().toggleMute());
}
void SoundManagerControls::toggleSfxMute() {
    run(sound().toggleSfxMute());
}
void SoundManagerControls::toggleMusicMute() {
    run(sound().toggleMusicMute());
}

}  // namespace quorvane
