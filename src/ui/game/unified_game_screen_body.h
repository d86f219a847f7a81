#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "controller/match_screen.h"
#include "ui/game/game_screen_layout.h"
#include "ui/shell/animation_controller.h"

namespace quorvane {

class GameBoardWidget;
class GameScreenOverlays;
class GameResultBanner;
class GameScreenPrompts;
class HandAreaWidget;
class HandLimitDiscardDialog;
class InfoPanelWidget;
class PlayerPanel;
class PokerGambitDialog;
class SelectionPopup;
class SocketSlotDialog;
class TutorialHighlightLayer;
class UISettingsButton;
class UISettingsOverlay;

// The body every match screen shows: the five panels (info, board, player panel, hand strip and the
// screen's own action panel) in frames of the cycle's colour, and the layers above them. It listens to
// the match's changes for its whole life and recomputes once per event-loop turn however many changes
// arrive (`refreshed()` then tells the children built by the screen). Its panels read the match view and
// act through the screen's actions and the person's inputs, each panel the part it uses; the board draws
// the presentation channels.
//
// The requests the turn loop awaits are answered here: the hand-limit discard through its dialog (false
// when the body is gone before the dialog could open or while it is open), a poker hand through its
// dialog, shown from the person's own seat (no picks when the body is gone first). Over the panels: the banners and
// prompts, the selection popup beside the selected element, the dialogs and the result banner.
class UnifiedGameScreenBody : public QWidget {
    Q_OBJECT

public:
    struct Options {
        std::function<void()> onRestart;
        std::function<void()> onBack;
        bool hideSetupBanner = false;
        // The panel a tutorial highlights ("infoPanel", "gameBoard", "playerPanel", "handArea",
        // "actionPanel"); any other name veils all five; none: no highlight.
        std::optional<QString> tutorialHighlightPanel;
    };
    // Builds the screen's action panel as a child of the given parent.
    using ActionPanelBuilder = std::function<QWidget*(QWidget* parent)>;

    UnifiedGameScreenBody(const MatchScreen& match, ActionPanelBuilder actionPanelBuilder, Options options,
                          QWidget* parent = nullptr);
    ~UnifiedGameScreenBody() override;

    // What the body was handed of the match.
    const MatchScreen& match() const { return match_; }
    GameBoardWidget* board() const { return board_; }
    HandAreaWidget* hand() const { return hand_; }
    InfoPanelWidget* infoPanel() const { return infoPanel_; }
    PlayerPanel* playerPanel() const { return playerPanel_; }
    SelectionPopup* popup() const { return popup_; }
    GameScreenPrompts* prompts() const { return prompts_; }
    GameResultBanner* resultBanner() const { return result_; }
    // The self-timed overlays: intro, phase card, card activation and draw notice.
    GameScreenOverlays* overlays() const { return overlays_; }
    HandLimitDiscardDialog* discardDialog() const;
    SocketSlotDialog* socketDialog() const;
    PokerGambitDialog* pokerDialog() const;
    QWidget* actionPanel() const { return actionPanel_; }
    const GameScreenLayout& layout() const { return layout_; }
    const Options& options() const { return options_; }
    // The in-match layout editor and the button that opens it (hidden while the editor is open, during
    // the set-up, the mulligan, a phase announcement or a Lumenar shift).
    UISettingsButton* layoutSettingsButton() const { return settingsButton_; }
    UISettingsOverlay* layoutEditor() const;
    void openLayoutEditor();
    void setTutorialHighlightPanel(const std::optional<QString>& panel);
    // Hides the set-up's placement highlights and banner (while a story's lines show over the board) or
    // shows them again.
    void setHideSetupBanner(bool hide);
    TutorialHighlightLayer* tutorialHighlight() const { return highlight_; }
    void closeLayoutEditor();
    // Recomputes everything now (a change notification does it on the next turn of the event loop).
    void refreshNow();
    // The frames' glow (0 to 1): a pulse of 1.5 s after each Lumenar shift notification.
    double glow() const;

Q_SIGNALS:
    // After every recomputation: the children built by the screen read the match again.
    void refreshed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRefresh();
    void placeChildren();
    // The band across the top that the shown aiming strip takes (0 without one).
    double currentStripBand() const;
    // The battle banner's box (empty without one): the info panel makes room for it.
    QRectF currentBattleBanner() const;
    void takeRequests();
    void openDiscardDialog();
    void openPokerDialog();
    void refreshPopup();
    void chooseSocketSlot(std::function<void(int)> onSlot);
    void refreshLayoutSettingsButton();
    void showPresentationChannels();

    const MatchScreen match_;
    const MatchView view_;
    GameScreenActions& actions_;
    Options options_;
    GameScreenLayout layout_;
    GameBoardWidget* board_ = nullptr;
    QWidget* actionPanel_ = nullptr;
    HandAreaWidget* hand_ = nullptr;
    InfoPanelWidget* infoPanel_ = nullptr;
    PlayerPanel* playerPanel_ = nullptr;
    GameScreenPrompts* prompts_ = nullptr;
    TutorialHighlightLayer* highlight_ = nullptr;
    SelectionPopup* popup_ = nullptr;
    GameResultBanner* result_ = nullptr;
    GameScreenOverlays* overlays_ = nullptr;
    QPointer<HandLimitDiscardDialog> discardDialog_;
    QPointer<SocketSlotDialog> socketDialog_;
    UISettingsButton* settingsButton_ = nullptr;
    QPointer<UISettingsOverlay> layoutEditor_;
    QPointer<PokerGambitDialog> pokerDialog_;
    bool pokerScheduled_ = false;
    // A discard request taken and not yet in a dialog: answered false if the body goes first.
    bool discardWaiting_ = false;
    QPointer<const QObject> alive_;
    bool refreshQueued_ = false;
    bool showingIntro_ = false;
    // The panels of the game area start below this band, so that the aiming strip hides no board cell.
    double stripBand_ = 0;
    QRectF battleBanner_;
    int frameTurn_ = 1;
    AnimationController glow_{1500, this};
};

}  // namespace quorvane
