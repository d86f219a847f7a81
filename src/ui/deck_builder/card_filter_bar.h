#pragma once

#include <array>
#include <string>

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvane {

class DeckBuilderController;

// The card browser's filter bar: the search field, the Type, Karma, Suit, Cost and Rarity drop-downs with
// the "Clear Filters" chip while anything filters, and the four sort buttons with the filtered count. It
// shows the controller's values and hands every choice to one controller operation; its own state is the
// search field's text, which follows the controller's search text when that is cleared elsewhere.
class CardFilterBar : public QWidget {
    Q_OBJECT

public:
    explicit CardFilterBar(DeckBuilderController& controller, QWidget* parent = nullptr);

    void refresh();

    QLineEdit* searchField() const { return search_; }
    // The drop-downs in the order Type, Karma, Suit, Cost, Rarity.
    const std::array<QComboBox*, 5>& dropdowns() const { return dropdowns_; }
    QPushButton* clearChip() const { return clearChip_; }
    // The sort buttons in the order Cost, Name, Type, Rarity.
    const std::array<QPushButton*, 4>& sortButtons() const { return sortButtons_; }
    QString countText() const;

private:
    void handleSortTap(const std::string& key);

    DeckBuilderController& controller_;
    QLineEdit* search_;
    std::array<QComboBox*, 5> dropdowns_{};
    QPushButton* clearChip_;
    std::array<QPushButton*, 4> sortButtons_{};
    QLabel* count_;
    bool refreshing_ = false;
};

}  // namespace quorvane
