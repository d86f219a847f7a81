#pragma once

#include <array>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "controller/match_view.h"
#include "controller/socket_input.h"
#include "model/game_enums.h"

namespace quorvane {

struct AIPersonality;
class FlowDisplay;
class PlayerInfoCard;
class ScrapPileDialog;
class SocketZonesWidget;
struct PlayerState;

// The column beside the board: player 2's card, Flow and sockets above, player 1's sockets, Flow and card
// below, whoever the viewer is. Sockets show from 200 px of height on, Flow strips from 250 px; each
// block reads its side's state on
// every refresh and hands taps to the person's socket and targeting operations. The scrap pile
// dialog opens over `overlayParent`.
class PlayerPanel : public QWidget {
    Q_OBJECT

public:
    PlayerPanel(MatchView view, SocketInput& input, QWidget* overlayParent, QWidget* parent = nullptr);

    void refresh();

    PlayerInfoCard* card(bool player2) const { return player2 ? card2_ : card1_; }
    SocketZonesWidget* sockets(bool player2) const { return player2 ? sockets2_ : sockets1_; }
    FlowDisplay* flow(bool player2) const { return player2 ? flow2_ : flow1_; }
    ScrapPileDialog* scrapDialog() const;
    void openScrapPile(const PlayerState& player);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBlocks();
    // The seat's computer personality (the default one for a computer without its own), or the one the
    // configuration names for the seat, or none.
    std::shared_ptr<const AIPersonality> personalityOf(Player seat);

    const MatchView view_;
    SocketInput& input_;
    QWidget* overlayParent_;
    PlayerInfoCard* card1_;
    PlayerInfoCard* card2_;
    SocketZonesWidget* sockets1_;
    SocketZonesWidget* sockets2_;
    FlowDisplay* flow1_;
    FlowDisplay* flow2_;
    QPointer<ScrapPileDialog> scrapDialog_;
    std::array<const AIPersonality*, 2> personalitySource_{};
    std::array<std::shared_ptr<const AIPersonality>, 2> personalityCopy_;
};

}  // namespace quorvane
