/*
 * Turns the person's end-turn hold into the button's words, colour and enabled state. The hold is
 * read only in refresh, so the owner must call it after each change of the match or of the
 * available width.
 */
#include "ui/game/end_turn_button.h"

#include <utility>

#include "controller/persons_interaction.h"
#include "ui/theme.h"

namespace quorvane {

EndTurnButton::EndTurnButton(MatchView view, std::function<void()> press, QWidget* parent)
    : GameActionButton(QStringLiteral("END TURN"), 0xe044, theme::colors::endTurnButton, parent), view_(view) {
    connect(this, &QAbstractButton::clicked, this, [press = std::move(press)] {
        if (press)
            press();
    });
    refresh(false);
}

void EndTurnButton::refresh(bool narrow) {
    // Without a match the person isn't asked and the hold counts as notNow: the button keeps its
    // usual words but is disabled.
    const EndTurnHold hold = view_.hasMatch() ? view_.person().endTurnHold() : EndTurnHold::notNow;
    switch (hold) {
        case EndTurnHold::placeUnit:
            setText(narrow ? QStringLiteral("PLACE") : QStringLiteral("PLACE UNIT"));
            break;
        case EndTurnHold::selectTile:
            setText(narrow ? QStringLiteral("SELECT") : QStringLiteral("SELECT TILE"));
            break;
        case EndTurnHold::none:
        case EndTurnHold::notNow:
            setText(narrow ? QStringLiteral("END") : QStringLiteral("END TURN"));
            break;
    }
    const bool lit = hold == EndTurnHold::none;
    setEnabled(lit);
    setColor(lit ? theme::colors::endTurnButton : theme::colors::heldButton);
}

}  // namespace quorvane
