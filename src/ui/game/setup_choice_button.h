#pragma once

#include <QAbstractButton>
#include <QString>
#include "ui/theme_game.h"

namespace quorvane {

// One choice of the game setup dialog, in one of two looks. A radio row: a radio mark, a label and an
// optional subtitle (or room on the right for a list beside the label); the chosen row is tinted and
// framed, a disabled one drawn at half strength. A side chip: an icon over (or, in a very small window,
// beside) its label; the chosen chip shows its icon in the chip's colour and a white label, the others
// grey. Both take their colours from the dialog.
class SetupChoiceButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Look { radioRow, sideChip };

    SetupChoiceButton(Look look, const QString& label, QWidget* parent);

    void setChosen(bool chosen);
    bool isChosen() const { return chosen_; }
    void setSubtitle(const QString& subtitle);
    const QString& subtitle() const { return subtitle_; }
    void setShowsSubtitle(bool shows);
    // The dialog's colours and the chip's own; the icon of a side chip.
    void setColors(quint32 primary, quint32 accent, quint32 chipColor = 0);
    void setIconCode(char16_t icon) { icon_ = icon; }
    // A very small window: the chip's icon and label side by side.
    void setSideBySide(bool sideBySide);
    void setScale(double scale);
    // Where a list beside the label may go (a radio row's free space right of its label).
    QRect trailingRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintRow(QPainter& painter);
    void paintChip(QPainter& painter);

    Look look_;
    QString subtitle_;
    bool chosen_ = false;
    bool showsSubtitle_ = true;
    bool sideBySide_ = false;
    double scale_ = 1;
    quint32 primary_ = theme::colors::modeFullPrimary;
    quint32 accent_ = theme::colors::modeFullAccent;
    quint32 chipColor_ = theme::colors::modeFullAccent;
    char16_t icon_ = 0;
};

}  // namespace quorvane
