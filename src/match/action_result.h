#pragma once

#include <optional>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>

namespace quorvane {

// Why the match facade refused an action. The kinds the facade checks itself before any rule runs are
// named; a refusal of the rules that apply the action is `rule`.
enum class RefusalKind {
    noMatch,      // no match has been set up
    notYourTurn,  // another seat acts now (its Flow is not the acting seat's to spend)
    wrongPhase,   // not in the phase this kind of action belongs to
    unknownUnit,  // no unit with that id is on the board
    notYourUnit,  // the unit belongs to another seat
    notThisUnitsTurn,
    alreadyActed,    // the unit has already attacked, or moved, in this battle turn
    outOfReach,      // the cell is not one the unit can reach
    outOfRange,      // the target is not one the unit can attack
    notInHand,       // the card is not a free card of the seat's hand
    emptySocket,     // the seat's socket slot holds no card
    nothingToPlace,  // no summon of the seat waits for its unit to be placed
    rule,            // the rules that apply the action refused it
};

// How the door judges a cell where a unit stands that the acting seat could not see: as the board is (an
// act that is carried out meets the unit there), or as the seat knows the board (the dry run of
// `GameManager::check`, whose answer must not tell where such a unit stands).
enum class Judged { onTheBoard, asTheSeatKnows };

struct ActionRefusal {
    RefusalKind kind = RefusalKind::rule;
    std::string reason;  // the text players and peers are shown
};

// What `GameManager::apply` did with an action: refused it (and changed nothing, unless `refusalTakes`
// says otherwise), or applied it. An action that plays out over time (an attack, a battle ability, an attack
// on a tile upgrade) passed the facade's checks and runs as `sequence`, which ends with the refusal of the
// sequence's own rules, if any.
struct ActionResult {
    using Sequence = QCoro::Task<std::optional<std::string>>;

    std::optional<ActionRefusal> refusal;
    std::optional<Sequence> sequence;
    // A refusal the rules still exact a price for (a refused cast from a socket loses its card): every copy
    // of the match must hear of the act, and refuses it alike.
    bool refusalTakes = false;

    static ActionResult refused(RefusalKind kind, std::string reason) {
        return ActionResult{ActionRefusal{kind, std::move(reason)}, std::nullopt};
    }
    // A refusal text of the rules, or success.
    static ActionResult fromRules(std::optional<std::string> reason) {
        if (!reason)
            return {};
        return refused(RefusalKind::rule, std::move(*reason));
    }
    static ActionResult running(Sequence sequence) { return ActionResult{std::nullopt, std::move(sequence)}; }

    bool applied() const { return !refusal.has_value(); }
    // The refusal's text, or none when the action was applied.
    std::optional<std::string> error() const {
        return refusal ? std::optional<std::string>(refusal->reason) : std::nullopt;
    }
    // The refusal's text, or the outcome of the sequence when there is one (none at once when there is not).
    static Sequence finish(ActionResult result) {
        if (result.refusal)
            co_return result.refusal->reason;
        if (result.sequence)
            co_return co_await std::move(*result.sequence);
        co_return std::nullopt;
    }
};

}  // namespace quorvane
