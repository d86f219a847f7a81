#pragma once

#include <array>

#include <QString>
#include <QWidget>

namespace quorvane {

class DeckDraft;

// What the deck statistics show: the cost curve's six buckets with their bar heights (55 px for the
// fullest), the karma bar's counts with their legend texts, and the four suits' counts.
struct DeckStatsFigures {
    static constexpr double kFullBar = 55;

    bool visible = false;  // false for an empty deck
    std::array<int, 6> costs{};
    std::array<double, 6> barHeights{};
    std::array<int, 3> karma{};  // white, black, neutral
    std::array<QString, 3> karmaLegend;
    bool showsSuits = false;
    std::array<int, 4> suits{};  // diamonds, clubs, spades, hearts

    static DeckStatsFigures of(const DeckDraft& draft);
};

// The deck statistics panel: "Deck Statistics", the cost curve, the karma balance and the suit row.
// Takes no room for an empty deck.
class DeckStatsView : public QWidget {
    Q_OBJECT

public:
    explicit DeckStatsView(QWidget* parent = nullptr);

    void setDraft(const DeckDraft& draft);
    const DeckStatsFigures& figures() const { return figures_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DeckStatsFigures figures_;
};

}  // namespace quorvane
