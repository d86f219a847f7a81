#pragma once

#include <functional>

#include <QWidget>

namespace quorvane {

class GameActionButton;

// The modal notice that the opponent has left: it veils the whole screen, taps outside it do nothing,
// and its one button, "Return to Menu", closes it and then calls `onReturn`.
class OpponentLeftDialog : public QWidget {
    Q_OBJECT

public:
    OpponentLeftDialog(std::function<void()> onReturn, QWidget* parent);

    GameActionButton* returnButton() const { return return_; }
    QRect boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    GameActionButton* return_;
};

}  // namespace quorvane
