#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

namespace quorvane {

class DeckBuilderController;

// The champion or the castle picker of the deck panel: an icon and label, a drop-down of the pool's heroes
// (or castles) whose entries show suit, title, a "View" chip and the card's figures, the "Preview" and
// "Clear" buttons while a choice is made, and a status icon; the frame is green with a choice and orange
// without. The choice lives in the controller's deck.
class CardChoicePicker : public QWidget {
    Q_OBJECT

public:
    enum class Kind { champion, castle };

    CardChoicePicker(Kind kind, DeckBuilderController& controller, QWidget* parent = nullptr);

    void refresh();

    Kind kind() const { return kind_; }
    QComboBox* dropdown() const { return dropdown_; }
    QToolButton* previewButton() const { return preview_; }
    QToolButton* clearButton() const { return clear_; }
    // Whether the status shows a made choice (green tick and frame).
    bool hasChoice() const { return hasChoice_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose(const QString& cardId);

    Kind kind_;
    DeckBuilderController& controller_;
    QComboBox* dropdown_;
    QToolButton* preview_;
    QToolButton* clear_;
    QLabel* status_;
    bool hasChoice_ = false;
};

}  // namespace quorvane
