#pragma once

#include <functional>

#include <QWidget>

namespace quorvane {

class GameActionButton;
class UnifiedGameController;

enum class GameResultType { victory, defeat, scenarioComplete, draw };

// The result as the person here sees it, decided by the winning seat (never by names, which two
// players may share): a draw without a winning seat; with a seat played here by a person, victory when
// it won; with none (two computers), victory.
GameResultType gameResultType(const UnifiedGameController& controller);

// The end-of-match banner: full (title, reason, turns, RESTART and BACK) or minimised to a strip that
// leaves the board to inspect; the controller keeps the minimised flag.
class GameResultBanner : public QWidget {
    Q_OBJECT

public:
    GameResultBanner(UnifiedGameController& controller, std::function<void()> onRestart, std::function<void()> onBack,
                     QWidget* parent);

    void refresh();
    bool isMinimized() const { return minimized_; }
    GameActionButton* restartButton() const { return restart_; }
    GameActionButton* backButton() const { return back_; }
    GameActionButton* minimizeButton() const { return minimize_; }
    // The box the banner draws in the parent's coordinates for a parent of that size.
    QRect bannerRect(QSize parent) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    UnifiedGameController& controller_;
    bool minimized_ = false;
    GameActionButton* restart_ = nullptr;
    GameActionButton* back_ = nullptr;
    GameActionButton* minimize_ = nullptr;
};

}  // namespace quorvane
