#pragma once

#include <functional>

#include <QString>
#include <QWidget>

class QHBoxLayout;

namespace quorvane {

class ElidedLabel;
class GameActionButton;

// The frame every pushed page shares: a title bar along the page's top edge with the back arrow at its
// left, the title beside it and the page's own controls at its right, in the theme's fonts and colours. The
// back arrow is the page's back control (Escape presses it); by default it leaves the page when the page is
// on top of the router, else it runs the page's own way back. Outside a layout the bar keeps itself as wide
// as its page and above the page's other children, and the page lays its content out below kHeight; a page
// built of layouts puts it first in its column instead.
class PageTitleBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 56;
    static constexpr int kBackLeft = 8;
    static constexpr int kButtonSize = 40;

    PageTitleBar(const QString& title, QWidget* page);

    void setTitle(const QString& title);
    QString title() const;
    GameActionButton* backButton() const { return back_; }
    // Replaces leaving the page by the page's own way back.
    void setBackAction(std::function<void()> action);
    // An icon button at the bar's right end, after the controls added before it.
    GameActionButton* addAction(char16_t icon, const QString& label);
    // A control of the page's own at the bar's right end, after those added before it.
    void addTrailing(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToPage();

    GameActionButton* back_;
    ElidedLabel* title_;
    QHBoxLayout* row_;
    std::function<void()> backAction_;
};

}  // namespace quorvane
