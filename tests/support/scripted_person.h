#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controller/unified_game_controller.h"

namespace quorvane::testing {

// One answer of the scripted person: what to do, not how. A driver carries it out, by controller calls
// or by clicks on the game screen.
struct PersonDecision {
    enum class Kind {
        keepHand,            // the opening hand is kept
        tapCell,             // a click on `cell` (set-up, placement and every board targeting mode)
        castCard,            // the hand card at `index` is played
        socketCard,          // the hand card at `index` goes face down into socket `slot`
        placeTrap,           // the trap card at `index` is set on `cell`
        useUnitAbility,      // `unit`'s activated ability `index` (a discard cost paid with hand card `indices[0]`)
        useItem,             // `unit`'s item in slot `slot`
        useBattleAbility,    // the acting `unit`'s battle ability
        chooseAbilityCost,   // `index` Flow for the variable cost
        confirmTribute,      // the chosen tribute is paid
        confirmDiscardCost,  // the hand cards at `indices` pay the card's discard cost
        pickSocket,          // socket `slot` of `owner` is the card's target
        pickDualSocket,      // one more of the two sockets of `owner`, `slot`
        cancelMode,          // the open targeting or selection mode is given up
        discardToHandLimit,  // the hand cards at `indices` go
        dismissPoker,        // the poker hand is let close without picks
        pickPoker,           // the cards at `indices` of the person's poker hand are kept, in that order
        continueStandby,     // CONTINUE of a standby phase held open
        passResponse,        // PASS in a response window
        move,                // the acting `unit` moves to `cell`
        attack,              // the acting `unit` attacks what stands on `cell`
        wait,                // the acting unit waits
        endTurn,             // the main phase ends
    };
    Kind kind = Kind::endTurn;
    Position cell;
    int index = 0;
    int slot = 0;
    Player owner = Player::player1;
    UnitRef unit;
    std::vector<int> indices;
    // An attack of a unit with several kinds of attack names its kind (the first that reaches).
    std::optional<std::string> manifest;
};

// The name of a decision's kind, for logs and failure messages.
std::string decisionName(PersonDecision::Kind kind);

// A person playing one seat of a match (seat 1 unless told otherwise) against the computer: after each slice
// of time it looks at what the controller shows and decides at most one thing for its seat. It keeps its hand, places
// champion and castle on the first offered cells, plays each affordable hand card once a turn (traps next to its units,
// sockets into the first empty slot), uses its units' activated abilities and the items they carry, answers every
// targeting mode with the first candidate, and in the battle phase tries a unit's battle ability once, then attacks
// what is in reach, marches on the nearest enemy or waits. It passes response windows, continues held standby phases,
// discards the first cards to the hand limit, keeps the last three cards of a poker hand it wins and lets any other
// poker hand close. Deterministic: the same match gives the same decisions.
class ScriptedPerson {
public:
    // The plays it makes; one left out is skipped (a card is not played, an ability not used) or, for
    // socket targeting, given up when its mode opens.
    struct Plays {
        bool traps = true;
        bool sockets = true;
        bool socketTargeting = true;
        bool activatedAbilities = true;
        bool battleAbilities = true;
        bool discardCosts = true;
        bool items = true;
        // A won poker gambit keeps the three cheapest cards (else the last three of the five).
        bool cheapestGambitPicks = false;
    };

    ScriptedPerson() = default;
    explicit ScriptedPerson(Plays plays, Player seat = Player::player1) : plays_(plays), seat_(seat) {}

    Player seat() const { return seat_; }

    // The next thing to do, or none (nothing to answer now, or the screen is busy).
    std::optional<PersonDecision> decide(const UnifiedGameController& c);

    // How often each targeting or selection mode was answered, by mode name.
    const std::map<std::string, int>& modesAnswered() const { return modes_; }

private:
    std::optional<PersonDecision> answerMode(const UnifiedGameController& c);
    std::optional<PersonDecision> setUp(const UnifiedGameController& c) const;
    std::optional<PersonDecision> mainPhase(const UnifiedGameController& c);
    std::optional<PersonDecision> playCard(const UnifiedGameController& c, int index);
    std::optional<PersonDecision> battleTurn(const UnifiedGameController& c);
    PersonDecision answered(const std::string& mode, PersonDecision decision);

    Plays plays_;
    Player seat_ = Player::player1;
    int turnSeen_ = -1;
    int stuck_ = 0;
    std::set<const CardModel*> cardsTried_;
    std::set<std::pair<std::string, int>> abilitiesTried_;
    std::set<std::pair<std::string, std::int64_t>> itemsTried_;
    std::set<std::string> battleTries_;
    std::map<std::string, int> modes_;
};

// Carries out decisions through the controller's public operations. A tap or a battle ability is awaited
// before carryOut returns, or, when the driver is `detached`, left running as the program would leave it
// (no nested event loop: for a driver inside a program's own event loop).
class ControllerPersonDriver {
public:
    explicit ControllerPersonDriver(UnifiedGameController& controller, bool detached = false)
        : c_(controller), detached_(detached) {}
    void carryOut(const PersonDecision& decision);

private:
    void tap(Position cell);
    void run(QCoro::Task<void> task);

    UnifiedGameController& c_;
    bool detached_;
};

// The kinds of play in the actions the controller sent for seat 1 ("summon", "place_trap", ...).
std::map<std::string, int> countActions(const std::vector<GameMessage>& sent);

}  // namespace quorvane::testing
