#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

namespace quorvane {

class CardFilterBar;
class CardGrid;
class DeckBuilderController;

// The card-pool side of the deck builder: the filter bar, a bar with the filtered count, the right-click
// hint, the sort drop-down (which keeps the direction) and the direction button, and the card grid. It
// follows the controller's notifications.
class CardBrowserPanel : public QWidget {
    Q_OBJECT

public:
    explicit CardBrowserPanel(DeckBuilderController& controller, QWidget* parent = nullptr);

    void refresh();

    CardFilterBar* filterBar() const { return filterBar_; }
    CardGrid* grid() const { return grid_; }
    QComboBox* sortDropdown() const { return sortDropdown_; }
    QToolButton* directionButton() const { return direction_; }

Q_SIGNALS:
    void addRefused(const QString& cardName);

private:
    DeckBuilderController& controller_;
    CardFilterBar* filterBar_;
    QLabel* count_;
    QComboBox* sortDropdown_;
    QToolButton* direction_;
    CardGrid* grid_;
};

}  // namespace quorvane
