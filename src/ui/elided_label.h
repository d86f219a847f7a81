#pragma once

#include <QLabel>
#include <QString>

namespace quorvane {

// A one-line plain-text label that never asks for more width than it is given: a text too long for it is
// cut with an ellipsis, and the whole text is its tooltip.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    // The whole text (text() is the part shown).
    const QString& fullText() const { return fullText_; }
    void setFullText(const QString& text);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString fullText_;
};

}  // namespace quorvane
