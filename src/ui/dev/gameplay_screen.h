#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QWidget>

#include <QCoro/QCoroTask>

#include "model/position.h"

namespace quorvane {

class DatabaseHelper;
class GameActionButton;
class GameManager;
class MessageBar;
class UnitOnBoard;
struct CardModel;
class GameState;

// The older stand-alone board (debug app mode, and only as the build's first route): a match of two
// seats at one table built straight on the match facade from the newest saved deck (both seats use it),
// shown as a 9 by 9 grid of the board's first rows and columns with both players' info bars, the current
// player's hand and an action bar; taps call the facade directly. It starts no turn loop and offers no
// mulligan or set-up, so it stays a legacy view: the match keeps the mulligan phase it starts in.
class GameplayScreen : public QWidget {
    Q_OBJECT

public:
    enum class View { loading, error, match };
    static constexpr int kGridSize = 9;

    // `store` null: the process-wide store.
    explicit GameplayScreen(DatabaseHelper* store = nullptr, QWidget* parent = nullptr);
    ~GameplayScreen() override;

    View view() const;
    const std::optional<std::string>& errorText() const { return error_; }
    // "Quorvane - Turn <n>", "Flow: <f>/<cap>" and the phase label of the match view.
    QString titleText() const;
    QString flowText() const;
    QString phaseLabel() const;
    QString messageText() const;
    const GameManager& game() const { return *game_; }
    std::shared_ptr<UnitOnBoard> selectedUnit() const { return selectedUnit_; }
    std::shared_ptr<const CardModel> selectedCard() const { return selectedCard_; }
    bool moveMode() const { return moveMode_; }
    bool attackMode() const { return attackMode_; }
    // The cell's fill as drawn: "selected", "move", "attack" or "base".
    std::string cellFill(Position cell) const;
    QRect cellRect(Position cell) const;
    QRect handCardRect(int index) const;
    GameActionButton* button(const QString& label) const;

    // A tap on the board cell, with the unit found on it.
    void tapCell(Position cell);
    void tapHandCard(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Tests arrange the screen's board through it.
    friend struct GameplayScreenProbe;
    QCoro::Task<void> initializeGame();
    void showError(const std::string& text);
    void refresh();
    void place();
    QRect boardRect() const;
    QRect handRect() const;
    QRect barRect(bool player1) const;
    void paintInfoBar(QPainter& painter, bool player1) const;
    void paintBoard(QPainter& painter) const;
    void paintHand(QPainter& painter) const;

    DatabaseHelper* store_;
    std::unique_ptr<GameManager> game_;
    bool loading_ = true;
    std::optional<std::string> error_;
    std::shared_ptr<UnitOnBoard> selectedUnit_;
    std::shared_ptr<const CardModel> selectedCard_;
    bool moveMode_ = false;
    bool attackMode_ = false;
    GameActionButton* move_;
    GameActionButton* attack_;
    GameActionButton* endTurn_;
    GameActionButton* backToMenu_;
    MessageBar* message_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvane
