#pragma once

#include <functional>

#include <QWidget>

#include "controller/game_screen_actions.h"
#include "controller/match_view.h"

class QPainter;

namespace quorvane {

namespace input_mode {
struct TributeSelection;
}  // namespace input_mode
class DebugSectionWidget;
class EndTurnButton;
class GameActionButton;
class GameStatusPanel;
class InlineActionLogWidget;
class SpectatorVisionToggle;

// The action panel of a match against the computer: the match status, END TURN on the person's main
// phase, the acting unit in the battle phase, the development box (debug app mode only; its draw and
// Flow aids on the person's turn), New Game and Back to Menu; while units are chosen for a tribute, the tribute panel
// (the card, the counter and what to click; CANCEL and SUMMON are on the targeting strip) in its place. Every button
// calls a match action or a screen operation.
class ActionPanel : public QWidget {
    Q_OBJECT

public:
    ActionPanel(MatchView view, GameScreenActions& actions, std::function<void()> onNewGame,
                std::function<void()> onBack, QWidget* parent);

    void refresh();
    bool showsTribute() const { return tribute_; }
    GameActionButton* button(const QString& label) const;
    GameStatusPanel* statusPanel() const { return status_; }
    // Only in the debug app mode; null otherwise.
    DebugSectionWidget* debugSection() const { return debug_; }
    // Hidden, taking no space, outside spectator mode.
    SpectatorVisionToggle* visionToggle() const { return vision_; }
    InlineActionLogWidget* actionLog() const { return log_; }
    bool isNarrow() const { return width() < 150; }
    bool isShort() const { return height() < 400; }
    bool isVeryShort() const { return height() < 300; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    // The blocks that read the board-interaction state, once the match has it.
    void makeStateBlocks();
    bool showsActingUnit() const;
    void paintTribute(QPainter& painter, const input_mode::TributeSelection& tribute);
    GameActionButton* add(const QString& label, char16_t icon, quint32 color, std::function<void()> press);

    const MatchView view_;
    GameScreenActions& actions_;
    bool tribute_ = false;
    EndTurnButton* endTurn_;
    GameActionButton* newGame_;
    GameActionButton* back_;
    GameStatusPanel* status_;
    DebugSectionWidget* debug_ = nullptr;
    SpectatorVisionToggle* vision_ = nullptr;
    InlineActionLogWidget* log_ = nullptr;
    // Where place() put the painted parts.
    double dividerY_ = -1;  // under the status, when not short
    QRectF actingBox_;      // the acting unit, in the battle phase
    double bottomDividerY_ = 0;
};

}  // namespace quorvane
