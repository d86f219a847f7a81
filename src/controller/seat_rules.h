#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/card_model.h"
#include "model/game_action.h"
#include "model/game_enums.h"
#include "model/position.h"
#include "model/unit_on_board.h"
#include "rules/activated_ability_system.h"
#include "rules/battle_ability.h"
#include "rules/battle_ability_system.h"

namespace quorvane {

class GameManager;
class GameState;
struct MatchViewParts;

// The rules' questions a screen asks (`MatchView::rules()`): what a card costs, whether it can be played,
// where a unit may move or attack, the set-up cells. They are answered from the match for the viewed
// seat; the match itself is never handed out.
// Holds the view's parts, as the view does, so it outlives the view it was taken from.
class SeatRules {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;

    explicit SeatRules(const MatchViewParts& parts);

    // The seat whose cards the questions are about: the viewer, or under a spectator's show-all the seat
    // whose turn it is.
    Player viewedSeat() const;
    // What the card costs the viewed seat now.
    int costOf(const CardModel& card) const;
    // Why casting the hand card would be refused now, in the words the person is then told (nothing to aim
    // at, or the match's own refusal: Flow, phase, the last spell still resolving, ...): the one rule of the
    // cast (`planCast`); none when the press would ask for a target the match takes or play the card.
    std::optional<std::string> castRefusal(const std::shared_ptr<const CardModel>& card) const;
    // The same for casting the viewed seat's socketed card in `slot` (`planSocketCast`), kept between rebuilds
    // while nothing the plan reads has moved (`SocketCastMemo`).
    std::optional<std::string> socketCastRefusal(int slot) const;
    // While a played card is on show a press of a card's buttons does nothing: "Wait until the card being
    // played resolves"; none otherwise.
    std::optional<std::string> waitForShownCard() const;
    // Why the person's CAST (TRIBUTE, SET TRAP) of the hand card is greyed now, in the words it shows: the
    // card on show, else `castRefusal`. The hand's glow asks the same.
    std::optional<std::string> castButtonRefusal(const std::shared_ptr<const CardModel>& card) const;
    // The same for the CAST of the socketed card in `slot`: the card on show, else `socketCastRefusal`. The
    // socket tile's border asks the same.
    std::optional<std::string> socketCastButtonRefusal(int slot) const;
    // Why socketing the hand card (face up when asked) would be refused now: no empty slot, or the match's
    // refusal of the socket into the first empty slot.
    std::optional<std::string> socketRefusal(const std::shared_ptr<const CardModel>& card, bool faceUp) const;
    // Why playing the card with these sacrifices (from the hand, or from the socket slot that holds it)
    // would be refused now, as the match refuses it (no cell left for the unit among them).
    std::optional<std::string> tributeRefusal(const std::shared_ptr<const CardModel>& card,
                                              const std::vector<UnitRef>& picks) const;
    // Why using the item in the unit's slot would be refused now, as the match refuses it.
    std::optional<std::string> itemUseRefusal(const UnitRef& unit, std::int64_t slot) const;
    // The cells where the viewed seat may place the unit card (its anchors).
    std::vector<Position> placementCells(const CardModel& card) const;
    // A possessed item that one of the viewed seat's units already carries.
    bool isEquipped(const CardModel& card) const;
    // The viewed seat may play the card from its hand now: its main phase and turn, not an item already
    // carried, its CAST not greyed (`castButtonRefusal`), and no card waiting for its cell.
    bool canPlay(const std::shared_ptr<const CardModel>& card) const;

    // Where the unit may move; the units it may attack; the tile upgrades it may attack.
    std::vector<Position> moveCells(const UnitRef& unit) const;
    std::vector<UnitRef> attackTargetsOf(const UnitRef& unit) const;
    std::vector<Position> attackableUpgradeCells(const UnitRef& unit) const;
    // Why the acting unit's MOVE is greyed now, in the words it shows: a building, a unit that has moved or
    // acted, one that cannot move this turn, or no cell to move to; none when it may move.
    std::optional<std::string> moveRefusal(const UnitRef& unit) const;
    // Why its ATTACK (or ATTACK... of several kinds) is greyed now: it has attacked or acted, it cannot
    // attack, or no enemy is in reach of any of its kinds; none when it may attack.
    std::optional<std::string> attackRefusal(const UnitRef& unit) const;
    // The unit's battle ability, if it has one, and whether it may use it now.
    std::optional<BattleAbility> battleAbilityOf(const UnitRef& unit) const;
    BattleAbilityCheckResult battleAbilityCheck(const UnitRef& unit) const;
    // The cells a line ability of the unit aimed at `clicked` strikes.
    std::vector<Position> abilityLineCells(const UnitOnBoard& unit, const BattleAbility& ability,
                                           Position clicked) const;
    // Whether the unit may use its activated ability of that index now, and why not, as the match answers
    // the use (a token's use with the first cell it may take).
    AbilityCheckResult activatedAbilityCheck(const UnitOnBoard& unit, std::size_t index) const;

    // The step of the set-up and the cells where the seat setting up may place its champion or castle
    // (none past the set-up).
    SetupSubPhase setupSubPhase() const;
    std::vector<Position> setupCells() const;
    // The battle turn that runs (from 0) and how many the battle has.
    int battleTurnIndex() const;
    std::size_t battleTurnCount() const;

private:
    // The match's answer to the viewed seat's act, as words.
    std::optional<std::string> doorRefusal(const GameAction& action) const;
    const GameManager& manager() const;
    const GameState& game() const;

    const MatchViewParts& parts_;
};

}  // namespace quorvane
