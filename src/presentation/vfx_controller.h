#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <tsl/ordered_map.h>
#include <QCoro/QCoroTask>
#include <QObject>

#include "foundation/clock.h"
#include "foundation/json.h"
#include "foundation/log.h"
#include "foundation/task_guard.h"
#include "presentation/vfx_instance.h"
#include "presentation/vfx_screen_config.h"

namespace quorvane {

// The channel through which game logic starts named visual effects. Each played effect becomes an
// instance that is announced to the effect layer, starts the sounds of its layers, publishes their
// screen effects and, once it has run its course, is removed and announced as ended. The three signals
// are delivered on a later turn of the event loop.
class VfxController : public QObject {
    Q_OBJECT

public:
    static constexpr std::int64_t kCleanupIntervalMs = 50;
    static constexpr std::int64_t kCastPauseMs = 500;

    explicit VfxController(QObject* parent = nullptr);
    ~VfxController() override;

    // Takes the process-wide clock for the clean-up timer (every 50 ms), which runs only while an effect
    // is running; later calls do nothing.
    void initialize();

    // Receives "[VfxController] ..." diagnostic lines; silent without one.
    void setLogCallback(LogCallback callback) { logCallback_ = std::move(callback); }

    // No instance when the catalogue lacks the effect.
    std::optional<VfxInstance> playEffect(const VfxPlayRequest& request);
    std::optional<VfxInstance> play(const std::string& effectId, Position target,
                                    std::optional<Position> source = std::nullopt);
    std::optional<VfxInstance> playDamage(const std::string& effectId, Position position,
                                          std::optional<Position> sourcePosition = std::nullopt);
    std::optional<VfxInstance> playDamageReceived(Position position);
    std::optional<VfxInstance> playSummon(Position position, const std::string& karma, std::optional<std::string> suit);
    std::optional<VfxInstance> playAbilityCast(Position caster, const std::string& karma);
    // "beam" and "projectile" heals travel from the caster.
    std::optional<VfxInstance> playAbilityHeal(Position target, Position caster, const std::string& size);
    std::optional<VfxInstance> playAbilityDamage(Position target, Position caster);

    // Cast effect, a 500 ms pause, the target effect; each yields how long the caller should wait in
    // milliseconds: the target effect's length plus the pause.
    QCoro::Task<int> playAbilitySequence(Position caster, std::string karma, std::string targetEffectId,
                                         Position target);
    QCoro::Task<int> playHealAbilitySequence(Position caster, std::string size, std::string karma, Position target);
    // Reads "castEffectId", "targetEffectId" and "useProjectile" of the ability's effect settings.
    QCoro::Task<int> playCustomAbilitySequence(Position caster, std::string defaultTargetEffectId, std::string karma,
                                               Position target, Json config);

    // The running effects, by id, in the order they started.
    const tsl::ordered_map<std::string, VfxInstance>& activeInstances() const { return active_; }

Q_SIGNALS:
    void onEffectStarted(const quorvane::VfxInstance& instance);
    void onEffectEnded(const std::string& instanceId);
    void onScreenEffect(const quorvane::VfxScreenConfig& config);

private:
    void cleanupCompletedEffects();
    void startCleanupTimer();
    void stopCleanupTimer();
    void stopInstanceSfx(VfxInstance& instance);
    void publishScreenEffect(const VfxScreenConfig& config);
    QCoro::Task<void> publishScreenEffectLater(VfxScreenConfig config, std::int64_t ms);
    QCoro::Task<void> playLayerSound(std::string sfxId, std::int64_t delayMs,
                                     std::shared_ptr<std::vector<VoiceHandle>> handles);
    void log(const std::string& line) const;

    tsl::ordered_map<std::string, VfxInstance> active_;
    std::int64_t counter_ = 0;
    LogCallback logCallback_;
    Clock* cleanupClock_ = nullptr;
    TimerId cleanupTimer_ = 0;
    TaskGuard guard_;
};

// The process-wide controller, created on first use; start-up initialises it after the catalogue.
VfxController& vfxController();

}  // namespace quorvane

Q_DECLARE_METATYPE(quorvane::VfxScreenConfig)
