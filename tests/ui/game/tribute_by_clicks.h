#pragma once

#include <functional>
#include <vector>

#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {
class GameState;
class UnifiedGameController;
}  // namespace quorvane

namespace quorvane::testing {

class ClickingPersonDriver;

// A tribute summon made by a person's clicks on whatever match screen shows the match.
namespace tribute_by_clicks {

// Two free cells of the seat's deployment zone, as the match offers them to a small unit.
std::vector<Position> freeCells(const UnifiedGameController& c, Player seat);
// Puts Demon Overlord last in the seat's hand, Flow 10, and two of its units ("tribute_a", "tribute_b") on
// `cells`: alike on every copy of a networked match it is given.
void stage(GameState& state, Player seat, const std::vector<Position>& cells);
// The card, TRIBUTE, the two units, SUMMON on the targeting strip and, once the unit waits for it (`waitUntil`
// lets time pass until its condition holds), its first cell. Fails the test where the screen offers no way on.
void summon(ClickingPersonDriver& driver, const UnifiedGameController& c, const std::vector<Position>& cells,
            const std::function<bool(const std::function<bool()>&)>& waitUntil);
// The Overlord stands on the seat's side and the two units it took are gone.
bool summoned(const GameState& state, Player seat);

}  // namespace tribute_by_clicks
}  // namespace quorvane::testing
