#pragma once

#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QImage>

namespace quorvane {

struct CardModel;

// A card of an action-log entry as a 22 by 30 picture: its art from the shared card picture cache, or,
// without art, its initial ("?" for an empty name) on grey. The name is its tooltip; a click reports the
// card.
class CardThumbnail : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kWidth = 22;
    static constexpr int kHeight = 30;

    CardThumbnail(std::shared_ptr<const CardModel> card, std::function<void(std::shared_ptr<const CardModel>)> onOpen,
                  QWidget* parent = nullptr);

    const std::shared_ptr<const CardModel>& card() const { return card_; }
    // Whether it draws the card's art (else the initial).
    bool showsArt() const;
    // The letter shown without art.
    QString initial() const;
    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const CardModel> card_;
    QImage picture_;  // the art cropped to the box, made at the first paint
};

}  // namespace quorvane
