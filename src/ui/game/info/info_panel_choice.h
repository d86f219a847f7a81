#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controller/match_view.h"
#include "model/fog_memory.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct CardModel;
class UnitOnBoard;

// What the info panel shows now, chosen from the board-interaction state and the match, first match
// wins: during set-up the person's champion (or castle) card to place; the selected unit; the selected
// hand card; the card shown on request; the inspected cell; otherwise the placeholder.
//
// A unit is judged by its owner against the viewer (the interaction state's vision player; nobody in
// spectator show-all): the viewer's own units, and every unit when nothing is hidden, get the full panel;
// another seat's unit gets the enemy panel as far as the viewer may know it: seen now, or the remembered
// copy of a building kept in fog on that cell, or of a unit last seen on that cell; a unit the viewer
// cannot know of selects nothing.
struct InfoPanelChoice {
    enum class Kind { placeholder, viewingCard, ownUnit, enemyUnit, handCard, tile };

    Kind kind = Kind::placeholder;
    // The unit as shown: the live unit, or the remembered copy of a fogged enemy.
    std::shared_ptr<const UnitOnBoard> unit;
    UnitVisibilityState visibility = UnitVisibilityState::visible;
    // The shown unit belongs to the person's seat (blue), not to the other side (red).
    bool personsUnit = true;
    std::shared_ptr<const CardModel> card;
    std::optional<std::string> label;
    std::optional<Position> cell;
    // Everything the chosen panel shows, as text: equal signatures look alike, so the panel is rebuilt
    // only when this changes.
    std::string signature;

    static InfoPanelChoice of(const MatchView& view);
};

// The figures of a unit that its panels show, as one text (part of a signature).
std::string unitInfoDigest(const UnitOnBoard& unit);

}  // namespace quorvane
