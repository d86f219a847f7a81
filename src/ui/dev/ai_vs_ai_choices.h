#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "controller/person_selection.h"

namespace quorvane {

struct AIPersonality;

// What the spectated match screen's set-up holds from one match to the next: the personalities on
// offer, each side's choice and random switch, the speed of the announcements, the automatic restart
// and the spectator's vision.
struct AIvsAIChoices {
    using PersonalityRef = std::shared_ptr<const AIPersonality>;

    std::vector<PersonalityRef> offered;
    PersonalityRef player1;
    PersonalityRef player2;
    bool random1 = false;
    bool random2 = false;
    double speed = 1.0;
    bool autoRestart = false;
    SpectatorVisionMode vision = SpectatorVisionMode::showAll;

    // Fills the offer (the default personality alone when `loaded` is empty) and the default choices:
    // "arcana_11_justice" for player 1 and "arcana_07_the_chariot" for player 2, else the first offered.
    void offer(std::vector<PersonalityRef> loaded);
    bool canStart() const { return player1 && player2; }
    // The personality a side plays the next match with: drawn by `pick` when its random switch is on,
    // else its choice (the first offered without one).
    PersonalityRef resolve(int seat, const std::function<std::size_t(std::size_t)>& pick) const;
};

// The set-up's speed slider: 7 equal steps from 0.5 to 4.
inline constexpr int kSpeedSteps = 7;
double speedAtStep(int step);
int stepOfSpeed(double speed);
// The value with at least one decimal and "x": "1.0x", "2.5x".
QString speedLabel(double value);

}  // namespace quorvane
