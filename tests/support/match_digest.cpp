#include "support/match_digest.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "foundation/enum_names.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane::testing {
namespace {

void writeCards(std::ostream& out, const char* label, const std::vector<std::shared_ptr<const CardModel>>& cards) {
    out << ' ' << label << '[';
    for (const auto& card : cards)
        out << (card ? card->id : std::string("null")) << ',';
    out << ']';
}

void writeSeat(std::ostream& out, const PlayerState& seat) {
    out << "seat " << enumName(seat.player) << " flow " << seat.flow << '/' << seat.flowCap << " gold " << seat.gold
        << " mulligan " << seat.mulliganUsed << " first " << seat.isFirstTurn << " drawn " << seat.cardsDrawnThisTurn;
    writeCards(out, "hand", seat.hand);
    writeCards(out, "deck", seat.deck);
    writeCards(out, "scrap", seat.scrapPile);
    writeCards(out, "playing", seat.cardsBeingPlayed);
    writeCards(out, "placing", seat.cardsAwaitingPlacement);
    out << " sockets[";
    for (const auto& socket : seat.sockets) {
        if (socket)
            out << socket->card->id << (socket->isFaceUp ? " up" : " down")
                << (socket->isEnabled ? " armed" : " disarmed") << (socket->isInCooldown ? " cooling" : "")
                << " triggers " << socket->triggersThisTurn << (socket->hasUsedIgnitionThisTurn ? " ignited" : "");
        out << ',';
    }
    out << "]\n";
}

void writeUnit(std::ostream& out, const UnitOnBoard& unit) {
    out << "unit " << unit.instanceId << ' ' << unit.card->id << ' ' << enumName(unit.owner) << ' '
        << unit.position.toString() << " hp " << unit.currentHp << " moved " << unit.hasMoved << " attacked "
        << unit.hasAttacked << " tapped " << unit.isTapped << " level " << unit.level << " exp " << unit.exp
        << " items " << unit.equippedItems.size() << " buffs " << unit.buffs.size() << " debuffs "
        << unit.debuffs.size() << " shields " << unit.shields.size() << " status[";
    for (const std::string& status : unit.statusEffects)
        out << status << ',';
    out << "]\n";
}

}  // namespace

std::string matchDigest(const GameState& state, bool withLog) {
    std::ostringstream out;
    out << "phase " << enumName(state.phase) << " current " << enumName(state.currentPlayer) << " turn "
        << state.turnNumber << '\n';
    writeSeat(out, state.player1);
    writeSeat(out, state.player2);
    // By instance id: each copy of a match lists its units in the order it placed them.
    std::vector<const UnitOnBoard*> units;
    for (const UnitRef& unit : state.allUnits())
        units.push_back(unit.get());
    std::sort(units.begin(), units.end(),
              [](const UnitOnBoard* a, const UnitOnBoard* b) { return a->instanceId < b->instanceId; });
    for (const UnitOnBoard* unit : units)
        writeUnit(out, *unit);
    for (const auto& [cell, tile] : state.tiles) {
        if (tile.effects.empty() && !tile.upgrade && tile.traps.empty())
            continue;
        out << "tile " << cell.toString() << " effects " << tile.effects.size() << " traps " << tile.traps.size();
        if (tile.upgrade)
            out << " upgrade " << tile.upgrade->hp;
        out << '\n';
    }
    if (withLog) {
        for (const std::string& line : state.log)
            out << "log " << line << '\n';
    }
    return out.str();
}

}  // namespace quorvane::testing
