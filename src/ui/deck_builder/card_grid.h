#pragma once

#include <map>
#include <memory>

#include <QScrollArea>
#include <QString>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace quorvane {

class CardTile;
class DeckBuilderController;
struct CardModel;

// Columns of the card grid at an available width: width / 160, held within 2..6.
int cardGridColumns(double availableWidth);

// The browser's grid of card tiles over the controller's filtered cards, or, when nothing passes the
// filters, the empty state ("No cards match your filters" with "Clear Filters", or "No cards available").
// Tiles are built only for the rows in view (and the row beyond), and dropped when they scroll away.
class CardGrid : public QWidget {
    Q_OBJECT

public:
    explicit CardGrid(DeckBuilderController& controller, QWidget* parent = nullptr);

    void refresh();

    int columns() const { return columns_; }
    // The tiles built now, by their place in the filtered list.
    const std::map<int, CardTile*>& builtTiles() const { return tiles_; }
    CardTile* tileFor(const std::string& cardId) const;
    QScrollArea* scrollArea() const { return scroll_; }
    bool showsEmptyState() const;
    QString emptyText() const;
    QPushButton* emptyClearButton() const { return emptyClear_; }

Q_SIGNALS:
    // A copy could not be added: the card is at its copy limit.
    void addRefused(const QString& cardName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutTiles();
    void addCard(const std::shared_ptr<const CardModel>& card);

    DeckBuilderController& controller_;
    QStackedLayout* stack_;
    QScrollArea* scroll_;
    QWidget* canvas_;
    QWidget* empty_;
    QLabel* emptyText_;
    QPushButton* emptyClear_;
    std::map<int, CardTile*> tiles_;
    int columns_ = 2;
};

}  // namespace quorvane
