#pragma once

#include <functional>

#include <QWidget>

namespace quorvane {

class GameActionButton;
class UnifiedGameController;

// The action panel of a match against the computer: the match status, END TURN on the person's main
// phase, the acting unit in the battle phase, the debug draw and Flow aids on the person's turn, New
// Game and Back to Menu; while units are chosen for a tribute, the tribute panel (counter, chosen units,
// Cancel and Summon) in its place. Every button calls a controller or screen operation.
class ActionPanel : public QWidget {
    Q_OBJECT

public:
    ActionPanel(UnifiedGameController& controller, std::function<void()> onNewGame, std::function<void()> onBack,
                QWidget* parent);

    void refresh();
    bool showsTribute() const { return tribute_; }
    GameActionButton* button(const QString& label) const;
    bool isNarrow() const { return width() < 150; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    GameActionButton* add(const QString& label, char16_t icon, quint32 color, std::function<void()> press);

    UnifiedGameController& controller_;
    bool tribute_ = false;
    GameActionButton* endTurn_;
    GameActionButton* drawCard_;
    GameActionButton* addFlow_;
    GameActionButton* newGame_;
    GameActionButton* back_;
    GameActionButton* cancelTribute_;
    GameActionButton* summon_;
};

}  // namespace quorvane
