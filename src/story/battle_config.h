#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json.h"

namespace quorvane {

// The scripted match of a battle scene.
struct BattleConfig {
    std::string opponent;                                       // required; mapped to a computer personality
    std::optional<std::string> opponentDeck;                    // carried only
    std::optional<std::string> playerDeck;                      // carried only
    std::vector<std::string> disableFeatures;                   // "mulligan"
    std::optional<std::vector<std::string>> forceStartingHand;  // card ids; none when absent
    bool skipSetup = false;
    std::optional<std::int64_t> playerFlow;
    std::optional<std::int64_t> opponentFlow;

    static BattleConfig fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const BattleConfig&) const = default;
};

}  // namespace quorvane
