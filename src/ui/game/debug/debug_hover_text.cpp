/*
 * Builds the plain text of the debug display: a report on the hovered card or cell, and a line
 * with both seats' hand and deck sizes. debugHoverText chooses between the card report and the
 * tile report, which also covers the unit shown on the cell. Everything is read through the match
 * view and built afresh on each call; no state is kept here.
 */
#include "ui/game/debug/debug_hover_text.h"

#include <sstream>

#include "controller/match_view.h"
#include "foundation/enum_names.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/tile.h"
#include "model/unit_on_board.h"
#include "ui/game/board_view_model.h"

namespace quorvane {
namespace {

// A missing stat reads "null", which keeps it apart from a real 0.
std::string orNull(const std::optional<int>& value) {
    return value ? std::to_string(*value) : std::string("null");
}

const char* trueOrFalse(bool value) {
    return value ? "true" : "false";
}

// Turns each item into words with `text` and puts commas between them; an empty range gives
// "none". The separator depends on whether anything has been written yet, so leading items with
// empty text get no comma, and a range of only empty texts also reads "none".
template <typename Range, typename Text>
std::string joined(const Range& items, Text text) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty())
            out += ", ";
        out += text(item);
    }
    return out.empty() ? std::string("none") : out;
}

// Writes the tile section, then the unit section if a unit is shown there. A cell without a tile
// still gets its section, with "none" for type, effects and traps, and the unit lookup goes ahead
// all the same.
std::string tileText(const MatchView& view, Position cell) {
    std::ostringstream out;
    const std::optional<Tile> tile = view.board().tileAt(cell);
    out << "=== TILE ===\n";
    out << "Position: (" << cell.row << ", " << cell.col << ")\n";
    out << "Type: " << (tile ? enumName(tile->type) : std::string_view("none")) << "\n";
    out << "Highlighted: false\n";
    out << "Effects: " << (tile ? joined(tile->effects, [](const std::string& e) { return e; }) : "none") << "\n";
    // Each seat sees only its own traps; a spectator watching both sides sees all of them.
    const std::optional<Player> viewer = view.viewer();
    // The pointers lead into the local `tile`, which outlives them; they must not be kept beyond
    // this function.
    std::vector<const TileTrap*> traps;
    if (tile)
        for (const TileTrap& trap : tile->traps)
            if (!viewer || trap.owner == *viewer)
                traps.push_back(&trap);
    out << "Traps: " << joined(traps, [](const TileTrap* trap) {
        return trap->cardName + " (" + std::string(enumName(trap->owner)) + ")";
    });
    // The unit comes from the same lookup for what is shown, not straight from the board, so with
    // no shown unit the text ends after the tile section.
    const std::shared_ptr<UnitOnBoard> unit = shownUnitAt(view, cell);
    if (!unit)
        return out.str();
    const UnitOnBoard& u = *unit;
    out << "\n\n=== UNIT ===\n";
    out << "Name: " << u.card->name << "\n";
    out << "ID: " << u.instanceId << "\n";
    out << "Owner: " << enumName(u.owner) << "\n";
    out << "Category: " << enumName(u.category) << "\n";
    out << "Z-Index: " << u.zIndex << "\n";
    // The maximum comes from the card, not the unit; a card without stats shows 0 there, as in
    // "5/0".
    out << "HP: " << u.currentHp << "/" << (u.card->stats ? u.card->stats->hp : 0) << "\n";
    out << "ATK: " << u.atk << " | DEF: " << u.def << "\n";
    out << "Speed: " << u.speed << " | Move: " << u.move << "\n";
    out << "Vision: " << u.visionRange << "\n";
    out << "HasMoved: " << trueOrFalse(u.hasMoved) << " | HasAttacked: " << trueOrFalse(u.hasAttacked) << "\n";
    out << "Tapped: " << trueOrFalse(u.isTapped) << "\n";
    out << "BlocksMove: " << trueOrFalse(u.blocksMovement) << " | BlocksVision: " << trueOrFalse(u.blocksVision)
        << "\n";
    out << "Status: " << joined(u.statusEffects, [](const std::string& s) { return s; });
    return out.str();
}

}  // namespace

// Sections the card has no data for are left out, heading included, so the length of the text
// varies from card to card.
std::string debugCardText(const CardModel& card) {
    std::ostringstream out;
    out << "=== CARD ===\n";
    out << "Name: " << card.name << "\n";
    out << "ID: " << card.id << "\n";
    out << "Cost: " << card.cost << "\n";
    out << "Karma: " << card.karma << "\n";
    out << "Type: " << card.type;
    if (card.subtype)
        out << " (" << *card.subtype << ")";
    out << "\n";
    out << "Rarity: " << card.rarity << "\n";
    if (card.stats) {
        const CardStats& stats = *card.stats;
        out << "\n=== STATS ===\n";
        out << "HP: " << stats.hp << "\n";
        out << "ATK: " << orNull(stats.atk) << "\n";
        out << "DEF: " << orNull(stats.def) << "\n";
        out << "Speed: " << orNull(stats.speed) << "\n";
        out << "Move: " << orNull(stats.move) << "\n";
    }
    if (!card.description.empty())
        out << "\n=== DESCRIPTION ===\n" << card.description;
    // The description is written without a closing line break, so this heading starts with two:
    // one ends that line, the other leaves a blank one.
    if (!card.effects.empty()) {
        out << "\n\n=== EFFECTS ===\n";
        int number = 1;
        for (const CardEffect& effect : card.effects) {
            out << number++ << ". " << effect.description << "\n";
            out << "   Trigger: " << effect.trigger << "\n";
            if (effect.condition)
                out << "   Condition: " << effect.condition->dump() << "\n";
        }
    }
    if (card.flavorText && !card.flavorText->empty())
        out << "\n=== FLAVOR ===\n" << *card.flavorText;
    return out.str();
}

// Player1 comes first whichever seat is the human's, so the line may start with "AI: ". With the
// human as player1, hands of 5 and 4 and decks of 30 and 31 give "You: 5h 30d | AI: 4h 31d".
std::string debugPlayerLine(const MatchView& view, Player human) {
    std::string line;
    for (const Player seat : {Player::player1, Player::player2}) {
        const PlayerState player = view.seatAsSeen(seat);
        if (!line.empty())
            line += " | ";
        line += (seat == human ? "You: " : "AI: ") + std::to_string(player.hand.size()) + "h " +
                std::to_string(player.deck.size()) + "d";
    }
    return line;
}

// A hovered card wins over a hovered cell, so the tile report appears only when no card is
// hovered. The match is checked before anything else is asked of the view.
std::string debugHoverText(const MatchView& view) {
    if (!view.hasMatch())
        return "Hover over a tile or card";
    if (const auto card = view.person().hoveredCard())
        return debugCardText(*card);
    if (view.person().selection().hoveredPosition)
        return tileText(view, *view.person().selection().hoveredPosition);
    return "Hover over a tile or card";
}

}  // namespace quorvane
