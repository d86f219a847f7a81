#pragma once

#include <functional>
#include <string>

#include <QWidget>

#include "controller/game_screen_actions.h"
#include "controller/match_view.h"

namespace quorvane {

class GameActionButton;
class InlineActionLogWidget;

// The scenario runner's side panel: the scenario's name, the cycle with its Sun or Moon chip, the action
// log, Restart and Back to Scenarios; while a card waits for its tribute units, the tribute panel in its
// place (the card and the count chosen of those required; CANCEL and SUMMON are on the targeting strip).
class ScenarioActionPanel : public QWidget {
    Q_OBJECT

public:
    ScenarioActionPanel(MatchView view, GameScreenActions& actions, std::string scenarioName,
                        std::function<void()> onRestart, std::function<void()> onBack, QWidget* parent);

    void refresh();
    bool showsTribute() const { return tribute_; }
    // "Turn <cycle>", the chip's text and, in the tribute panel, the counter ("1 / 2").
    QString turnText() const;
    QString cycleChipText() const;
    QString tributeCounterText() const;
    GameActionButton* button(const QString& label) const;
    InlineActionLogWidget* actionLog() const { return log_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    int cycle() const;

    const MatchView view_;
    GameScreenActions& actions_;
    std::string scenarioName_;
    bool tribute_ = false;
    InlineActionLogWidget* log_ = nullptr;
    GameActionButton* restart_;
    GameActionButton* back_;
    double logTop_ = 0;
    double logBottom_ = 0;
};

}  // namespace quorvane
