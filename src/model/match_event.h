#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/game_enums.h"
#include "model/position.h"
#include "model/unit_mention.h"

namespace quorvane {

struct CardModel;
class UnitOnBoard;

// What happened in a match, as the match reports it to whoever watches (the action log, the effects
// and numbers on the board, a test). Units are named by their instance id and card; cells are board
// cells. Events carry facts, never wording: the action log's lines are made from them
// (`wordMatchEvent`), and a listener that shows nothing may ignore them all. A unit the log names is a
// `UnitMention`, which carries what the other seat knew of it before the act: the log reads it to a
// reader who did not know it as "Enemy Unit", without its card. Every flag of what the other seat knew
// defaults to "did not know".
namespace match_events {

using CardRef = std::shared_ptr<const CardModel>;

// How the log names a unit of another seat that its reader does not know (out of its sight, or
// concealed from it), in place of its card's name; such a unit's card is not shown either.
inline constexpr std::string_view kUnseenUnitName = "Enemy Unit";

// A unit entered the board. `seenByOpponent`: the other seat sees the cell it entered; `cardShown`: the
// card was shown to both seats as it was played from the hand (a token an ability makes is not).
struct Summoned {
    std::string unitId{};
    CardRef card{};
    Player seat = Player::player1;
    Position cell{};
    bool seenByOpponent = false;
    bool cardShown = false;
};

// A unit moved from one cell to another. `seenByOpponent`: the other seat sees either end of the move.
struct Moved {
    std::string unitId{};
    CardRef card{};
    Player seat = Player::player1;
    Position from{};
    Position to{};  // where the unit ended: short of the cell it was sent to when `blocked`
    bool seenByOpponent = false;
    // A unit its seat could not see stood in the way, and the unit stopped before it.
    bool blocked = false;
};

// One unit attacked another (the blow itself; its damage follows as `Damaged`).
// `attacker` and `defender` as they were known when the attack began.
struct Attacked {
    UnitMention attacker{};
    UnitMention defender{};
    Player seat = Player::player1;  // the attacker's
    Position from{};
    Position target{};
};

// A unit lost hit points: `damageKind` names the kind of the blow ("slash", "magic", ...), `raw` marks
// damage shown without one (a sacrifice, a trap). One event per number the board shows: an attack that
// strikes several times reports each strike's share.
struct Damaged {
    std::string unitId{};
    Position cell{};
    int amount = 0;
    bool raw = false;
    std::optional<std::string> damageKind{};
};

// A blow was absorbed (by a shield, or blocked whole when `amount` is none).
struct Blocked {
    std::string unitId{};
    Position cell{};
    std::optional<int> amount{};
};

struct Healed {
    std::string unitId{};
    Position cell{};
    int amount = 0;
};

// A shield was put on a unit (`amount` hit points it absorbs), or its shields changed.
struct Shielded {
    std::string unitId{};
    Position cell{};
    int amount = 0;
};

// A unit's buffs, debuffs, shields or kill stacks changed; `removed`: the unit left the board.
struct UnitEffectsChanged {
    std::string unitId{};
    bool removed = false;
};

// A unit died, as it was known when it fell (a unit felled out of sight stays unknown).
struct Died {
    UnitMention unit{};
    Position cell{};
};

// A card was played from the hand (a spell cast, optionally at a unit): both seats see the card.
struct CardPlayed {
    CardRef card{};
    Player seat = Player::player1;
    std::optional<UnitMention> target{};
};

// A card went into a socket, or face down on a tile as a trap (`faceUp` false).
struct Socketed {
    CardRef card{};
    Player seat = Player::player1;
    bool faceUp = false;
};

struct PhaseChanged {
    GamePhase phase = GamePhase::mulligan;
};

struct TurnStarted {
    Player seat = Player::player1;
};

struct GameOver {
    Player winner = Player::player1;
    std::optional<std::string> reason{};
};

// A seat gained Flow; `source` is a card both seats know that gave it (a castle, a relic), `sourceUnit`
// the unit whose act gave it.
struct FlowGained {
    Player seat = Player::player1;
    int amount = 0;
    CardRef source{};
    std::optional<UnitMention> sourceUnit{};
};

// A card's effect drew cards for its seat: `source` and `sourceUnit` as for FlowGained.
struct CardsDrawn {
    Player seat = Player::player1;
    int count = 0;
    CardRef source{};
    std::optional<UnitMention> sourceUnit{};
};

// A unit earned gold (a reward over its cell).
struct GoldGained {
    std::string unitId{};
    Position cell{};
    int amount = 0;
};

// A visual effect of the catalogue asked for at a cell: `from` is where an effect that travels starts;
// `asDamage` marks the effect of a blow (a strike, a burst, a line of fire).
struct EffectShown {
    std::string effectId{};
    Position cell{};
    std::optional<Position> from{};
    bool asDamage = false;
};

// A unit's own animation around a step the match does not wait for: its summon or death effect (`card`
// at `cell`), its attack effects towards `cell` (`unit` is the attacker, `sunPhase` picks its items' Sun
// or Moon effects), or its level-up (`unit`).
struct AnimationShown {
    enum class Kind { summon, death, attack, levelUp };
    Kind kind = Kind::summon;
    CardRef card{};
    std::shared_ptr<const UnitOnBoard> unit{};
    Position cell{};
    bool sunPhase = false;
};

// One of a unit's overlays was set to a count (created or counted again) or removed: its kill stacks
// (`sourceId` is the item's card id, or the unit's own card id, and `sourceCell` where the stacks came
// from), a buff or a debuff (`sourceId` is its id, `category` its category), or a shield. `allRemoved`:
// every overlay of the unit went.
struct OverlayChanged {
    enum class Kind { killStacks, buff, debuff, shield };
    Kind kind = Kind::buff;
    std::string unitId{};
    std::string sourceId{};
    bool removed = false;
    bool allRemoved = false;
    std::string category{};
    std::int64_t maxValue = 0;
    std::int64_t value = 0;
    std::optional<std::string> iconId{};
    bool hasDot = false;
    std::optional<Position> sourceCell{};
    std::string unitName{};  // kill stacks: the unit's card name
};

// A socketed card's trigger fired: its pop-up shows the card over `cell` with the text of its first
// effect (none without one).
struct SocketTriggered {
    CardRef card{};
    Player seat = Player::player1;  // the socket's owner
    Position cell{};
    std::optional<std::string> effectText{};
};

// One part of a reported sentence: words, or a unit, which each reader reads as it knew the unit.
using ReportPart = std::variant<std::string, UnitMention>;

// A card's effect, or another happening, that the players read as a sentence of the rules' own.
// `sentence` is that sentence in parts, its units worded for each reader. `source` is a card both seats
// saw that it belongs to (a spell played, an item's own card, a castle); `sourceUnit` the unit that
// acted, whose card is shown when there is no `source` and the reader knew the unit. `named` lists the
// units that the sentence's words name (a sentence of the rules, such as an ability's, names units by
// their cards' names): a reader who did not know one of them reads `unread` instead, by default that
// the acting unit used an ability.
struct Reported {
    Player seat = Player::player1;
    std::vector<ReportPart> sentence{};
    CardRef source{};
    std::optional<UnitMention> sourceUnit{};
    std::vector<UnitMention> named{};
    std::vector<ReportPart> unread{};
};

}  // namespace match_events

using MatchEvent =
    std::variant<match_events::Summoned, match_events::Moved, match_events::Attacked, match_events::Damaged,
                 match_events::Blocked, match_events::Healed, match_events::Shielded, match_events::UnitEffectsChanged,
                 match_events::Died, match_events::CardPlayed, match_events::Socketed, match_events::PhaseChanged,
                 match_events::TurnStarted, match_events::GameOver, match_events::FlowGained, match_events::CardsDrawn,
                 match_events::GoldGained, match_events::EffectShown, match_events::AnimationShown,
                 match_events::OverlayChanged, match_events::SocketTriggered, match_events::Reported>;

// "summoned", "moved", "attacked", ...: the event's kind as one word.
std::string_view matchEventKind(const MatchEvent& event);

}  // namespace quorvane
