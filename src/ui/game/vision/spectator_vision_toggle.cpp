/*
 * Draws a small boxed panel with a "Vision" heading and a row of buttons that choose whose sight a
 * spectator sees. The constructor makes one button for each entry of a fixed table, and the two
 * are matched by index from then on. A click passes the entry's mode to the screen's actions and
 * then calls refresh(), which reads the mode back through the view, so the checked button follows
 * the stored state and not the click. The widget keeps no mode of its own.
 */
#include "ui/game/vision/spectator_vision_toggle.h"

#include <QAbstractButton>
#include <QPainter>

#include "controller/game_screen_actions.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

constexpr int kVisionHeaderHeight = 14;
constexpr int kVisionButtonHeight = 20;
constexpr double kVisionPaddingX = 8;
constexpr double kVisionPaddingY = 6;

struct VisionChoice {
    const char* label;
    SpectatorVisionMode mode;
    quint32 color;
};
// The order here is the left-to-right order of the buttons. The widget's buttons_ array holds
// exactly three, so a fourth choice needs that array to grow too.
constexpr VisionChoice kVisionChoices[] = {{"All", SpectatorVisionMode::showAll, theme::colors::visionAll},
                                           {"P1", SpectatorVisionMode::player1Vision, theme::colors::visionPlayerOne},
                                           {"P2", SpectatorVisionMode::player2Vision, theme::colors::visionPlayerTwo}};

QFont visionFont(bool bold) {
    QFont font;
    font.setPixelSize(theme::type::tag);
    font.setBold(bold);
    return font;
}

// One choice: its colour when selected, grey otherwise.
class MiniVisionButton : public QAbstractButton {
public:
    MiniVisionButton(const QString& label, quint32 color, QWidget* parent) : QAbstractButton(parent), color_(color) {
        setText(label);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(label);
    }
    QSize sizeHint() const override {
        // Measured in bold even while unselected, so the width stays the same when the selection
        // changes the font; the 16 leaves 8 on each side of the text.
        return {static_cast<int>(QFontMetricsF(visionFont(true)).horizontalAdvance(text())) + 16, kVisionButtonHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(isChecked() ? color_ : theme::colors::plainButton));
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
        painter.setPen(isChecked() ? theme::argb(theme::colors::white) : theme::argb(theme::colors::secondaryText));
        painter.setFont(visionFont(isChecked()));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    quint32 color_;
};

}  // namespace

SpectatorVisionToggle::SpectatorVisionToggle(MatchView view, GameScreenActions& actions, QWidget* parent)
    : QWidget(parent), view_(view), actions_(actions) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const VisionChoice& choice = kVisionChoices[i];
        auto* button = new MiniVisionButton(QString::fromLatin1(choice.label), choice.color, this);
        // A click on the selected button sets its mode again (the state still notifies).
        connect(button, &QAbstractButton::clicked, this, [this, mode = choice.mode] {
            actions_.setVisionMode(mode);
            // A checkable button flips its own check on a click, so a click on the selected one
            // would clear it; reading the mode back restores the right state.
            refresh();
        });
        buttons_[i] = button;
    }
    refresh();
}

QAbstractButton* SpectatorVisionToggle::button(const QString& label) const {
    for (QAbstractButton* candidate : buttons_)
        if (candidate->text() == label)
            return candidate;
    return nullptr;
}

int SpectatorVisionToggle::preferredHeight() const {
    // In spectator mode 2 * 6 + 14 + 4 + 20 = 50, the same sum that place() and paintEvent() lay
    // out.
    return view_.person().selection().isSpectatorMode
               ? static_cast<int>(2 * kVisionPaddingY) + kVisionHeaderHeight + 4 + kVisionButtonHeight
               : 0;
}

void SpectatorVisionToggle::refresh() {
    setVisible(view_.person().selection().isSpectatorMode);
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(view_.person().selection().visionMode == kVisionChoices[i].mode);
}

void SpectatorVisionToggle::resizeEvent(QResizeEvent*) {
    place();
}

void SpectatorVisionToggle::place() {
    int x = static_cast<int>(kVisionPaddingX);
    // 6 + 14 + 4 = 24, so the row spans 24 to 44 and leaves the 6 of padding below it in a height
    // of 50.
    const int top = static_cast<int>(kVisionPaddingY) + kVisionHeaderHeight + 4;
    for (QAbstractButton* button : buttons_) {
        const int w = button->sizeHint().width();
        button->setGeometry(x, top, w, kVisionButtonHeight);
        x += w;
    }
}

void SpectatorVisionToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::argb(theme::colors::visionBoxOutline), 1));
    painter.setBrush(theme::withAlpha(theme::argb(theme::colors::visionBoxFill), 0.3));
    // The half-pixel inset puts the 1-wide outline on whole pixels and keeps it inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(theme::argb(theme::colors::visionPurple));
    painter.setFont(theme::iconFont(theme::type::small));
    const QRectF header(kVisionPaddingX, kVisionPaddingY, width() - 2 * kVisionPaddingX, kVisionHeaderHeight);
    painter.drawText(QRectF(header.left(), header.top(), 12, header.height()), Qt::AlignCenter,
                     theme::icon(0xe8f4));  // visibility
    painter.setFont(visionFont(true));
    painter.drawText(header.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vision"));
}

}  // namespace quorvane
