#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

class QPushButton;
class QScrollArea;

namespace quorvane {

struct CardModel;

// What the card detail dialog is opened with: the card, which buttons it offers, whether Play is
// affordable, whether the card is a possessed item already bound to a unit, and the actions of the buttons.
struct CardDetailOptions {
    std::shared_ptr<const CardModel> card{};
    bool canAfford = false;
    bool isAlreadyEquipped = false;
    bool showPlayButton = false;
    bool showDiscardButton = false;
    std::function<void()> onPlay{};     // may be empty
    std::function<void()> onDiscard{};  // may be empty
};

// The full view of one card over the screen, modal: a box 350 wide and at most 600 high framed in the
// card's karma colour, its content (header, banners, art, numbers, structure chips, badges, flavour,
// description or effects) scrolling when taller than the box, and the Discard and Play buttons under it,
// always in reach. A button closes the dialog first and then runs its action; the close button, Escape
// and a click outside the box close it and run nothing. It changes nothing itself.
class CardDetailDialog : public QWidget {
    Q_OBJECT

public:
    CardDetailDialog(CardDetailOptions options, QWidget* parent);

    // Opens a dialog over `parent`'s whole area and returns it at once.
    static CardDetailDialog* show(QWidget* parent, CardDetailOptions options);

    const CardDetailOptions& options() const { return options_; }
    QWidget* box() const { return box_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // Null when not offered.
    QPushButton* playButton() const { return play_; }
    QPushButton* discardButton() const { return discard_; }
    QPushButton* closeButton() const { return close_; }
    // Closes, then runs nothing.
    void dismiss();

    // 999 stays 999; from 1000 on the thousands with one decimal and "k", rounded ("1.5k", "2k").
    static QString formatSpeed(int speed);
    // Amber for "white", deep purple for "black", grey otherwise.
    static quint32 karmaColor(const std::string& karma);
    static quint32 rarityColor(const std::string& rarity);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBox();
    void closeThen(const std::function<void()>& action);

    CardDetailOptions options_;
    QWidget* box_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* discard_ = nullptr;
    QPushButton* close_ = nullptr;
    bool closing_ = false;
};

}  // namespace quorvane
