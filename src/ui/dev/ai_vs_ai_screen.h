#pragma once

#include <cstdint>
#include <memory>

#include <QWidget>

#include <QCoro/QCoroTask>

#include "controller/owned_match.h"
#include "ui/coalesced_call.h"
#include "ui/dev/ai_vs_ai_choices.h"
#include "ui/dev/dev_match_sources.h"
#include "ui/shell/fullscreen_aware.h"

class QScrollArea;

namespace quorvane {

class AIControlPanel;
class AIvsAISetupView;
class ConsoleLineCapture;
class DevPage;
class MessageBar;
class UnifiedGameController;
class UnifiedGameScreenBody;

// The spectated match of two computer seats: a set-up view (each side's personality or a random one,
// announcement speed, automatic restart, the spectator's vision), then the match through the game
// screen body with a control panel. Console lines printed while the screen holds a match are also kept,
// timed, in that match's battle log, which the result banner copies. New Game and the banner's RESTART
// return to the set-up; the automatic restart starts the next match with the same choices (random sides
// drawn again). The screen owns one controller at a time and disposes it before the next.
class AIvsAIUnifiedScreen : public QWidget {
    Q_OBJECT

public:
    enum class View { loading, setup, error, match };

    explicit AIvsAIUnifiedScreen(QWidget* parent = nullptr);
    ~AIvsAIUnifiedScreen() override;

    View view() const { return view_; }
    const AIvsAIChoices& choices() const { return choices_; }
    UnifiedGameController* controller() const { return controller_ ? &controller_->controller() : nullptr; }
    UnifiedGameScreenBody* body() const { return body_; }
    AIControlPanel* controlPanel() const { return panel_; }
    AIvsAISetupView* setupView() const { return setup_; }
    DevPage* page() const { return page_; }
    QString messageText() const;

    void startGame();
    void newGame();
    void close();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> loadPersonalities();
    QCoro::Task<void> runMatch(std::shared_ptr<OwnedMatch> controller, std::uint64_t generation);
    void runSetupAndStart();
    void autoRestartGame();
    // Disposes the controller (keeping its vision when asked) and ends the capture of its lines.
    void dropMatch(bool keepVision);
    void rebuild();
    void scheduleRebuild();
    void showError(const std::string& text);

    FullscreenAwareMixin fullscreenAware_{this};
    DevMatchSources sources_;
    AIvsAIChoices choices_;
    bool setupShown_ = true;
    bool loading_ = true;
    std::shared_ptr<OwnedMatch> controller_;
    std::unique_ptr<ConsoleLineCapture> capture_;
    std::uint64_t generation_ = 0;
    View view_ = View::loading;
    QScrollArea* setupArea_;
    AIvsAISetupView* setup_;
    DevPage* page_;
    UnifiedGameScreenBody* body_ = nullptr;
    AIControlPanel* panel_ = nullptr;
    MessageBar* message_;
    CoalescedCall rebuildLater_{this, [this] { rebuild(); }};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane
