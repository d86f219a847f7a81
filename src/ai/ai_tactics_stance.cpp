/*
 * Chooses a seat's strategic stance by comparing the health of its castle and champion with what
 * it knows of the enemy's. A personality without adaptive stance gets its preferred one at once.
 * Otherwise each side is judged by the weaker of its two key pieces, and the ratios are tested in
 * a fixed order, defence first.
 */
#include <algorithm>
#include <exception>
#include <optional>

#include "ai/ai_decision_logger.h"
#include "ai/ai_personality.h"
#include "ai/ai_tactics.h"
#include "model/game_state.h"
#include "model/seat_sight.h"

namespace quorvane {

namespace {

// Current HP over the card's HP stat; a card without stats counts `statlessHp`. A missing piece is whole.
double stanceHealthRatio(const UnitOnBoard* unit, double statlessHp) {
    if (!unit)
        return 1.0;
    const double maxHp = unit->card->stats ? static_cast<double>(unit->card->stats->hp) : statlessHp;
    return static_cast<double>(unit->currentHp) / maxHp;
}

constexpr double kStanceStatlessCastleHp = 20.0;
constexpr double kStanceStatlessChampionHp = 10.0;

}  // namespace

StrategicStance AITactics::evaluateStrategicStance(Player seat, const AIPersonality* personality,
                                                   const GameState& state) {
    try {
        // Declared outside the branch so that the reference taken below stays valid for the rest
        // of the evaluation.
        std::optional<AIPersonality> fallback;
        if (!personality)
            fallback = AIPersonality::defaultPersonality();
        const AIPersonality& used = personality ? *personality : *fallback;
        if (!used.strategy.adaptiveStance)
            return used.strategy.preferredStanceEnum();

        const PlayerState& own = state.getPlayerState(seat);
        // The minimum lets one failing piece decide: a full castle and a champion at 4 of 10 HP
        // give 0.4.
        const double ownHealth = std::min(stanceHealthRatio(own.castle.get(), kStanceStatlessCastleHp),
                                          stanceHealthRatio(own.champion.get(), kStanceStatlessChampionHp));

        const SeatSight sight(state, seat);
        const std::shared_ptr<const UnitOnBoard> visibleCastle = sight.knownEnemyCastle();
        // Memory is consulted only when the piece is not currently known by sight, so fresh HP
        // wins over remembered HP.
        const auto rememberedCastle = visibleCastle ? nullptr : state.getLastKnownEnemyCastle(seat);
        const std::shared_ptr<const UnitOnBoard> visibleChampion = sight.knownEnemyChampion();
        const auto rememberedChampion = visibleChampion ? nullptr : state.getLastKnownEnemyChampion(seat);
        const UnitOnBoard* enemyCastle = visibleCastle ? visibleCastle.get() : rememberedCastle.get();
        const UnitOnBoard* enemyChampion = visibleChampion ? visibleChampion.get() : rememberedChampion.get();
        // An enemy piece neither seen nor remembered counts as 1.0, so ignorance alone never
        // triggers an attack.
        const double enemyHealth = std::min(stanceHealthRatio(enemyCastle, kStanceStatlessCastleHp),
                                            stanceHealthRatio(enemyChampion, kStanceStatlessChampionHp));

        // Tested before the enemy's health, so when both sides are weak the seat defends.
        if (ownHealth < used.strategy.structureHealthThreshold)
            return StrategicStance::defensive;
        if (enemyHealth < 0.3)
            return StrategicStance::aggressive;
        return StrategicStance::advancing;
    } catch (const std::exception& error) {
        // A standard exception is logged and turned into the neutral stance, so the caller still
        // gets a usable answer.
        AIDecisionLogger::logError("Exception evaluating stance", error);
        return StrategicStance::advancing;
    }
}

}  // namespace quorvane
