/*
 * Checks the exact lines the AI decision logger prints and the text form of the score breakdowns
 * it prints from. CapturedLines hooks into Log for the length of a scope, a logger call runs, and
 * the collected lines are compared as one list, so order and count matter too. The ScoreBreakdown
 * tests work without the log: they cover how terms add up, how they are named and how values round
 * to one decimal.
 */
#include "ai/ai_decision_logger.h"
#include "ai/scored_option.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/log.h"
#include "model/card_model.h"

namespace quorvane {
namespace {

// Collects the printed lines while it lives.
class CapturedLines {
public:
    CapturedLines() {
        // setCaptureHook hands back the hook it replaces, which the destructor reinstalls. The
        // installed lambda holds this, so the object must stay at the same address while it is
        // hooked in.
        previous_ = Log::setCaptureHook([this](const std::string& line) { lines.push_back(line); });
    }
    ~CapturedLines() { Log::setCaptureHook(previous_); }

    std::vector<std::string> lines;

private:
    std::function<void(const std::string&)> previous_;
};

TEST(AIDecisionLogger, TurnBannerGroupsCyclesBySix) {
    struct Case {
        int cycle;
        const char* heading;
    };
    // Cycles 1 to 6 form group 1, 7 starts group 2 and 13 starts group 3, which matches (cycle -
    // 1) / 6 + 1 in whole numbers: 12 / 6 + 1 = 3.
    const Case cases[] = {
        {1, "[AIController] TURN START - Cycle 1, Turn 1"},
        {6, "[AIController] TURN START - Cycle 1, Turn 6"},
        {7, "[AIController] TURN START - Cycle 2, Turn 7"},
        {13, "[AIController] TURN START - Cycle 3, Turn 13"},
    };
    for (const Case& c : cases) {
        CapturedLines captured;
        // The heading takes its first number from the group and its second from the raw count, so
        // cycle 7 prints "Cycle 2, Turn 7". The 4 and the 7 end up together as "Flow: 4/7".
        AIDecisionLogger::logTurnStart(4, AIDecisionLogger::sixCycleCount(c.cycle), 5, 7, "basic", "Player 2", c.cycle,
                                       3);
        EXPECT_EQ(captured.lines, (std::vector<std::string>{
                                      "[AIController] ========================================",
                                      c.heading,
                                      "[AIController] Player: Player 2, Mode: basic",
                                      "[AIController] ========================================",
                                      "[AIController] Hand: 5 cards",
                                      "[AIController] Flow: 4/7",
                                      "[AIController] Units on board: 3",
                                  }));
    }
}

TEST(AIDecisionLogger, PhaseHandAndErrorLines) {
    // The model is filled in while still mutable, then returned as a pointer to const, the form in
    // which cards sit in a hand.
    auto card = [](const char* name, const char* type, int cost) {
        auto model = std::make_shared<CardModel>();
        model->name = name;
        model->type = type;
        model->cost = cost;
        return std::shared_ptr<const CardModel>(model);
    };
    CapturedLines captured;
    AIDecisionLogger::logPhaseStart("Summon Phase");
    AIDecisionLogger::logHandContents({card("Ember Wolf", "unit", 2), card("Mend", "spell", 1)});
    // This call leaves no line in the expected list, whereas the next one, at the quiet level,
    // does.
    AIDecisionLogger::logVerbose("dropped at the fixed level");
    AIDecisionLogger::log("quiet lines print", AILogLevel::quiet);
    // One call gives two lines: the message after "ERROR:", then the exception's own text.
    AIDecisionLogger::logError("Summon failed", std::runtime_error("cell taken"));
    AIDecisionLogger::logPhaseEnd();
    AIDecisionLogger::logTurnEnd();
    EXPECT_EQ(captured.lines, (std::vector<std::string>{
                                  "[AIController] --- Summon Phase Start ---",
                                  "[AIController] Hand contents:",
                                  "[AIController]   [0] Ember Wolf (unit, cost: 2)",
                                  "[AIController]   [1] Mend (spell, cost: 1)",
                                  "[AIController] quiet lines print",
                                  "[AIController] ERROR: Summon failed",
                                  "[AIController] Exception: cell taken",
                                  "[AIController] --- Main Phase Actions Complete ---",
                                  "[AIController] ========================================",
                                  "[AIController] TURN COMPLETE",
                                  "[AIController] ========================================",
                              }));
}

TEST(ScoreBreakdown, PrintsTheTotalAndSignedTermsWithOneDecimal) {
    ScoreBreakdown breakdown;
    // Without terms the parentheses are left out altogether.
    EXPECT_EQ(breakdown.toString(), "Score: 0.0");
    breakdown.add(ScoreTerm::threatHeatmap, -1.5);
    breakdown.add(ScoreTerm::forwardBias, 3.6);
    EXPECT_DOUBLE_EQ(breakdown.total, 2.1);
    EXPECT_EQ(breakdown.toString(), "Score: 2.1 (threat_heatmap: -1.5, forward_bias: +3.6)");
    // A zero term still shows up in toString, unlike in the breakdown line that logPositionScores
    // prints.
    breakdown.add(ScoreTerm::stayStill, 0.0);
    EXPECT_EQ(breakdown.toString(), "Score: 2.1 (threat_heatmap: -1.5, forward_bias: +3.6, stay_still: +0.0)");
    // A term added again keeps its place and shows its new value; the total counts both.
    breakdown.add(ScoreTerm::threatHeatmap, -0.5);
    // The total is a running sum: -1.5 + 3.6 + 0.0 - 0.5 = 1.6. The stored value of the repeated
    // term is replaced, so valueOf gives -0.5 and not -2.0.
    EXPECT_DOUBLE_EQ(breakdown.total, 1.6);
    EXPECT_EQ(breakdown.size(), 3u);
    EXPECT_EQ(breakdown.valueOf(ScoreTerm::threatHeatmap), -0.5);
    EXPECT_FALSE(breakdown.contains(ScoreTerm::damage));
    EXPECT_EQ(breakdown.toString(), "Score: 1.6 (threat_heatmap: -0.5, forward_bias: +3.6, stay_still: +0.0)");
}

TEST(ScoreBreakdown, EveryTermHasItsOwnName) {
    std::set<std::string_view> names;
    for (ScoreTerm term : allEnumValues<ScoreTerm>()) {
        // Reading the name back catches a term whose name leads to another value; the set then
        // catches two terms sharing one name, as its size would fall below kScoreTermCount.
        EXPECT_EQ(enumFromName<ScoreTerm>(scoreTermName(term)), term);
        names.insert(scoreTermName(term));
    }
    EXPECT_EQ(names.size(), kScoreTermCount);
}

TEST(ScoreBreakdown, OneDecimalRoundsExactHalvesAwayFromZero) {
    // 0.25 and 12.25 are exact in binary, so rounding halves to even would give 0.2 and 12.2
    // instead. The sign is decided before rounding: -0.04 keeps its minus as "-0.0", while
    // negative zero is not below zero and gets a plus.
    const std::pair<double, const char*> cases[] = {
        {0.25, "+0.3"},    {-0.25, "-0.3"}, {12.25, "+12.3"}, {9.96, "+10.0"},
        {99.95, "+100.0"}, {0.04, "+0.0"},  {-0.04, "-0.0"},  {1.45, "+1.4"},  // 1.45 is stored just below the half
        {-7.0, "-7.0"},    {-0.0, "+0.0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatTerm("t", value), std::string("t: ") + text) << value;
}

TEST(AIDecisionLogger, ChosenOptionPrintsOnlyItsNonZeroTerms) {
    ScoredOption chosen;
    chosen.description = "(9, 7)";
    // The score is set apart from the breakdown, whose terms add up to 2.1. The CHOSEN line shows
    // this field, rounded from 12.25 to 12.3.
    chosen.score = 12.25;
    chosen.breakdown.add(ScoreTerm::forwardBias, 3.6);
    chosen.breakdown.add(ScoreTerm::stayStill, 0.0);
    chosen.breakdown.add(ScoreTerm::threatHeatmap, -1.5);
    {
        CapturedLines captured;
        AIDecisionLogger::logPositionScores(chosen, "Summon cells", {chosen});
        EXPECT_EQ(captured.lines, (std::vector<std::string>{
                                      "[AIController] CHOSEN: (9, 7) (score: 12.3)",
                                      "[AIController]   Breakdown: forward_bias: +3.6, threat_heatmap: -1.5",
                                  }));
    }
    {
        // Clearing the breakdown first leaves a zero term alone in it, and then the whole
        // Breakdown line disappears.
        chosen.breakdown = {};
        chosen.breakdown.add(ScoreTerm::stayStill, 0.0);
        CapturedLines captured;
        AIDecisionLogger::logPositionScores(chosen, "Summon cells", {chosen});
        EXPECT_EQ(captured.lines, std::vector<std::string>{"[AIController] CHOSEN: (9, 7) (score: 12.3)"});
    }
    {
        CapturedLines captured;
        // Without a chosen option nothing is printed, even though a candidate is passed.
        AIDecisionLogger::logPositionScores(std::nullopt, "Summon cells", {chosen});
        EXPECT_TRUE(captured.lines.empty());
    }
    // The JSON keeps the unrounded score and the zero term. The raw string needs its own delimiter
    // because the description ends in a parenthesis followed by a quote, which would close a plain
    // one.
    EXPECT_EQ(chosen.toJson().dump(),
              R"x({"description":"(9, 7)","score":12.25,"breakdown":{"stay_still":0.0},"chosen":false})x");
}

}  // namespace
}  // namespace quorvane
