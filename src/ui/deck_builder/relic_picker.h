#pragma once

#include <QFrame>

class QComboBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace quorvane {

class DeckBuilderController;

// The optional relic of the deck: a framed box (amber with a relic, grey without) whose header holds the
// drop-down of the pool's relics, the "Remove relic" button and a status icon, and, with a relic chosen,
// its effects, flavour text, rarity and karma chips. Absent when the pool holds no relic.
class RelicPicker : public QFrame {
    Q_OBJECT

public:
    explicit RelicPicker(DeckBuilderController& controller, QWidget* parent = nullptr);

    void refresh();

    QComboBox* dropdown() const { return dropdown_; }
    QToolButton* removeButton() const { return remove_; }
    // The texts of the chosen relic's details: effect lines, flavour, rarity and karma chips.
    QStringList detailTexts() const;

private:
    DeckBuilderController& controller_;
    QComboBox* dropdown_;
    QToolButton* remove_;
    QLabel* status_;
    QWidget* details_;
    QVBoxLayout* detailRows_;
};

}  // namespace quorvane
