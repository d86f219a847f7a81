// The match's dry run agrees with its door for every kind of act: one table over the `GameAction` variant,
// rows for each of its kinds that reach the kind's own rules (not only the door's guards), each played on the
// pool's prepared board, and each played again by the other seat and after the match is over. The dry run and
// the act give the same answer in the same words (an act that plays out over time is played to its end); a
// refused act changes nothing but what its rules still take (a lost card, a battle ability's log line). A cell
// where a unit the seat could not see stands is taken by the dry run and met only by the act. An act kind
// added to the variant without a row here, or whose rows all stop at a guard, fails the table.

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "match/game_manager.h"
#include "model/seat_sight.h"
#include "model/socketed_card.h"
#include "pool_board.h"
#include "support/chain_probe.h"
#include "support/game_manager_probe.h"
#include "support/match_digest.h"
#include "support/packaged_cards.h"
#include "support/virtual_time.h"

namespace quorvane::testing {
namespace {

// How the act ends: refused by the dry run and the act alike, taken by both, or taken by the dry run and
// refused by the act alone because it met a unit its seat could not see.
enum class Outcome { refused, taken, unseen };
// What a refused act still changes: nothing, the match log's line of its rule, or its card (and Flow).
enum class Price { none, logLine, card };

// One act on a prepared board with the answer expected of it. A row that stops after its act uses
// the defaults: refused, at no price. The act is a function because it reads units and positions
// that exist only once the board is built and arranged.
struct DoorRow {
    const char* name;
    std::function<void(PoolBoard&)> arrange;  // may be empty
    std::function<GameAction(PoolBoard&)> act;
    Outcome outcome = Outcome::refused;
    Price price = Price::none;
};

// The first two cells lie in the caster's deployment zone, rows 12 to 14 and columns 5 to 9 as
// filled by fillZone. The third, in row 10, lies outside it. Rows pair them to separate the zone's
// rule from the rule on occupied cells.
constexpr Position kFreeZoneCell{12, 5};
constexpr Position kUnseenZoneCell{12, 6};
constexpr Position kOutsideZoneCell{10, 6};
constexpr Position kBesideSquire{9, 4};

// A unit card of two Flow that needs no tribute and aims at nothing.
const CardRef& recruit() {
    // Kept static so that the card in the hand, the one awaiting placement and the one named by
    // the act are the same object.
    static const CardRef card =
        makeUnitCard({.id = "unit_recruit", .name = "Recruit"}, [](CardModel& c) { c.cost = 2; });
    return card;
}

// Units put straight on the state do not go through the game's own moves, so sight is worked out
// again for both seats. Otherwise the dry run could judge by what was visible before the change.
void seeAgain(PoolBoard& b) {
    calculateVision(b.state(), Player::player1);
    calculateVision(b.state(), Player::player2);
}

// Puts a unit on the state without asking the game's rules. It throws when the cell is taken or
// the unit does not fit, so a badly prepared row fails loudly instead of being refused for a
// reason it did not mean to test.
UnitRef placeUnit(PoolBoard& b, const CardRef& card, const std::string& id, Player owner, Position cell) {
    auto unit = std::make_shared<UnitOnBoard>(card, id, owner, cell);
    if (b.state().getUnitAt(cell) || !b.state().placeUnit(unit, cell))
        throw std::logic_error(id + " does not fit on " + cell.toString());
    seeAgain(b);
    return unit;
}

// An invisible unit of the other seat on the cell: the caster's seat cannot know it is there.
UnitRef hideFoeAt(PoolBoard& b, Position cell) {
    // The free-cell trap row uses grass as well, so terrain is not what tells the two apart; the
    // hidden unit is.
    b.state().getTile(cell)->type = TileType::grass;
    const UnitRef shade =
        placeUnit(b, makeUnitCard({.id = "unit_shade", .name = "Shade"}), "shade", b.opponentSeat, cell);
    // The status is added after placing, when sight was already worked out with the unit in plain
    // view. That is why sight is worked out once more right below.
    shade->addStatusEffect("Invisible");
    seeAgain(b);
    // Checks the premise of every row that uses this helper. If the seat knew of the shade, the
    // dry run would refuse for an occupied cell and the row would prove nothing about unseen
    // units.
    if (SeatSight(b.game.state(), b.casterSeat).knowsAnyCellOf(*shade))
        throw std::logic_error("the shade is seen");
    return shade;
}

// Every free cell of the caster's deployment zone holds one of its units.
void fillZone(PoolBoard& b) {
    // Walks the 15 cells of the zone and skips those already occupied. Row and column go into the
    // id, which keeps each filler's id unique.
    for (int row = 12; row <= 14; ++row)
        for (int col = 5; col <= 9; ++col)
            if (!b.state().getUnitAt({row, col}))
                placeUnit(b, makeUnitCard({.id = "unit_filler", .name = "Filler"}),
                          "filler_" + std::to_string(row) + "_" + std::to_string(col), b.casterSeat, {row, col});
}

// Sets phase, current player and acting unit together, since the acts of a battle turn depend on
// all three. The unit must already be on the board.
void battleTurnOf(PoolBoard& b, const UnitRef& unit) {
    b.state().phase = GamePhase::battlePhase;
    b.state().currentPlayer = unit->owner;
    b.game.arrangeBattleUnit(unit);
}

// Replaces the whole hand, including the fodder card the tests deal beforehand. The cards are
// copied into the returned function, which runs long after this call has ended.
std::function<void(PoolBoard&)> inHand(std::vector<CardRef> cards) {
    return [cards](PoolBoard& b) { b.caster().hand = cards; };
}

// The caster's unit of the packaged card, placed beside the squire, whose battle turn it is when asked.
std::function<void(PoolBoard&)> withUnit(std::string cardId, std::string id, Position cell, bool battleTurn,
                                         std::function<void(PoolBoard&)> then = {}) {
    // Captures by copy, because the row keeps this function and runs it once for each board. The
    // unit is placed first, then given its turn, and the extra step comes last so that it can
    // change what the earlier ones set up.
    return [=](PoolBoard& b) {
        const UnitRef unit = placeUnit(b, packagedCard(cardId), id, b.casterSeat, cell);
        if (battleTurn)
            battleTurnOf(b, unit);
        // The extra step is optional, and calling an empty std::function would throw.
        if (then)
            then(b);
    };
}

// Runs the two steps in the order given. Some rows rely on it: the shown summon must exist before
// another unit takes its cell.
std::function<void(PoolBoard&)> both(std::function<void(PoolBoard&)> first, std::function<void(PoolBoard&)> second) {
    return [=](PoolBoard& b) {
        first(b);
        second(b);
    };
}

std::function<void(PoolBoard&)> inSetup(SetupSubPhase step) {
    // The phase lives in the match state, but the step within set-up belongs to the game manager
    // and is reached through the probe. Both are needed before a placement gets as far as its own
    // rules.
    return [step](PoolBoard& b) {
        b.state().phase = GamePhase::setup;
        GameManagerProbe::setSetupSubPhase(b.game, step);
    };
}

// A heal that asks for an allied unit. The response rows give it no target, the orc, the squire
// and an unseen unit in turn, and the squire is the one it accepts.
ActivatableEffect responseOf(PoolBoard& b) {
    ActivatableEffect effect;
    effect.id = "squire_quick_guard";
    effect.name = "Squire - Quick Guard";
    effect.sourceUnit = b.squire;
    effect.owner = b.casterSeat;
    effect.target = "ally_unit";
    effect.action = CardEffectKey<EffectId>("heal");
    return effect;
}

// Opens a window for the caster with a single response in it, which is why the rows name index 0.
void openResponseWindow(PoolBoard& b) {
    ChainProbe::windows(GameManagerProbe::responses(GameManagerProbe::turns(b.game)))
        .openResponseWindow({}, ResponseTrigger::phaseStart, {}, b.casterSeat, {responseOf(b)});
}

// Builds the table afresh on each call. Rows hold functions and no board, so both tests can play
// them on as many boards as they need.
std::vector<DoorRow> doorRows() {
    using namespace game_action;
    // Reads the seat from the board when the act is made, so no row fixes it in advance.
    const auto alice = [](PoolBoard& b) { return b.casterSeat; };
    const auto inPhase = [](GamePhase phase) { return [phase](PoolBoard& b) { b.state().phase = phase; }; };
    const auto squireTurn = [](PoolBoard& b) { battleTurnOf(b, b.squire); };
    const auto socketed = [](int slot, CardRef card) {
        // Fills the slot directly, past the rules of socketing, so that a row can begin with a
        // card already in place.
        return [slot, card](PoolBoard& b) {
            b.caster().sockets[static_cast<std::size_t>(slot)] =
                SocketedCard("alice_socket_" + std::to_string(slot), card, b.casterSeat, slot, 1);
        };
    };
    // Stands in for a unit card that has been cast and resolved, so the placement rows need not
    // play the summon first.
    const auto waitingRecruit = [](PoolBoard& b) { b.caster().cardsAwaitingPlacement = {recruit()}; };
    const auto healer = withUnit("unit_white_014", "healer", {9, 5}, true);
    const auto imp = [](std::function<void(PoolBoard&)> then) {
        // The fodder card is put in the hand because the imp's ability asks for a discard. A row's
        // own step runs after that.
        return withUnit("unit_black_009", "imp", {9, 6}, true, [then](PoolBoard& b) {
            b.caster().hand = {b.fodder};
            if (then)
                then(b);
        });
    };
    // The flag decides whether it is the unit's battle turn. The same ability with the same card
    // is taken without that turn and refused with it.
    const auto trickster = [](bool battleTurn) {
        return withUnit("unit_black_049", "trickster", {9, 6}, battleTurn,
                        [](PoolBoard& b) { b.caster().hand = {b.fodder}; });
    };
    // Makes a real summon through the door and stops while it is still on show. A refusal throws,
    // because the resolving rows would otherwise have nothing to resolve.
    const auto summonShown = [](PoolBoard& b) {
        b.caster().hand = {recruit()};
        if (b.game.apply(Summon{b.casterSeat, recruit(), {.targetPosition = kFreeZoneCell}}).refusal)
            throw std::logic_error("the summon was refused");
    };
    return {
        // ---- Card plays ----
        {"summon of a card not in hand",
         {},
         [=](PoolBoard& b) {
             // The squire's card is on the board and not in the hand, which holds the fodder
             // alone.
             return GameAction{Summon{alice(b), b.squire->card}};
         }},
        {"summon of a unit with no free cell", both(inHand({recruit()}), fillZone),
         [=](PoolBoard& b) {
             return GameAction{Summon{alice(b), recruit()}};
         }},
        {"summon aimed out of the zone where an unseen unit stands",
         both(inHand({recruit()}), [](PoolBoard& b) { hideFoeAt(b, kOutsideZoneCell); }),
         [=](PoolBoard& b) {
             // Refused by both sides, because a cell outside the zone is wrong whoever stands
             // there. The answer must not hint at the hidden unit, so the outcome here is not
             // "unseen".
             return GameAction{Summon{alice(b), recruit(), {.targetPosition = kOutsideZoneCell}}};
         }},
        {"summon aimed at an unseen unit in the zone",
         both(inHand({recruit()}), [](PoolBoard& b) { hideFoeAt(b, kUnseenZoneCell); }),
         [=](PoolBoard& b) {
             // Inside the zone the dry run has nothing to object to, since its seat does not know
             // of the unit. The act runs into it and is refused, yet the card stays with its
             // owner, as the default price demands.
             return GameAction{Summon{alice(b), recruit(), {.targetPosition = kUnseenZoneCell}}};
         },
         Outcome::unseen},
        {"summon onto a free cell of the zone", inHand({recruit()}),
         [=](PoolBoard& b) {
             return GameAction{Summon{alice(b), recruit(), {.targetPosition = kFreeZoneCell}}};
         },
         Outcome::taken},
        {"summon placed once it resolves", inHand({recruit()}),
         [=](PoolBoard& b) {
             // No cell is named, and the summon is still taken: the place may be chosen after it
             // resolves. With the zone full, the same act is refused at once.
             return GameAction{Summon{alice(b), recruit()}};
         },
         Outcome::taken},
        {"spell with no aim", inHand({packagedCard("spell_black_046")}),
         [=](PoolBoard& b) {
             return GameAction{CastSpell{alice(b), packagedCard("spell_black_046")}};
         }},
        {"spell at a unit of its seat's own", inHand({packagedCard("spell_black_046")}),
         [=](PoolBoard& b) {
             // The spell takes a target of the other seat only: none at all and the squire are
             // refused, while the orc in the next row is accepted.
             return GameAction{CastSpell{alice(b), packagedCard("spell_black_046"), {.targetUnit = b.squire}}};
         }},
        {"spell at the other seat's unit", inHand({packagedCard("spell_black_046")}),
         [=](PoolBoard& b) {
             return GameAction{CastSpell{alice(b), packagedCard("spell_black_046"), {.targetUnit = b.orc}}};
         },
         Outcome::taken},
        {"spell play of a unit card with no free cell", both(inHand({recruit()}), fillZone),
         [=](PoolBoard& b) {
             // Casting a unit card as a spell is no way around the zone: with no free cell it is
             // refused just like a summon.
             return GameAction{CastSpell{alice(b), recruit()}};
         }},
        {"item with no carrier", inHand({packagedCard("item_sword_of_dawn")}),
         [=](PoolBoard& b) {
             return GameAction{Equip{alice(b), packagedCard("item_sword_of_dawn")}};
         }},
        {"item onto its seat's unit", inHand({packagedCard("item_sword_of_dawn")}),
         [=](PoolBoard& b) {
             return GameAction{Equip{alice(b), packagedCard("item_sword_of_dawn"), {.targetUnit = b.squire}}};
         },
         Outcome::taken},
        {"item put on a unit not on the board", inHand({packagedCard("item_sword_of_dawn")}),
         [=](PoolBoard& b) {
             return GameAction{EquipNow{alice(b), packagedCard("item_sword_of_dawn"), "nobody"}};
         }},
        {"item put on the other seat's unit", inHand({packagedCard("item_sword_of_dawn")}),
         [=](PoolBoard& b) {
             return GameAction{EquipNow{alice(b), packagedCard("item_sword_of_dawn"), b.orc->instanceId}};
         }},
        {"item put on a unit its seat cannot see",
         both(inHand({packagedCard("item_sword_of_dawn")}), [](PoolBoard& b) { hideFoeAt(b, kOutsideZoneCell); }),
         [=](PoolBoard& b) {
             // The act names the hidden unit by its id instead of a cell. The dry run refuses here
             // too, in the same words as the act, so the outcome is a plain refusal.
             return GameAction{EquipNow{alice(b), packagedCard("item_sword_of_dawn"), "shade"}};
         }},
        {"item put on its seat's unit", inHand({packagedCard("item_sword_of_dawn")}),
         [=](PoolBoard& b) {
             return GameAction{EquipNow{alice(b), packagedCard("item_sword_of_dawn"), b.squire->instanceId}};
         },
         Outcome::taken},
        {"cast from an empty slot",
         {},
         [=](PoolBoard& b) {
             return GameAction{CastFromSocket{alice(b), 2}};
         }},
        {"socketed spell aimed at its own slot", socketed(2, packagedCard("spell_neutral_lumenar_severance")),
         [=](PoolBoard& b) {
             // The slot that holds the spell cannot also be its target.
             return GameAction{CastFromSocket{alice(b), 2, {.targetSocketOwner = b.casterSeat, .targetSocketSlot = 2}}};
         }},
        {"socketed unit card with no free cell", both(socketed(2, recruit()), fillZone),
         [=](PoolBoard& b) {
             return GameAction{CastFromSocket{alice(b), 2}};
         }},
        {"trap not in hand",
         {},
         [=](PoolBoard& b) {
             return GameAction{PlaceTrap{alice(b), packagedCard("trap_snare_net"), {9, 4}}};
         }},
        {"trap on the other seat's unit",
         both(inHand({packagedCard("trap_snare_net")}),
              [](PoolBoard& b) { b.state().getTile(kOrcCell)->type = TileType::grass; }),
         [=](PoolBoard& b) {
             // The orc is in plain view, so the dry run already refuses and the card is kept. The
             // tile is made grass so that terrain does not decide the answer.
             return GameAction{PlaceTrap{alice(b), packagedCard("trap_snare_net"), kOrcCell}};
         }},
        {"trap on an unseen unit",
         both(inHand({packagedCard("trap_snare_net")}), [](PoolBoard& b) { hideFoeAt(b, kOutsideZoneCell); }),
         [=](PoolBoard& b) {
             // The one placement whose failure costs something: the trap is spent on the unseen
             // unit, so the refusal must report that it takes the card.
             return GameAction{PlaceTrap{alice(b), packagedCard("trap_snare_net"), kOutsideZoneCell}};
         },
         Outcome::unseen, Price::card},
        {"trap on an unseen unit without its Flow",
         both(inHand({packagedCard("trap_snare_net")}),
              [](PoolBoard& b) {
                  hideFoeAt(b, kOutsideZoneCell);
                  b.caster().flow = 0;
              }),
         [=](PoolBoard& b) {
             // Compare the row above: with no Flow the trap is refused before its cell matters.
             // Both sides say the same, the card is kept and the hidden unit is not given away.
             return GameAction{PlaceTrap{alice(b), packagedCard("trap_snare_net"), kOutsideZoneCell}};
         }},
        {"trap on a free cell",
         both(inHand({packagedCard("trap_snare_net")}),
              [](PoolBoard& b) { b.state().getTile(kOutsideZoneCell)->type = TileType::grass; }),
         [=](PoolBoard& b) {
             return GameAction{PlaceTrap{alice(b), packagedCard("trap_snare_net"), kOutsideZoneCell}};
         },
         Outcome::taken},
        {"placement with no unit waiting",
         {},
         [=](PoolBoard& b) {
             // The hero was never put among the cards awaiting placement, so the cell does not
             // matter.
             return GameAction{PlaceAfterCast{alice(b), packagedCard("hero_jack_diamonds"), {9, 4}}};
         }},
        {"placement out of the zone where an unseen unit stands",
         both(waitingRecruit, [](PoolBoard& b) { hideFoeAt(b, kOutsideZoneCell); }),
         [=](PoolBoard& b) {
             // These rows mirror the summon rows for a card already cast: outside the zone is a
             // plain refusal, an unseen unit inside it is met by the act alone, and a free cell is
             // taken.
             return GameAction{PlaceAfterCast{alice(b), recruit(), kOutsideZoneCell}};
         }},
        {"placement on an unseen unit in the zone",
         both(waitingRecruit, [](PoolBoard& b) { hideFoeAt(b, kUnseenZoneCell); }),
         [=](PoolBoard& b) {
             return GameAction{PlaceAfterCast{alice(b), recruit(), kUnseenZoneCell}};
         },
         Outcome::unseen},
        {"placement on a free cell of the zone", waitingRecruit,
         [=](PoolBoard& b) {
             return GameAction{PlaceAfterCast{alice(b), recruit(), kFreeZoneCell}};
         },
         Outcome::taken},
        // ---- Sockets ----
        {"socketing a card not in hand",
         {},
         [=](PoolBoard& b) {
             return GameAction{Socket{alice(b), packagedCard("spell_black_046"), 0}};
         }},
        {"socketing into a filled slot",
         both(inHand({packagedCard("socket_white_076")}), socketed(0, packagedCard("socket_white_078"))),
         [=](PoolBoard& b) {
             // The card in hand differs from the one in slot 0, so the refusal is about the filled
             // slot and not about the card.
             return GameAction{Socket{alice(b), packagedCard("socket_white_076"), 0}};
         }},
        {"socketing into a free slot", inHand({packagedCard("socket_white_076")}),
         [=](PoolBoard& b) {
             return GameAction{Socket{alice(b), packagedCard("socket_white_076"), 1}};
         },
         Outcome::taken},
        {"toggling a slot that is not there",
         {},
         [=](PoolBoard& b) { return GameAction{ToggleSocket{.seat = alice(b), .slot = 7}}; }},
        {"toggling a continuous card", socketed(1, packagedCard("socket_white_076")),
         [=](PoolBoard& b) { return GameAction{ToggleSocket{.seat = alice(b), .slot = 1}}; }},
        {"scrapping an empty slot",
         {},
         [=](PoolBoard& b) {
             return GameAction{ScrapSocket{alice(b), 3}};
         }},
        {"scrapping a filled slot", socketed(3, packagedCard("socket_white_076")),
         [=](PoolBoard& b) {
             return GameAction{ScrapSocket{alice(b), 3}};
         },
         Outcome::taken},
        // ---- A unit's battle turn ----
        {"move in the main phase",
         {},
         [=](PoolBoard& b) {
             // Stopped by the phase, before any rule of moving. The rows that give the squire its
             // battle turn are the ones that get to those rules.
             return GameAction{Move{alice(b), b.squire->instanceId, {9, 4}}};
         }},
        {"move to a free cell in reach", squireTurn,
         [=](PoolBoard& b) {
             return GameAction{Move{alice(b), b.squire->instanceId, {8, 6}}};
         },
         Outcome::taken},
        {"move onto a cell where an unseen unit stands",
         both(squireTurn,
              [](PoolBoard& b) {
                  hideFoeAt(b, {8, 6});
              }),
         [=](PoolBoard& b) {
             // Unlike a summon or a trap, a move towards an unseen unit counts as taken by both
             // sides: the act must end without any refusal.
             return GameAction{Move{alice(b), b.squire->instanceId, {8, 6}}};
         },
         Outcome::taken},
        {"animated move in the main phase",
         {},
         [=](PoolBoard& b) {
             return GameAction{AnimatedMove{alice(b), b.squire->instanceId, {9, 4}}};
         }},
        {"animated move onto the other seat's unit", squireTurn,
         [=](PoolBoard& b) {
             // This refusal comes from the move's own rules, because the orc's cell is visibly
             // occupied. Without such a row the table would report the animated move as stopped at
             // a guard.
             return GameAction{AnimatedMove{alice(b), b.squire->instanceId, kOrcCell}};
         }},
        {"attack in the main phase",
         {},
         [=](PoolBoard& b) {
             return GameAction{Attack{alice(b), b.squire->instanceId, b.orc->instanceId}};
         }},
        {"attack on the foe beside the unit", squireTurn,
         [=](PoolBoard& b) {
             return GameAction{Attack{alice(b), b.squire->instanceId, b.orc->instanceId}};
         },
         Outcome::taken},
        {"attack on a unit its seat cannot see",
         both(squireTurn,
              [](PoolBoard& b) {
                  hideFoeAt(b, {8, 5});
              }),
         [=](PoolBoard& b) {
             // A target named by id is refused by the dry run as well, so nothing is left for the
             // act to discover.
             return GameAction{Attack{alice(b), b.squire->instanceId, "shade"}};
         }},
        {"strike at an upgrade in the main phase",
         {},
         [=](PoolBoard& b) {
             return GameAction{AttackTileUpgrade{alice(b), b.squire->instanceId, {9, 4}}};
         }},
        {"strike at a bush beside the unit",
         both(squireTurn, [](PoolBoard& b) { b.state().getTile(kBesideSquire)->upgrade = TileUpgrade::bush(); }),
         [=](PoolBoard& b) {
             // The bush is set on the tile directly, and the squire has its battle turn, so the
             // strike meets both its phase and its target.
             return GameAction{AttackTileUpgrade{alice(b), b.squire->instanceId, kBesideSquire}};
         },
         Outcome::taken},
        {"berserk turn in the main phase",
         {},
         [=](PoolBoard& b) {
             return GameAction{BerserkTurn{alice(b), b.squire->instanceId}};
         }},
        {"berserk turn of a unit that is not berserk", squireTurn,
         [=](PoolBoard& b) {
             // The squire has its turn, so the phase no longer stands in the way and the berserk
             // rule itself gives the refusal.
             return GameAction{BerserkTurn{alice(b), b.squire->instanceId}};
         }},
        {"ending a battle turn in the main phase",
         {},
         [=](PoolBoard& b) { return GameAction{EndBattleTurn{alice(b)}}; }},
        {"ending the unit's battle turn", squireTurn, [=](PoolBoard& b) { return GameAction{EndBattleTurn{alice(b)}}; },
         Outcome::taken},
        // ---- Battle abilities ----
        {"battle ability in the main phase",
         {},
         [=](PoolBoard& b) {
             return GameAction{UseBattleAbility{alice(b), b.squire->instanceId}};
         }},
        {"heal of the wounded squire", healer,
         [=](PoolBoard& b) {
             // The null card means that no discard is offered, as this ability needs none. The
             // cell aimed at is the wounded squire's.
             return GameAction{UseBattleAbility{alice(b), "healer", nullptr, kSquireCell}};
         },
         Outcome::taken},
        {"heal aimed at an empty cell", healer,
         [=](PoolBoard& b) {
             // A refused battle ability still writes its reason to the match log, hence the price
             // of one line. Nothing else may change.
             return GameAction{UseBattleAbility{alice(b), "healer", nullptr, Position{10, 5}}};
         },
         Outcome::refused, Price::logLine},
        {"heal aimed at a unit its seat cannot see",
         both(healer,
              [](PoolBoard& b) {
                  hideFoeAt(b, {10, 5});
              }),
         [=](PoolBoard& b) {
             // The same cell as the row before, now with a hidden unit on it. The dry run still
             // refuses, so the outcome is not "unseen".
             return GameAction{UseBattleAbility{alice(b), "healer", nullptr, Position{10, 5}}};
         },
         Outcome::refused, Price::logLine},
        {"heal with a Flow amount the ability does not ask", healer,
         [=](PoolBoard& b) {
             // The squire is a proper target here, so the surplus amount of 3 is the only reason
             // for the refusal.
             return GameAction{UseBattleAbility{alice(b), "healer", nullptr, kSquireCell, 3}};
         },
         Outcome::refused, Price::logLine},
        {"heal without its Flow", both(healer, [](PoolBoard& b) { b.caster().flow = 0; }),
         [=](PoolBoard& b) {
             return GameAction{UseBattleAbility{alice(b), "healer", nullptr, kSquireCell}};
         },
         Outcome::refused, Price::logLine},
        {"token without its discard", imp({}),
         [=](PoolBoard& b) {
             // The fodder is in the hand but not named in the act. The ability does not pick a
             // discard on its own.
             return GameAction{UseBattleAbility{alice(b), "imp", nullptr, Position{10, 6}}};
         },
         Outcome::refused, Price::logLine},
        {"token onto a unit its seat cannot see", imp([](PoolBoard& b) {
             hideFoeAt(b, {10, 6});
         }),
         [=](PoolBoard& b) {
             // With the discard named and the cell apparently free, the dry run agrees. The act
             // meets the shade and pays with a log line; the rest of the digest must stay equal.
             return GameAction{UseBattleAbility{alice(b), "imp", b.fodder, Position{10, 6}}};
         },
         Outcome::unseen, Price::logLine},
        {"token onto a free cell", imp({}),
         [=](PoolBoard& b) {
             return GameAction{UseBattleAbility{alice(b), "imp", b.fodder, Position{10, 6}}};
         },
         Outcome::taken},
        // ---- Activated abilities and items ----
        {"ability the unit does not have",
         {},
         [=](PoolBoard& b) {
             return GameAction{ActivateAbility{alice(b), b.squire->instanceId, 3}};
         }},
        {"discard ability without its card", trickster(false),
         [=](PoolBoard& b) {
             // The card is in the hand, but the act does not offer it. The last row of this
             // ability adds just that card and is taken.
             return GameAction{ActivateAbility{alice(b), "trickster", 0}};
         }},
        {"ability in the battle phase", trickster(true),
         [=](PoolBoard& b) {
             // The same act as the accepted one below, made during the unit's battle turn. The
             // phase is what refuses it.
             return GameAction{ActivateAbility{alice(b), "trickster", 0, std::nullopt, b.fodder}};
         }},
        {"discard ability with its card", trickster(false),
         [=](PoolBoard& b) {
             return GameAction{ActivateAbility{alice(b), "trickster", 0, std::nullopt, b.fodder}};
         },
         Outcome::taken},
        {"item use of an empty slot",
         {},
         [=](PoolBoard& b) {
             return GameAction{UseItem{alice(b), b.squire->instanceId, 0}};
         }},
        {"unequipping an empty slot",
         {},
         [=](PoolBoard& b) {
             return GameAction{UnequipItem{alice(b), b.squire->instanceId, 0}};
         }},
        {"demolishing what is not a wall",
         {},
         [=](PoolBoard& b) {
             // The squire belongs to the seat, so the refusal is about what it is. The next row
             // asks for a unit of the other seat.
             return GameAction{DemolishWall{alice(b), b.squire->instanceId}};
         }},
        {"demolishing the other seat's unit",
         {},
         [=](PoolBoard& b) {
             return GameAction{DemolishWall{alice(b), b.orc->instanceId}};
         }},
        // ---- The turn and the hand ----
        {"ending the other seat's phase", {}, [](PoolBoard& b) { return GameAction{EndPhase{b.opponentSeat}}; }},
        {"ending its own main phase before its loop waits for the end",
         {},
         [=](PoolBoard& b) { return GameAction{EndPhase{alice(b)}}; }},
        {"ending its own main phase",
         [](PoolBoard& b) { GameManagerProbe::awaitMainPhaseEnd(GameManagerProbe::turns(b.game)); },
         [=](PoolBoard& b) { return GameAction{EndPhase{alice(b)}}; }, Outcome::taken},
        {"ending its own main phase while the hand-limit discard is open",
         [](PoolBoard& b) { GameManagerProbe::openHandLimitDiscard(GameManagerProbe::turns(b.game)); },
         [=](PoolBoard& b) { return GameAction{EndPhase{alice(b)}}; }},
        {"mulligan answer out of its phase",
         {},
         [=](PoolBoard& b) {
             return GameAction{MulliganDone{alice(b), true}};
         }},
        {"a second redraw",
         [](PoolBoard& b) {
             b.state().phase = GamePhase::mulligan;
             // The redraw is marked as used, which blocks another one. The row about keeping the
             // hand sets the same mark and is taken, so the mark limits redrawing alone.
             b.caster().mulliganUsed = true;
         },
         [=](PoolBoard& b) {
             return GameAction{MulliganDone{alice(b), true}};
         }},
        {"a redraw without its Flow",
         [](PoolBoard& b) {
             b.state().phase = GamePhase::mulligan;
             // The redraw is still unused here, so its cost in Flow is what fails.
             b.caster().flow = 0;
         },
         [=](PoolBoard& b) {
             return GameAction{MulliganDone{alice(b), true}};
         }},
        {"keeping the hand a second time",
         [](PoolBoard& b) {
             b.state().phase = GamePhase::mulligan;
             b.caster().mulliganUsed = true;
         },
         [=](PoolBoard& b) {
             return GameAction{MulliganDone{alice(b), false}};
         },
         Outcome::taken},
        {"mulligan ended out of its phase", {}, [=](PoolBoard& b) { return GameAction{EndMulligan{alice(b)}}; }},
        {"discard under the hand limit",
         {},
         [=](PoolBoard& b) {
             return GameAction{Discard{alice(b), {b.fodder}}};
         }},
        {"discard down to the hand limit",
         [](PoolBoard& b) { b.caster().hand.assign(PlayerState::kHandLimit + 1, b.fodder); },
         [=](PoolBoard& b) {
             // The hand is one card over the limit, so a single discard brings it to the limit
             // exactly.
             return GameAction{Discard{alice(b), {b.fodder}}};
         },
         Outcome::taken},
        {"discard by position under the hand limit",
         {},
         [=](PoolBoard& b) {
             return GameAction{DiscardAt{alice(b), {0}}};
         }},
        {"discarding a card that is not there",
         {},
         [=](PoolBoard& b) {
             // The hand holds one card, so position 9 is past its end and must be refused, not
             // read.
             return GameAction{DiscardChosen{alice(b), 9}};
         }},
        {"discarding a card by choice",
         {},
         [=](PoolBoard& b) {
             // A discard by choice is taken with a hand of one card, although the limit discard
             // refuses the same hand.
             return GameAction{DiscardChosen{alice(b), 0}};
         },
         Outcome::taken},
        {"standby ended out of its phase", {}, [=](PoolBoard& b) { return GameAction{EndStandby{alice(b)}}; }},
        {"standby ended when it does not wait", inPhase(GamePhase::standbyPhase),
         [=](PoolBoard& b) { return GameAction{EndStandby{alice(b)}}; }},
        {"abandoning a match that is over", inPhase(GamePhase::gameOver),
         [=](PoolBoard& b) {
             return GameAction{Abandon{alice(b), "gone"}};
         }},
        {"abandoning a running match",
         {},
         [=](PoolBoard& b) {
             // Abandoning is allowed in the middle of a running match and has no phase to wait
             // for. Only a match already over refuses it.
             return GameAction{Abandon{alice(b), "gone"}};
         },
         Outcome::taken},
        // ---- Set-up ----
        {"champion placed out of set-up",
         {},
         [=](PoolBoard& b) {
             return GameAction{PlaceChampion{alice(b), {14, 7}}};
         }},
        {"champion placed when the castle is due", inSetup(SetupSubPhase::placeCastle),
         [=](PoolBoard& b) {
             // The phase is right but the step is not: set-up asks for the castle now, so a free
             // cell does not help.
             return GameAction{PlaceChampion{alice(b), kFreeZoneCell}};
         }},
        {"champion placed where it already stands", inSetup(SetupSubPhase::placeChampion),
         [=](PoolBoard& b) {
             return GameAction{PlaceChampion{alice(b), b.caster().champion->position}};
         }},
        {"champion placed on a free cell of its base",
         both(inSetup(SetupSubPhase::placeChampion),
              [](PoolBoard& b) {
                  // The champion is known to the board and to its player, so both are cleared.
                  // Leaving either one would have the rule find a champion already placed.
                  b.state().removeUnit(b.caster().champion);
                  b.caster().champion = nullptr;
              }),
         [=](PoolBoard& b) {
             return GameAction{PlaceChampion{alice(b), kFreeZoneCell}};
         },
         Outcome::taken},
        {"castle placed out of set-up",
         {},
         [=](PoolBoard& b) {
             return GameAction{PlaceCastle{alice(b), {14, 7}}};
         }},
        {"castle placed before the champion", inSetup(SetupSubPhase::placeChampion),
         [=](PoolBoard& b) {
             return GameAction{PlaceCastle{alice(b), kFreeZoneCell}};
         }},
        {"a second castle", inSetup(SetupSubPhase::placeCastle),
         [=](PoolBoard& b) {
             // The prepared board already has the caster's castle. The step and the cell are both
             // right, so the second castle is what gets refused.
             return GameAction{PlaceCastle{alice(b), kFreeZoneCell}};
         }},
        // ---- Responses and the play on show ----
        {"response with no window",
         {},
         [=](PoolBoard& b) {
             return GameAction{UseResponse{alice(b), 0}};
         }},
        {"response without the target its effect asks for", openResponseWindow,
         [=](PoolBoard& b) {
             return GameAction{UseResponse{alice(b), 0}};
         }},
        {"response aimed at the other seat's unit", openResponseWindow,
         [=](PoolBoard& b) {
             // Heal asks for an allied unit, so the orc is turned down although the window and the
             // index are right.
             return GameAction{UseResponse{alice(b), 0, b.orc->instanceId}};
         }},
        {"response aimed at its seat's unit", openResponseWindow,
         [=](PoolBoard& b) {
             return GameAction{UseResponse{alice(b), 0, b.squire->instanceId}};
         },
         Outcome::taken},
        {"response aimed at a unit its seat cannot see",
         both(openResponseWindow, [](PoolBoard& b) { hideFoeAt(b, kOutsideZoneCell); }),
         [=](PoolBoard& b) {
             return GameAction{UseResponse{alice(b), 0, "shade"}};
         }},
        {"passing with no window", {}, [=](PoolBoard& b) { return GameAction{PassPriority{alice(b)}}; }},
        {"passing with priority", openResponseWindow, [=](PoolBoard& b) { return GameAction{PassPriority{alice(b)}}; },
         Outcome::taken},
        {"resolving with nothing shown", {}, [=](PoolBoard& b) { return GameAction{ResolveActivation{alice(b)}}; }},
        {"resolving a summon whose cell was taken meanwhile",
         both(summonShown,
              [](PoolBoard& b) {
                  // The summon was accepted while its cell was free, and the squatter arrives
                  // before it resolves. Resolving is then refused by both sides, and the refusal
                  // reports that the card is lost.
                  placeUnit(b, makeUnitCard({.name = "Squatter"}), "squatter", b.casterSeat, kFreeZoneCell);
              }),
         [=](PoolBoard& b) { return GameAction{ResolveActivation{alice(b)}}; }, Outcome::refused, Price::card},
        {"resolving a summon", summonShown, [=](PoolBoard& b) { return GameAction{ResolveActivation{alice(b)}}; },
         Outcome::taken},
    };
}

// The same act made by the other seat.
GameAction byTheOtherSeat(GameAction action) {
    // Works on a copy, so the caller's act keeps its seat. The visitor needs a seat member in each
    // kind of the variant, and a kind without one would not compile.
    std::visit([](auto& kind) { kind.seat = opponentOf(kind.seat); }, action);
    return action;
}

// What the act came to: its refusal, else the refusal its sequence ended with, if any.
struct Played {
    // Empty when the act was taken and finished without a refusal.
    std::optional<std::string> outcome;
    bool refusalTakes = false;
    // True when apply itself refused. An act that was accepted and failed later has an outcome but
    // leaves this false.
    bool refusedAtOnce = false;
    // Filled in only for an immediate refusal. One that comes later keeps the default and so
    // counts as a refusal by rule.
    RefusalKind kind = RefusalKind::rule;
};

Played play(GameManager& game, const GameAction& action) {
    ActionResult result = game.apply(action);
    Played played;
    // What is needed from the result is copied first, because finishing the act moves the result
    // away.
    played.refusalTakes = result.refusalTakes;
    played.refusedAtOnce = result.refusal.has_value();
    if (result.refusal)
        played.kind = result.refusal->kind;
    // Plays an act that takes time to its end, so a refusal that shows up on the way is still
    // caught.
    played.outcome = runTask(ActionResult::finish(std::move(result)));
    return played;
}

// Turns an accepted act into text, so that both answers can be compared and printed in the same
// form.
std::string answer(const std::optional<std::string>& refusal) {
    return refusal.value_or("(taken)");
}

// What a refused act must leave as it was: the match, with or without its log, and the play on display.
std::string snapshotOf(const GameManager& game, bool withLog = true) {
    // The log can be left out for refusals that are allowed to write to it. The play on show is
    // added because it belongs to the game and not to the match state.
    return matchDigest(game.state(), withLog) + "shown " +
           std::to_string(game.activations().currentActivation().has_value()) + "\n";
}

// The dry run and the act agree on the act; a refusal changes nothing but its price.
void expectAgreement(PoolBoard& board, const GameAction& action, Outcome outcome, Price price,
                     std::array<bool, std::variant_size_v<GameAction>>* reachesRule = nullptr) {
    // All three records are taken before the dry run, so a change made by check is caught as well
    // as one made by the act.
    const std::string before = snapshotOf(board.game);
    const std::string beforeWithoutLog = snapshotOf(board.game, false);
    const std::size_t logLines = board.game.state().log.size();
    const std::optional<ActionRefusal> checked = board.game.check(action);
    // Compared before the act is played. Afterwards it would be impossible to tell which of the
    // two had changed the match.
    EXPECT_EQ(snapshotOf(board.game), before) << "the dry run changed the match";
    const Played played = play(board.game, action);

    switch (outcome) {
        case Outcome::refused:
            EXPECT_TRUE(played.outcome.has_value()) << "taken";
            EXPECT_EQ(answer(checked ? std::optional(checked->reason) : std::nullopt), answer(played.outcome));
            // A rule that both sides share must stop the act at the door. Being refused halfway
            // would mean that the dry run and the door ask different questions.
            EXPECT_TRUE(played.refusedAtOnce) << "refused only once it ran: " << answer(played.outcome);
            // Both must have refused before their kinds can be compared; otherwise there is no
            // dry-run refusal to read.
            if (checked && played.refusedAtOnce) {
                EXPECT_EQ(checked->kind, played.kind);
            }
            break;
        case Outcome::taken:
            // The reason is streamed only when the check fails, and then the refusal is present,
            // so reading it is valid.
            EXPECT_FALSE(checked) << checked->reason;
            EXPECT_FALSE(played.outcome) << *played.outcome;
            break;
        case Outcome::unseen:
            EXPECT_FALSE(checked) << checked->reason;
            // Requires the exact words for an unseen occupant. Any other refusal here would be one
            // the dry run ought to have given too.
            EXPECT_EQ(played.outcome, std::string(kUnseenOccupantRefusal));
            break;
    }
    // An accepted act has passed its own rules, and so has reached them. A refusal counts only
    // when its kind is a rule, so a row stopped by a guard does not mark its act as covered.
    if (reachesRule && (!played.outcome || played.kind == RefusalKind::rule))
        (*reachesRule)[action.index()] = true;
    // What follows is about the price of a refusal; an accepted act is expected to change the
    // match.
    if (!played.outcome)
        return;
    // Checked for every refusal. For the price of a card this flag is the whole test, since the
    // match is bound to differ afterwards.
    EXPECT_EQ(played.refusalTakes, price == Price::card);
    if (price == Price::none) {
        EXPECT_EQ(snapshotOf(board.game), before);
    } else if (price == Price::logLine) {
        // Asserted so that a log without the new line ends the check here, before its last entry
        // is read.
        ASSERT_EQ(board.game.state().log.size(), logLines + 1);
        // The line must be the refusal itself, word for word, and with the log left out the match
        // must be as it was.
        EXPECT_EQ(board.game.state().log.back(), *played.outcome);
        EXPECT_EQ(snapshotOf(board.game, false), beforeWithoutLog);
    }
}

TEST(DoorAgreement, TheDryRunAnswersAsTheDoorForEveryKindOfAct) {
    // Declared outside the loop so that the clock outlives each board built on it.
    VirtualTime time;
    // Both arrays are indexed by the kind's place in the variant and sized from it, so a new kind
    // gets its own entry, which stays false until a row fills it.
    std::array<bool, std::variant_size_v<GameAction>> covered{};
    std::array<bool, std::variant_size_v<GameAction>> reachesRule{};
    for (const DoorRow& row : doorRows()) {
        SCOPED_TRACE(row.name);
        PoolBoard board{time.clock(), Player::player1};
        // Dealt before the row's own preparation, so a row that needs another hand simply replaces
        // it. Rows without preparation rely on this one card.
        board.caster().hand = {board.fodder};
        if (row.arrange)
            row.arrange(board);
        // Built after the preparation, because some acts read what it leaves behind, such as the
        // champion's position.
        const GameAction action = row.act(board);
        // Marks the kind as present in the table. Whether it gets past the guards is recorded
        // separately by expectAgreement, so the two failures below say different things.
        covered[action.index()] = true;
        expectAgreement(board, action, row.outcome, row.price, &reachesRule);
    }
    for (std::size_t index = 0; index < covered.size(); ++index)
        EXPECT_TRUE(covered[index]) << "no row for the act kind at index " << index << " of GameAction";
    // The end of the mulligan has no rule beyond its phase.
    reachesRule[GameAction(game_action::EndMulligan{}).index()] = true;
    for (std::size_t index = 0; index < reachesRule.size(); ++index)
        EXPECT_TRUE(reachesRule[index]) << "no row reaches the own rules of the act kind at index " << index;
}

// Every row's act, made by the seat that does not act now or made once the match is over, is answered alike
// by the dry run and the door, and changes nothing when refused.
TEST(DoorAgreement, TheWrongSeatAndAMatchThatIsOverMeetTheSameAnswers) {
    VirtualTime time;
    for (const DoorRow& row : doorRows()) {
        // Each variant gets its own board, since playing the act in one could change what the
        // other starts from.
        for (const bool over : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (over ? ", after the match is over" : ", by the other seat"));
            PoolBoard board{time.clock(), Player::player1};
            board.caster().hand = {board.fodder};
            if (row.arrange)
                row.arrange(board);
            GameAction action = row.act(board);
            if (over) {
                // Set after the preparation, which may choose a phase of its own, and after the
                // act is built. The end of the match must then outrank every other reason, even
                // for acts that were wrong already.
                board.state().phase = GamePhase::gameOver;
                EXPECT_EQ(board.game.check(action)->reason, "The match is over");
                expectAgreement(board, action, Outcome::refused, Price::none);
                continue;
            }
            // Out of its turn the other seat is refused, but for what it may do at any time.
            action = byTheOtherSeat(action);
            // The expected outcome is taken from the dry run, so this proves agreement and not
            // which answer is right. An act that passes the dry run must also finish without a
            // refusal, and a refused one must cost neither a card nor a log line.
            expectAgreement(board, action, board.game.check(action) ? Outcome::refused : Outcome::taken, Price::none);
        }
    }
}

}  // namespace
}  // namespace quorvane::testing
