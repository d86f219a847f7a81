#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QWidget>

#include <QCoro/QCoroTask>

#include "controller/owned_match.h"
#include "scenarios/scenario_definition.h"
#include "ui/coalesced_call.h"
#include "ui/dev/dev_match_sources.h"
#include "ui/shell/fullscreen_aware.h"

namespace quorvane {

class DevPage;
class MessageBar;
class ScenarioActionPanel;
class UnifiedGameController;
class UnifiedGameScreenBody;

// The scenario runner: plays one scenario as a match of the person against the computer. It shows the
// match through the game screen body with its own side panel, and in its place a loading view, an error
// view (Retry, Back) or, once the match has a winner, a game-over view (success only when seat 1 won;
// Retry, Back to Scenarios). It owns its controller: each start makes a new one, a restart disposes the
// old one first, and closing disposes it; a start still running when the screen closes or restarts
// leaves the screen alone.
class ScenarioGameplayScreen : public QWidget {
    Q_OBJECT

public:
    enum class View { loading, error, gameOver, match };

    explicit ScenarioGameplayScreen(ScenarioDefinition scenario, QWidget* parent = nullptr);
    ~ScenarioGameplayScreen() override;

    View view() const { return view_; }
    const ScenarioDefinition& scenario() const { return scenario_; }
    UnifiedGameController* controller() const { return controller_ ? &controller_->controller() : nullptr; }
    UnifiedGameScreenBody* body() const { return body_; }
    ScenarioActionPanel* actionPanel() const { return panel_; }
    // The loading, error and game-over views.
    DevPage* page() const { return page_; }
    QString messageText() const;

    // Disposes the match and starts the scenario again; `close` disposes it and leaves the page.
    void restartScenario();
    void close();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> initializeScenario(std::uint64_t generation);
    void dropMatch();
    void rebuild();
    void scheduleRebuild();
    void showError(const std::string& text);
    void later(void (ScenarioGameplayScreen::*step)());

    FullscreenAwareMixin fullscreenAware_{this};
    ScenarioDefinition scenario_;
    DevMatchSources sources_;
    std::shared_ptr<OwnedMatch> controller_;
    bool loading_ = true;
    std::optional<std::string> error_;
    std::uint64_t generation_ = 0;
    View view_ = View::loading;
    UnifiedGameScreenBody* body_ = nullptr;
    ScenarioActionPanel* panel_ = nullptr;
    DevPage* page_;
    MessageBar* message_;
    CoalescedCall rebuildLater_{this, [this] { rebuild(); }};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane
