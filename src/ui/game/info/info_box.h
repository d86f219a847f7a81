#pragma once

#include <vector>

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>

class QPainter;

namespace quorvane {

// A rounded box of the info panel: a fill, an optional border and a corner radius, painted by the
// widget that carries it (no style sheet: a panel holds dozens of these, and each style sheet is parsed
// and polished anew on every build).
struct InfoBox {
    QColor fill = Qt::transparent;
    QColor border = Qt::transparent;
    double borderWidth = 0;
    double radius = 0;

    // Paints the box over the whole of `rect`, its border inside it.
    void paint(QPainter& painter, const QRect& rect) const;
    // What the border takes on each side, rounded up (the contents start inside it).
    int inset() const;
};

// A frame painted as a box; its contents start inside the border.
class InfoBoxFrame : public QFrame {
public:
    explicit InfoBoxFrame(const InfoBox& box, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InfoBox box_;
};

// A piece of a line: words or an icon's glyph, in its own font and colour.
struct InfoRun {
    QString text;
    QFont font;
    QColor color;
    bool icon = false;  // left out of the label's text
};

// A label on a box (a chip, a tag, a badge): its text sits inside the border and the padding. Given
// runs, it shows them on one line, on a shared baseline, measured once: no text document is laid out
// for a line that mixes icons, weights and sizes. Its text is then the words of its runs.
class InfoChipLabel : public QLabel {
public:
    InfoChipLabel(const QString& text, const InfoBox& box, int padX, int padY);
    InfoChipLabel(std::vector<InfoRun> runs, const InfoBox& box, int padX, int padY);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InfoBox box_;
    std::vector<InfoRun> runs_;
    std::vector<double> advances_;
    QSizeF line_;
    double ascent_ = 0;
};

}  // namespace quorvane
