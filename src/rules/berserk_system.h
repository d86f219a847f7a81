#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/enum_names.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "model/game_state.h"
#include "model/position.h"

namespace quorvane {

enum class BerserkActionType { attack, move, moveAndAttack, wait };

template <>
struct EnumTraits<BerserkActionType> {
    static constexpr std::string_view typeName = "BerserkActionType";
    static constexpr std::array values{std::pair{BerserkActionType::attack, std::string_view("attack")},
                                       std::pair{BerserkActionType::move, std::string_view("move")},
                                       std::pair{BerserkActionType::moveAndAttack, std::string_view("moveAndAttack")},
                                       std::pair{BerserkActionType::wait, std::string_view("wait")}};
};

// What a berserked unit does on its battle turn; the battle action executor carries it out.
struct BerserkActionResult {
    BerserkActionType type = BerserkActionType::wait;
    std::optional<Position> targetPosition;  // move, moveAndAttack
    UnitRef targetUnit;                      // attack, moveAndAttack; null otherwise
    std::string message;                     // flavour text of the choice

    static BerserkActionResult attack(UnitRef target);
    static BerserkActionResult move(Position cell);
    static BerserkActionResult moveAndAttack(Position cell, UnitRef target);
    static BerserkActionResult wait();
};

// Decides for a unit whose statuses hold "berserk" or "feral", which its owner no longer controls in the
// battle phase: attack the weakest target in range, close in on the nearest visible one, lurk toward a
// bush, charge the far edge, or wait. Changes nothing. Works with anchor cells only, and picks cells
// inside its move square without looking for a path.
//
// One per match. A decision is made on the copy of the match where the unit's seat is played and reaches
// the other copies as an act: its random move never draws from the match's shared generator, which every
// copy must keep alike, but from a generator of its own, seeded from the match's key, the cycle and the
// unit (`randomFor`), so that the same decision is drawn wherever it is made. Its diagnostic lines go to
// the log callback, prefixed "[Berserk] ".
class BerserkSystem {
public:
    explicit BerserkSystem(LogCallback logCallback = {}) : log_(std::move(logCallback)) {}

    // The match's seed: a seeded match draws its random moves alike everywhere.
    void setMatchKey(std::uint64_t key) { matchKey_ = key; }
    // The generator of the unit's random move in this cycle.
    static Random randomFor(std::uint64_t matchKey, const UnitOnBoard& unit, const GameState& state);

    BerserkActionResult decideAction(const UnitOnBoard& unit, const GameState& state);

    // What a decision may hold, checked where a decision made on another copy of the match is carried out:
    // a cell of the unit's move square it may enter, and a target it sees and reaches from `from` (its own
    // cell, or the cell it moves to first).
    static bool mayMoveTo(const UnitOnBoard& unit, Position cell, const GameState& state);
    static bool mayAttackFrom(const UnitOnBoard& unit, Position from, const UnitOnBoard& target,
                              const GameState& state);

    static bool isBerserked(const UnitOnBoard& unit);
    // Attacks friends as well as foes.
    static bool isHostileToAll(const UnitOnBoard& unit);
    // Heads for bushes instead of the enemy base.
    static bool isGrassLurker(const UnitOnBoard& unit);

private:
    std::vector<UnitRef> getVisibleTargetsForHostile(const UnitOnBoard& unit, const GameState& state) const;
    std::vector<UnitRef> getVisibleEnemyTargets(const UnitOnBoard& unit, const GameState& state) const;
    static bool isInAttackRange(const UnitOnBoard& unit, const UnitOnBoard& target);
    static bool wouldBeInAttackRange(Position cell, const UnitOnBoard& target, std::int64_t attackRange);
    static int moveReach(const UnitOnBoard& unit);
    std::vector<Position> candidateCells(const UnitOnBoard& unit, const GameState& state) const;
    std::optional<Position> findBestMoveToward(const UnitOnBoard& unit, Position goal, const GameState& state) const;
    std::optional<Position> findRandomMove(const UnitOnBoard& unit, const GameState& state);
    std::optional<Position> findMoveTowardGrass(const UnitOnBoard& unit, const GameState& state);
    static bool canMoveTo(Position cell, const GameState& state);
    void logLine(const std::string& text) const;

    std::uint64_t matchKey_ = 0;
    LogCallback log_;
};

}  // namespace quorvane
