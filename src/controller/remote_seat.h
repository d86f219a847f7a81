#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "model/game_enums.h"

namespace quorvane {

class UnitOnBoard;

// The seat the network peer plays, as the match controller sees it: the remote player applies the
// peer's actions through the match facade and returns from each wait once the peer's main phase or unit
// turn is over. The controller bounds both waits itself (a silent peer never stalls the match).
class RemoteSeat {
public:
    virtual ~RemoteSeat() = default;

    virtual Player remotePlayer() const = 0;
    // Returns once the peer's "end_phase" has been applied (at once when it arrived earlier).
    virtual QCoro::Task<void> processRemoteMainPhase() = 0;
    // Returns once the peer's action that ends this unit's battle turn has been applied.
    virtual QCoro::Task<void> processRemoteBattleUnit(std::shared_ptr<UnitOnBoard> unit) = 0;
    // The picks the peer sent for its seat's win of a poker gambit, in the order its gambits came: at once
    // when they came earlier; none when the wait is released.
    virtual QCoro::Task<std::optional<std::vector<int>>> gambitPicks() { co_return std::nullopt; }
    // Releases every wait: the match with the peer is over.
    virtual void dispose() {}
};

}  // namespace quorvane
