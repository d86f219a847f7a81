#pragma once

#include <functional>

#include <QString>
#include <QWidget>

namespace quorvane {

class GameActionButton;

// The modal notice that the opponent has left: it veils the whole screen, taps outside it do nothing,
// and its one button, "Return to Menu", closes it and then calls `onReturn`.
class OpponentLeftDialog : public QWidget {
    Q_OBJECT

public:
    OpponentLeftDialog(std::function<void()> onReturn, QWidget* parent);
    // The same notice with another title and text (an online seat whose own connection was lost).
    OpponentLeftDialog(QString title, QString text, std::function<void()> onReturn, QWidget* parent);

    GameActionButton* returnButton() const { return return_; }
    const QString& title() const { return title_; }
    const QString& text() const { return text_; }
    QRect boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    GameActionButton* return_;
    QString title_;
    QString text_;
};

}  // namespace quorvane
