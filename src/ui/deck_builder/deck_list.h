#pragma once

#include <memory>

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace quorvane {

class DeckBuilderController;
struct CardModel;

// One line of the deck list: cost badge, karma dot, name, "x<count>", the remove-all button while hovered
// with more than one copy, and the remove button; a tap elsewhere opens the card's preview.
class DeckCardLine : public QWidget {
    Q_OBJECT

public:
    DeckCardLine(std::shared_ptr<const CardModel> card, int count, DeckBuilderController& controller,
                 QWidget* parent = nullptr);

    const std::shared_ptr<const CardModel>& card() const { return card_; }
    QToolButton* removeButton() const { return remove_; }
    QToolButton* removeAllButton() const { return removeAll_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const CardModel> card_;
    int count_;
    DeckBuilderController& controller_;
    QToolButton* removeAll_;
    QToolButton* remove_;
    bool hovered_ = false;
};

// The deck's cards grouped by type under "Cards in Deck" with "Clear All" (asking first), or the
// empty-deck text.
class DeckList : public QWidget {
    Q_OBJECT

public:
    explicit DeckList(DeckBuilderController& controller, QWidget* parent = nullptr);

    void refresh();

    // The group headings as shown ("Units (12)"), in order.
    QStringList groupHeadings() const;
    QList<DeckCardLine*> lines() const;
    QPushButton* clearAllButton() const { return clearAll_; }
    bool showsEmptyText() const;

private:
    void confirmClearAll();

    DeckBuilderController& controller_;
    QWidget* heading_;
    QPushButton* clearAll_;
    QWidget* empty_;
    QWidget* groups_ = nullptr;
    QVBoxLayout* column_;
};

}  // namespace quorvane
