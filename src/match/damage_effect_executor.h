#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "match/executor_hooks.h"
#include "model/game_state.h"

namespace quorvane {

struct CardEffect;

// Deals the damage of spell effects: to one target unit, to every enemy unit, to every enemy unit the
// caster sees, and to a meteor's area (a centre cell and the eight cells around it). Each hit is the
// effect's amount less the target's defence against the effect's damage kind (at least 1), or the plain
// amount when the effect is untyped; it is taken as raw damage. Units that fall to 0 HP leave the board
// (without death or kill effects) and the match is tested for its end.
//
// The spell dispatcher owns one per match; it holds references to the match's state and presentation
// controllers and owns none of them. Results go to the match log ("  → " lines), floating numbers and
// visual effects; diagnostic lines ("[SpellDamage] ", "[TileAreaDamage] ") to the log callback.
class DamageEffectExecutor {
public:
    // The hooks' game-over test replaces the spells' own when it answers (the match facade's test), and
    // their death path takes a unit this brought to 0 HP (without one the unit simply leaves the board).
    DamageEffectExecutor(GameState& gameState, LogCallback logCallback = {}, ExecutorHooks* hooks = nullptr);

    // Damage to the unit the play was aimed at (a target word that reaches it, with a target) or to every
    // (visible) enemy but structures, by the effect id or its word; anything else fizzles.
    void execute(const CardEffect& effect, Player caster, const UnitRef& target, const CardModel& card);
    // Fire and crush on the unit covering the centre, splash on the ring, damage to tile upgrades.
    void executeTileAreaDamage(const CardEffect& effect, Position centre, const CardModel& card);

    // The damage kind of a card effect (the one rule, shared with the effect chain and the computer
    // player's estimates): "damage_type" of its value map, else its first damage-kind tag; none = untyped.
    static std::optional<std::string> getDamageManifest(const CardEffect& effect);

    // The spells' game-over test: with a winner, the reason (or "Game Over!") goes to the match log and the
    // phase becomes gameOver; a draw is left to the turn loop.
    static void checkGameOver(GameState& state);

private:
    struct Hit {
        std::int64_t damage = 0;
        std::int64_t hpBefore = 0;
        std::int64_t hpAfter = 0;
    };

    void executeSingleTargetDamage(const UnitRef& unit, std::int64_t amount, const CardModel& card,
                                   const std::optional<std::string>& kind);
    void executeAoeDamage(Player caster, std::int64_t amount, bool visibleOnly, const std::string& targetText,
                          const CardModel& card, const std::optional<std::string>& kind);
    // Computes, takes (unless damage-immune) and reacts to one hit.
    static Hit hitUnit(UnitOnBoard& unit, std::int64_t amount, const std::optional<std::string>& kind);
    void showHit(const UnitOnBoard& unit, Position cell, std::int64_t damage, const std::optional<std::string>& kind);
    void removeFallen(const std::vector<UnitRef>& fallen);
    void runGameOverCheck();
    void log(const std::string& line) const;
    void matchLog(std::string line);

    GameState& gameState;
    LogCallback logCallback;
    ExecutorHooks& hooks_;
};

}  // namespace quorvane
