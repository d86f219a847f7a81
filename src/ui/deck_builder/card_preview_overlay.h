#pragma once

#include <functional>
#include <memory>

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace quorvane {

class DeckDraft;
struct CardModel;

// Every detail of one card over the deck builder's body: a panel framed in the card's karma colour with
// the header (cost, name, type, subtype, karma and suit badges, close button), a scrolling body (art,
// texts, cast cost, stats, effects, socket behaviour) and the footer ("In deck: n / limit", "Close",
// "Add to Deck"). Escape, the backdrop, the close button and "Close" call the close action; "Add to Deck"
// the add action. It reads the card and the deck afresh on every `present`.
class CardPreviewOverlay : public QWidget {
    Q_OBJECT

public:
    CardPreviewOverlay(std::function<void()> onClose, std::function<void()> onAdd, QWidget* parent = nullptr);

    // Shows `card` against `draft` (which may be null), building the panel again.
    void present(std::shared_ptr<const CardModel> card, const DeckDraft* draft);

    const std::shared_ptr<const CardModel>& card() const { return card_; }
    QFrame* panel() const { return panel_; }
    QToolButton* headerCloseButton() const { return headerClose_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* addButton() const { return add_; }
    // The texts of the panel's labels in reading order (tooltips of the slot symbols excluded).
    QStringList texts() const;
    // The tooltips of the item-slot symbols, in order.
    QStringList slotTooltips() const;
    bool showsArtPicture() const { return showsArt_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(const DeckDraft* draft);
    QWidget* buildHeader();
    QWidget* buildArt();
    void addStats(QVBoxLayout* body);
    void addEffects(QVBoxLayout* body);
    QWidget* buildFooter(const DeckDraft* draft);
    void placePanel();

    std::function<void()> onClose_;
    std::function<void()> onAdd_;
    std::shared_ptr<const CardModel> card_;
    QFrame* panel_ = nullptr;
    QToolButton* headerClose_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* add_ = nullptr;
    bool showsArt_ = false;
};

}  // namespace quorvane
