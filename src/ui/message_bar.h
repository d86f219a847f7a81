#pragma once

#include <QLabel>

#include "foundation/clock.h"
#include "ui/theme.h"

namespace quorvane {

// A transient message along the bottom edge of its parent: dark grey for confirmations, red for
// refusals and errors, or any other colour; it hides by itself after the given time (on the process clock).
// Its text is plain, never rich text, and wraps: a long message grows the bar upwards rather than being
// cut. Clicks pass through it to what lies below. The bar follows its parent's size. `showMessageBar`
// (ui/settings/settings_widgets.h) shows a page's one bar through it.
class MessageBar : public QLabel {
    Q_OBJECT

public:
    static constexpr quint32 kErrorColor = theme::colors::errorBar;
    static constexpr quint32 kConfirmColor = theme::colors::confirmBar;
    static constexpr int kDefaultMs = 2000;
    static constexpr int kHeight = 48;

    explicit MessageBar(QWidget* parent);

    void showMessage(const QString& text, quint32 color = kErrorColor, int durationMs = kDefaultMs);
    // The text shown now, or empty once it has gone.
    QString shownText() const { return isVisibleTo(parentWidget()) ? text() : QString(); }
    // Lays the bar along its parent's bottom edge, as high as its wrapped text needs (at least kHeight); the
    // bar calls it itself whenever the parent changes size.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScopedTimer timer_;
};

}  // namespace quorvane
