/*
 * Turns a card's damage effect into lost HP, log lines, reported hits and deaths. A spell effect
 * enters through `execute`, which settles on one aimed unit or on the caster's enemies; a blow on
 * a tile enters through `executeTileAreaDamage` and also wears down tile upgrades. Each path first
 * takes HP and reports the hits, and only then removes the units left below 1 HP and tests for the
 * end of the match. Deaths and the game-over test are offered to the hooks first, with a plain
 * fallback here when the hooks decline. The shared state is the match's `gameState`, changed in
 * place.
 */
#include "match/damage_effect_executor.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "match/effect_value_reader.h"
#include "match/executor_support.h"
#include "model/board_layout.h"
#include "model/card_effect.h"
#include "model/card_model.h"
#include "model/damage_kind.h"
#include "model/match_requests.h"
#include "model/seat_sight.h"
#include "rules/passive_ability_system.h"
#include "rules/vision_pass.h"
#include "rules/win_condition.h"

namespace quorvane {
namespace {

using executor_support::kArrow;

using executor_support::asInt;

// The trailing space belongs to the kind, so the same sentence reads "Dealt 3 fire damage" with a
// kind and "Dealt 3 damage" without one.
std::string withKind(const std::optional<std::string>& kind) {
    return kind ? *kind + " " : std::string();
}

// `arrow` brings its own spaces: 7, 4 and " -> " give "(7 -> 4)". Callback lines pass the ASCII
// arrow, match log lines the Unicode one.
std::string hpChange(std::int64_t before, std::int64_t after, const char* arrow) {
    return "(" + std::to_string(before) + arrow + std::to_string(after) + ")";
}

bool onBoard(Position cell) {
    return board_layout::isOnBoard(cell);
}

// A card without stats counts as no structure, so it stays among the targets of an area blow.
bool isStructure(const UnitOnBoard& unit) {
    return unit.card->stats && unit.card->stats->isStructure;
}

}  // namespace

// Inside the initialisers the name in parentheses is the parameter, not the member. A null `hooks`
// is replaced by the shared unanswered hooks, so `hooks_` can be called without a null test; hooks
// passed in are kept by reference and must outlive this object.
DamageEffectExecutor::DamageEffectExecutor(GameState& gameState, LogCallback logCallback, ExecutorHooks* hooks)
    : gameState(gameState), logCallback(std::move(logCallback)), hooks_(hooks ? *hooks : unansweredExecutorHooks()) {}

// No kind means raw damage: `hitUnit` then ignores defence, and `showHit` marks the hit as raw.
std::optional<std::string> DamageEffectExecutor::getDamageManifest(const CardEffect& effect) {
    return effectDamageKind(effect);
}

// Diagnostic lines go to the callback alone and are dropped when none was given; they never enter
// the match log.
void DamageEffectExecutor::log(const std::string& line) const {
    if (logCallback)
        logCallback(line);
}

// Appends to the log kept in the game state, with the arrow prefix added here, so callers pass the
// bare sentence.
void DamageEffectExecutor::matchLog(std::string line) {
    gameState.log.push_back(kArrow + std::move(line));
}

// Chooses the targeting mode and hands over to one of the two damage paths. `target` may be null;
// its name is then logged as "null" and the single-target path is ruled out.
void DamageEffectExecutor::execute(const CardEffect& effect, Player caster, const UnitRef& target,
                                   const CardModel& card) {
    const std::int64_t amount = EffectValueReader::amount(effect.effectiveIntValue());
    const std::string targetText = effect.target.value_or("null");
    const std::string targetName = target ? target->card->name : "null";
    log("[SpellDamage] executeDamageEffect: value=" + std::to_string(amount) + ", effect.effect=" + effect.effect +
        ", effect.target=" + targetText + ", target=" + targetName);

    const EffectReach reach = effect.reach();
    // Either the effect's id or its reach can ask for an area blow. `visibleOnly` also switches on
    // `allEnemies`, so the restricted form runs through the same path with one more filter.
    const bool visibleOnly =
        effect.effect.id() == EffectId::damageAllVisibleEnemies || reach == EffectReach::allVisibleEnemies;
    const bool allEnemies =
        effect.effect.id() == EffectId::damageAllEnemies || reach == EffectReach::allEnemies || visibleOnly;
    // An aimed effect without a target does not count as single. It goes on to the area test by
    // effect id and, failing that, fizzles.
    const bool singleTarget = reach == EffectReach::aimedUnit && target;

    const std::optional<std::string> kind = getDamageManifest(effect);
    if (kind)
        log("[SpellDamage]   -> Damage manifest: " + *kind);

    // The aimed unit is tested first, so it wins when the effect's id also names an area blow.
    if (singleTarget) {
        executeSingleTargetDamage(target, amount, card, kind);
        return;
    }
    if (allEnemies) {
        executeAoeDamage(caster, amount, visibleOnly, targetText, card, kind);
        return;
    }
    // Nothing matched, so no HP changes and no game-over test runs; the match log still tells the
    // players that the effect did nothing.
    log("[SpellDamage] WARNING: No targeting mode matched for effect.target=" + targetText + ", target=" + targetName);
    log(std::string("[SpellDamage]   -> isSingleTarget=") + (singleTarget ? "true" : "false") +
        ", isAllEnemies=" + (allEnemies ? "true" : "false"));
    matchLog("Damage effect fizzled: unknown target type \"" + targetText + "\"");
}

// Applies one blow and returns the damage with the HP before and after, but leaves showing the hit
// and removing the unit to the caller. Immunity is not tested here, so callers must filter for it
// first.
DamageEffectExecutor::Hit DamageEffectExecutor::hitUnit(UnitOnBoard& unit, std::int64_t amount,
                                                        const std::optional<std::string>& kind) {
    Hit hit;
    // Defence against the kind is subtracted, but a typed hit deals at least 1: 5 against defence
    // 3 deals 2, and 2 against defence 4 gives max(-2, 1) = 1. Without a kind the amount passes
    // unchanged.
    hit.damage = kind ? std::max<std::int64_t>(amount - unit.getEffectiveManifestDef(*kind), 1) : amount;
    hit.hpBefore = unit.currentHp;
    unit.takeRawDamage(hit.damage);
    unit.processOnDamaged(kind);
    // Read after `processOnDamaged`, so any HP change made by that reaction is part of the logged
    // result.
    hit.hpAfter = unit.currentHp;
    return hit;
}

void DamageEffectExecutor::showHit(const UnitOnBoard& unit, Position cell, std::int64_t damage,
                                   const std::optional<std::string>& kind) {
    gameState.context->report(match_events::Damaged{
        .unitId = unit.instanceId, .cell = cell, .amount = asInt(damage), .raw = !kind, .damageKind = kind});
}

// Needs a non-null unit, which `execute` ensures. An immune unit ends the path before any visual
// effect, damage or game-over test.
void DamageEffectExecutor::executeSingleTargetDamage(const UnitRef& unit, std::int64_t amount, const CardModel& card,
                                                     const std::optional<std::string>& kind) {
    const std::string& name = unit->card->name;
    if (PassiveAbilitySystem::hasImmunity(*unit)) {
        log("[SpellDamage]   -> Target " + name + " is immune to spells!");
        matchLog(name + " is immune to spell effects!");
        return;
    }
    const std::string vfxId = card.impactVfxId().value_or("default_damage");
    log("[SpellDamage]   -> Playing VFX: " + vfxId);
    requestDamageEffect(*gameState.context, vfxId, unit->position);

    if (kind) {
        // Worked out for the diagnostic line only, and before the hit. `hitUnit` repeats the same
        // formula for the real damage, so a change to one must be made in the other.
        const std::int64_t def = unit->getEffectiveManifestDef(*kind);
        log("[SpellDamage]   -> " + *kind + " damage: " + std::to_string(amount) + " - " + std::to_string(def) +
            " DEF = " + std::to_string(std::max<std::int64_t>(amount - def, 1)));
    }
    const Hit hit = hitUnit(*unit, amount, kind);
    log("[SpellDamage]   -> Dealt " + std::to_string(hit.damage) + " damage to " + name + " " +
        hpChange(hit.hpBefore, hit.hpAfter, " -> "));
    matchLog("Dealt " + std::to_string(hit.damage) + " " + withKind(kind) + "damage to " + name + " " +
             hpChange(hit.hpBefore, hit.hpAfter, " \u2192 "));
    showHit(*unit, unit->position, hit.damage, kind);

    // The death comes after the hit was logged and reported, while the unit still has its
    // position.
    if (unit->currentHp < 1) {
        removeFallen({unit});
        runGameOverCheck();
    }
}

// Narrows the opponent's units step by step (structures, then sight, then immunity) and strikes
// those that remain. `targetText` is used only to decide whether structures stay in.
void DamageEffectExecutor::executeAoeDamage(Player caster, std::int64_t amount, bool visibleOnly,
                                            const std::string& targetText, const CardModel& card,
                                            const std::optional<std::string>& kind) {
    std::vector<UnitRef> targets = gameState.getPlayerUnits(opponentOf(caster));

    // A blow on every enemy spares their structures unless the effect's target text speaks of them. The text,
    // not the typed word: a word no table knows ("all_enemies_with_structures") keeps them as well.
    if (targetText.find("structure") == std::string::npos) {
        const auto dropped = std::erase_if(targets, [](const UnitRef& unit) { return isStructure(*unit); });
        if (dropped > 0)
            log("[SpellDamage]   -> Filtering out " + std::to_string(dropped) + " structure(s) from AOE");
    }
    if (visibleOnly) {
        const std::size_t before = targets.size();
        // Sight is that of the caster's seat, and each unit is judged by the cell it stands on.
        const SeatSight sight(gameState, caster);
        std::erase_if(targets, [&sight](const UnitRef& unit) { return !sight.sees(unit->position); });
        log("[SpellDamage]   -> Vision-based AOE: " + std::to_string(targets.size()) + " visible of " +
            std::to_string(before) + " total enemies");
        // Structures are already gone here, so a caster who sees nothing but structures also gets
        // this line. The return skips the game-over test, as nothing was hit; a list emptied by
        // immunity instead runs on through an empty loop.
        if (targets.empty()) {
            matchLog("No visible enemies to damage!");
            return;
        }
    }
    const auto immune =
        std::erase_if(targets, [](const UnitRef& unit) { return PassiveAbilitySystem::hasImmunity(*unit); });
    if (immune > 0)
        log("[SpellDamage]   -> " + std::to_string(immune) + " unit(s) are immune to spells");

    const std::string vfxId = card.impactVfxId().value_or("explosion_shadow");
    // The fallen are gathered and removed after the loop, so that each target takes its blow
    // before any death, with whatever it sets off, changes the board.
    std::vector<UnitRef> fallen;
    for (const UnitRef& unit : targets) {
        requestDamageEffect(*gameState.context, vfxId, unit->position);
        const Hit hit = hitUnit(*unit, amount, kind);
        matchLog("Dealt " + std::to_string(hit.damage) + " " + withKind(kind) + "damage to " + unit->card->name + " " +
                 hpChange(hit.hpBefore, hit.hpAfter, " \u2192 "));
        showHit(*unit, unit->position, hit.damage, kind);
        if (unit->currentHp < 1)
            fallen.push_back(unit);
    }
    removeFallen(fallen);
    runGameOverCheck();
}

// Strikes the centre cell with fire plus crush and the cells around it with splash. No caster is
// involved: units of either seat are hit, and structures are not spared.
void DamageEffectExecutor::executeTileAreaDamage(const CardEffect& effect, Position centre, const CardModel& card) {
    const std::optional<int> value = effect.effectiveIntValue();
    // Absent settings fall back to 3 fire, 1 splash and the splash type "fire".
    const std::int64_t fire = value ? EffectValueReader::amount(*value) : 3;
    const Json settings = effect.valueMap.value_or(Json::object());
    const std::int64_t crush = EffectValueReader::amount(EffectValueReader::numberAt(settings, "crush_damage"));
    const std::optional<std::int64_t> splashSetting = EffectValueReader::numberAt(settings, "splash_damage");
    const std::int64_t splash = splashSetting ? EffectValueReader::amount(splashSetting) : 1;
    const Json& splashTypeValue = EffectValueReader::at(settings, "splash_damage_type");
    const std::string splashType = splashTypeValue.is_string() ? splashTypeValue.get<std::string>() : "fire";
    log("[TileAreaDamage] Center=" + centre.toString() + ", fire=" + std::to_string(fire) +
        ", crush=" + std::to_string(crush) + ", splash=" + std::to_string(splash));

    requestDamageEffect(*gameState.context, card.impactVfxId().value_or("meteor_impact"), centre);

    std::vector<UnitRef> fallen;
    // Keeps a unit once at most, however many cells it is met on, so its death is handled a single
    // time.
    auto remember = [&fallen](const UnitRef& unit) {
        if (unit->currentHp < 1 && std::find(fallen.begin(), fallen.end(), unit) == fallen.end())
            fallen.push_back(unit);
    };

    if (UnitRef unit = gameState.getUnitAt(centre)) {
        const std::string& name = unit->card->name;
        if (PassiveAbilitySystem::hasImmunity(*unit)) {
            log("[TileAreaDamage] Center unit " + name + " is immune");
            matchLog(name + " is immune to spell effects!");
        } else {
            // Each part meets its own defence before the two are summed: fire 3 against 1 and
            // crush 4 against 2 give 2 + 2 = 4. The sum is taken from HP in one step, and the
            // reactions per kind follow it.
            const std::int64_t firePart = std::max<std::int64_t>(fire - unit->getEffectiveManifestDef("fire"), 1);
            const std::int64_t crushPart = std::max<std::int64_t>(crush - unit->getEffectiveManifestDef("crush"), 1);
            const std::int64_t total = firePart + crushPart;
            const std::int64_t before = unit->currentHp;
            unit->takeRawDamage(total);
            unit->processOnDamaged("fire");
            if (crush > 0)
                unit->processOnDamaged("crush");
            const std::int64_t after = unit->currentHp;
            log("[TileAreaDamage] Center hit " + name + ": " + std::to_string(firePart) + " fire + " +
                std::to_string(crushPart) + " crush = " + std::to_string(total) + " " +
                hpChange(before, after, " -> "));
            matchLog("Meteor struck " + name + " for " + std::to_string(firePart) + " fire + " +
                     std::to_string(crushPart) + " crush damage " + hpChange(before, after, " \u2192 "));
            // One event carries the sum of both parts, under the kind "fire".
            gameState.context->report(match_events::Damaged{
                .unitId = unit->instanceId, .cell = centre, .amount = asInt(total), .damageKind = std::string("fire")});
            remember(unit);
        }
    }

    // Stands outside the unit's branch, so an upgrade is struck even when the cell is empty or its
    // unit is immune. It takes the full fire + crush with no defence subtracted.
    if (Tile* tile = gameState.getTile(centre); tile && tile->upgrade) {
        const std::int64_t damage = fire + crush;
        // Copied before the upgrade may be reset, since both log lines below still need the name.
        const std::string name = tile->upgrade->displayName();
        const bool destroyed = tile->upgrade->takeDamage(asInt(damage));
        const std::string suffix = destroyed ? " \u2014 destroyed!" : "";
        log("[TileAreaDamage] Center tile upgrade " + name + " took " + std::to_string(damage) + " damage" + suffix);
        matchLog(name + " took " + std::to_string(damage) + " damage" + suffix);
        if (destroyed)
            tile->upgrade.reset();
    }

    for (Position cell : centre.allNeighbors()) {
        // Neighbours of an edge cell can lie off the board; they get neither visual effect nor
        // damage.
        if (!onBoard(cell))
            continue;
        requestDamageEffect(*gameState.context, "explosion_fire", cell);
        // An immune unit is passed over without a log line, unlike at the centre. The upgrade on
        // its tile is still tested below.
        if (UnitRef unit = gameState.getUnitAt(cell); unit && !PassiveAbilitySystem::hasImmunity(*unit)) {
            const std::int64_t damage = std::max<std::int64_t>(splash - unit->getEffectiveManifestDef(splashType), 1);
            const std::int64_t before = unit->currentHp;
            unit->takeRawDamage(damage);
            unit->processOnDamaged(splashType);
            const std::int64_t after = unit->currentHp;
            log("[TileAreaDamage] Splash hit " + unit->card->name + ": " + std::to_string(damage) + " " + splashType +
                " " + hpChange(before, after, " -> "));
            matchLog("Meteor splash dealt " + std::to_string(damage) + " fire damage to " + unit->card->name + " " +
                     hpChange(before, after, " \u2192 "));
            gameState.context->report(match_events::Damaged{
                .unitId = unit->instanceId, .cell = cell, .amount = asInt(damage), .damageKind = splashType});
            remember(unit);
        }
        // The condition itself deals the damage: `takeDamage` runs for each upgrade met, and the
        // body only for one it destroys. The log line must come before the reset, as it reads the
        // upgrade's name.
        if (Tile* tile = gameState.getTile(cell); tile && tile->upgrade && tile->upgrade->takeDamage(asInt(splash))) {
            matchLog(tile->upgrade->displayName() + " destroyed by meteor splash!");
            tile->upgrade.reset();
        }
    }

    // Order matters: the fallen leave first, then both seats' vision is computed on the resulting
    // board, and the game-over test comes last.
    removeFallen(fallen);
    calculateVision(gameState, Player::player1);
    calculateVision(gameState, Player::player2);
    runGameOverCheck();
}

void DamageEffectExecutor::removeFallen(const std::vector<UnitRef>& fallen) {
    for (const UnitRef& unit : fallen) {
        // Handling one death may already have taken a later unit of the list off the board; such a
        // unit is skipped so that it does not die twice.
        if (!executor_support::isOnBoard(gameState, unit))
            continue;
        matchLog(unit->card->name + " was destroyed!");
        // The hook gets the first chance to run the whole death. Only when it answers false is the
        // unit simply taken off the board here.
        if (!hooks_.defeatUnit(unit, nullptr))
            executor_support::removeFromBoard(gameState, unit);
    }
}

void DamageEffectExecutor::runGameOverCheck() {
    if (!hooks_.checkGameOver())
        checkGameOver(gameState);
}

// Ends the match only when it is over and a winner is known; otherwise state and log stay
// untouched. The reason is logged, or "Game Over!" when there is none, before the phase changes.
void DamageEffectExecutor::checkGameOver(GameState& state) {
    if (!isGameOver(state) || !getWinner(state))
        return;
    state.log.push_back(getGameOverReason(state).value_or("Game Over!"));
    state.phase = GamePhase::gameOver;
}

}  // namespace quorvane
