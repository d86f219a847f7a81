/*
 * Keeps the overlay map in step with reported counts and with whole game states. Each update call
 * builds a complete overlay first and hands it to one shared routine, which either stores it or
 * copies just its new value into the overlay already there. Removals take the overlay out of the
 * map before they announce it. Listeners to changed() therefore find the map already up to date,
 * while the queued events carry their own copies. A sync goes through the same update calls and
 * then drops each key it did not meet.
 */
#include "presentation/unit_overlay_controller.h"

#include <unordered_set>

#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "presentation/deliver_later.h"

namespace quorvane {
namespace {

std::string orNull(const std::optional<std::string>& text) {
    return text ? *text : "null";
}

}  // namespace

UnitOverlayController::UnitOverlayController(QObject* parent) : QObject(parent) {}

// Reads the card name without a check, so the unit must have its card set. The name is used for
// the log line only.
void UnitOverlayController::updateKillStackOverlay(const std::string& sourceId, std::int64_t maxValue,
                                                   std::int64_t value, const UnitOnBoard& unit,
                                                   std::optional<Position> sourcePosition) {
    updateKillStackOverlay(sourceId, maxValue, value, unit.instanceId, unit.card->name, sourcePosition);
}

// The look is chosen from `sourceId` on each call but takes effect only when the overlay is new.
void UnitOverlayController::updateKillStackOverlay(const std::string& sourceId, std::int64_t maxValue,
                                                   std::int64_t value, const std::string& unitId,
                                                   const std::string& unitName,
                                                   std::optional<Position> sourcePosition) {
    log("updateKillStackOverlay: unit=" + unitName + ", item=" + sourceId + ", stacks=" + std::to_string(value) + "/" +
        std::to_string(maxValue));
    createOrUpdate(UnitOverlay::killStack(KillStackOverlayConfig::forSource(sourceId), sourceId, maxValue,
                                          sourcePosition, value, unitId),
                   value, sourcePosition, "  -> Created new overlay");
}

void UnitOverlayController::updateBuffOverlay(const std::string& buffId, const std::string& category,
                                              std::int64_t maxValue, std::int64_t value, const std::string& unitId,
                                              std::optional<std::string> iconId) {
    log("updateBuffOverlay: unit=" + unitId + ", buff=" + buffId + ", stacks=" + std::to_string(value) +
        ", iconId=" + orNull(iconId));
    // Composed before the call below, because `iconId` is moved away there.
    std::string createdLine = "  -> Created new buff overlay (iconId: " + orNull(iconId) + ")";
    createOrUpdate(UnitOverlay::buff(buffId, category, std::move(iconId), maxValue, value, unitId), value, std::nullopt,
                   createdLine);
}

void UnitOverlayController::updateDebuffOverlay(const std::string& category, const std::string& debuffId,
                                                std::int64_t maxValue, std::int64_t value, const std::string& unitId,
                                                bool hasDot, std::optional<std::string> iconId) {
    log("updateDebuffOverlay: unit=" + unitId + ", debuff=" + debuffId + ", stacks=" + std::to_string(value) +
        ", dot=" + (hasDot ? "true" : "false") + ", iconId=" + orNull(iconId));
    // As for buffs, the text needs `iconId` before it is moved into the overlay.
    std::string createdLine = "  -> Created new debuff overlay (iconId: " + orNull(iconId) + ")";
    createOrUpdate(UnitOverlay::debuff(category, debuffId, hasDot, std::move(iconId), maxValue, value, unitId), value,
                   std::nullopt, createdLine);
}

void UnitOverlayController::updateShieldOverlay(std::int64_t maxValue, const std::string& shieldId, std::int64_t value,
                                                const std::string& unitId) {
    log("updateShieldOverlay: unit=" + unitId + ", shield=" + shieldId + ", value=" + std::to_string(value) + "/" +
        std::to_string(maxValue));
    createOrUpdate(UnitOverlay::shield(maxValue, shieldId, value, unitId), value, std::nullopt,
                   "  -> Created new shield overlay");
}

// `created` already holds `value`, which is passed separately for the case where the overlay
// exists and `created` is dropped. Reporting an unchanged value still refreshes the time stamp,
// queues an `updated` event and emits changed().
void UnitOverlayController::createOrUpdate(UnitOverlay created, std::int64_t value,
                                           std::optional<Position> sourcePosition, const std::string& createdLine) {
    auto existing = overlays_.find(created.id);
    if (existing != overlays_.end()) {
        // The map's iterator gives read-only access through `second`; value() is what allows a
        // change in place.
        UnitOverlay& overlay = existing.value();
        const std::int64_t old = overlay.value;
        overlay.updateValue(value, sourcePosition);
        log("  -> Updated: " + std::to_string(old) + " -> " + std::to_string(value));
        emitEvent(UnitOverlayEventType::updated, overlay);
    } else {
        log(createdLine);
        // Copied, not moved, since the stored overlay must keep its id.
        std::string key = created.id;
        auto inserted = overlays_.insert({std::move(key), std::move(created)}).first;
        emitEvent(UnitOverlayEventType::added, inserted->second);
    }
    Q_EMIT changed();
}

// An unknown key leaves after the first log line, with no event and no changed().
void UnitOverlayController::removeOverlay(const std::string& unitId, const std::string& sourceId,
                                          UnitOverlayType type) {
    const std::string key = UnitOverlay::key(unitId, type, sourceId);
    log("removeOverlay: key=" + key);
    auto found = overlays_.find(key);
    if (found == overlays_.end())
        return;
    // Moved out before the erase, which destroys the map's entry, so that the event can still
    // carry the overlay.
    UnitOverlay removed = std::move(found.value());
    overlays_.erase(found);
    log("  -> Removed");
    emitEvent(UnitOverlayEventType::removed, removed);
    Q_EMIT changed();
}

void UnitOverlayController::removeKillStackOverlay(const std::string& unitId, const std::string& sourceId) {
    removeOverlay(unitId, sourceId, UnitOverlayType::killStack);
}

void UnitOverlayController::removeBuffOverlay(const std::string& unitId, const std::string& buffId) {
    removeOverlay(unitId, buffId, UnitOverlayType::buff);
}

// Uses `status`, the kind under which debuffs are created; `debuff` would build a key that is
// never stored.
void UnitOverlayController::removeDebuffOverlay(const std::string& unitId, const std::string& debuffId) {
    removeOverlay(unitId, debuffId, UnitOverlayType::status);
}

void UnitOverlayController::removeAllForUnit(const std::string& unitId) {
    log("removeAllForUnit: " + unitId);
    // The closing underscore keeps unit "u1" from matching the keys of unit "u10".
    const std::string prefix = unitId + "_";
    // Keys are gathered first because erasing from the map invalidates the iterators of a running
    // loop.
    std::vector<std::string> keys;
    for (const auto& [key, overlay] : overlays_)
        if (key.starts_with(prefix))
            keys.push_back(key);
    for (const std::string& key : keys) {
        auto found = overlays_.find(key);
        UnitOverlay removed = std::move(found.value());
        overlays_.erase(found);
        log("  -> Removed: " + key);
        emitEvent(UnitOverlayEventType::removed, removed);
    }
    if (!keys.empty())
        Q_EMIT changed();
}

// Returns copies, so later updates do not reach them. An overlay whose value fell to 0 is left out
// here but stays in the map until it is removed.
std::vector<UnitOverlay> UnitOverlayController::getOverlaysForUnit(const std::string& unitId) const {
    std::vector<UnitOverlay> result;
    for (const auto& [key, overlay] : overlays_)
        if (overlay.unitId == unitId && overlay.value >= 1)
            result.push_back(overlay);
    return result;
}

// Works in two passes: the first updates an overlay for each mark found and notes its key in
// `valid`, the second removes the keys not noted. changed() comes once for each update and once
// more if anything was stale, so two buffs and one stale overlay give three notifications. An
// empty list, or one of null units, clears the map.
void UnitOverlayController::syncWithGameState(const std::vector<std::shared_ptr<UnitOnBoard>>& units) {
    log("syncWithGameState: " + std::to_string(units.size()) + " units");
    std::unordered_set<std::string> valid;
    for (const auto& unit : units) {
        if (!unit)
            continue;
        const std::string& unitId = unit->instanceId;
        for (const auto& [slot, item] : unit->equippedItems) {
            // An item without kill stacks is not noted as valid, so an overlay left from an
            // earlier count is removed as stale below.
            if (!item.card || !item.hasOnKillEffect() || item.killStacks < 1)
                continue;
            valid.insert(UnitOverlay::key(unitId, UnitOverlayType::killStack, item.card->id));
            updateKillStackOverlay(item.card->id, item.maxKillStacks(), item.killStacks, *unit);
        }
        for (const BuffDebuffInstance& buff : unit->buffs) {
            valid.insert(UnitOverlay::key(unitId, UnitOverlayType::buff, buff.id));
            // Without a stack limit the current count serves as the maximum, and it stays as
            // created: a buff first seen with 3 stacks keeps 3 when it grows to 5. No icon is
            // passed, so an overlay created here has none, while an existing one keeps its own.
            updateBuffOverlay(buff.id, std::string(enumName(buff.category)), buff.maxStacks.value_or(buff.stacks),
                              buff.stacks, unitId);
        }
        // The key must use `status` to match the one updateDebuffOverlay() stores; otherwise the
        // second pass would remove the overlay just updated. Missing damage over time counts as 0,
        // which gives no dot flag.
        for (const BuffDebuffInstance& debuff : unit->debuffs) {
            valid.insert(UnitOverlay::key(unitId, UnitOverlayType::status, debuff.id));
            updateDebuffOverlay(std::string(enumName(debuff.category)), debuff.id,
                                debuff.maxStacks.value_or(debuff.stacks), debuff.stacks, unitId,
                                debuff.dotDamage.value_or(0) >= 1);
        }
        for (const ShieldInstance& shield : unit->shields) {
            // A used-up shield is skipped before its key is noted, so its overlay goes in the
            // second pass.
            if (shield.currentValue < 1)
                continue;
            valid.insert(UnitOverlay::key(unitId, UnitOverlayType::shield, shield.id));
            updateShieldOverlay(shield.maxValue, shield.id, shield.currentValue, unitId);
        }
    }

    // Runs after all units are done, as `valid` is complete only then.
    std::vector<std::string> stale;
    for (const auto& [key, overlay] : overlays_)
        if (!valid.contains(key))
            stale.push_back(key);
    for (const std::string& key : stale) {
        auto found = overlays_.find(key);
        UnitOverlay removed = std::move(found.value());
        overlays_.erase(found);
        log("  -> Removed stale: " + key);
        emitEvent(UnitOverlayEventType::removed, removed);
    }
    if (!stale.empty())
        Q_EMIT changed();
}

// The event is captured by value: a removed overlay is a local of the caller and is gone by the
// time the event is delivered, and a stored one may have changed again.
void UnitOverlayController::emitEvent(UnitOverlayEventType type, const UnitOverlay& overlay) {
    deliverLater(this, [this, event = UnitOverlayEvent{type, overlay}] { Q_EMIT overlayStream(event); });
}

void UnitOverlayController::log(const std::string& text) const {
    if (logCallback_)
        logCallback_("[UnitOverlayController] " + text);
}

}  // namespace quorvane
