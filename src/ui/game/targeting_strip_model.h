#pragma once

#include <optional>

#include "ui/game/game_prompt_model.h"

namespace quorvane {

class GameScreenActions;
class PromptInput;
class MatchView;

// The strip across the top of the body for the person's active aiming or choosing mode: what is being
// played, what to click, how many choices there are, and CANCEL, which ends the mode with nothing paid.
// Every mode of the board-interaction state has one; none while the person is not aiming or choosing.
// The tribute's strip also holds SUMMON, the one confirmation of its picks on every screen that plays a
// match, greyed until enough units are picked.
// `compact` (a narrow body) gives the bare name and "X". CANCEL acts through `act` or `input`, which must outlive
// the strip.
std::optional<GamePrompt> makeTargetingStrip(const MatchView& view, GameScreenActions& act, PromptInput& input,
                                             bool compact);

}  // namespace quorvane
