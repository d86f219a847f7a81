#pragma once

#include <cstddef>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "ui/shell/animation_controller.h"

class QScrollArea;
class QVBoxLayout;

namespace quorvane {

class ActionLogEntryRow;
class GameActionLog;
class GameScreenActions;

// The match's action log inside the action panel: a header with the entry count over one row per entry,
// oldest first, or "No actions yet". It follows the log by itself, appending one row per new entry, and
// brings the newest entry into view (a 200 ms scroll, 50 ms after the row arrived). A click on a
// thumbnail shows that card in the info panel through the screen's actions.
class InlineActionLogWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kScrollDelayMs = 50;
    static constexpr int kScrollMs = 200;

    InlineActionLogWidget(const GameActionLog& log, GameScreenActions& actions, QWidget* parent = nullptr);

    std::size_t seenCount() const { return seen_; }
    const std::vector<ActionLogEntryRow*>& rows() const { return rows_; }
    QScrollArea* list() const { return scroll_; }
    AnimationController& scrollAnimation() { return scrollAnimation_; }
    bool isScrolling() const { return scrollAnimation_.isRunning(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onLogChanged();
    void appendRows();
    void scheduleScroll();
    void startScroll();
    void place();

    const GameActionLog& log_;
    GameScreenActions& actions_;
    std::size_t seen_ = 0;
    std::vector<ActionLogEntryRow*> rows_;
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* column_;
    AnimationController scrollAnimation_{kScrollMs, this};
    int scrollFrom_ = 0;
};

}  // namespace quorvane
