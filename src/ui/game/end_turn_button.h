#pragma once

#include <functional>

#include "controller/match_view.h"
#include "ui/game/selection_popup.h"

namespace quorvane {

// The END TURN control of every screen that plays a match: lit, worded and coloured by one rule, the
// person's end-turn hold (`PersonsInteraction::endTurnHold`): lit only in the person's own main phase of a
// match still running, "PLACE UNIT" while a played unit holds the turn, "SELECT TILE" while an ability waits
// for its tile. Where it stands and whether it shows is the panel's.
class EndTurnButton : public GameActionButton {
    Q_OBJECT

public:
    EndTurnButton(MatchView view, std::function<void()> press, QWidget* parent);

    // Reads the hold again; `narrow`: the short words ("END", "PLACE", "SELECT").
    void refresh(bool narrow);

private:
    const MatchView view_;
};

}  // namespace quorvane
