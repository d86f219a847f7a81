#include "ai/ai_tactics.h"

// Placeholder answers until attack choice lands.
namespace quorvane {
AttackChoice AITactics::chooseBestAttackWithManifest(const UnitOnBoard&, const AIPersonality*,
                                                     const std::vector<std::shared_ptr<UnitOnBoard>>& targets) {
    return {std::nullopt, targets.empty() ? nullptr : targets.front()};
}
std::shared_ptr<UnitOnBoard> AITactics::chooseBestAttackTarget(
    const UnitOnBoard&, const AIPersonality*, const std::vector<std::shared_ptr<UnitOnBoard>>& targets) {
    return targets.empty() ? nullptr : targets.front();
}
std::optional<std::string> AITactics::chooseBestAttackManifest(const UnitOnBoard&, const UnitOnBoard&) {
    return std::nullopt;
}
bool AITactics::isAllyFocusedSupport(const CardModel&) {
    return false;
}
}  // namespace quorvane
