#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "model/buff_debuff.h"
#include "model/position.h"

namespace quorvane {

class MatchIdSource;
class UnitOnBoard;

// What the attacker's "on_attack" effects do before the hit.
struct OnAttackResult {
    bool pushed = false;
    std::optional<Position> newPosition;  // the defender's new anchor when pushed
    std::vector<BuffDebuffInstance> debuffs;
    std::vector<std::string> messages;  // lines for the match's text log

    bool hasEffects() const { return pushed || !debuffs.empty(); }
};

// What the defender's "when_attacked" effects strike back with; the combat executor deals the damage
// raw at the end of the exchange.
struct WhenAttackedResult {
    std::int64_t damage = 0;
    std::vector<std::string> messages;
};

// What the attacker's "on_hit" (and "passive") effects leave on a defender it damaged.
struct OnHitResult {
    std::vector<BuffDebuffInstance> debuffs;
    bool poisoned = false;
    std::int64_t poisonStacks = 0;
    std::vector<std::string> messages;

    bool hasEffects() const { return !debuffs.empty() || poisoned; }
};

// The card effects that fire around one attack, read from the units' cards in card order. Nothing
// here changes a unit: the combat executor applies the results. Debuffs take their ids from the
// match's id source.
class CombatTriggerSystem {
public:
    // Whether the defender may be pushed into a cell.
    using CellTest = std::function<bool(Position)>;

    // "push_back" and "curse" of the attacker. `turn` and `battlePhase` are stored in the debuffs.
    static OnAttackResult processOnAttackEffects(const UnitOnBoard& attacker, const UnitOnBoard& defender,
                                                 const CellTest& canPushInto, std::int64_t turn,
                                                 std::int64_t battlePhase, MatchIdSource& ids);
    // "thorns" and "counter_damage" of the defender; only at a distance of 1 or less.
    static WhenAttackedResult processWhenAttackedEffects(const UnitOnBoard& attacker, std::int64_t distance,
                                                         const UnitOnBoard& defender);
    // "apply_debuff" and "poison" of the attacker, after a hit of `damage` (nothing below 1).
    static OnHitResult processOnHitEffects(const UnitOnBoard& attacker, std::int64_t turn, std::int64_t battlePhase,
                                           std::int64_t damage, const UnitOnBoard& defender, MatchIdSource& ids);

    // An effect amount: a number truncated toward zero, or a map's first numeric entry of "amount",
    // "value", "damage" and "distance"; none for anything else.
    static std::optional<std::int64_t> getIntValue(const Json& value);
    // A debuff described by a card's map ("name", "category", "duration_mode", "duration", ...). Keys
    // holding a value of another type than the one they take count as absent.
    static BuffDebuffInstance createDebuffFromValue(std::int64_t battlePhase, std::int64_t turn,
                                                    const std::string& sourceCardId, const std::string& sourceCardName,
                                                    const Json& description, MatchIdSource& ids);
    // The cell `distance` steps from `to`, away from `from`, stopping before the first cell the test
    // refuses; `to` itself when the first step is refused; none for a distance below 1 or equal cells.
    static std::optional<Position> calculatePushPosition(const CellTest& canPushInto, std::int64_t distance,
                                                         Position from, Position to);
};

}  // namespace quorvane
