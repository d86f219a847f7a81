#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/json.h"
#include "model/game_enums.h"
#include "model/position.h"

namespace quorvane {

struct CardModel;
struct ChainLink;
struct EffectResolutionResult;
class UnitOnBoard;

// What an effect resolver tells and asks the one object that wires it into a match, given to the resolver
// at its construction. Each default is what the resolver does when nobody listens.
class ResolverListener {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;
    using CardRef = std::shared_ptr<const CardModel>;

    ResolverListener() = default;
    ResolverListener(const ResolverListener&) = delete;
    ResolverListener& operator=(const ResolverListener&) = delete;
    virtual ~ResolverListener() = default;

    // Every log line, already prefixed with "[EffectResolver] ".
    virtual void resolverLog(const std::string& /*line*/) {}
    virtual void effectResolved(const ChainLink& /*link*/, const EffectResolutionResult& /*result*/) {}
    // A notice shown at the cell: the card, the text, the pop-up settings (may be none) and the seat.
    virtual void specialNotification(const CardRef& /*card*/, Position /*cell*/, const std::string& /*text*/,
                                     const std::optional<Json>& /*popup*/, Player /*seat*/) {}
    // The match's death path for a unit an action brought to 0 HP or below, with the unit that dealt the
    // blow (null when none did); false when there is none, and the unit simply leaves the board.
    virtual bool defeatUnit(const UnitRef& /*unit*/, const UnitRef& /*killer*/) { return false; }
};

}  // namespace quorvane
