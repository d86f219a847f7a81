#pragma once

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <QWidget>

#include "model/game_enums.h"
#include "model/socketed_card.h"
#include "ui/game/socket_slot_state.h"

namespace quorvane {

struct CardModel;
class SocketSlotTile;
struct PlayerState;

// One player's five socket slots in the player panel: a header with the occupied count and the row of
// tiles, sized from the box the panel offers. The zone decides which action each tile gets; the
// actions absent on the opponent's side are simply empty.
class SocketZonesWidget : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        bool isOpponent = false;
        bool isPlayer2 = false;
        GamePhase phase = GamePhase::mainPhase;
        bool isCurrentTurn = false;
        // The own slots whose socketed card's CAST would be lit now: their tiles show it.
        std::set<int> castableSlots;
        std::function<void(int)> onEmptySlotTap;
        std::function<void(int)> onToggleEnabled;
        std::function<void(std::shared_ptr<const CardModel>, std::string)> onCardTap;
        std::function<void(int, QRectF)> onSelectForCast;
        bool isSocketTargeting = false;
        std::set<int> validSocketTargets;
        std::function<void(int)> onTargetTap;
        bool isDualSocketTargeting = false;
        std::set<int> validDualSocketTargets;
        std::set<int> selectedDualSocketTargets;
        std::function<void(int)> onDualTargetTap;
    };

    explicit SocketZonesWidget(QWidget* parent = nullptr);

    // A new build from the player's slots; the tiles keep their places (and a running severance).
    void setPlayer(const PlayerState& player, Inputs inputs);

    SocketSlotTile* tile(int slot) const { return tiles_[static_cast<std::size_t>(slot)]; }
    const SocketZoneLayout& zoneLayout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTiles();
    void buildTiles();

    // What the last build read of the player.
    std::array<std::optional<SocketedCard>, 5> sockets_;
    std::string playerName_;
    Inputs inputs_;
    SocketZoneLayout layout_;
    std::array<SocketSlotTile*, 5> tiles_{};
};

}  // namespace quorvane
