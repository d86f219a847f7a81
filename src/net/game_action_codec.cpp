/*
 * Turns a player's game action into a wire message for the peer, and a received message back into
 * an action that names cards and units of the local match. Most kinds have one `fields` template
 * that serves both directions: run with a Writer it fills the message, run with a Reader it checks
 * the message and fills the action. `encode` picks the kind from the action variant, while
 * `decode` looks up the wire name in `kReadKinds`; both only read the GameState. Inside `fields`,
 * the presence checks come first, and a Reader keeps its first refusal and skips the reads that
 * follow, so later steps can rely on earlier ones.
 */
#include "net/game_action_codec.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/card_model.h"
#include "model/game_state.h"
#include "model/player_state.h"
#include "model/unit_on_board.h"

namespace quorvane::game_action_codec {

namespace {

using Message = GameActionMessage;
using CardRef = std::shared_ptr<const CardModel>;
using UnitRef = std::shared_ptr<UnitOnBoard>;

// The defender id an attack on a tile upgrade is sent with.
constexpr std::string_view kTileUpgradePrefix = "tile_upgrade_";

// The word "null" stands for a missing value, so a refusal text keeps its shape whichever key was
// absent.
std::string textOrNull(const std::optional<std::string>& text) {
    return text ? *text : std::string("null");
}

std::string numberOrNull(const std::optional<int>& number) {
    return number ? std::to_string(*number) : std::string("null");
}

// Shows both keys, since either could have named the card. With cardIndex 3 and no id the text is
// "Card not found in hand (index: 3, id: null)".
std::string notInHandText(const Message& message) {
    return "Card not found in hand (index: " + numberOrNull(message.cardIndex) + ", id: " + textOrNull(message.cardId) +
           ")";
}

// Compares pointers, not card ids, so the position found is that of this very object. A card that
// is not in the hand gives -1, which the Reader's range test later passes over.
int handIndexOf(const PlayerState& player, const CardRef& card) {
    const auto found = std::find(player.hand.begin(), player.hand.end(), card);
    return found == player.hand.end() ? -1 : static_cast<int>(found - player.hand.begin());
}

std::optional<std::string> seatText(const std::optional<Player>& seat) {
    if (!seat)
        return std::nullopt;
    return std::string(*seat == Player::player1 ? "player1" : "player2");
}

// A null unit gives no id, which leaves the message key unset instead of sending an empty text.
std::optional<std::string> unitIdOf(const UnitRef& unit) {
    return unit ? std::optional<std::string>(unit->instanceId) : std::nullopt;
}

std::string offBoardText(Position cell) {
    return "(" + std::to_string(cell.row) + ", " + std::to_string(cell.col) + ")";
}

// Must stay the exact inverse of `tileUpgradeCell`: row 3, column 5 becomes "tile_upgrade_3_5",
// which that function reads back as the same cell.
std::string tileUpgradeId(Position cell) {
    return std::string(kTileUpgradePrefix) + std::to_string(cell.row) + "_" + std::to_string(cell.col);
}

// The cell of "tile_upgrade_<row>_<col>", when the id is one.
std::optional<Position> tileUpgradeCell(const std::string& id) {
    if (!id.starts_with(kTileUpgradePrefix))
        return std::nullopt;
    // For "tile_upgrade_3_5" the rest is "3_5" and the split is at 1, giving "3" and "5". For
    // "3_5_7" the split is still the first underscore, so the column text is "5_7" and fails the
    // digit test.
    const std::string rest = id.substr(kTileUpgradePrefix.size());
    const std::size_t split = rest.find('_');
    const auto number = [](const std::string& text) -> std::optional<int> {
        // Digits alone are taken, so a sign makes the id no tile id, and the limit of four
        // characters (at most 9999) means `std::stoi` can neither throw nor overflow.
        if (text.empty() || text.size() > 4 ||
            !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stoi(text);
    };
    // Has to come before the two `substr` calls: `npos + 1` wraps to 0, so the column would be
    // read from the start of the text.
    if (split == std::string::npos)
        return std::nullopt;
    const std::optional<int> row = number(rest.substr(0, split));
    const std::optional<int> col = number(rest.substr(split + 1));
    if (!row || !col)
        return std::nullopt;
    // The cell is only well formed at this point. Whether the board has such a tile is asked by
    // the code that reads the attack.
    return Position(*row, *col);
}

// ---- The two sides every kind is written against ----

// Action to message: each field of the action is put in its key of the message.
struct Writer {
    // A compile-time flag, so `if constexpr (Io::reading)` drops the branch of the other
    // direction. That lets a branch use members that one side lacks, such as `player()`, or assign
    // to a message that is const for the Reader.
    static constexpr bool reading = false;
    const GameState& state;
    Player seat;
    Message& message;

    template <class... Fields>
    void need(const char*, Fields...) {}
    template <class... Fields>
    void needAny(const char*, Fields...) {}
    // The checks are empty for a Writer and `ok()` is always true, so shared code in `fields` runs
    // straight through when an action is sent.
    void refuse(std::string) {}
    bool ok() const { return true; }

    template <class T>
    void value(std::optional<T> Message::*field, const T& given) {
        message.*field = given;
    }
    template <class T>
    void optional(std::optional<T> Message::*field, const std::optional<T>& given) {
        message.*field = given;
    }
    void constant(std::optional<std::string> Message::*field, const char* text) { message.*field = text; }
    // A hand card, by id and (when asked) hand position.
    void handCard(const CardRef& card, bool withIndex = true, const char* = nullptr) {
        // A null card still sets the key, to an empty id, unlike `costCard`, which leaves it
        // unset.
        message.cardId = card ? card->id : std::string();
        // The position is looked up in the state passed to `encode`. If the card has already left
        // the hand there, the index goes out as -1 and the id is what identifies it.
        if (withIndex)
            message.cardIndex = handIndexOf(state.getPlayerState(seat), card);
    }
    // A card paid as a cost, by id.
    void costCard(const CardRef& card) {
        if (card)
            message.cardId = card->id;
    }
    // The unnamed bool is the Reader's ownership flag; it has no meaning when writing but keeps
    // the two signatures alike.
    void unit(std::optional<std::string> Message::*field, const std::string& id, bool = true) { message.*field = id; }
    void target(std::optional<std::string> Message::*field, const UnitRef& unit) { message.*field = unitIdOf(unit); }
    void seatName(std::optional<std::string> Message::*field, const std::optional<Player>& owner) {
        message.*field = seatText(owner);
    }
    void cell(std::optional<Position> Message::*field, const Position& given) { message.*field = given; }
    void slot(std::optional<int> Message::*field, const int& given) { message.*field = given; }
    // Socket slots and similar numbers may be 64-bit in an action, but the message holds an int,
    // so the value is narrowed here.
    void slot(std::optional<int> Message::*field, const std::int64_t& given) {
        message.*field = static_cast<int>(given);
    }
};

// Message to action: each key is checked and found in the match, the first failure kept as the refusal.
struct Reader {
    static constexpr bool reading = true;
    const GameState& state;
    Player seat;
    const Message& message;
    // Once set, it stays: `refuse` ignores later failures, so the text reported is that of the
    // first check that failed, and `ok()` turns the remaining reads into no-ops.
    std::optional<Refusal> refusal{};

    const PlayerState& player() const { return state.getPlayerState(seat); }
    bool ok() const { return !refusal; }
    // `unitNotFound` is passed on in the Refusal so that the caller can tell a unit missing from
    // this copy of the match from other refusals.
    void refuse(std::string reason, bool unitNotFound = false) {
        if (!refusal)
            refusal = Refusal{std::move(reason), unitNotFound};
    }
    template <class... Fields>
    void need(const char* text, Fields... fields) {
        // The fold uses `&&`: one missing key among those listed is enough to refuse. `needAny`
        // folds with `||` and refuses only when none of them is present.
        if (!((message.*fields).has_value() && ...))
            refuse(text);
    }
    template <class... Fields>
    void needAny(const char* text, Fields... fields) {
        if (!((message.*fields).has_value() || ...))
            refuse(text);
    }

    template <class T>
    void value(std::optional<T> Message::*field, T& read) {
        // An absent key leaves the value the action already had, which is its default after
        // `decodeAs`. A kind that must not fall back silently asks for the key with `need` first.
        if (ok() && (message.*field))
            read = *(message.*field);
    }
    template <class T>
    void optional(std::optional<T> Message::*field, std::optional<T>& read) {
        // Unlike `value`, an absent key overwrites the field with none.
        if (ok())
            read = message.*field;
    }
    // The text is not compared on reading. The kind alone says what is placed, and `need` has only
    // asked that the key be there.
    void constant(std::optional<std::string> Message::*, const char*) {}
    // The copy of the card the peer means: by id (a free copy first), else by hand position.
    void handCard(CardRef& card, bool = true, const char* notFound = nullptr) {
        if (!ok())
            return;
        const PlayerState& holder = player();
        const std::vector<CardRef>& hand = holder.hand;
        if (message.cardId) {
            auto found = std::find_if(hand.begin(), hand.end(), [&](const CardRef& held) {
                return held->id == *message.cardId && holder.hasFreeCopyInHand(held);
            });
            // When no copy of the id passes `hasFreeCopyInHand`, the first copy with that id is
            // taken after all, so `card` may refer to one that does not pass.
            if (found == hand.end())
                found = std::find_if(hand.begin(), hand.end(),
                                     [&](const CardRef& held) { return held->id == *message.cardId; });
            if (found != hand.end()) {
                card = *found;
                return;
            }
        }
        // Reached when the id is absent and also when it matches nothing in the hand. A negative
        // index, such as the -1 sent for a card outside the sender's hand, fails the first test
        // and ends in the refusal below.
        if (message.cardIndex && *message.cardIndex >= 0 &&
            static_cast<std::size_t>(*message.cardIndex) < hand.size()) {
            card = hand[static_cast<std::size_t>(*message.cardIndex)];
            return;
        }
        refuse(notFound ? std::string(notFound) : notInHandText(message));
    }
    // The first card in the seat's hand with the id: what a cost took on the sender's side.
    void costCard(CardRef& card) {
        // Without an id the action's card stays as it was. An id that is not in the hand gives a
        // null card rather than a refusal, so the code that applies the action sees that no card
        // was found.
        if (!ok() || !message.cardId)
            return;
        const std::vector<CardRef>& hand = player().hand;
        const auto found =
            std::find_if(hand.begin(), hand.end(), [&](const CardRef& held) { return held->id == *message.cardId; });
        card = found != hand.end() ? *found : nullptr;
    }
    // A unit the seat acts with: it must be on the board and, when `own`, the seat's.
    void unit(std::optional<std::string> Message::*field, std::string& id, bool own = true) {
        if (!ok())
            return;
        // Refuses a missing key by itself, so kinds that call `unit` without a prior `need` are
        // covered too.
        if (!(message.*field))
            return refuse("Unit not found: null", true);
        const std::string& named = *(message.*field);
        const UnitRef& found = state.getUnitById(named);
        if (!found)
            return refuse("Unit not found: " + named, true);
        // The ownership test is a plain refusal without the `unitNotFound` mark, because the unit
        // does exist in this match.
        if (own && found->owner != seat)
            return refuse("Not the remote player's unit: " + named);
        id = found->instanceId;
    }
    // A unit a play aims at: none when the match holds no unit of that id.
    void target(std::optional<std::string> Message::*field, UnitRef& unit) {
        // An unknown id is not refused, it just leaves no target. A kind that cannot do without
        // the unit tests the result itself, as `equip_item` does.
        if (ok() && (message.*field))
            unit = state.getUnitById(*(message.*field));
    }
    void seatName(std::optional<std::string> Message::*field, std::optional<Player>& owner) {
        if (!ok() || !(message.*field))
            return;
        // The two spellings are those `seatText` writes; they are matched exactly, so "Player1" is
        // refused.
        if (*(message.*field) == "player1")
            owner = Player::player1;
        else if (*(message.*field) == "player2")
            owner = Player::player2;
        else
            refuse("Unknown seat: " + *(message.*field));
    }
    void cell(std::optional<Position> Message::*field, Position& read) {
        if (!ok() || !(message.*field))
            return;
        // A cell counts as on the board when the state has a tile for it. On refusal `read` keeps
        // its old value.
        if (!state.getTile(*(message.*field)))
            return refuse("Position off the board: " + offBoardText(*(message.*field)));
        read = *(message.*field);
    }
    void slot(std::optional<int> Message::*field, int& read) { value(field, read); }
    // A separate overload is needed because `value` deduces one type from both arguments, and
    // `std::optional<int>` with `std::int64_t` would not agree.
    void slot(std::optional<int> Message::*field, std::int64_t& read) {
        if (ok() && (message.*field))
            read = *(message.*field);
    }
};

// Cells named by the optional fields of a play; a cell off the board is refused as any other.
template <class Io>
void optionalCell(Io& io, std::optional<Position> Message::*field, std::optional<Position>& cell) {
    if constexpr (Io::reading) {
        if (io.ok() && io.message.*field) {
            // Read into a local first, so that the action's optional cell stays empty when the
            // position turns out to be off the board.
            Position checked;
            io.cell(field, checked);
            if (io.ok())
                cell = checked;
        }
    } else {
        io.optional(field, cell);
    }
}

// A socket slot a play aims at, within the seat's slots.
template <class Io>
void socketSlot(Io& io, std::optional<int> Message::*field, std::optional<int>& slot) {
    io.optional(field, slot);
    if constexpr (Io::reading) {
        // Valid slots run from 0 to `kSocketSlotCount - 1`. The slot is already stored when this
        // refuses, which does no harm because `decodeAs` then drops the whole action.
        if (slot && (*slot < 0 || static_cast<std::size_t>(*slot) >= PlayerState::kSocketSlotCount))
            io.refuse("Invalid socket slot " + std::to_string(*slot));
    }
}

// The targets a card play carries; `firstSocketSlot` is false where "slot_index" names the source slot.
template <class Io>
void playTargets(Io& io, CardActivationTargets& targets, bool firstSocketSlot) {
    // A unit target that this match does not hold is left empty here, whereas a position off the
    // board refuses the play.
    io.target(&Message::unitId, targets.targetUnit);
    optionalCell(io, &Message::position, targets.targetPosition);
    io.target(&Message::targetUnitId2, targets.swapTargetUnit);
    if constexpr (Io::reading) {
        // A socket is named by its owner and slot together (the owner alone where the slot is the source).
        const Message& message = io.message;
        // With `firstSocketSlot`, an owner without a slot is passed over and both fields stay
        // empty. Without it, "slot_index" already means the socket being cast from, so the owner
        // is read alone and the slot is not taken as a target.
        if (message.targetSocketOwner && (!firstSocketSlot || message.slotIndex)) {
            io.seatName(&Message::targetSocketOwner, targets.targetSocketOwner);
            if (firstSocketSlot)
                socketSlot(io, &Message::slotIndex, targets.targetSocketSlot);
        }
        if (message.targetSocketOwner2 && message.slotIndex2) {
            io.seatName(&Message::targetSocketOwner2, targets.targetSocketOwner2);
            socketSlot(io, &Message::slotIndex2, targets.targetSocketSlot2);
        }
    } else {
        // Writing does not pair owner and slot as reading does; each goes out as it stands.
        // Skipping the slot when `firstSocketSlot` is false matters: the source slot is already in
        // "slot_index", and an empty target would erase it.
        io.seatName(&Message::targetSocketOwner, targets.targetSocketOwner);
        if (firstSocketSlot)
            io.optional(&Message::slotIndex, targets.targetSocketSlot);
        io.seatName(&Message::targetSocketOwner2, targets.targetSocketOwner2);
        io.optional(&Message::slotIndex2, targets.targetSocketSlot2);
    }
}

// The units a summon sacrifices, by instance id: the seat's own units on the board, each named once.
template <class Io>
void tributeUnits(Io& io, std::optional<std::vector<UnitRef>>& units) {
    if constexpr (Io::reading) {
        const std::optional<std::vector<std::string>>& ids = io.message.tributeUnitIds;
        // An empty list means the same as no list, and the Writer in turn sends no key for an
        // empty one.
        if (!io.ok() || !ids || ids->empty())
            return;
        // The size is limited before any lookup, which also bounds the duplicate search below,
        // whose cost grows with the square of the list.
        if (ids->size() > GameActionMessage::kMaxTributeUnits)
            return io.refuse("Too many tribute units");
        std::vector<UnitRef> found;
        for (const std::string& id : *ids) {
            const UnitRef& unit = io.state.getUnitById(id);
            // A unit of the other seat gets the same answer as an unknown one. The id comes from
            // the peer, so at most 64 characters of it are repeated in the text.
            if (!unit || unit->owner != io.seat)
                return io.refuse("Tribute unit not found: " + id.substr(0, 64));
            if (std::find(found.begin(), found.end(), unit) != found.end())
                return io.refuse("Tribute unit named twice: " + id.substr(0, 64));
            found.push_back(unit);
        }
        // Assigned only after the last id has passed, so the action never carries part of a
        // tribute.
        units = std::move(found);
    } else {
        if (!units || units->empty())
            return;
        std::vector<std::string> ids;
        for (const UnitRef& unit : *units)
            ids.push_back(unit->instanceId);
        io.message.tributeUnitIds = std::move(ids);
    }
}

// ---- The kinds: the wire name of each, then its fields, written once for both sides ----

template <class Action>
constexpr std::string_view kWireKind{};  // empty: the kind stays on this client

template <>
inline constexpr std::string_view kWireKind<game_action::Summon> = "summon";
template <class Io>
void fields(Io& io, game_action::Summon& action) {
    // The position is optional in the action but required on the wire: `encode` sends nothing for
    // a summon that has no cell yet.
    io.need("Missing position for summon", &Message::position);
    io.needAny("Missing both cardIndex and cardId for summon", &Message::cardIndex, &Message::cardId);
    io.handCard(action.card);
    optionalCell(io, &Message::position, action.targets.targetPosition);
    tributeUnits(io, action.targets.tributeUnits);
}

// Shares the name "summon", so the peer sees one ordinary summon. It has no row in `kReadKinds`,
// and an incoming "summon" is read as a Summon.
template <>
inline constexpr std::string_view kWireKind<game_action::PlaceAfterCast> = "summon";
template <class Io>
void fields(Io& io, game_action::PlaceAfterCast& action) {
    // Only the id is sent. A peer's Reader then finds the card by id and has no position to fall
    // back on.
    io.handCard(action.card, false);
    io.cell(&Message::position, action.cell);
    // The cast's tribute is gone from this copy by now: its ids, for the peer's one summon.
    if constexpr (!Io::reading) {
        if (!action.tributeUnitIds.empty())
            io.message.tributeUnitIds = action.tributeUnitIds;
    }
}

template <>
inline constexpr std::string_view kWireKind<game_action::CastSpell> = "cast_spell";
template <class Io>
void fields(Io& io, game_action::CastSpell& action) {
    io.needAny("Missing both cardIndex and cardId for cast_spell", &Message::cardIndex, &Message::cardId);
    io.handCard(action.card);
    playTargets(io, action.targets, true);
    // These are positions in the hand, not ids, so they mean the same cards only while both sides
    // hold the hand in the same order.
    io.optional(&Message::discardedCardIndices, action.targets.discardedCardIndices);
    if constexpr (Io::reading) {
        const auto& picks = action.targets.discardedCardIndices;
        // With five cards in hand, {0, 4} passes and {5} or {-1} is refused, as is a list longer
        // than the hand. After an earlier refusal the list was never read, so the test is skipped.
        if (picks &&
            (picks->size() > io.player().hand.size() || std::any_of(picks->begin(), picks->end(), [&](int index) {
                 return index < 0 || static_cast<std::size_t>(index) >= io.player().hand.size();
             })))
            io.refuse("Invalid discard selection");
    }
}

template <>
inline constexpr std::string_view kWireKind<game_action::Equip> = "equip_item";
template <class Io>
void fields(Io& io, game_action::Equip& action) {
    io.need("Missing unitId for equip_item", &Message::unitId);
    io.needAny("Missing both cardIndex and cardId for equip_item", &Message::cardIndex, &Message::cardId);
    io.handCard(action.card);
    io.target(&Message::unitId, action.targets.targetUnit);
    if constexpr (Io::reading) {
        // `target` leaves an unknown unit empty, so it is turned into a refusal here. Reading
        // `*unitId` is valid because `need` has already refused a message without it, and then
        // `ok()` is false. Ownership of the unit is not asked.
        if (io.ok() && !action.targets.targetUnit)
            io.refuse("Unit not found: " + *io.message.unitId);
    }
}

// The name is shared with Equip, which is what an incoming "equip_item" is read as; this kind is
// only written.
template <>
inline constexpr std::string_view kWireKind<game_action::EquipNow> = "equip_item";
template <class Io>
void fields(Io& io, game_action::EquipNow& action) {
    io.handCard(action.card);
    io.unit(&Message::unitId, action.unitId);
}

template <>
inline constexpr std::string_view kWireKind<game_action::CastFromSocket> = "cast_from_socket";
template <class Io>
void fields(Io& io, game_action::CastFromSocket& action) {
    io.need("Missing slotIndex for cast_from_socket", &Message::slotIndex);
    io.slot(&Message::slotIndex, action.slot);
    const auto& sockets = io.state.getPlayerState(io.seat).sockets;
    // Computed after `slot` has run, since on reading that call is what fills `action.slot`. Both
    // directions use it before indexing the sockets.
    const bool inRange = action.slot >= 0 && static_cast<std::size_t>(action.slot) < sockets.size();
    if constexpr (Io::reading) {
        // Range first, then content: the second test indexes the array and is reached only when
        // the slot is in range.
        if (io.ok() && !inRange)
            io.refuse("Invalid socket slot " + std::to_string(action.slot));
        else if (io.ok() && !sockets[static_cast<std::size_t>(action.slot)])
            io.refuse("No card in socket slot " + std::to_string(action.slot));
    } else if (inRange && sockets[static_cast<std::size_t>(action.slot)]) {
        // The id of the socketed card goes along with the slot. The reading side does not use it;
        // it takes the slot alone.
        io.message.cardId = sockets[static_cast<std::size_t>(action.slot)]->card->id;
    }
    // False because "slot_index" holds the source slot for this kind.
    playTargets(io, action.targets, false);
}

template <>
inline constexpr std::string_view kWireKind<game_action::ScrapSocket> = "scrap_socket";
template <class Io>
void fields(Io& io, game_action::ScrapSocket& action) {
    io.need("Missing slotIndex for scrap_socket", &Message::slotIndex);
    io.slot(&Message::slotIndex, action.slot);
    if constexpr (Io::reading) {
        // Only the range is tested. Unlike `cast_from_socket`, an empty slot is not refused at
        // this stage.
        if (io.ok() && (action.slot < 0 || static_cast<std::size_t>(action.slot) >= PlayerState::kSocketSlotCount))
            io.refuse("Invalid socket slot " + std::to_string(action.slot));
    }
}

template <>
inline constexpr std::string_view kWireKind<game_action::Socket> = "socket";
template <class Io>
void fields(Io& io, game_action::Socket& action) {
    io.need("Missing slotIndex for socket", &Message::slotIndex);
    io.needAny("Missing both cardIndex and cardId for socket", &Message::cardIndex, &Message::cardId);
    io.handCard(action.card);
    io.slot(&Message::slotIndex, action.slot);
    if constexpr (Io::reading) {
        // A message without the key keeps the action's default face.
        io.value(&Message::faceUp, action.faceUp);
    } else {
        // The face the slot gives: a trigger card lies hidden whatever was asked, and is sent as hidden.
        const bool oneShot = action.card && action.card->socketConfig && action.card->socketConfig->oneShot;
        // Asked face up with a one-shot card, the message says false. A null card or one without a
        // socket configuration is sent as asked.
        io.value(&Message::faceUp, action.faceUp && !oneShot);
    }
}

template <>
inline constexpr std::string_view kWireKind<game_action::ToggleSocket> = "toggle_socket";
template <class Io>
void fields(Io& io, game_action::ToggleSocket& action) {
    io.need("Missing slotIndex for toggle_socket", &Message::slotIndex);
    // Required because `value` would otherwise leave the default in place and switch the socket to
    // a state the peer did not name.
    io.need("Missing enabled for toggle_socket", &Message::enabled);
    io.slot(&Message::slotIndex, action.slot);
    io.value(&Message::enabled, action.enabled);
    if constexpr (Io::reading) {
        if (io.ok() && (action.slot < 0 || static_cast<std::size_t>(action.slot) >= PlayerState::kSocketSlotCount))
            io.refuse("Invalid socket slot " + std::to_string(action.slot));
    }
}

template <>
inline constexpr std::string_view kWireKind<game_action::PlaceTrap> = "place_trap";
template <class Io>
void fields(Io& io, game_action::PlaceTrap& action) {
    io.need("Missing position for place_trap", &Message::position);
    io.needAny("Missing both cardIndex and cardId for place_trap", &Message::cardIndex, &Message::cardId);
    // Passes its own text, which replaces the usual one with index and id if neither key finds the
    // card.
    io.handCard(action.card, true, "Trap card not found in hand");
    io.cell(&Message::position, action.cell);
}

template <>
inline constexpr std::string_view kWireKind<game_action::Move> = "move";
template <class Io>
void fields(Io& io, game_action::Move& action) {
    io.need("Missing unitId or target position", &Message::unitId, &Message::to);
    // With ownership checked by default, a message that moves the other seat's unit is refused
    // before the destination is read.
    io.unit(&Message::unitId, action.unitId);
    io.cell(&Message::to, action.to);
}

template <>
inline constexpr std::string_view kWireKind<game_action::Attack> = "attack";
template <class Io>
void fields(Io& io, game_action::Attack& action) {
    // Makes the dereferences below valid: with either id missing, `ok()` is false and the lookups
    // are not evaluated.
    io.need("Missing attacker or defender", &Message::attackerId, &Message::defenderId);
    if constexpr (Io::reading) {
        // Both units must be here; whose the attacker is, the remote seat checks.
        if (io.ok() && (!io.state.getUnitById(*io.message.attackerId) || !io.state.getUnitById(*io.message.defenderId)))
            io.refuse("Unit not found", true);
    }
    io.unit(&Message::attackerId, action.attackerId, false);
    // Read without the ownership test, since a defender normally belongs to the other seat.
    io.unit(&Message::defenderId, action.defenderId, false);
    io.optional(&Message::attackType, action.manifest);
}

// Shares the name "attack" with the unit attack; `decodeAttack` tells them apart by the form of
// the defender id.
template <>
inline constexpr std::string_view kWireKind<game_action::AttackTileUpgrade> = "attack";
template <class Io>
void fields(Io& io, game_action::AttackTileUpgrade& action) {
    io.need("Missing attacker or defender", &Message::attackerId, &Message::defenderId);
    if constexpr (Io::reading) {
        if (io.ok() && !io.state.getUnitById(*io.message.attackerId))
            io.refuse("Unit not found", true);
    }
    io.unit(&Message::attackerId, action.attackerId, false);
    if constexpr (Io::reading) {
        // Runs even after a refusal, so a missing defender id has to be tolerated here; the result
        // counts only once `ok()` is asked below.
        const std::optional<Position> cell = tileUpgradeCell(io.message.defenderId.value_or(""));
        // An id of the right form whose cell has no tile is reported like a missing unit, with the
        // same mark as for the attacker.
        if (io.ok() && (!cell || !io.state.getTile(*cell)))
            io.refuse("Unit not found", true);
        else if (io.ok())
            action.cell = *cell;
    } else {
        io.message.defenderId = tileUpgradeId(action.cell);
    }
}

template <>
inline constexpr std::string_view kWireKind<game_action::UseBattleAbility> = "battle_ability";
template <class Io>
void fields(Io& io, game_action::UseBattleAbility& action) {
    io.need("Missing unitId for battle_ability", &Message::unitId);
    // Ownership is not checked here, so a unit of either seat passes this step.
    io.unit(&Message::unitId, action.unitId, false);
    io.costCard(action.discard);
    optionalCell(io, &Message::position, action.target);
    // The chosen amount of a variable cost travels as "card_index".
    if constexpr (Io::reading) {
        // For this kind "card_index" is not a hand position: a chosen amount of 3 travels as 3.
        // The discarded card is therefore named by "card_id" alone.
        if (io.ok() && io.message.cardIndex)
            action.costAmount = *io.message.cardIndex;
    } else if (action.costAmount) {
        io.message.cardIndex = static_cast<int>(*action.costAmount);
    }
}

template <>
inline constexpr std::string_view kWireKind<game_action::ActivateAbility> = "activate_ability";
template <class Io>
void fields(Io& io, game_action::ActivateAbility& action) {
    io.need("Missing unitId or slotIndex for activate_ability", &Message::unitId, &Message::slotIndex);
    io.unit(&Message::unitId, action.unitId);
    // Here "slot_index" carries the position of the ability, not a socket.
    io.slot(&Message::slotIndex, action.index);
    optionalCell(io, &Message::position, action.cell);
    // A placing ability may ask for a discard too: the sender paid it, so it is paid here as well.
    io.costCard(action.discard);
}

template <>
inline constexpr std::string_view kWireKind<game_action::UseItem> = "use_item";
template <class Io>
void fields(Io& io, game_action::UseItem& action) {
    io.need("Missing unitId or slotIndex for use_item", &Message::unitId, &Message::slotIndex);
    // A unit of the other seat is refused here, and the slot is then not read at all.
    io.unit(&Message::unitId, action.unitId);
    io.slot(&Message::slotIndex, action.slot);
}

template <>
inline constexpr std::string_view kWireKind<game_action::UnequipItem> = "unequip_item";
template <class Io>
void fields(Io& io, game_action::UnequipItem& action) {
    io.need("Missing unitId or slotIndex for unequip_item", &Message::unitId, &Message::slotIndex);
    // As for `use_item`, the unit must be the seat's own, and the slot is taken as sent.
    io.unit(&Message::unitId, action.unitId);
    io.slot(&Message::slotIndex, action.slot);
}

template <>
inline constexpr std::string_view kWireKind<game_action::DemolishWall> = "demolish_wall";
template <class Io>
void fields(Io& io, game_action::DemolishWall& action) {
    io.need("Missing unitId for demolish_wall", &Message::unitId);
    if constexpr (Io::reading) {
        // Returns at once, because the lines below read `*unitId` without asking again.
        if (!io.ok())
            return;
        // Copied rather than bound by reference, as it may be replaced by the wall found on the
        // cell.
        UnitRef wall = io.state.getUnitById(*io.message.unitId);
        if (!wall && io.message.position) {
            // A wall known to the peer by another id: the one standing on the named cell.
            const auto found = io.state.unitsByPosition.find(*io.message.position);
            // The cell alone is not enough: the unit standing there must have the card
            // "token_wall", so an ordinary unit is never taken for the wall.
            if (found != io.state.unitsByPosition.end() && found->second->card->id == "token_wall")
                wall = found->second;
        }
        if (!wall)
            return io.refuse("Wall not found: " + *io.message.unitId);
        // Applies to both ways of finding the wall, so naming a cell does not get around
        // ownership.
        if (wall->owner != io.seat)
            return io.refuse("Not your wall");
        // Stores this match's id, which may differ from the one in the message when the wall was
        // found by its cell.
        action.wallId = wall->instanceId;
    } else {
        io.message.unitId = action.wallId;
        // The cell is sent beside the id to serve the peer's search by position. If the wall is no
        // longer in the state, the id goes out alone.
        if (const UnitRef& wall = io.state.getUnitById(action.wallId))
            io.message.position = wall->position;
    }
}

template <>
inline constexpr std::string_view kWireKind<game_action::BerserkTurn> = "berserk";
template <class Io>
void fields(Io& io, game_action::BerserkTurn& action) {
    io.need("Missing unitId for berserk", &Message::unitId);
    io.unit(&Message::unitId, action.unitId);
    optionalCell(io, &Message::to, action.to);
    if constexpr (Io::reading) {
        // The defender is optional: without one, `targetId` stays empty. It is read into a local
        // so that a refused unit never reaches the action.
        if (io.ok() && io.message.defenderId) {
            std::string target;
            io.unit(&Message::defenderId, target, false);
            if (io.ok())
                action.targetId = target;
        }
    } else {
        io.message.defenderId = action.targetId;
    }
}

// Carries nothing but its name. The seat is not in the message either; `decode` is told it by the
// caller.
template <>
inline constexpr std::string_view kWireKind<game_action::EndPhase> = "end_phase";
template <class Io>
void fields(Io&, game_action::EndPhase&) {}

// The flag is set in both directions. When sending, this changes only the copy that `encode` made,
// not the caller's action.
template <>
inline constexpr std::string_view kWireKind<game_action::EndBattleTurn> = "skip_battle";
template <class Io>
void fields(Io&, game_action::EndBattleTurn& action) {
    // Every end of a unit's turn is sent, after an attack or ability too: the peer ends the turn with it.
    action.skipped = true;
}

// Exists for reading: `encode` returns nothing for this kind, but an incoming "pass" still becomes
// a ResolveActivation.
template <>
inline constexpr std::string_view kWireKind<game_action::ResolveActivation> = "pass";
template <class Io>
void fields(Io&, game_action::ResolveActivation&) {}

// An absent "card_index", or a value other than 1, is read as a kept hand.
template <>
inline constexpr std::string_view kWireKind<game_action::MulliganDone> = "mulligan_done";
template <class Io>
void fields(Io& io, game_action::MulliganDone& action) {
    // "card_index" is 1 for a redraw, 0 for a kept hand.
    if constexpr (Io::reading)
        action.redraw = io.message.cardIndex == 1;
    else
        io.message.cardIndex = action.redraw ? 1 : 0;
}

template <>
inline constexpr std::string_view kWireKind<game_action::PlaceChampion> = "place_champion";
template <class Io>
void fields(Io& io, game_action::PlaceChampion& action) {
    io.need("Missing cardId or position", &Message::cardId, &Message::position);
    // The Writer sends the fixed word "champion" as the card id; the Reader has only required that
    // some id be present.
    io.constant(&Message::cardId, "champion");
    io.cell(&Message::position, action.cell);
}

template <>
inline constexpr std::string_view kWireKind<game_action::PlaceCastle> = "place_castle";
template <class Io>
void fields(Io& io, game_action::PlaceCastle& action) {
    io.need("Missing cardId or position", &Message::cardId, &Message::position);
    // The fixed word fills the key that the peer's `need` asks for, as with the champion.
    io.constant(&Message::cardId, "castle");
    io.cell(&Message::position, action.cell);
}

// The hand-limit discard names its cards by id, joined by ",".
std::string joinedIds(const std::vector<CardRef>& cards) {
    // Ids "a" and "b" give "a,b", and no cards give an empty text. The comma is the separator the
    // Reader splits on, so an id must not contain one.
    std::string joined;
    for (const CardRef& card : cards)
        joined += (joined.empty() ? "" : ",") + card->id;
    return joined;
}

template <>
inline constexpr std::string_view kWireKind<game_action::Discard> = "discard";
template <class Io>
void fields(Io& io, game_action::Discard& action) {
    if constexpr (Io::reading) {
        const std::string ids = io.message.cardId.value_or("");
        if (ids.empty())
            return io.refuse("Missing cardId for discard");
        const PlayerState& player = io.player();
        // There is one more id than there are commas, so the limit is "commas below hand size".
        // With three cards in hand "a,b,c" has two commas and passes, while "a,b,c,d" has three
        // and is refused before any search.
        if (static_cast<std::size_t>(std::count(ids.begin(), ids.end(), ',')) >= player.hand.size())
            return io.refuse("Too many cards to discard");
        std::vector<CardRef>& chosen = action.cards;
        std::size_t start = 0;
        // The `<=` makes a trailing comma count: for "a," the start reaches 2, the length, and
        // yields an empty id, which is refused. For "a,b" the second piece ends at 3 and the start
        // becomes 4, ending the loop.
        while (start <= ids.size()) {
            const std::size_t end = std::min(ids.find(',', start), ids.size());
            const std::string id = ids.substr(start, end - start);
            start = end + 1;
            if (id.empty())
                return io.refuse("Empty card id in discard");
            // A copy that no play holds and that was not chosen already.
            const auto free = [&](const CardRef& card) {
                // Counts pointers, since the same card object may stand in the hand more than
                // once. Held twice with one in play, the first pick passes (2 - 0 > 1) and a
                // second does not (2 - 1 > 1 is false).
                return std::count(player.hand.begin(), player.hand.end(), card) -
                           std::count(chosen.begin(), chosen.end(), card) >
                       std::count(player.cardsBeingPlayed.begin(), player.cardsBeingPlayed.end(), card);
            };
            const auto found = std::find_if(player.hand.begin(), player.hand.end(),
                                            [&](const CardRef& card) { return card->id == id && free(card); });
            // Naming the same id twice picks two copies if two are free. Otherwise the refusal
            // separates a card tied up in a play from one the hand does not offer.
            if (found != player.hand.end())
                chosen.push_back(*found);
            else if (std::any_of(player.cardsBeingPlayed.begin(), player.cardsBeingPlayed.end(),
                                 [&](const CardRef& card) { return card->id == id; }))
                return io.refuse("Card is already being played: " + id);
            else
                return io.refuse("Card not found in hand: " + id);
        }
    } else {
        io.message.cardId = joinedIds(action.cards);
    }
}

template <>
inline constexpr std::string_view kWireKind<game_action::DiscardAt> = "discard";
template <class Io>
void fields(Io& io, game_action::DiscardAt& action) {
    // Stops the build if a row for this kind is ever added to `kReadKinds`; an incoming "discard"
    // becomes a Discard.
    static_assert(!Io::reading, "a discard by positions is read as a discard by ids");
    const std::vector<CardRef>& hand = io.state.getPlayerState(io.seat).hand;
    std::vector<CardRef> cards;
    // Positions outside the hand are skipped, and the rest are translated to ids now, so the peer
    // does not depend on the sender's hand order.
    for (const int index : action.handIndices)
        if (index >= 0 && static_cast<std::size_t>(index) < hand.size())
            cards.push_back(hand[static_cast<std::size_t>(index)]);
    io.message.cardId = joinedIds(cards);
}

// ---- Both directions over the kinds ----

template <class Action>
Decoded decodeAs(const GameActionMessage& message, Player seat, const GameState& state) {
    // The Reader refers to the message and state without copying them, so both must outlive this
    // call, which they do as it is a local.
    Reader reader{state, seat, message};
    Action action{};
    // The seat comes from the caller and not from the message, so a peer cannot act for another
    // seat by what it sends.
    action.seat = seat;
    fields(reader, action);
    // Asked once after all fields have run, because refusing does not leave `fields` by itself. A
    // partly filled action is dropped here.
    if (reader.refusal)
        return *reader.refusal;
    return GameAction(std::move(action));
}

// Decides by form alone: "tile_upgrade_3_5" goes to the upgrade, while "tile_upgrade_x" is treated
// as a unit id and refused unless a unit has it. A missing defender also goes to Attack, whose
// `need` refuses it.
Decoded decodeAttack(const GameActionMessage& message, Player seat, const GameState& state) {
    if (message.defenderId && tileUpgradeCell(*message.defenderId))
        return decodeAs<game_action::AttackTileUpgrade>(message, seat, state);
    return decodeAs<game_action::Attack>(message, seat, state);
}

using DecodeFunction = Decoded (*)(const GameActionMessage&, Player, const GameState&);

// One row per name the peer may send. `decode` and `kindOf` both search these rows, so adding a
// row makes a name known to both at once.
struct ReadKind {
    Kind id;
    std::string_view kind;
    DecodeFunction decode;
};

template <class Action>
constexpr ReadKind readAs(Kind id) {
    // Taking the address of `decodeAs` compiles the kind's `fields` with a Reader, so a kind that
    // cannot be read fails at build time.
    return {id, kWireKind<Action>, &decodeAs<Action>};
}

// Each wire kind and the action it is read as.
constexpr std::array kReadKinds{readAs<game_action::Summon>(Kind::summon),
                                readAs<game_action::CastSpell>(Kind::castSpell),
                                readAs<game_action::Equip>(Kind::equipItem),
                                readAs<game_action::CastFromSocket>(Kind::castFromSocket),
                                readAs<game_action::ScrapSocket>(Kind::scrapSocket),
                                readAs<game_action::Socket>(Kind::socket),
                                readAs<game_action::ToggleSocket>(Kind::toggleSocket),
                                readAs<game_action::PlaceTrap>(Kind::placeTrap),
                                readAs<game_action::Move>(Kind::move),
                                ReadKind{Kind::attack, kWireKind<game_action::Attack>, &decodeAttack},
                                readAs<game_action::UseBattleAbility>(Kind::battleAbility),
                                readAs<game_action::BerserkTurn>(Kind::berserkTurn),
                                readAs<game_action::ActivateAbility>(Kind::activateAbility),
                                readAs<game_action::UseItem>(Kind::useItem),
                                readAs<game_action::UnequipItem>(Kind::unequipItem),
                                readAs<game_action::DemolishWall>(Kind::demolishWall),
                                readAs<game_action::EndPhase>(Kind::endPhase),
                                readAs<game_action::EndBattleTurn>(Kind::skipBattle),
                                readAs<game_action::ResolveActivation>(Kind::pass),
                                readAs<game_action::MulliganDone>(Kind::mulliganDone),
                                readAs<game_action::PlaceChampion>(Kind::placeChampion),
                                readAs<game_action::PlaceCastle>(Kind::placeCastle),
                                readAs<game_action::Discard>(Kind::discard)};

}  // namespace

// None means that the action has nothing to send, not that it failed. Hand positions and the
// socketed card's id are taken from `state`, so the result depends on whether it is from before or
// after the action was applied.
std::optional<GameActionMessage> encode(const GameAction& action, const GameState& state) {
    return std::visit(
        [&](const auto& kind) -> std::optional<GameActionMessage> {
            using Action = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Action, game_action::AnimatedMove>) {
                // A move that was not chosen is not sent. A chosen one is encoded again as a plain
                // Move, so the peer never sees a separate kind for it.
                if (!kind.chosen)
                    return std::nullopt;
                return encode(game_action::Move{kind.seat, kind.unitId, kind.to}, state);
            } else if constexpr (kWireKind<Action>.empty()) {
                // Kinds without a specialization of `kWireKind` end here, so a new action stays
                // local until it is given a name.
                return std::nullopt;
            } else {
                if constexpr (std::is_same_v<Action, game_action::Summon>) {
                    // A summon without a cell reaches the peer when its unit is placed.
                    if (!kind.targets.targetPosition)
                        return std::nullopt;
                }
                if constexpr (std::is_same_v<Action, game_action::ResolveActivation>) {
                    // Each side resolves the play on show by its own display time; "pass" is only read.
                    return std::nullopt;
                }
                if constexpr (std::is_same_v<Action, game_action::DiscardAt>) {
                    if (kind.handIndices.empty())
                        return std::nullopt;
                }
                GameActionMessage message{.action = std::string(kWireKind<Action>)};
                Writer writer{state, kind.seat, message};
                // `fields` takes the action by mutable reference because the Reader fills it, so
                // the Writer works on a copy of the const original.
                Action copy = kind;
                fields(writer, copy);
                return message;
            }
        },
        action);
}

// The first row with the name decides. Names are matched exactly, and one without a row is refused
// with its text rather than ignored.
Decoded decode(const GameActionMessage& message, Player seat, const GameState& state) {
    for (const ReadKind& read : kReadKinds)
        if (read.kind == message.action)
            return read.decode(message, seat, state);
    return Refusal{"Unknown action: " + message.action};
}

// Uses the same table as `decode`, so a name has a Kind exactly when it can be decoded.
std::optional<Kind> kindOf(std::string_view wireName) {
    for (const ReadKind& read : kReadKinds)
        if (read.kind == wireName)
            return read.id;
    return std::nullopt;
}

bool isKnownKind(std::string_view kind) {
    return kindOf(kind).has_value();
}

// Looks at "position" before "to" and returns the first cell that has no tile; absent keys are
// passed over. A tile upgrade's cell is not covered, as it travels inside the defender id and is
// checked when the attack is read.
std::optional<Position> offBoardCell(const GameActionMessage& message, const GameState& state) {
    for (const std::optional<Position>& cell : {message.position, message.to})
        if (cell && !state.getTile(*cell))
            return cell;
    return std::nullopt;
}

}  // namespace quorvane::game_action_codec
