#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "rules/damage_breakdown.h"

namespace quorvane {

class UnitOnBoard;

// The predicted outcome of one attack and its counter-attack.
struct CombatResult {
    std::int64_t toDefender = 0;  // after the attack count, the flat aura reduction and shields
    std::int64_t toAttacker = 0;  // the counter after reduction and shields; 0 when none lands
    bool defenderDied = false;
    bool attackerDied = false;          // lifesteal counts before the counter
    DamageBreakdown damageBreakdown{};  // the kind used and its damage; empty when no kind reached
    std::int64_t defenderShielded = 0;
    std::int64_t attackerShielded = 0;
    bool firstStrike = false;
    bool doubleStrike = false;
    std::int64_t lifesteal = 0;
    int attackCount = 1;

    // "CombatResult(toDefender: 5, toAttacker: 0, ...)"
    std::string toString() const;

    bool operator==(const CombatResult&) const = default;
};

// The combat formulas. Every function reads the two units and changes nothing (canAttack prints its
// reason for a refusal). A unit "attacks by manifest" when it has per-kind attack values and a
// non-empty basic-attack list; otherwise it deals plain "physical" damage. Distances are attack
// distances between anchor cells (a diagonal step counts 2).

// Damage of one basic-attack hit: the best kind that reaches the defender (the earlier kind on a tie),
// 0 when none reaches; plain damage for a unit that does not attack by manifest. At least 1 otherwise.
std::int64_t calculateBasicAttackDamage(const UnitOnBoard& attacker, const UnitOnBoard& defender);
// The kind calculateBasicAttackDamage chose and its damage, as one entry; empty when none reaches.
DamageBreakdown getBasicAttackDamageBreakdown(const UnitOnBoard& attacker, const UnitOnBoard& defender);
// One hit with the given kind, with the attack that conditioned buffs add against this defender, but
// without range test; at least 1.
std::int64_t calculateSingleManifestDamage(const UnitOnBoard& attacker, const UnitOnBoard& defender,
                                           const std::string& manifest);
// Damage per basic-attack kind (in or out of range) as calculateSingleManifestDamage gives it, for
// choosing one.
DamageBreakdown getAttackDamageOptions(const UnitOnBoard& attacker, const UnitOnBoard& defender);
bool hasMultipleAttackOptions(const UnitOnBoard& unit);
std::optional<std::string> getSelectedManifestForAttack(const UnitOnBoard& attacker, const UnitOnBoard& defender);
// What the attacked unit (striker) strikes back at its attacker (target) with; buildings never do.
std::int64_t calculateCounterDamage(const UnitOnBoard& striker, const UnitOnBoard& target);
// Whether the attacker may attack the target now: it has not attacked, the target is within its attack
// range, and it has attack power (for a unit that attacks by manifest: some kind with attack, and some
// kind whose own range reaches the target).
bool canAttack(const UnitOnBoard& attacker, const UnitOnBoard& target);
// Whether the attacker takes the target for a foe: a unit hostile to all (BerserkSystem::isHostileToAll)
// any unit but itself, every other unit only the units of the other side. Both the targets a unit is
// offered and the check of its attack ask this.
bool treatsAsFoe(const UnitOnBoard& attacker, const UnitOnBoard& target);
CombatResult predictCombat(const UnitOnBoard& attacker, const UnitOnBoard& defender);
CombatResult predictCombatWithManifest(const UnitOnBoard& attacker, const UnitOnBoard& defender,
                                       const std::string& manifest);

// A hit on the target after its aura damage reduction: a hit above 0 is lowered by it, but not below 1.
std::int64_t reducedByAura(std::int64_t damage, const UnitOnBoard& target);

// The kind of the counter-attack the striker answers its attacker (target) with, for shields, numbers
// and on-damaged reactions: the kind of its best basic attack against the target, the one whose damage
// the counter deals; "physical" for plain damage or when no kind reaches.
std::string counterManifestOf(const UnitOnBoard& striker, const UnitOnBoard& target);

}  // namespace quorvane
