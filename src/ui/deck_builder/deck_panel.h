#pragma once

#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedLayout;

namespace quorvane {

class CardChoicePicker;
class DeckBuilderController;
class DeckList;
class DeckStatsView;
class RelicPicker;

// The deck side of the deck builder: a header with "Your Deck", the count badge "<total> / 60-100" (green
// for a playable size, red otherwise), the validation summary and the first error, and one scrolling
// column of the champion, castle and relic pickers, the statistics and the deck list. A progress text
// stands in for all of it while there is no deck yet.
class DeckPanel : public QWidget {
    Q_OBJECT

public:
    explicit DeckPanel(DeckBuilderController& controller, QWidget* parent = nullptr);

    void refresh();

    QString countBadgeText() const;
    bool countBadgeIsGreen() const { return badgeGreen_; }
    QString statusText() const;
    QString warningText() const;
    // The first error's message, or empty when the box is hidden.
    QString errorBoxText() const;

    CardChoicePicker* championPicker() const { return champion_; }
    CardChoicePicker* castlePicker() const { return castle_; }
    RelicPicker* relicPicker() const { return relic_; }
    DeckStatsView* stats() const { return stats_; }
    DeckList* deckList() const { return list_; }
    QScrollArea* scrollArea() const { return scroll_; }

private:
    DeckBuilderController& controller_;
    QStackedLayout* stack_;
    QWidget* loading_;
    QWidget* content_;
    QLabel* badge_;
    QLabel* statusIcon_;
    QLabel* status_;
    QLabel* warning_;
    QLabel* error_;
    QScrollArea* scroll_;
    CardChoicePicker* champion_;
    CardChoicePicker* castle_;
    RelicPicker* relic_;
    DeckStatsView* stats_;
    DeckList* list_;
    bool badgeGreen_ = false;
};

}  // namespace quorvane
