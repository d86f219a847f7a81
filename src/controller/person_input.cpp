/*
 * Binds the person's input to the parts of its game screen and gives its steps two shared helpers,
 * one to ask whether an act is allowed and one to drop an open aim.
 */
#include "controller/person_input.h"

#include "controller/action_post.h"
#include "controller/board_focus.h"
#include "controller/board_interaction.h"
#include "controller/game_screen_hooks.h"

namespace quorvane {

// Only the references inside `parts` are kept, so the struct itself may be a temporary.
PersonInput::PersonInput(PersonInputHost& host, const Parts& parts)
    : host_(host),
      config_(parts.config),
      match_(parts.match),
      board_(parts.board),
      movement_(parts.movement),
      overlays_(parts.overlays),
      dialogs_(parts.dialogs),
      focus_(parts.focus),
      status_(parts.status),
      mirror_(parts.mirror),
      posting_(parts.posting),
      hooks_(parts.hooks),
      actions_(parts.actions),
      lifetime_(parts.lifetime),
      socketBannerTimer_(parts.clock) {}

// Posts nothing. Without an error callback the act is still refused, just silently.
bool PersonInput::refusedForAnotherSeat(const GameAction& action) {
    const std::optional<std::string> refused = posting_.personsRefusal(action);
    if (refused && hooks_.onError)
        hooks_.onError(*refused);
    return refused.has_value();
}

void PersonInput::cancelAiming() {
    pendingSocketCast.reset();
    board_->clearSelection(true);
    focus_.setSelectedElementRect(std::nullopt);
}

}  // namespace quorvane
