#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "model/unit_mention.h"
#include "rules/combat_trigger_system.h"

namespace quorvane {

// What one basic attack did, filled in step by step: every number its sequence shows and logs.
struct AttackOutcome {
    // Reckoned as the attack begins, after the attacker's on-attack effects.
    std::string kind;     // the hit's damage kind: the chosen one, or the basic attack's first ("physical")
    int attackCount = 1;  // 2 with double strike
    bool firstStrike = false;
    bool lifesteal = false;
    // The hit: the damage times the strikes, less the defender's aura reduction (at least 1 left) and
    // what the chain's answers cut, before shields.
    std::int64_t damage = 0;
    bool prevented = false;  // an answer cancelled the hit
    // The defender's return blow, less the attacker's aura reduction (at least 1 left), and its kind.
    std::int64_t counter = 0;
    std::string counterKind;
    WhenAttackedResult whenAttacked;  // the defender's thorns, dealt at the end while it lives
    Position attackerCell;
    Position defenderCell;
    // The seat the attacker attacks knew the attacker, and the defender, as the attack began (before
    // the attack cost the attacker its stealth or invisibility).
    UnitMention attacker;
    UnitMention defender;

    // The hit landed.
    std::int64_t dealt = 0;                 // what got past the defender's shields: the HP it lost
    std::int64_t absorbed = 0;              // what its shields took
    std::vector<std::string> defenderLost;  // of "Stealthed" and "Invisible": lost to the damage
    std::vector<std::string> attackerLost;  // lost by attacking
    std::int64_t healed = 0;                // the attacker's lifesteal

    // The counter, when it landed.
    bool countered = false;
    std::int64_t counterDealt = 0;
    std::int64_t counterAbsorbed = 0;

    OnHitResult onHit;        // what the attacker's on-hit effects left on the defender
    std::int64_t thorns = 0;  // the raw damage the attacker took from the defender's thorns
};

// One basic attack of `attacker` on `defender`, carried out in the steps of its sequence, in this order:
//   reckoning (the constructor) → the chain's answers to the hit (`outcome().damage`, `prevented`)
//   → absorbHit → landHit → drainLife → when counterLands: the answer to the counter, landCounter → afterHit.
// The plain attack runs the steps back to back (`resolveAttack`); the animated attack runs the same steps
// and waits between them for the chain's answers and the attack animation. The attacker's on-attack
// effects come before the reckoning (they may push the defender away), the deaths after the last step.
// No step checks whether the attack is allowed (`canAttack`) or removes a fallen unit.
class AttackResolution {
public:
    AttackResolution(GameState& state, UnitOnBoard& attacker, UnitOnBoard& defender,
                     const std::optional<std::string>& manifest);

    AttackOutcome& outcome() { return outcome_; }

    // The defender's shields take what they can of a hit that was not cancelled.
    void absorbHit();
    // The impact: the defender loses what got through and hears the hit's kind; the attacker has attacked.
    // Stealth and invisibility go with damage taken and with attacking.
    void landHit();
    void drainLife();
    // The defender strikes back unless the attacker's first strike has felled it.
    bool counterLands() const;
    // The counter, as the chain's answer left it, through the attacker's shields.
    void landCounter(std::int64_t counter);
    // On-hit effects on a defender hit for more than 0, then thorns while the defender lives.
    void afterHit();

private:
    GameState& state_;
    UnitOnBoard& attacker_;
    UnitOnBoard& defender_;
    AttackOutcome outcome_;
};

// The whole attack at once, with no answers from the chain. `manifest` picks the damage kind; none lets
// the basic attack choose.
AttackOutcome resolveAttack(GameState& state, UnitOnBoard& attacker, UnitOnBoard& defender,
                            const std::optional<std::string>& manifest = std::nullopt);

}  // namespace quorvane
