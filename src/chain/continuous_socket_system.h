#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/log.h"
#include "model/card_aim.h"
#include "model/card_effect_key.h"
#include "model/game_enums.h"

namespace quorvane {

struct CardModel;
class GameState;
class UnitOnBoard;
struct CardEffect;
struct PlayerState;
struct SocketedCard;

// One statistic change offered by an active continuous socket.
struct SocketStatModifier {
    std::string socketInstanceId;
    // "atk", "def", "visionRange", "move", "speed", another name from the card, or a per-kind key ending
    // in "Atk" or "Def" ("fireAtk").
    std::string stat;
    int value = 0;                                    // never 0
    std::optional<CardEffectKey<TargetWord>> target;  // the effect's target word

    bool operator==(const SocketStatModifier&) const = default;
};

// One ability that an active continuous socket's "grant_ability" effect names.
struct SocketAbilityGrant {
    std::string socketInstanceId;
    std::string ability;
    std::optional<CardEffectKey<TargetWord>> target;  // the effect's target word

    bool operator==(const SocketAbilityGrant&) const = default;
};

// The effects of continuous socket cards lying face up in their owner's slots: passive statistic bonuses
// for the owner's units (the units' socket layer, shown by one aura buff per socket and unit) and
// start-of-turn effects (Flow, a card, healing). Keeps nothing between calls: every pass recomputes the
// layer from the sockets active at that moment.
class ContinuousSocketSystem {
public:
    // `log` receives "[ContinuousSocketSystem] ..." lines; silent when empty.
    explicit ContinuousSocketSystem(LogCallback log = {}) : log_(std::move(log)) {}

    // Not owned; none: every operation does nothing.
    void setGameState(GameState* state) { gameState_ = state; }

    // Recomputes every unit's socket layer and the socket aura buffs.
    void applyPassiveModifiers();
    // Resets the seat's socket turn state and runs its active sockets' start-of-turn effects.
    void processStartOfTurnEffects(Player player);
    std::vector<SocketStatModifier> getActiveStatModifiers(Player player) const;
    std::vector<SocketAbilityGrant> getActiveAbilityGrants(Player player) const;
    // The seat's units that the card's passive statistic effects would reach; the card need not lie in a
    // slot.
    std::vector<std::shared_ptr<UnitOnBoard>> getAffectedUnitsForCard(const CardModel& card, Player player) const;

    static std::optional<std::string> parseStatName(const CardEffect& effect);
    static std::optional<std::string> parseAbilityName(const CardEffect& effect);

private:
    void applyStatModifier(UnitOnBoard& unit, const SocketStatModifier& modifier) const;
    // A modifier reaches every unit of its seat, or only those that are no structure when its word says so.
    static bool modifierAppliesToUnit(const std::optional<CardEffectKey<TargetWord>>& target, const UnitOnBoard& unit);
    void processStartOfTurnEffect(const SocketedCard& socket, const CardEffect& effect, PlayerState& playerState);
    void cleanupStaleAuraBuffs(const std::unordered_set<std::string>& expectedIds);
    void log(const std::string& text) const;
    GameState* gameState_ = nullptr;
    LogCallback log_;
};

}  // namespace quorvane
