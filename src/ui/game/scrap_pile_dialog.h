#pragma once

#include <memory>
#include <vector>

#include <QWidget>

class QScrollArea;

namespace quorvane {

struct CardModel;
class GameActionButton;
struct PlayerState;

// The list of the cards in a player's scrap pile, in pile order, over the screen; a click outside the
// box or on its close button closes it.
class ScrapPileDialog : public QWidget {
    Q_OBJECT

public:
    ScrapPileDialog(const PlayerState& player, QWidget* parent);

    QString title() const { return title_; }
    QString countText() const;
    bool isEmptyPile() const { return cards_.empty(); }
    GameActionButton* closeButton() const { return close_; }
    QScrollArea* list() const { return list_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF box() const;

    QString title_;
    std::vector<std::shared_ptr<const CardModel>> cards_;
    GameActionButton* close_;
    QScrollArea* list_ = nullptr;
};

}  // namespace quorvane
