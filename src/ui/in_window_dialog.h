#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorvane {

// One button of an in-window dialog: its label, the answer it closes with and its colour (0: grey).
struct DialogButton {
    QString label;
    QString answer;
    quint32 color = 0;
};

// A modal dialog inside the window: a dimmed backdrop over the whole page and a centred box with a title,
// a plain text, an optional body and a row of buttons. It answers once, with the answer of the pressed
// button; a tap on the backdrop or Escape dismisses it with the empty answer. It deletes itself after
// answering, and follows the page's size while open.
class InWindowDialog : public QWidget {
    Q_OBJECT

public:
    using AnswerHandler = std::function<void(const QString& answer)>;

    // The page a widget lies on: its ancestor just below the router, else its window.
    static QWidget* pageOf(QWidget* widget);

    // Opens a dialog of a title, a text and buttons over `page`.
    static InWindowDialog* open(QWidget* page, const QString& title, const QString& text,
                                const std::vector<DialogButton>& buttons, AnswerHandler onAnswer);

    InWindowDialog(QWidget* page, const QString& title, const QString& text = QString());

    // The body between the text and the buttons (taken over by the dialog).
    void setBody(QWidget* body);
    QPushButton* addButton(const DialogButton& button);
    // A button that runs `onPress` instead of answering.
    QPushButton* addActionButton(const QString& label, quint32 color, std::function<void()> onPress);
    void setAnswerHandler(AnswerHandler onAnswer) { onAnswer_ = std::move(onAnswer); }
    // The title's colour (the dialog's text colour by default).
    void setTitleColor(const QColor& color);
    // The width of the box (400 by default); its height follows its contents.
    void setBoxWidth(int width);
    // Shows the dialog over its page and gives it the keyboard focus.
    void present();

    // Closes the dialog with `answer`; later calls do nothing.
    void answer(const QString& answer);
    void dismiss() { answer(QString()); }

    QString title() const;
    QString text() const;
    // The button with that label, or null.
    QPushButton* button(const QString& label) const;
    QFrame* box() const { return box_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBox();

    QFrame* box_;
    QLabel* title_;
    QLabel* text_;
    QVBoxLayout* content_;
    QHBoxLayout* buttons_;
    int boxWidth_ = 400;
    bool answered_ = false;
    AnswerHandler onAnswer_;
};

}  // namespace quorvane
