/*
 * Turns play requests into running effects and ends them when their time is up. The helpers choose
 * a definition and decide whether a source cell is passed, then lead into playEffect, which
 * records the instance in active_, queues the start signal and schedules each layer's screen
 * effect and sound. A periodic timer removes finished instances, stops their sounds and queues the
 * end signal; it runs only after initialize() and while effects are active. Copies of an instance
 * share one list of sound handles. The sequence coroutines play a cast, pause, play the target
 * effect and return a length in milliseconds.
 */
#include "presentation/vfx_controller.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "presentation/audio_controller.h"
#include "presentation/deliver_later.h"
#include "presentation/sound_manager.h"
#include "presentation/vfx_database.h"

namespace quorvane {
namespace {

// Rounds to the nearest millisecond instead of cutting off, so 0.35 s gives 350 even if the
// product falls slightly short. A delay of 0.0004 s becomes 0.
std::int64_t secondsToMs(double seconds) {
    return std::llround(seconds * 1000.0);
}

bool sameCell(Position a, Position b) {
    return a.row == b.row && a.col == b.col;
}

// Gives no value when the config is not an object, the key is absent or the value is not text, so
// a malformed entry falls back like a missing one. An empty text does count as a value.
std::optional<std::string> textAt(const Json& config, const char* key) {
    if (!config.is_object())
        return std::nullopt;
    auto it = config.find(key);
    if (it == config.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

VfxController& vfxController() {
    // Lives until the program ends and is never destroyed: its timer's clock may be gone by then.
    static auto* vfxControllerOf = new VfxController();
    return *vfxControllerOf;
}

VfxController::VfxController(QObject* parent) : QObject(parent) {}

// The periodic callback holds a raw pointer to this controller, so it has to be cancelled before
// the object goes away.
VfxController::~VfxController() {
    stopCleanupTimer();
}

// Repeated calls do nothing. Effects may have been played before this call, when there was no
// clock to start a timer with, so the timer is started here if some are waiting.
void VfxController::initialize() {
    if (cleanupClock_)
        return;
    cleanupClock_ = &Clock::instance();
    if (!active_.empty())
        startCleanupTimer();
}

// Does nothing without a clock or while a timer is already running, so playEffect can call it for
// every effect. A cleanupTimer_ of 0 means that none is running.
void VfxController::startCleanupTimer() {
    if (!cleanupClock_ || cleanupTimer_ != 0)
        return;
    cleanupTimer_ = cleanupClock_->periodic(kCleanupIntervalMs, [this] { cleanupCompletedEffects(); });
}

void VfxController::stopCleanupTimer() {
    if (cleanupClock_ && cleanupTimer_ != 0)
        cleanupClock_->cancel(cleanupTimer_);
    cleanupTimer_ = 0;
}

void VfxController::log(const std::string& line) const {
    if (logCallback_)
        logCallback_("[VfxController] " + line);
}

// Returns nothing for an unknown id and leaves active_ and the counter untouched. On success the
// caller gets a copy of the instance that shares its list of sound handles with the stored one, so
// sounds started later show up in both.
std::optional<VfxInstance> VfxController::playEffect(const VfxPlayRequest& request) {
    const VfxDatabase& database = VfxDatabase::instance();
    log("playEffect: request.effectId=" + request.effectId +
        ", dbInitialized=" + (database.isInitialized() ? "true" : "false"));
    VfxDefinitionPtr definition = database.getVfx(request.effectId);
    if (!definition) {
        log("VFX not found: " + request.effectId);
        std::string available;
        std::size_t shown = 0;
        for (const VfxDefinitionPtr& known : database.allVfx()) {
            // The count is compared before it rises, so ten ids pass with 0 to 9 and the loop
            // stops at the eleventh.
            if (shown++ == 10)
                break;
            if (!available.empty())
                available += ", ";
            available += known->id;
        }
        log("Available VFX: " + available + "...");
        return std::nullopt;
    }

    VfxInstance instance;
    instance.id = "vfx_" + std::to_string(counter_++);
    instance.definition = definition;
    instance.startMicros = Clock::instance().nowMicros();
    instance.source = request.source;
    instance.target = request.target;
    instance.suit = request.suit;

    active_.insert({instance.id, instance});
    // Needed on each play, because the cleanup stops the timer whenever active_ runs empty.
    startCleanupTimer();
    // The lambda carries its own copy, as the local instance may be gone by the time the signal is
    // sent.
    deliverLater(this, [this, instance] { Q_EMIT onEffectStarted(instance); });

    for (const VfxLayer& layer : definition->layers) {
        if (layer.screen) {
            if (layer.delay > 0)
                spawnDetached(publishScreenEffectLater(*layer.screen, secondsToMs(layer.delay)), "VfxController");
            else
                publishScreenEffect(*layer.screen);
        }
        if (layer.sfxId && !layer.sfxId->empty()) {
            // A negative delay counts as 0, so the sound starts without a wait.
            std::int64_t delayMs = layer.delay > 0 ? secondsToMs(layer.delay) : 0;
            spawnDetached(playLayerSound(*layer.sfxId, delayMs, instance.sfxHandles), "VfxController");
        }
    }

    log("Playing VFX: " + request.effectId + " (" + instance.id + ")");
    return instance;
}

void VfxController::publishScreenEffect(const VfxScreenConfig& config) {
    deliverLater(this, [this, config] { Q_EMIT onScreenEffect(config); });
}

// Takes the config by value so that it lives in the coroutine's frame; a reference into the layer
// would depend on the definition outliving the wait.
QCoro::Task<void> VfxController::publishScreenEffectLater(VfxScreenConfig config, std::int64_t ms) {
    co_await guard_(Clock::instance().delay(ms));
    publishScreenEffect(config);
}

// Id and list are held by the coroutine itself. The shared pointer keeps the list alive even if
// the effect is removed from active_ while the delay or the sound start is pending.
QCoro::Task<void> VfxController::playLayerSound(std::string sfxId, std::int64_t delayMs,
                                                std::shared_ptr<std::vector<VoiceHandle>> handles) {
    if (delayMs > 0)
        co_await guard_(Clock::instance().delay(delayMs));
    std::optional<VoiceHandle> handle = co_await SoundManager::instance().playSfx(sfxId);
    // A handle that arrives after the effect ended is kept in the list, which nobody stops again.
    if (handle)
        handles->push_back(*handle);
}

// Collects the finished ids first and erases afterwards, since erasing inside the first loop would
// invalidate its iterator. An effect ends at the first tick at or after its duration, so the end
// signal can come up to about one cleanup interval late.
void VfxController::cleanupCompletedEffects() {
    std::vector<std::string> finished;
    for (const auto& [id, instance] : active_)
        if (instance.elapsed() >= instance.definition->calculatedDuration())
            finished.push_back(id);
    for (const std::string& id : finished) {
        auto it = active_.find(id);
        // Copied before the erase, which destroys the stored instance while its sounds still have
        // to be stopped.
        VfxInstance instance = it->second;
        active_.erase(it);
        stopInstanceSfx(instance);
        deliverLater(this, [this, id] { Q_EMIT onEffectEnded(id); });
    }
    if (active_.empty())
        stopCleanupTimer();
}

// Stops only the handles that have arrived so far. Clearing the shared list empties it for every
// copy of the instance, so a second call would not stop the same handles again.
void VfxController::stopInstanceSfx(VfxInstance& instance) {
    for (VoiceHandle handle : *instance.sfxHandles)
        spawnDetached(AudioController::instance().stopHandle(handle), "VfxController");
    instance.sfxHandles->clear();
}

// The target comes before the source here but after it in VfxPlayRequest, so take care not to swap
// them. The suit is left empty.
std::optional<VfxInstance> VfxController::play(const std::string& effectId, Position target,
                                               std::optional<Position> source) {
    return playEffect(VfxPlayRequest{effectId, source, target, {}, std::nullopt});
}

std::optional<VfxInstance> VfxController::playDamage(const std::string& effectId, Position position,
                                                     std::optional<Position> sourcePosition) {
    log("playDamage called: effectId=" + effectId + ", position=" + position.toString());
    auto instance = play(effectId, position, sourcePosition);
    if (!instance)
        log("playDamage failed - no instance created");
    return instance;
}

// Depends on the id damage_received being in the database; otherwise the result is empty.
std::optional<VfxInstance> VfxController::playDamageReceived(Position position) {
    return play("damage_received", position);
}

// Calls playEffect directly because play() has no way to pass the suit on.
std::optional<VfxInstance> VfxController::playSummon(Position position, const std::string& karma,
                                                     std::optional<std::string> suit) {
    VfxDefinitionPtr definition = VfxDatabase::instance().getSummonEffect(karma);
    if (!definition)
        return std::nullopt;
    return playEffect(VfxPlayRequest{definition->id, std::nullopt, position, {}, std::move(suit)});
}

// The caster's cell is the target of the cast effect, and no source is given.
std::optional<VfxInstance> VfxController::playAbilityCast(Position caster, const std::string& karma) {
    VfxDefinitionPtr definition = VfxDatabase::instance().getAbilityCastEffect(karma);
    if (!definition)
        return std::nullopt;
    return play(definition->id, caster);
}

// Only the sizes "beam" and "projectile" travel and get the caster as source; any other size plays
// on the target alone.
std::optional<VfxInstance> VfxController::playAbilityHeal(Position target, Position caster, const std::string& size) {
    VfxDefinitionPtr definition = VfxDatabase::instance().getHealEffect(size);
    if (!definition)
        return std::nullopt;
    bool travels = size == "beam" || size == "projectile";
    return play(definition->id, target, travels ? std::optional(caster) : std::nullopt);
}

std::optional<VfxInstance> VfxController::playAbilityDamage(Position target, Position /*caster*/) {
    VfxDefinitionPtr definition = VfxDatabase::instance().getDamageEffect();
    if (!definition)
        return std::nullopt;
    return play(definition->id, target);
}

// The task completes once the target effect has started, yet the result counts from the beginning:
// a 1.0 s effect gives 1000 plus kCastPauseMs. An unknown target effect gives just the pause, with
// the cast already played.
QCoro::Task<int> VfxController::playAbilitySequence(Position caster, std::string karma, std::string targetEffectId,
                                                    Position target) {
    log("playAbilitySequence: caster=" + caster.toString() + ", target=" + target.toString() + ", karma=" + karma +
        ", effect=" + targetEffectId);
    playAbilityCast(caster, karma);
    co_await guard_(Clock::instance().delay(kCastPauseMs));

    VfxDefinitionPtr definition = VfxDatabase::instance().getVfx(targetEffectId);
    if (!definition) {
        log("Warning: Target effect not found: " + targetEffectId);
        co_return static_cast<int>(kCastPauseMs);
    }
    // A caster aiming at its own cell gets no source, as there is no distance to cross.
    bool travels = definition->requiresSource && !sameCell(caster, target);
    play(targetEffectId, target, travels ? std::optional(caster) : std::nullopt);
    co_return static_cast<int>(secondsToMs(definition->calculatedDuration()) + kCastPauseMs);
}

// Travelling sizes go through playAbilitySequence under an id such as ability_heal_beam and return
// that effect's real length. Other sizes return a fixed 1000, whatever the heal effect's own
// duration and even if none was found.
QCoro::Task<int> VfxController::playHealAbilitySequence(Position caster, std::string size, std::string karma,
                                                        Position target) {
    if (size == "beam" || size == "projectile")
        co_return co_await playAbilitySequence(caster, karma, "ability_heal_" + size, target);

    log("playHealAbilitySequence: caster=" + caster.toString() + ", target=" + target.toString() + ", karma=" + karma +
        ", size=" + size);
    playAbilityCast(caster, karma);
    co_await guard_(Clock::instance().delay(kCastPauseMs));
    playAbilityHeal(target, caster, size);
    co_return 1000;
}

// Lets a config replace the cast effect, the target effect and the use of a source, each falling
// back on its own. The config is taken by value and belongs to the coroutine for its whole run.
QCoro::Task<int> VfxController::playCustomAbilitySequence(Position caster, std::string defaultTargetEffectId,
                                                          std::string karma, Position target, Json config) {
    log("playCustomAbilitySequence: caster=" + caster.toString() + ", target=" + target.toString() +
        ", config=" + config.dump());
    std::optional<std::string> castEffectId = textAt(config, "castEffectId");
    std::optional<std::string> targetEffectId = textAt(config, "targetEffectId");
    bool useProjectile = false;
    if (config.is_object()) {
        auto it = config.find("useProjectile");
        if (it != config.end() && it->is_boolean())
            useProjectile = it->get<bool>();
    }

    const VfxDatabase& database = VfxDatabase::instance();
    // The configured cast is looked up before it is played, so an unknown id leads to the karma's
    // usual cast instead of no cast at all.
    if (castEffectId && database.getVfx(*castEffectId))
        play(*castEffectId, caster);
    else
        playAbilityCast(caster, karma);
    co_await guard_(Clock::instance().delay(kCastPauseMs));

    std::string effectId = targetEffectId.value_or(defaultTargetEffectId);
    VfxDefinitionPtr definition = database.getVfx(effectId);
    // Falls back to the general damage effect and returns a fixed 900 that is not computed from
    // that effect's duration.
    if (!definition) {
        log("Warning: Custom effect not found: " + effectId + ", using default");
        playAbilityDamage(target, caster);
        co_return 900;
    }
    // useProjectile can add a source to an effect that does not ask for one, but setting it to
    // false does not take the source away from one that does.
    bool travels = (definition->requiresSource || useProjectile) && !sameCell(caster, target);
    play(effectId, target, travels ? std::optional(caster) : std::nullopt);
    co_return static_cast<int>(secondsToMs(definition->calculatedDuration()) + kCastPauseMs);
}

}  // namespace quorvane
