/*
 * Holds the rules behind the set-up's choices: which personalities can be picked, which one a seat
 * ends up with, and how slider steps map to speeds and labels. offer() has to run before a match
 * can start, since it fills both players' choices.
 */
#include "ui/dev/ai_vs_ai_choices.h"

#include <algorithm>
#include <cmath>

#include "ai/ai_personality.h"

namespace quorvane {
namespace {

// The list must not be empty or hold nulls; offer() sees to both before calling.
AIvsAIChoices::PersonalityRef offeredOrFirst(const std::vector<AIvsAIChoices::PersonalityRef>& offered,
                                             const std::string& id) {
    for (const auto& personality : offered)
        if (personality->id == id)
            return personality;
    return offered.front();
}

}  // namespace

void AIvsAIChoices::offer(std::vector<PersonalityRef> loaded) {
    offered = std::move(loaded);
    std::erase(offered, nullptr);
    if (offered.empty())
        offered.push_back(std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality()));
    player1 = offeredOrFirst(offered, "arcana_11_justice");
    player2 = offeredOrFirst(offered, "arcana_07_the_chariot");
}

AIvsAIChoices::PersonalityRef AIvsAIChoices::resolve(int seat,
                                                     const std::function<std::size_t(std::size_t)>& pick) const {
    // Any seat other than 1 counts as player 2.
    const bool random = seat == 1 ? random1 : random2;
    // The remainder keeps an overlarge draw inside the list: 7 out of 3 gives index 1.
    if (random && !offered.empty() && pick)
        return offered[pick(offered.size()) % offered.size()];
    const PersonalityRef& chosen = seat == 1 ? player1 : player2;
    if (chosen)
        return chosen;
    return offered.empty() ? nullptr : offered.front();
}

double speedAtStep(int step) {
    return 0.5 + 0.5 * std::clamp(step, 0, kSpeedSteps);
}

// Rounds to the nearest step, so 1.3 gives lround(1.6) = 2.
int stepOfSpeed(double speed) {
    return std::clamp(static_cast<int>(std::lround((speed - 0.5) / 0.5)), 0, kSpeedSteps);
}

// Drops trailing zeros but keeps one decimal: "1.25" stays, and "1.00" becomes "1.0".
QString speedLabel(double value) {
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QStringLiteral(".0")))
        text.chop(1);
    return text + QLatin1Char('x');
}

}  // namespace quorvane
