/*
 * Applies a card's buff, debuff, cleanse, dispel and damage-immunity effects to one unit. An
 * execute method first tests its target, then reads the effect's JSON or duration text, changes
 * the unit's lists, and afterwards asks for overlays and a visual effect and writes a line to the
 * match log. The unit has to change before the overlays are synced, because they are built from
 * the lists as they stand then. Ids, the turn number, the log and the presentation are all reached
 * through the shared game state. A target that is refused costs nothing but a "fizzled" line.
 */
#include "match/buff_debuff_effect_executor.h"
#include "match/executor_support.h"

#include <algorithm>
#include <charconv>
#include <variant>

#include <nlohmann/json.hpp>

#include "match/effect_value_reader.h"
#include "match/shield_effect_executor.h"
#include "model/card_effect.h"
#include "model/card_model.h"
#include "model/match_requests.h"
#include "model/shield.h"

namespace quorvane {
namespace {

using executor_support::joined;

using executor_support::kArrow;

// Used when the card gives no "max_removed", so one integer comparison serves both the limited and
// the unlimited case.
constexpr std::int64_t kUnlimitedRemovals = 999;

// The leading space belongs to the result, so callers can append it without testing for an empty
// list.
std::string inParentheses(const std::vector<std::string>& parts) {
    return parts.empty() ? std::string() : " (" + joined(parts, ", ") + ")";
}

// "+2 atk", "-1 Slash ATK" for each change other than 0.
std::vector<std::string> statItems(const StatMap& stats) {
    std::vector<std::string> items;
    // A negative number brings its own minus sign from to_string, so only positive ones get a "+".
    // With zeros skipped, a map holding nothing but zeros yields an empty list and the log line
    // shows no parentheses.
    for (const auto& [stat, value] : stats)
        if (value != 0)
            items.push_back((value >= 1 ? "+" : "") + std::to_string(value) + " " +
                            ShieldEffectExecutor::formatStatName(stat));
    return items;
}

// " for 2 turn based", or nothing without a duration.
std::string durationPart(const std::optional<std::int64_t>& duration, std::string modeText) {
    if (!duration)
        return {};
    // The text is the card's own wording, not the parsed mode: "battle_based" with 2 reads " for 2
    // battle based". It is taken by value because it is edited here.
    std::replace(modeText.begin(), modeText.end(), '_', ' ');
    return " for " + std::to_string(*duration) + " " + modeText;
}

// The whole text as an integer, or none.
std::optional<std::int64_t> wholeNumber(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The parse must stop exactly at the end of the text, so "3x" and "3 turns" give none, as do
    // empty text, a leading "+" or space, and a number too large for 64 bits. "-2" is accepted.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return EffectValueReader::bounded(value);
}

}  // namespace

BuffDebuffEffectExecutor::BuffDebuffEffectExecutor(GameState& gameState, LogCallback logCallback)
    : gameState(gameState), logCallback(std::move(logCallback)) {}

// Diagnostic lines go to the callback and are dropped when none is set; what players read goes
// through `matchLog`.
void BuffDebuffEffectExecutor::log(const std::string& line) const {
    if (logCallback)
        logCallback(line);
}

// Appends to the match's own log whether or not a diagnostic callback exists.
void BuffDebuffEffectExecutor::matchLog(const std::string& line) {
    gameState.log.push_back(kArrow + line);
}

// Unknown text is not an error: it falls through to turn based, which is also how "turn_based"
// itself is recognised.
DurationMode BuffDebuffEffectExecutor::parseDurationMode(const std::string& text) {
    if (text == "permanent")
        return DurationMode::permanent;
    if (text == "battle_based")
        return DurationMode::battleBased;
    if (text == "end_of_turn")
        return DurationMode::endOfTurn;
    if (text == "until_action")
        return DurationMode::untilAction;
    return DurationMode::turnBased;
}

// Any word other than "physical" and "magical" means spiritual. `removeByCategories` uses this
// too, so an unfamiliar word in a dispel's list selects spiritual buffs.
BuffDebuffCategory BuffDebuffEffectExecutor::parseBuffCategory(const std::string& text) {
    if (text == "physical")
        return BuffDebuffCategory::physical;
    if (text == "magical")
        return BuffDebuffCategory::magical;
    return BuffDebuffCategory::spiritual;
}

// The accepted words are the enum names themselves, so renaming one changes which card data
// matches. "curse" is not in the list because it is the fallback: "disease" matches its entry,
// while "curse" and an unfamiliar word both end at the last line.
BuffDebuffCategory BuffDebuffEffectExecutor::parseDebuffCategory(const std::string& text) {
    for (BuffDebuffCategory category :
         {BuffDebuffCategory::physical, BuffDebuffCategory::spiritual, BuffDebuffCategory::magical,
          BuffDebuffCategory::poison, BuffDebuffCategory::disease})
        if (text == enumName(category))
            return category;
    return BuffDebuffCategory::curse;
}

BuffDebuffEffectExecutor::Settings BuffDebuffEffectExecutor::readSettings(const Json& value,
                                                                          const std::string& defaultName,
                                                                          const std::string& defaultCategory) const {
    using Reader = EffectValueReader;
    // Only the name, the duration mode and the category get defaults; the other optional fields
    // stay empty when the card omits them, and the caller picks a fallback effect id later. The
    // category stays as text because buffs and debuffs parse it with different functions.
    Settings settings;
    settings.name = Reader::textAt(value, "name").value_or(defaultName);
    settings.duration = Reader::numberAt(value, "duration");
    settings.durationModeText = Reader::textAt(value, "duration_mode").value_or("turn_based");
    settings.categoryText = Reader::textAt(value, "category").value_or(defaultCategory);
    settings.iconId = Reader::textAt(value, "icon_id");
    settings.applyVfxId = Reader::textAt(value, "vfx_apply");
    settings.maxStacks = Reader::numberAt(value, "max_stacks");
    settings.stats = Reader::statMap(Reader::at(value, "stats"));
    settings.manifestAtk = Reader::statMap(Reader::at(value, "manifest_atk"));
    settings.manifestDef = Reader::statMap(Reader::at(value, "manifest_def"));
    return settings;
}

BuffDebuffInstance BuffDebuffEffectExecutor::instanceFrom(const Settings& settings, BuffDebuffType type,
                                                          BuffDebuffCategory category, const CardModel& card) {
    // Every call draws a fresh id, so call it once per applied effect. The duration fills both the
    // remaining and the maximum value, so they start equal, and no duration leaves both empty.
    // Designated initialisers must follow the declared field order, so a new field goes in its
    // declared place.
    return BuffDebuffInstance{
        .id = gameState.context->ids.nextBuffDebuffId(),
        .type = type,
        .category = category,
        .name = settings.name,
        .sourceCardId = card.id,
        .sourceName = card.name,
        .iconId = settings.iconId,
        .durationMode = parseDurationMode(settings.durationModeText),
        .remainingDuration = settings.duration,
        .maxDuration = settings.duration,
        .stacks = 1,
        .maxStacks = settings.maxStacks,
        .canBeDispelled = true,
        .statModifiers = settings.stats,
        .manifestAtkModifiers = settings.manifestAtk,
        .manifestDefModifiers = settings.manifestDef,
        .visibleToEnemy = true,
        .appliedTurn = gameState.turnNumber,
        .appliedBattlePhase = gameState.turnNumber,
        .applyVfxId = settings.applyVfxId,
    };
}

// Takes no caster and tests no owner, unlike the cleanse and the dispel: whether an ally or an
// enemy may be chosen is up to the caller.
void BuffDebuffEffectExecutor::executeBuff(const CardEffect& effect, const UnitRef& target, const CardModel& card) {
    if (!target) {
        matchLog("Buff fizzled: no valid target");
        return;
    }
    // Without a JSON object there is nothing to build a buff from, so the unit stays as it is and
    // only the log line is written.
    if (!effect.value || !effect.value->is_object()) {
        matchLog("Buff applied (legacy - effect not fully configured)");
        return;
    }
    const Json& value = *effect.value;
    const Settings settings = readSettings(value, "Buff", "spiritual");
    BuffDebuffInstance buff =
        instanceFrom(settings, BuffDebuffType::buff, parseBuffCategory(settings.categoryText), card);
    buff.grantedAbilities = EffectValueReader::stringList(EffectValueReader::at(value, "abilities"));
    // Copied because the buff is moved into the unit below, after which its own list can no longer
    // be relied on; the log line still needs the names.
    const std::vector<std::string> abilities = buff.grantedAbilities;

    target->addBuff(std::move(buff));
    syncBuffDebuffOverlays(*target);
    requestEffect(*gameState.context, settings.applyVfxId.value_or("buff_apply"), target->position);

    const std::string abilitiesPart = abilities.empty() ? "" : " [" + joined(abilities, ", ") + "]";
    // The optional parts bring their own leading spaces. With a +2 stat, one ability "x" and
    // duration 2 the line ends "(+2 atk) [x] for 2 turn based"; without them it stops at the
    // unit's name.
    matchLog("Applied " + settings.name + " to " + target->card->name + inParentheses(statItems(settings.stats)) +
             abilitiesPart + durationPart(settings.duration, settings.durationModeText));

    // Comes after the buff's line because the shield's own line begins with "Also applied". A
    // "shield" entry that is not an object is ignored.
    if (const Json& shield = EffectValueReader::at(value, "shield"); shield.is_object())
        applyBuffShield(shield, *target, card);
}

void BuffDebuffEffectExecutor::applyBuffShield(const Json& shieldMap, UnitOnBoard& unit, const CardModel& card) {
    const std::int64_t amount = EffectValueReader::numberAt(shieldMap, "amount").value_or(0);
    // A missing amount counts as 0. Leaving here, before the options are built, means no shield id
    // is drawn and nothing is logged.
    if (amount <= 0)
        return;
    const std::string type = EffectValueReader::textAt(shieldMap, "shield_type").value_or("permanent");
    const std::vector<std::string> filter =
        EffectValueReader::stringList(EffectValueReader::at(shieldMap, "manifest_filter"));
    // An empty filter list is passed as no filter at all, so a card that omits "manifest_filter"
    // and one that lists nothing give the same shield.
    ShieldOptions options{
        .value = amount,
        .appliedBattlePhase = gameState.turnNumber,
        .displayName = card.name,
        .sourceCardId = card.id,
        .manifestFilter = filter.empty() ? std::nullopt : std::optional<std::vector<std::string>>(filter),
        .id = gameState.context->ids.nextShieldId(),
    };
    ShieldInstance shield;
    // A missing or unknown "shield_type" ends in the last branch, the permanent shield.
    if (type == "decaying") {
        shield = ShieldInstance::createDecayingShield(std::move(options));
    } else if (type == "timed") {
        shield = ShieldInstance::createTimedShield(std::move(options), 0);
        // Replaces whatever the factory set from the 0 above, so a timed shield whose card has no
        // "duration" holds an empty value, not 0.
        shield.remainingDuration = EffectValueReader::numberAt(shieldMap, "duration");
    } else {
        shield = ShieldInstance::createPermanentShield(std::move(options));
    }
    unit.addShield(std::move(shield));
    matchLog("Also applied " + std::to_string(amount) + " shield");
}

// Follows the same steps as `executeBuff`, with "curse" as the default category and the
// damage-over-time fields and blocked abilities added. It has no owner test either.
void BuffDebuffEffectExecutor::executeDebuff(const CardEffect& effect, const UnitRef& target, const CardModel& card) {
    if (!target) {
        matchLog("Debuff fizzled: no valid target");
        return;
    }
    if (!effect.value || !effect.value->is_object()) {
        matchLog("Debuff applied (legacy - effect not fully configured)");
        return;
    }
    const Json& value = *effect.value;
    const Settings settings = readSettings(value, "Debuff", "curse");
    BuffDebuffInstance debuff =
        instanceFrom(settings, BuffDebuffType::debuff, parseDebuffCategory(settings.categoryText), card);
    debuff.dotDamage = EffectValueReader::numberAt(value, "dot_damage");
    debuff.dotManifest = EffectValueReader::textAt(value, "dot_manifest");
    debuff.tickVfxId = EffectValueReader::textAt(value, "vfx_tick");
    debuff.removedAbilities = EffectValueReader::stringList(EffectValueReader::at(value, "removed_abilities"));
    // These copies outlive the move of the debuff into the unit and feed the log line below.
    const std::optional<std::int64_t> dotDamage = debuff.dotDamage;
    const std::optional<std::string> dotManifest = debuff.dotManifest;
    const std::vector<std::string> removed = debuff.removedAbilities;

    target->addDebuff(std::move(debuff));
    syncBuffDebuffOverlays(*target);
    requestEffect(*gameState.context, settings.applyVfxId.value_or("debuff_apply"), target->position);

    std::vector<std::string> parts = statItems(settings.stats);
    // The word "true" stands in for a missing manifest in the log only; the debuff itself keeps an
    // empty one. Damage 3 without a manifest reads "3 true damage/tick".
    if (dotDamage && *dotDamage > 0)
        parts.push_back(std::to_string(*dotDamage) + " " + dotManifest.value_or("true") + " damage/tick");
    if (!removed.empty())
        parts.push_back("blocks: " + joined(removed, ", "));
    matchLog("Applied " + settings.name + " to " + target->card->name + inParentheses(parts) +
             durationPart(settings.duration, settings.durationModeText));
}

// Shared by cleanse and dispel: `debuffs` chooses both the list to remove from and the parser for
// the category words. Returns how many entries were removed.
std::int64_t BuffDebuffEffectExecutor::removeByCategories(UnitOnBoard& unit, const CardEffect& effect,
                                                          const std::vector<std::string>& defaults, bool debuffs) {
    std::vector<std::string> categories = defaults;
    std::int64_t limit = kUnlimitedRemovals;
    // Kept in a local because `settings` and the list read from it point into this value.
    const EffectValue value = effect.effectiveValue();
    if (const Json* settings = std::get_if<Json>(&value); settings && settings->is_object()) {
        const Json& listed = EffectValueReader::at(*settings, "categories");
        // The card's list replaces the defaults only as a whole: one entry that is not a string
        // discards it and the defaults stay. An empty array does qualify and leaves no category,
        // so nothing is removed.
        if (listed.is_array() &&
            std::all_of(listed.begin(), listed.end(), [](const Json& entry) { return entry.is_string(); }))
            categories = EffectValueReader::stringList(listed);
        limit = EffectValueReader::numberAt(*settings, "max_removed").value_or(kUnlimitedRemovals);
    }
    std::int64_t removed = 0;
    for (const std::string& category : categories) {
        // The limit is tested between categories, so their order decides which ones are still
        // reached. With a limit of 2 and two removals from the first category, the second is not
        // touched.
        if (removed >= limit)
            break;
        removed += static_cast<std::int64_t>(debuffs ? unit.cleanseDebuffs(parseDebuffCategory(category)).size()
                                                     : unit.dispelBuffs(parseBuffCategory(category)).size());
    }
    return removed;
}

void BuffDebuffEffectExecutor::executeCleanse(const CardEffect& effect, Player caster, const UnitRef& target,
                                              const CardModel& card) {
    // The null test has to come first, since the owner test reads the target.
    if (!target) {
        matchLog("Cleanse fizzled: no valid target");
        return;
    }
    if (target->owner != caster) {
        matchLog("Cleanse fizzled: can only cleanse allies");
        return;
    }
    // Physical, spiritual and magical debuffs are not among these defaults; a card must name them
    // in "categories" to have them cleansed.
    const std::int64_t removed = removeByCategories(*target, effect, {"poison", "disease", "curse"}, true);
    if (removed > 0)
        syncBuffDebuffOverlays(*target);
    // Requested even when nothing was removed, so the cast is still seen. The effect id comes from
    // the card's impact effect, not from a "vfx_apply" setting.
    requestEffect(*gameState.context, card.impactVfxId().value_or("cleanse_light"), target->position);
    matchLog(removed > 0 ? "Cleansed " + std::to_string(removed) + " debuff(s) from " + target->card->name
                         : target->card->name + " had no debuffs to cleanse");
}

void BuffDebuffEffectExecutor::executeDispel(const CardEffect& effect, Player caster, const UnitRef& target,
                                             const CardModel& card) {
    if (!target) {
        matchLog("Dispel fizzled: no valid target");
        return;
    }
    // The mirror image of the cleanse's owner test: here the caster's own units are refused.
    if (target->owner == caster) {
        matchLog("Dispel fizzled: can only dispel enemies");
        return;
    }
    // The defaults are the three categories `parseBuffCategory` can return, so a dispel without
    // its own list asks for every kind of buff created here.
    const std::int64_t removed = removeByCategories(*target, effect, {"physical", "spiritual", "magical"}, false);
    if (removed > 0)
        syncBuffDebuffOverlays(*target);
    requestEffect(*gameState.context, card.impactVfxId().value_or("dispel_dark"), target->position);
    matchLog(removed > 0 ? "Dispelled " + std::to_string(removed) + " buff(s) from " + target->card->name
                         : target->card->name + " had no buffs to dispel");
}

void BuffDebuffEffectExecutor::executeGrantImmunity(const CardEffect& effect, Player caster, const UnitRef& target,
                                                    const CardModel& card) {
    if (!target) {
        matchLog("Divine Intervention fizzled: no valid target");
        return;
    }
    if (target->owner != caster) {
        matchLog("Divine Intervention fizzled: can only target allies");
        return;
    }
    // No duration, or "end_of_cycle", keeps these starting values: battle based, 1.
    DurationMode mode = DurationMode::battleBased;
    std::optional<std::int64_t> duration = 1;
    if (effect.duration == "permanent") {
        mode = DurationMode::permanent;
        // Permanent is expressed by an empty duration, so the initial 1 has to be cleared.
        duration.reset();
    } else if (effect.duration && *effect.duration != "end_of_cycle") {
        mode = DurationMode::turnBased;
        // Other text is read as a number of turns: "3" gives 3, and text that is not a whole
        // number gives 1.
        duration = wholeNumber(*effect.duration).value_or(1);
    }
    // The protection lies in the granted "damage_immune" ability; nothing here touches damage
    // itself. Being spiritual, the buff falls within the categories a dispel asks for by default.
    target->addBuff(BuffDebuffInstance{
        .id = gameState.context->ids.nextBuffDebuffId(),
        .type = BuffDebuffType::buff,
        .category = BuffDebuffCategory::spiritual,
        .name = "Divine Protection",
        .description = "This unit cannot take damage",
        .sourceCardId = card.id,
        .sourceName = card.name,
        .iconId = "buff_divine_protection",
        .durationMode = mode,
        .remainingDuration = duration,
        .maxDuration = duration,
        .stacks = 1,
        .canBeDispelled = true,
        .grantedAbilities = {"damage_immune"},
        .visibleToEnemy = true,
        .appliedTurn = gameState.turnNumber,
        .appliedBattlePhase = gameState.turnNumber,
        .applyVfxId = "divine_intervention",
    });
    syncBuffDebuffOverlays(*target);
    requestEffect(*gameState.context, card.impactVfxId().value_or("divine_intervention"), target->position);

    // The duration is dereferenced only in the turn-based case, where it was set above; in the
    // permanent case it is empty. A duration of "3" ends the line with "(damage immunity for 3
    // turns)".
    const std::string suffix = mode == DurationMode::permanent     ? ""
                               : mode == DurationMode::battleBased ? " until end of cycle"
                                                                   : " for " + std::to_string(*duration) + " turns";
    matchLog(target->card->name + " gained Divine Protection (damage immunity" + suffix + ")");
    log("[DivineIntervention] Applied damage immunity to " + target->card->name + suffix);
}

// Requests an overlay for every buff and debuff the unit holds now, not just the newest. It only
// reads the unit, so the rules' state is the same whether or not a presentation watches.
void BuffDebuffEffectExecutor::syncBuffDebuffOverlays(const UnitOnBoard& unit) {
    const MatchContext& context = *gameState.context;
    log("[BuffDebuff] _syncBuffDebuffOverlays: unit=" + unit.card->name +
        ", controller=" + (presentationWatches(context) ? "present" : "NULL"));
    // Without a presentation there is no one to draw overlays, so the requests are skipped; the
    // effect on the unit has already been applied.
    if (!presentationWatches(context)) {
        log("[BuffDebuff]   -> Skipped: unitOverlayController is NULL");
        return;
    }
    log("[BuffDebuff]   -> Syncing " + std::to_string(unit.buffs.size()) + " buffs, " +
        std::to_string(unit.debuffs.size()) + " debuffs");
    for (const BuffDebuffInstance& buff : unit.buffs) {
        log("[BuffDebuff]   -> Creating buff overlay: " + buff.id + " (" + buff.name +
            ") iconId=" + buff.iconId.value_or("null"));
        // The instance id ties the overlay to this one buff, even if another has the same name.
        // Without a maximum the current stacks serve as one: 1 stack shows as 1 of 1, or as 1 of 5
        // when the maximum is 5.
        requestOverlay(context, {.kind = match_events::OverlayChanged::Kind::buff,
                                 .unitId = unit.instanceId,
                                 .sourceId = buff.id,
                                 .category = std::string(enumName(buff.category)),
                                 .maxValue = buff.maxStacks.value_or(buff.stacks),
                                 .value = buff.stacks,
                                 .iconId = buff.iconId});
    }
    for (const BuffDebuffInstance& debuff : unit.debuffs) {
        log("[BuffDebuff]   -> Creating debuff overlay: " + debuff.id + " (" + debuff.name +
            ") iconId=" + debuff.iconId.value_or("null"));
        // The damage-over-time mark stays off.
        requestOverlay(context, {.kind = match_events::OverlayChanged::Kind::debuff,
                                 .unitId = unit.instanceId,
                                 .sourceId = debuff.id,
                                 .category = std::string(enumName(debuff.category)),
                                 .maxValue = debuff.maxStacks.value_or(debuff.stacks),
                                 .value = debuff.stacks,
                                 .iconId = debuff.iconId});
    }
    // The sum equals the number of overlays requested above, since each list entry makes one
    // request.
    log("[BuffDebuff]   -> Overlay sync complete. Overlays of the unit: " +
        std::to_string(unit.buffs.size() + unit.debuffs.size()));
}

}  // namespace quorvane
