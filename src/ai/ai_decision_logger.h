#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/scored_option.h"
#include "foundation/enum_names.h"

namespace quorvane {

struct CardModel;

// The forecast of one attack, as attack-target scoring sees it. It has no text form.
struct CombatPrediction {
    std::string attackerName;
    std::string defenderName;
    std::int64_t attackerBaseAtk = 0;
    std::int64_t defenderBaseDef = 0;
    std::int64_t defenderHp = 0;
    std::int64_t predictedDamage = 0;
    bool kills = false;
    std::optional<std::int64_t> counterDamage;           // none when the attack kills or hits a building
    std::optional<std::int64_t> attackerHpAfterCounter;  // none unless the counter deals at least 1
};

// Levels of detail of the computer player's log lines, least detailed first.
enum class AILogLevel { quiet, normal, verbose };

template <>
struct EnumTraits<AILogLevel> {
    static constexpr std::string_view typeName = "AILogLevel";
    static constexpr std::array values{
        std::pair{AILogLevel::quiet, std::string_view("quiet")},
        std::pair{AILogLevel::normal, std::string_view("normal")},
        std::pair{AILogLevel::verbose, std::string_view("verbose")},
    };
};

// The computer player's reasoning on the console, one line per step, each beginning "[AIController] ".
// The level is fixed at normal: lines logged at normal or quiet are printed, verbose lines are dropped.
class AIDecisionLogger {
public:
    static constexpr AILogLevel kLevel = AILogLevel::normal;

    static void log(std::string_view text, AILogLevel level = AILogLevel::normal);
    static void logVerbose(std::string_view text);
    static void logVerbose(const CombatPrediction& prediction);
    // Whether verbose lines are printed at the fixed level (they are not): lets callers skip building them.
    static constexpr bool verboseEnabled() { return enumIndex(AILogLevel::verbose) <= enumIndex(kLevel); }
    // "ERROR: <text>" and "Exception: <error>" on two lines.
    static void logError(std::string_view text, std::string_view error);
    static void logError(std::string_view text, const std::exception& error);

    // The banner of a computer main phase. `sixCycleCount` groups cycles by six: see sixCycleCount().
    static void logTurnStart(int flow, int sixCycleCount, int handSize, int flowCap, std::string_view modeName,
                             std::string_view playerName, int cycle, int unitCount);
    static void logTurnEnd();
    static void logPhaseStart(std::string_view name);
    static void logPhaseEnd();
    static void logHandContents(const std::vector<std::shared_ptr<const CardModel>>& hand);

    // The chosen option with its score and its non-zero terms; nothing without a chosen option. The title
    // is not printed.
    static void logPositionScores(const std::optional<ScoredOption>& chosen, std::string_view title,
                                  const std::vector<ScoredOption>& options);

    // (cycle - 1) / 6 + 1: cycles 1 to 6 are group 1, cycle 7 opens group 2.
    static int sixCycleCount(int cycle) { return (cycle - 1) / 6 + 1; }
};

}  // namespace quorvane
