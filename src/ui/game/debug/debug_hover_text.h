#pragma once

#include <string>

#include "controller/match_view.h"
#include "model/game_enums.h"

namespace quorvane {

struct CardModel;
class GameState;

// The development box's raw description of what the pointer is over: the hovered hand card, else the
// hovered cell with what the viewer is shown there (a unit hidden from them and the other side's traps
// are left out), else "Hover over a tile or card".
std::string debugHoverText(const MatchView& view);
std::string debugCardText(const CardModel& card);
// "You: 5h 40d | AI: 6h 39d": hand and deck sizes of both seats, the person's marked "You".
std::string debugPlayerLine(const MatchView& view, Player human);

}  // namespace quorvane
