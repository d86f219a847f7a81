#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "foundation/clock.h"
#include "model/game_enums.h"
#include "model/poker_hand.h"
#include "ui/shell/animation_controller.h"

namespace quorvane {

class GameActionButton;

// The picks of the poker hand: a picked index is dropped; a fourth pick drops the earliest.
std::vector<int> togglePokerPick(std::vector<int> picks, int index);
// The confirm button's text: "Add to Hand (3/3)" with three picks, else "Select N more card(s)".
QString pokerConfirmText(std::size_t picks);

// The in-window dialog of a poker gambit (a tap outside it does nothing): both hands revealed pair by
// pair, the hand names, the result, and, when the person's hand wins and picking is allowed, the picks
// of three cards to keep. It answers once: with the picks on confirm, or without picks when it closes
// by itself 2500 ms after the result. Its stages run on the clock; the card reveals are drawn by view
// animations that tick only while they run.
class PokerGambitDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr std::int64_t kRevealStepMs = 400;
    static constexpr std::int64_t kNamesAfterLastMs = 600;
    static constexpr std::int64_t kResultAfterNamesMs = 800;
    static constexpr std::int64_t kAutoCloseMs = 2500;

    struct Hands {
        std::vector<PokerCard> own;
        std::vector<PokerCard> enemy;
        PokerHandResult ownResult;
        PokerHandResult enemyResult;
        int comparison = 0;  // from the person's side: positive when the person's hand wins
        bool noPicking = false;
    };

    // The request as the person on `person`'s seat sees it (the request is told from seat 1's side).
    static Hands forSeat(const PokerGambitState& request, Player person, bool noPicking);

    PokerGambitDialog(Hands hands, std::function<void(std::shared_ptr<const CardModel>)> onViewCard,
                      std::function<void(std::optional<std::vector<int>>)> onAnswer, QWidget* parent);
    ~PokerGambitDialog() override;

    int revealedPairs() const { return revealed_; }
    bool handNamesShown() const { return namesShown_; }
    bool resultShown() const { return resultShown_; }
    bool pickingEnabled() const { return pickingEnabled_; }
    bool answered() const { return answered_; }
    const std::vector<int>& picks() const { return picks_; }
    GameActionButton* confirmButton() const { return confirm_; }
    // The face row of a card: the person's (own) or the enemy's, index 0 to 4, in dialog coordinates.
    QRectF rowRect(bool own, int index) const;
    QString handNameText(bool own) const;
    QString resultText() const;
    void toggle(int index);
    void confirm();
    // Runs the view animations that are running to their ends (pictures of the dialog).
    void settle();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF box() const;
    QRectF columnRect(bool own) const;
    void revealCard(int index);
    void showNames();
    void showResult();
    void answer(std::optional<std::vector<int>> picks);
    void refreshButton();
    void paintColumn(QPainter& painter, bool own);

    Hands hands_;
    std::function<void(std::shared_ptr<const CardModel>)> onViewCard_;
    std::function<void(std::optional<std::vector<int>>)> onAnswer_;
    std::vector<int> picks_;
    int revealed_ = 0;
    bool namesShown_ = false;
    bool resultShown_ = false;
    bool pickingEnabled_ = false;
    bool answered_ = false;
    ScopedTimer revealTimer_;
    ScopedTimer autoCloseTimer_;
    std::array<AnimationController*, 5> cardReveals_{};
    AnimationController namesFade_{400, this};
    AnimationController resultFade_{400, this};
    GameActionButton* confirm_ = nullptr;
};

}  // namespace quorvane
