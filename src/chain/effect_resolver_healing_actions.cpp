// Healing from card effects: the unit carrying a healing item, the weakest ally, every ally, one target,
// a unit and its neighbours, the neighbours alone. All heal by one rule and show the HP restored.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "chain/effect_resolver.h"
#include "foundation/clock.h"
#include "model/game_state.h"
#include "model/match_event_sink.h"
#include "model/match_requests.h"

namespace quorvane {
namespace {

// Each resolver picks its patients, sends them through healUnit and goes by the HP really
// restored, not the amount asked for, when it decides whether to show a number. Numbers go out
// through showHealing right after the heal, except when a unit heals itself and its neighbours:
// those are collected and sent by the match clock after this delay. Healers and targets are looked
// up again with getCurrentUnit, because they may have left the board before the link resolves.
// That fizzles the heal, except for the weakest-ally heal, which can do without its healer.
constexpr std::int64_t kDelayedNumbersMs = 500;

// Raises the unit's HP by the amount, up to its maximum unless overheal is allowed, and answers the HP
// restored. A heal never lowers HP: a negative amount restores nothing, and a unit already above its
// maximum keeps what it has.
int healUnit(UnitOnBoard& unit, int amount, bool overheal) {
    // Leaving early keeps a zero or negative amount from ever reaching heal().
    if (amount <= 0)
        return 0;
    const std::int64_t before = unit.currentHp;
    unit.heal(amount, overheal);
    // Guards a unit that is already above its maximum against being cut down to it. At 12 HP with
    // a maximum of 10, a heal of 3 without overheal must leave 12 and answer 0. A unit at 7 of 10
    // healed for 5 ends at 10 and answers 3.
    unit.currentHp = std::max(unit.currentHp, before);
    return static_cast<int>(unit.currentHp - before);
}

// Callers may pass any result of healUnit; a heal that restored nothing reports no event.
void showHealing(const GameState& state, const UnitOnBoard& unit, int restored) {
    if (restored > 0)
        state.context->report(
            match_events::Healed{.unitId = unit.instanceId, .cell = unit.position, .amount = restored});
}

// The effect the card's visual settings name for "activate", or none.
std::optional<std::string> activateVfxId(const CardModel& card) {
    // The settings are free-form JSON from the card, so each level is checked for its kind before
    // it is used. A wrong shape counts as no setting, and the caller picks its own fallback.
    if (!card.vfxConfig || !card.vfxConfig->is_object())
        return std::nullopt;
    auto activate = card.vfxConfig->find("activate");
    if (activate == card.vfxConfig->end() || !activate->is_object())
        return std::nullopt;
    auto id = activate->find("vfx_id");
    // Reading a JSON value of another kind as a string throws, so a number or null under this key
    // has to be turned away here.
    if (id == activate->end() || !id->is_string())
        return std::nullopt;
    return id->get<std::string>();
}

// One healed unit whose number shows later: what it gained, and where it stood when it was healed.
struct DelayedNumber {
    // Holds copies rather than a pointer to the unit, because the unit may move or leave the board
    // before the number is shown.
    int restored = 0;
    std::string unitId;
    Position cell;
};

}  // namespace

EffectResolutionResult EffectResolver::resolveHealEquippedUnit(const ChainLink& link, GameState& state) {
    std::shared_ptr<UnitOnBoard> patient = getCurrentUnit(link.targetUnit, state);
    // No other patient is sought: if the unit carrying the item is gone, the heal is lost.
    if (!patient)
        return EffectResolutionResult::fizzled("Equipped unit no longer exists");
    const ActivatableEffect& effect = link.effect;
    // The visual is requested before the heal and does not depend on its outcome, so it plays even
    // when the unit was at full HP. An effect without a source card requests none.
    if (effect.sourceCard)
        requestEffect(*state.context, activateVfxId(*effect.sourceCard).value_or("heal_burst"), patient->position);
    const int restored = healUnit(*patient, getIntValue(effect.value).value_or(0), effect.overheal);
    showHealing(state, *patient, restored);
    // The context carries the HP really restored under "healed", which can be less than the
    // effect's value or 0.
    return EffectResolutionResult::success(
        "Healed " + patient->card->name + " for " + std::to_string(restored) + " HP (Health Potion)",
        ContextData{{"healed", restored}});
}

EffectResolutionResult EffectResolver::resolveHealLowestAlly(const ChainLink& link, GameState& state) {
    const ActivatableEffect& effect = link.effect;
    std::shared_ptr<UnitOnBoard> healer = getCurrentUnit(effect.sourceUnit, state);
    // Without a healer on the board, the activating player's side is searched and no unit is
    // excluded as the healer.
    const Player side = healer ? healer->owner : link.activatingPlayer;

    std::shared_ptr<UnitOnBoard> patient;
    for (const UnitRef& unit : state.getPlayerUnits(side)) {
        if (unit->category == UnitCategory::building || (healer && unit->instanceId == healer->instanceId))
            continue;
        // Compares current HP as such, not the share of the maximum or the HP missing: a unit at 3
        // of 3 is chosen over one at 5 of 20, and the heal may then restore nothing. The strict
        // comparison keeps the first unit found when two are equal.
        if (!patient || unit->currentHp < patient->currentHp)
            patient = unit;
    }
    if (!patient)
        return EffectResolutionResult::success("No ally to heal");

    const int restored = healUnit(*patient, getIntValue(effect.value).value_or(1), effect.overheal);
    showHealing(state, *patient, restored);
    return EffectResolutionResult::success("Healed " + patient->card->name + " (lowest HP ally) for " +
                                           std::to_string(restored) + " HP");
}

EffectResolutionResult EffectResolver::resolveHealAllAllies(const ChainLink& link, GameState& state) {
    const ActivatableEffect& effect = link.effect;
    // Held at 0 or above because the result text quotes this amount even when nobody was healed.
    const int amount = std::max(getIntValue(effect.value).value_or(0), 0);
    int count = 0;
    for (const UnitRef& unit : state.getPlayerUnits(link.activatingPlayer)) {
        if (unit->category == UnitCategory::building)
            continue;
        const int restored = healUnit(*unit, amount, effect.overheal);
        // A unit that gained nothing is neither counted nor shown, so `count` can be smaller than
        // the number of allies on the board. The healer's own unit is not excluded here.
        if (restored <= 0)
            continue;
        ++count;
        showHealing(state, *unit, restored);
    }
    return EffectResolutionResult::success("Healed " + std::to_string(count) + " allies for " + std::to_string(amount) +
                                           " HP");
}

EffectResolutionResult EffectResolver::resolveHealTarget(const ChainLink& link, GameState& state) {
    std::shared_ptr<UnitOnBoard> patient = getCurrentUnit(link.targetUnit, state);
    if (!patient)
        return EffectResolutionResult::fizzled("Target no longer exists");
    const ActivatableEffect& effect = link.effect;
    // The card's impact visual is looked up only when a presentation is watching; the heal itself
    // runs either way.
    if (presentationWatches(*state.context)) {
        std::optional<std::string> impact = effect.sourceCard ? effect.sourceCard->impactVfxId() : std::nullopt;
        requestEffect(*state.context, impact.value_or("heal_burst"), patient->position);
    }
    const int restored = healUnit(*patient, getIntValue(effect.value).value_or(0), effect.overheal);
    showHealing(state, *patient, restored);
    return EffectResolutionResult::success("Healed " + patient->card->name + " for " + std::to_string(restored) +
                                           " HP");
}

EffectResolutionResult EffectResolver::resolveHealSelfAndAdjacent(const ChainLink& link, GameState& state) {
    const ActivatableEffect& effect = link.effect;
    std::shared_ptr<UnitOnBoard> healer = getCurrentUnit(effect.sourceUnit, state);
    if (!healer)
        return EffectResolutionResult::fizzled("Source unit no longer exists");
    const int amount = std::max(getIntValue(effect.value).value_or(1), 0);
    const std::string& cardName = healer->card->name;

    std::vector<DelayedNumber> numbers;
    const int selfRestored = healUnit(*healer, amount, effect.overheal);
    // Remembered apart from the neighbours, because the result text and the log line depend on
    // which of the two gained HP.
    const bool selfHealed = selfRestored >= 1;
    if (selfHealed) {
        numbers.push_back({selfRestored, healer->instanceId, healer->position});
        log("Healed self (" + cardName + ") for " + std::to_string(selfRestored) + " HP");
    }
    int neighbours = 0;
    for (Position cell : healer->position.allNeighbors()) {
        const UnitRef& unit = state.getUnitAt(cell);
        // The healer is compared by instance id, not by cell, so a healer that also covers a
        // neighbouring cell is not healed a second time.
        if (!unit || unit->owner != healer->owner || unit->instanceId == healer->instanceId)
            continue;
        const int restored = healUnit(*unit, amount, effect.overheal);
        if (restored <= 0)
            continue;
        ++neighbours;
        // Only heals that restored something are collected, with the cell where the unit stands
        // now.
        numbers.push_back({restored, unit->instanceId, unit->position});
        log("Healed " + unit->card->name + " for " + std::to_string(restored) + " HP");
    }

    // The numbers follow a moment later; the chain does not wait for them. They name cells and ids
    // only, and are dropped once the match is gone.
    if (!numbers.empty()) {
        // The callback holds the match weakly, so a waiting timer does not keep a finished match
        // alive. The list is captured by value because the local one is gone by the time the timer
        // fires.
        std::weak_ptr<MatchContext> match = state.context;
        state.context->clock.singleShot(kDelayedNumbersMs, [match, numbers] {
            const std::shared_ptr<MatchContext> context = match.lock();
            if (!context)
                return;
            for (const DelayedNumber& number : numbers)
                if (number.restored > 0)
                    context->report(
                        match_events::Healed{.unitId = number.unitId, .cell = number.cell, .amount = number.restored});
        });
    }

    // Returns before the log entry and the report below, so a heal that changed nothing leaves no
    // trace in the match log.
    if (!selfHealed && neighbours == 0)
        return EffectResolutionResult::success(cardName + " heal resolved but no units needed healing");

    // Names only those who gained HP: "self and 2 adjacent allies", "self" alone, or "1 adjacent
    // ally" when the healer was already full. The early return above guarantees that at least one
    // part is there.
    std::string parts = selfHealed ? "self" : "";
    if (neighbours > 0) {
        if (!parts.empty())
            parts += " and ";
        parts += std::to_string(neighbours) + " adjacent " + (neighbours == 1 ? "ally" : "allies");
    }
    // Quotes the effect's amount, not the HP restored, which can differ from unit to unit.
    const std::string text = cardName + " Flow Resonance: healed " + parts + " for " + std::to_string(amount) + " HP";
    state.log.push_back("  → " + text);
    const UnitMention acting = UnitMention::of(state, *healer);
    state.context->report(
        match_events::Reported{.seat = healer->owner, .sentence = {text}, .sourceUnit = acting, .named = {acting}});
    return EffectResolutionResult::success(cardName + " healed self and " + std::to_string(neighbours) +
                                           " adjacent allies for " + std::to_string(amount) + " HP");
}

EffectResolutionResult EffectResolver::resolveHealAdjacent(const ChainLink& link, GameState& state) {
    const ActivatableEffect& effect = link.effect;
    std::shared_ptr<UnitOnBoard> healer = getCurrentUnit(effect.sourceUnit, state);
    if (!healer)
        return EffectResolutionResult::fizzled("Source unit no longer exists");
    // The default here is 2, against 1 when the healer is included.
    const int amount = std::max(getIntValue(effect.value).value_or(2), 0);

    int count = 0;
    // A unit covering two of the cells around the healer is healed once for each of them.
    for (Position cell : healer->position.allNeighbors()) {
        const UnitRef& unit = state.getUnitAt(cell);
        if (!unit || unit->owner != healer->owner || unit->instanceId == healer->instanceId)
            continue;
        // For example, a unit at 5 of 8 HP that covers two of the cells gains 2 and then 1 from a
        // heal of 2 without overheal. Each of these heals adds to `count` and shows its own
        // number.
        const int restored = healUnit(*unit, amount, effect.overheal);
        if (restored <= 0)
            continue;
        ++count;
        log("Healed " + unit->card->name + " for " + std::to_string(restored) + " HP");
        showHealing(state, *unit, restored);
    }
    const std::string& name = healer->card->name;
    // A living healer with nobody to heal is a success; only a missing healer fizzles.
    if (count == 0)
        return EffectResolutionResult::success(name + " heal resolved but no adjacent allies to heal");
    return EffectResolutionResult::success(name + " healed " + std::to_string(count) + " adjacent allies for " +
                                           std::to_string(amount) + " HP");
}

}  // namespace quorvane
