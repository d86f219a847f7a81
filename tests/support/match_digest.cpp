/*
 * Renders a match state as line-based text in a fixed order, so that two states can be compared as
 * plain strings. matchDigest writes the phase line, both seats, the units, the tiles that hold
 * something and, when asked, the log, handing the seats, units and tiles to helpers that append to
 * one shared stream. The helpers sort nothing: whatever two copies may rightly hold in a different
 * order has to be put in order by the caller before it is written.
 */
#include "support/match_digest.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/enum_names.h"
#include "foundation/json.h"
#include "model/buff_debuff.h"
#include "model/card_model.h"
#include "model/equipped_item.h"
#include "model/shield.h"
#include "model/tile.h"
#include "model/tile_trap.h"
#include "model/unit_on_board.h"

namespace quorvane::testing {
namespace {

// Cards go out in the order of the vector, so the same cards in another order read apart. A null
// entry is written as "null" and still takes its place in the list.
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
    // The comma is written for an empty slot too, so the slot's place shows: a card in the second
    // of three slots gives an empty entry, the card, then another empty entry, and moving it
    // changes the text.
    for (const auto& socket : seat.sockets) {
        if (socket)
            out << socket->card->id << (socket->isFaceUp ? " up" : " down")
                << (socket->isEnabled ? " armed" : " disarmed") << (socket->isInCooldown ? " cooling" : "")
                << " triggers " << socket->triggersThisTurn << (socket->hasUsedIgnitionThisTurn ? " ignited" : "");
        out << ',';
    }
    out << "]\n";
}

// A record by its own JSON form: what names it and every amount it carries. A buff's, debuff's or shield's
// id is left out: it is an instant of each copy's own clock (MatchIdSource), which two copies do not share.
template <typename Record>
void writeRecords(std::ostream& out, const char* label, const std::vector<Record>& records, bool withId) {
    for (const Record& record : records) {
        // The JSON is a local value, so erasing "id" below leaves the record itself untouched. A
        // field added to the record's toJson enters the digest with no change here.
        Json written = record.toJson();
        if (!withId)
            written.erase("id");
        // dump() without an indent gives compact JSON and escapes line breaks inside strings, so
        // one record stays on one line.
        out << "  " << label << ' ' << written.dump() << '\n';
    }
}

void writeItem(std::ostream& out, std::int64_t slot, const EquippedItem& item) {
    out << "  item " << slot << ' ' << (item.card ? item.card->id : std::string("null")) << " cooldown "
        << item.currentCooldown << " uses " << item.remainingUses << " hp ";
    // "-" stands for an item that has no HP of its own, which must read apart from one whose HP is
    // 0.
    if (item.possessedHp)
        out << *item.possessedHp;
    else
        out << '-';
    out << " kills " << item.killStacks << '\n';
}

void writeUnit(std::ostream& out, const UnitOnBoard& unit) {
    out << "unit " << unit.instanceId << ' ' << unit.card->id << ' ' << enumName(unit.owner) << ' '
        << unit.position.toString() << " hp " << unit.currentHp << " moved " << unit.hasMoved << " attacked "
        << unit.hasAttacked << " tapped " << unit.isTapped << " level " << unit.level << " exp " << unit.exp
        << " status[";
    for (const std::string& status : unit.statusEffects)
        out << status << ',';
    out << "]\n";
    for (const auto& [slot, item] : unit.equippedItems)
        writeItem(out, slot, item);
    writeRecords(out, "buff", unit.buffs, false);
    writeRecords(out, "debuff", unit.debuffs, false);
    writeRecords(out, "shield", unit.shields, false);
}

void writeTile(std::ostream& out, Position cell, const Tile& tile) {
    out << "tile " << cell.toString() << " effects[";
    for (const std::string& effect : tile.effects)
        out << effect << ',';
    out << ']';
    // An upgrade without an owner is written as "board", so it cannot be taken for one that
    // belongs to a seat.
    if (tile.upgrade)
        out << " upgrade " << tile.upgrade->type << ' '
            << (tile.upgrade->owner ? std::string(enumName(*tile.upgrade->owner)) : std::string("board")) << ' '
            << tile.upgrade->hp << '/' << tile.upgrade->maxHp;
    out << '\n';
    writeRecords(out, "trap", tile.traps, true);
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
    // The raw pointers are borrowed for this one call and keep no unit alive.
    for (const UnitRef& unit : state.allUnits())
        units.push_back(unit.get());
    // The ids are compared as text, so "unit_10" comes before "unit_2". That does no harm, since
    // both copies only need the same order, not a numeric one.
    std::sort(units.begin(), units.end(),
              [](const UnitOnBoard* a, const UnitOnBoard* b) { return a->instanceId < b->instanceId; });
    for (const UnitOnBoard* unit : units)
        writeUnit(out, *unit);
    for (const auto& [cell, tile] : state.tiles) {
        // A tile entry with no effects, upgrade or traps is passed over, so it reads the same as
        // having no entry at all.
        if (tile.effects.empty() && !tile.upgrade && tile.traps.empty())
            continue;
        writeTile(out, cell, tile);
    }
    if (withLog) {
        for (const std::string& line : state.log)
            out << "log " << line << '\n';
    }
    return out.str();
}

}  // namespace quorvane::testing
