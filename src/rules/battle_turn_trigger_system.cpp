/*
 * Runs the battle-phase triggers written on unit cards, in two passes: one for a single unit as
 * its battle turn starts, one over a list of units as the phase ends. Both passes skip fallen
 * units, filter the card's effects by trigger, ask conditionHolds, and hand the rest to buffStats,
 * a self heal or buildUp. Those helpers return a buff or nothing and append their own
 * player-facing messages. HP, counters and statuses change on the spot, while the returned buffs
 * are collected first and put on the units only after the effects have run. Build-up progress
 * lives in the unit's counters between calls, so the phase-end pass should run once per phase.
 */
#include "rules/battle_turn_trigger_system.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "model/card_effect.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "rules/effect_values.h"

namespace quorvane {
namespace {

Player enemyOf(Player player) {
    return player == Player::player1 ? Player::player2 : Player::player1;
}

// The fields every buff of these triggers shares.
BuffDebuffInstance baseBuff(const UnitOnBoard& unit, std::string id, std::string name) {
    // The duration, icon and description are left at their defaults, so each caller sets the ones
    // its buff needs before returning it.
    return BuffDebuffInstance{.id = std::move(id),
                              .type = BuffDebuffType::buff,
                              .category = BuffDebuffCategory::physical,
                              .name = std::move(name),
                              .sourceCardId = unit.card->id,
                              .sourceName = unit.card->name,
                              .stacks = 1,
                              .canBeDispelled = true,
                              .visibleToEnemy = true};
}

// The buff replaces any earlier one of the same id.
void putBuff(UnitOnBoard& unit, const BuffDebuffInstance& buff) {
    // Erasing first keeps one buff per id: a charge buff showing 1/3 gives way to the one showing
    // 2/3 instead of standing beside it.
    std::erase_if(unit.buffs, [&](const BuffDebuffInstance& held) { return held.id == buff.id; });
    unit.addBuff(buff);
}

bool endsWith(const std::string& text, std::string_view suffix) {
    // The length test must come first: sizes are unsigned, so for a text shorter than the suffix
    // the subtraction would wrap round to a huge offset and compare would throw.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\n\r");
    // A text that is empty or all whitespace has no first character to keep and gives an empty
    // string.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\n\r");
    // Both ends are inclusive, hence the + 1: for " Ambush " first is 1 and last is 6, so 6
    // characters are kept.
    return std::string(text.substr(first, last - first + 1));
}

// The two build-ups differ only in their words and defaults.
struct BuildUpWords {
    // Unseen phase ends needed when the card's effect gives no number of its own.
    std::int64_t defaultThreshold;
    // Serves as the status key on the unit and also as the name of the buff shown once it is
    // gained.
    const char* status;
    // Key into the unit's counters; the two build-ups use different keys, so one unit can progress
    // in both without mixing them.
    const char* counterKey;
    const char* charge;        // in log lines
    const char* chargeBuffId;  // followed by the unit's id
    const char* chargeName;
    const char* chargeDescription;
    // Differs from the charge id, so the reset notice does not replace the charge buff by itself;
    // buildUp has to remove that one.
    const char* resetBuffId;
    const char* resetName;
    const char* gainedBuffId;
    const char* gainedLog;
    const char* gainedMessage;
    const char* progressMessage;
};

// The values are matched to the fields by position, so a field added or moved in BuildUpWords must
// be added or moved in both tables. Texts ending in "(" are left open on purpose: buildUp appends
// the progress and the closing bracket, as in "Building stealth (1/2)".
constexpr BuildUpWords kStealth{2,
                                "Stealthed",
                                "stealth_buildup",
                                "shadow charge",
                                "shadow_charge_",
                                "Shadow Charge",
                                "Building stealth (",
                                "shadow_charge_reset_",
                                "Shadow Charge Reset",
                                "stealth_buildup_",
                                " gained Stealth!",
                                " fades into the shadows \u2014 gained Stealth!",
                                " gathers shadows ("};
constexpr BuildUpWords kInvisibility{3,
                                     "Invisible",
                                     "invisibility_buildup",
                                     "spectral charge",
                                     "spectral_charge_",
                                     "Spectral Charge",
                                     "Building invisibility (",
                                     "spectral_charge_reset_",
                                     "Spectral Charge Reset",
                                     "invisibility_buildup_",
                                     " gained Invisibility!",
                                     " vanishes from sight \u2014 gained Invisibility!",
                                     " grows more ethereal ("};

}  // namespace

// Handles one unit. The effects run in card order, and the result holds what was granted even
// though the unit has already been changed, so a caller should report the buffs and not add them
// again.
BattleTurnTriggerResult BattleTurnTriggerSystem::processBattleTurnStart(std::int64_t battlePhase,
                                                                        const VisibilityTest& isVisible,
                                                                        std::int64_t turn, UnitOnBoard& unit) const {
    BattleTurnTriggerResult result;
    if (unit.currentHp < 1)
        return result;
    const std::string& cardName = unit.card->name;
    for (const CardEffect& effect : unit.card->effects) {
        if (effect.trigger.id() != EffectTrigger::onBattlePhaseStart)
            continue;
        if (logging())
            log("Processing " + effect.effect + " from " + cardName);
        // Tested afresh for each effect, so one failed condition skips that effect alone and the
        // later ones still run.
        if (!conditionHolds(effect, unit, isVisible)) {
            log("  Condition not met, skipping");
            continue;
        }
        if (effect.effect.id() == EffectId::buffStats) {
            // An empty return means the effect had no stat changes to give; in that case no
            // message was written either.
            if (auto buff = buffStats(effect, unit, battlePhase, turn, result.messages))
                result.buffs.push_back(std::move(*buff));
        } else if (effect.effect.id() == EffectId::healSelf) {
            const std::int64_t amount = effect.effectiveIntValue().value_or(2);
            const std::int64_t maximum = unit.maxHp();
            const std::int64_t before = unit.currentHp;
            // std::clamp requires that the upper bound is not below the lower one, so the maximum
            // is raised to at least 0. With 9 of 10 HP and a heal of 2, 11 is cut to 10 and the
            // gain reported below is 1, not 2.
            unit.currentHp = std::clamp<std::int64_t>(before + amount, 0, std::max<std::int64_t>(maximum, 0));
            const std::int64_t gain = unit.currentHp - before;
            if (gain < 1) {
                if (logging())
                    log("  " + cardName + " already at full HP, no healing");
            } else {
                result.messages.push_back(cardName + " healed " + std::to_string(gain) + " HP");
                if (logging())
                    log("  " + cardName + " healed " + std::to_string(gain) + " HP (" + std::to_string(unit.currentHp) +
                        "/" + std::to_string(maximum) + ")");
            }
        } else if (logging()) {
            log("  Unknown on_battle_phase_start effect: " + effect.effect);
        }
    }
    // Applied only after the loop, so a heal listed after a stat buff on the same card still reads
    // maxHp() without that buff.
    for (const BuffDebuffInstance& buff : result.buffs)
        putBuff(unit, buff);
    return result;
}

// Goes through the units in the given order. The buffs of all units land in one flat list, and
// buffsPerUnit remembers how many consecutive entries belong to each unit, since a buff does not
// name the unit it sits on.
BattleTurnTriggerResult BattleTurnTriggerSystem::processBattlePhaseEnd(const std::vector<UnitRef>& units,
                                                                       const VisibilityTest& isVisible) const {
    BattleTurnTriggerResult result;
    // Each unit is met once, so the units holding buffs are already in the order first met.
    std::vector<std::pair<UnitOnBoard*, std::size_t>> buffsPerUnit;  // unit, its number of buffs
    for (const UnitRef& unitRef : units) {
        UnitOnBoard& unit = *unitRef;
        if (unit.currentHp <= 0)
            continue;
        // The growth of the list from here to the end of the unit's effects is that unit's share.
        const std::size_t before = result.buffs.size();
        for (const CardEffect& effect : unit.card->effects) {
            if (effect.trigger.id() != EffectTrigger::onBattlePhaseEnd)
                continue;
            if (logging())
                log("Processing end-of-phase " + effect.effect + " from " + unit.card->name);
            if (!conditionHolds(effect, unit, isVisible)) {
                log("  Condition not met, skipping");
                continue;
            }
            const bool stealth = effect.effect.id() == EffectId::stealthBuildup;
            if (stealth || effect.effect.id() == EffectId::invisibilityBuildup) {
                // Sight is tested here apart from the effect's own condition because buildUp needs
                // the answer both ways: unseen adds a charge, seen clears those already held.
                const bool unseen = !isVisible(unit.position, enemyOf(unit.owner));
                if (auto buff = buildUp(effect, unit, !stealth, unseen, result.messages))
                    result.buffs.push_back(std::move(*buff));
            } else if (logging()) {
                log("  Unknown on_battle_phase_end effect: " + effect.effect);
            }
        }
        if (result.buffs.size() > before)
            buffsPerUnit.emplace_back(&unit, result.buffs.size() - before);
    }
    // Runs on across units instead of restarting. If the first unit gained 1 buff, the second none
    // and the third 2, the pairs are (first, 1) and (third, 2), and entries 0, then 1 and 2 are
    // handed out.
    std::size_t next = 0;
    for (const auto& [unit, count] : buffsPerUnit)
        for (std::size_t i = 0; i < count; ++i)
            putBuff(*unit, result.buffs[next++]);
    return result;
}

// An effect without a condition always passes. The only type known here asks whether the unit's
// own cell is hidden from the opposing player.
bool BattleTurnTriggerSystem::conditionHolds(const CardEffect& effect, const UnitOnBoard& unit,
                                             const VisibilityTest& isVisible) const {
    if (!effect.effectCondition)
        return true;
    const std::string& type = effect.effectCondition->type;
    if (type == "not_visible_to_enemies") {
        const bool visible = isVisible(unit.position, enemyOf(unit.owner));
        if (logging())
            log("  Checking not_visible_to_enemies: position=" + unit.position.toString() +
                ", visible=" + (visible ? "true" : "false"));
        return !visible;
    }
    // A type not known here lets the effect run, so a misspelt condition in card data widens the
    // effect instead of disabling it; the log line is the only sign.
    if (logging())
        log("  Unknown condition type: " + type + ", treating as met");
    return true;
}

// Builds the buff and its message but leaves the unit untouched; the caller puts it on. Missing or
// empty stat changes give no buff and no message.
std::optional<BuffDebuffInstance> BattleTurnTriggerSystem::buffStats(const CardEffect& effect, const UnitOnBoard& unit,
                                                                     std::int64_t battlePhase, std::int64_t turn,
                                                                     std::vector<std::string>& messages) const {
    if (!effect.statMods) {
        log("  buff_stats has no stat_mods, skipping");
        return std::nullopt;
    }
    const auto& changes = effect.statMods->statChanges;
    if (changes.empty()) {
        log("  buff_stats stat_changes is empty, skipping");
        return std::nullopt;
    }

    const std::string durationText = effect.duration.value_or("until_end_of_turn");
    // Starting from end of turn covers "until_end_of_turn" as well as any text not matched below.
    // Only the turn and battle based modes carry a count, always 1; the other two leave it empty.
    DurationMode mode = DurationMode::endOfTurn;
    std::optional<std::int64_t> duration;
    if (durationText == "permanent") {
        mode = DurationMode::permanent;
    } else if (durationText == "turn_based") {
        mode = DurationMode::turnBased;
        duration = 1;
    } else if (durationText == "battle_based") {
        mode = DurationMode::battleBased;
        duration = 1;
    }

    const std::string& cardName = unit.card->name;
    // The text before the first colon becomes the buff's name: "Ambush: strikes harder" gives
    // "Ambush". Without a colon find returns npos, and substr then takes the whole description.
    const auto colon = effect.description.find(':');
    BuffDebuffInstance buff = baseBuff(unit, "battle_turn_" + effect.effect + "_" + unit.instanceId,
                                       trimmed(std::string_view(effect.description).substr(0, colon)));
    std::string description;
    // A name ending in "Atk" or "Def" is a per-manifest modifier stored under the name without
    // those three letters: "fireAtk" goes to the attack table as "fire". The match is
    // case-sensitive, so a plain "atk" falls through to the general stat modifiers.
    for (const auto& [name, value] : changes) {
        if (endsWith(name, "Atk"))
            buff.manifestAtkModifiers[name.substr(0, name.size() - 3)] = value;
        else if (endsWith(name, "Def"))
            buff.manifestDefModifiers[name.substr(0, name.size() - 3)] = value;
        else
            buff.statModifiers[name] = value;
        if (!description.empty())
            description += ", ";
        // std::to_string writes a minus but never a plus, so the plus is added by hand: 2 and -1
        // read "+2 atk, -1 def".
        if (value > 0)
            description += '+';
        description += std::to_string(value);
        description += ' ';
        description += name;
    }
    buff.description = description;
    buff.iconId = "buff_ambush";
    buff.durationMode = mode;
    buff.remainingDuration = duration;
    buff.maxDuration = duration;
    buff.appliedTurn = turn;
    buff.appliedBattlePhase = battlePhase;
    buff.applyVfxId = "buff_stealth";

    if (logging())
        log("  Applied buff: " + description + " to " + cardName + " (duration: " + durationText + ")");
    messages.push_back(cardName + " gains " + buff.name + ": " + description);
    return buff;
}

// Advances, completes or resets one build-up. It changes the unit's counter and status itself, but
// returns the new buff for the caller to put on. Nothing is returned when the status is already
// held or when a seen unit had no charge to lose.
std::optional<BuffDebuffInstance> BattleTurnTriggerSystem::buildUp(const CardEffect& effect, UnitOnBoard& unit,
                                                                   bool invisibility, bool unseen,
                                                                   std::vector<std::string>& messages) const {
    const BuildUpWords& words = invisibility ? kInvisibility : kStealth;
    const std::string& cardName = unit.card->name;
    // Leaves the counter alone, so no charge is gathered while the status lasts.
    if (unit.hasStatus(words.status)) {
        if (logging())
            log("  " + cardName + " already " + words.status + ", skipping buildup");
        return std::nullopt;
    }
    const std::int64_t threshold = effect.effectiveIntValue().value_or(words.defaultThreshold);
    auto counter = unit.counters.find(words.counterKey);
    // A unit that never gathered a charge has no entry, which counts as 0.
    const std::int64_t held = counter == unit.counters.end() ? 0 : counter->second;

    if (unseen) {
        const std::int64_t n = held + 1;
        unit.counters[words.counterKey] = n;
        const std::string progress = std::to_string(n) + "/" + std::to_string(threshold);
        if (logging())
            log("  " + cardName + " unseen \u2014 " + words.charge + " " + progress);
        // With a threshold of 2, the first unseen phase end shows 1/2 and the second reaches 2/2
        // and grants the status. A threshold of 1 or less grants it at once.
        if (n >= threshold) {
            unit.addStatusEffect(words.status);
            // Back to zero, so that a unit which later loses the status has to build up from the
            // start.
            unit.counters[words.counterKey] = 0;
            if (logging())
                log("  " + cardName + words.gainedLog);
            BuffDebuffInstance buff = baseBuff(unit, words.gainedBuffId + unit.instanceId, words.status);
            buff.iconId = "stealth";
            if (invisibility) {
                // Invisibility runs out: its length is the value map's "duration", or 2 battle
                // phases when the map or the number is absent. Stealth below has no length of its
                // own.
                const std::int64_t duration =
                    effect.valueMap ? wholeNumberAt(*effect.valueMap, "duration").value_or(2) : 2;
                buff.description = "Invisible for " + std::to_string(duration) + " battle phases";
                buff.durationMode = DurationMode::battleBased;
                buff.remainingDuration = duration;
                buff.maxDuration = duration;
            } else {
                buff.description = "Hidden from enemies";
                buff.durationMode = DurationMode::permanent;
            }
            messages.push_back(cardName + words.gainedMessage);
            return buff;
        }
        // The id stays the same from one charge to the next, which lets putBuff swap the old
        // progress for the new.
        BuffDebuffInstance buff = baseBuff(unit, words.chargeBuffId + unit.instanceId, words.chargeName);
        buff.description = words.chargeDescription + progress + ")";
        buff.iconId = "stealth_charge";
        buff.durationMode = DurationMode::permanent;
        messages.push_back(cardName + words.progressMessage + progress + ")");
        return buff;
    }

    // From here on the unit was seen. Without a held charge there is nothing to lose, so neither a
    // message nor a reset notice appears.
    if (held < 1)
        return std::nullopt;
    unit.counters[words.counterKey] = 0;
    const std::string spotted = cardName + " was spotted \u2014 " + words.charge + " reset";
    if (logging())
        log("  " + spotted);
    const std::string chargeId = words.chargeBuffId + unit.instanceId;
    // The charge buff goes at once, because the reset notice has another id and would not replace
    // it. The unit's totals are recalculated only if a buff was really removed.
    if (std::erase_if(unit.buffs, [&](const BuffDebuffInstance& held) { return held.id == chargeId; }) > 0)
        unit.recalculateBuffDebuffBonuses();
    BuffDebuffInstance reset = baseBuff(unit, words.resetBuffId + unit.instanceId, words.resetName);
    // The notice only tells the players what happened, so it carries no modifiers and lasts until
    // the end of the turn.
    reset.durationMode = DurationMode::endOfTurn;
    messages.push_back(spotted);
    return reset;
}

void BattleTurnTriggerSystem::log(const std::string& text) const {
    // Calling an empty std::function throws, so this test lets callers log without a callback.
    // Their own logging() checks merely spare the work of building the text.
    if (log_)
        log_("[BattleTurnTriggerSystem] " + text);
}

}  // namespace quorvane
