#pragma once

#include <limits>

#include <QFont>
#include <QRectF>
#include <QString>

#include "ui/game/game_prompt_layout.h"
#include "ui/game/game_prompt_model.h"
#include "ui/game/selection_popup.h"

class QPainter;

namespace quorvane {

// The application's font at a pixel size, and the measures of a text in it.
QFont promptFont(double pixels, bool bold, bool italic = false, double letterSpacing = 0);
double promptTextWidth(const QFont& font, const QString& text);
double promptWrappedHeight(const QFont& font, const QString& text, double width);
double promptLineHeight(const QFont& font);

// The battle banner's fixed measures: inner spacing 12 by 8, a 2 px border, the 18 px flash icon, 8 px
// between the parts, the head (10 px bold) over the name (14 px bold) and the chips (9 px bold).
struct BattleBannerParts {
    BattleBannerParts();
    QFont head;
    QFont name;
    QFont chip;
    static constexpr double kPadX = 12;
    static constexpr double kPadY = 8;
    static constexpr double kBorder = 2;
    static constexpr double kIcon = 18;
    static constexpr double kGap = 8;
    static constexpr double kChipPadX = 6;
    static constexpr double kChipPadY = 2;
    // The owner chip's name is cut to this width.
    static constexpr double kOwnerRoom = 120;

    double chipWidth(const QString& text) const;
    double columnWidth(const GamePrompt& prompt) const;
    // The banner in one row (icon, head over name, chips); narrower than that is too wide for `maxWidth`,
    // the chips go under the name.
    QSizeF size(const GamePrompt& prompt, double maxWidth = std::numeric_limits<double>::infinity()) const;
    // Whether a banner `width` px wide puts its chips under the name.
    bool stacksChips(const GamePrompt& prompt, double width) const;

private:
    double chipsWidth(const GamePrompt& prompt) const;
    double chipHeight() const;
};

// The looks of the banners' buttons: the mulligan card's, the targeting strip's cancel button and the
// buttons of a centred banner.
GameActionButton::Look mulliganButtonLook(const MulliganCardMetrics& metrics, quint32 border);
GameActionButton::Look stripCancelLook(const TargetingStripMetrics& metrics);
GameActionButton::Look centredButtonLook(double s, quint32 border);

// Each shape of banner drawn in its box (the body's coordinates).
void paintCentredBanner(QPainter& painter, const GamePrompt& prompt, const QRectF& box, double s);
void paintMulliganCard(QPainter& painter, const GamePrompt& prompt, const QRectF& box, QSizeF body);
void paintBattleBanner(QPainter& painter, const GamePrompt& prompt, const QRectF& box);
// `buttonsLeft`: where the strip's buttons begin; the label and badge end before it.
void paintTargetingStrip(QPainter& painter, const GamePrompt& prompt, const QRectF& box, QSizeF body,
                         double buttonsLeft);
// `t`: the entry, 0 to 1 (opacity t, scale 0.5 + 0.5 t).
void paintLumenarShift(QPainter& painter, const GamePrompt& prompt, const QRectF& box, double t);

}  // namespace quorvane
