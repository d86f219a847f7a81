/*
 * Lays out and paints a match's side column, switching between the normal controls and a painted
 * view of the tribute in progress. refresh() reads the match view, sets texts and visibility, then
 * calls place(), which stacks blocks down from the top and up from the bottom and gives the log
 * what is left between them. place() stores the divider positions and the acting unit's box, and
 * paintEvent() draws from these, so a change in the match shows correctly only after refresh().
 * The tribute flag set in refresh() makes place() stop early and sends painting to paintTribute().
 * Until there is a match, refresh() returns early and nothing is placed or painted.
 */
#include "ui/game/action_panel.h"

#include <algorithm>

#include <QPainter>
#include <QRectF>

#include "content/app_mode_config.h"
#include "controller/match_view.h"
#include "foundation/enum_names.h"
#include "model/game_state.h"
#include "ui/game/board_view_model.h"
#include "ui/game/debug/debug_section_widget.h"
#include "ui/game/end_turn_button.h"
#include "ui/game/log/inline_action_log_widget.h"
#include "ui/game/selection_popup.h"
#include "ui/game/status/game_status_panel.h"
#include "ui/game/vision/spectator_vision_toggle.h"
#include "ui/layout_clamp.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {}  // namespace

// The child widgets are owned by this panel through Qt parenting, while the actions are held by
// the caller and used from button callbacks later on. The debug section exists only when the app
// mode asks for it, so debug_ is tested before each use. The closing refresh() needs the buttons
// to exist already, since it sets their texts and visibility.
ActionPanel::ActionPanel(MatchView view, GameScreenActions& actions, std::function<void()> onNewGame,
                         std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), view_(view), actions_(actions), status_(new GameStatusPanel(this)) {
    endTurn_ = new EndTurnButton(
        view_, [this] { actions_.endTurn(); }, this);
    makeStateBlocks();
    if (AppModeConfig::showDebugSection())
        debug_ = new DebugSectionWidget(view_, this);
    newGame_ = add(QStringLiteral("New Game"), 0xe5d5, theme::colors::badgeFill, std::move(onNewGame));
    back_ = add(QStringLiteral("Back to Menu"), 0, theme::colors::actionBackButton, std::move(onBack));
    refresh();
}

// Creates the vision toggle and the log once, as soon as the view has an action log. The
// constructor may run before that, so refresh() calls this again; the test of vision_ makes
// repeated calls do nothing.
void ActionPanel::makeStateBlocks() {
    const GameActionLog* log = view_.actionLog();
    if (vision_ || !log)
        return;
    vision_ = new SpectatorVisionToggle(view_, actions_, this);
    log_ = new InlineActionLogWidget(*log, actions_, this);
    // Puts the log beneath its sibling widgets, so where they overlap in a tight panel the
    // controls stay on top and clickable.
    log_->lower();
}

// The callback is moved into the connection and lives as long as the button. An empty one is
// allowed and makes the click do nothing, because calling an empty std::function would throw.
GameActionButton* ActionPanel::add(const QString& label, char16_t icon, quint32 color, std::function<void()> press) {
    auto* button = new GameActionButton(label, icon, color, this);
    connect(button, &QAbstractButton::clicked, this, [press = std::move(press)] {
        if (press)
            press();
    });
    return button;
}

// Matches the text shown now, so in a narrow panel the button is found as "New" and not as "New
// Game". Hidden buttons are passed over, including those inside a hidden parent, and null is
// returned when none matches.
GameActionButton* ActionPanel::button(const QString& label) const {
    for (GameActionButton* candidate : findChildren<GameActionButton*>())
        if (candidate->text() == label && candidate->isVisible())
            return candidate;
    return nullptr;
}

void ActionPanel::refresh() {
    const MatchView& view = view_;
    if (!view.hasMatch())
        return;
    const bool myTurn = view.currentSeat() == view.personsSeat();
    const auto* tribute = std::get_if<input_mode::TributeSelection>(&view.person().inputMode());
    // Tribute selection counts only once it has a card, because the painted view reads the card's
    // name and cost. place() and paintEvent() rely on this flag, so it is settled before either
    // can use it.
    tribute_ = tribute && tribute->card;
    const bool narrow = isNarrow();
    endTurn_->refresh(narrow);
    newGame_->setText(narrow ? QStringLiteral("New") : QStringLiteral("New Game"));
    back_->setText(narrow ? QStringLiteral("Back") : QStringLiteral("Back to Menu"));
    // End Turn is offered only in the person's own main phase, and not while a tribute is being
    // chosen.
    endTurn_->setVisible(!tribute_ && myTurn && view.phase() == GamePhase::mainPhase);
    if (debug_) {
        // Outside the person's turn the section gets empty callbacks instead of the ones from an
        // earlier refresh, so the debug moves cannot be made in the opponent's turn.
        debug_->setVisible(!tribute_ && !isVeryShort());
        if (myTurn)
            debug_->setActions([this] { actions_.debugDrawCard(); }, [this] { actions_.debugAddFlow(); });
        else
            debug_->setActions({}, {});
        debug_->refresh();
    }
    newGame_->setVisible(!tribute_);
    back_->setVisible(!tribute_);
    status_->setVisible(!tribute_);
    makeStateBlocks();
    // The hiding comes after the toggle's own refresh, so a tribute has the last word on whether
    // it shows.
    vision_->refresh();
    if (tribute_)
        vision_->hide();
    log_->setVisible(!tribute_);
    // The status texts and scale are set before place(), which asks the status panel for its
    // preferred height. A panel 150 wide gives a scale of 0.75; anything under 100 stays at 0.5.
    status_->setStatus(makeGameStatusTexts(view, GameStatusMode::playerVsAi, view.personsSeat(), isShort()),
                       clampSize(width() / 200.0, 0.5, 1.0));
    place();
    update();
}

// A new size can change more than positions: button labels, the debug section's visibility and the
// status texts depend on it too, hence the full refresh.
void ActionPanel::resizeEvent(QResizeEvent*) {
    refresh();
}

// Visibility must be settled before this runs, since hidden blocks take no space. It tests
// isHidden() and not isVisible(), because the latter is false for every child while the panel
// itself is not yet shown. Sizes scale from a reference of 200 by 600: a width of 150 gives a
// margin of 9 and an inner width of 132.
void ActionPanel::place() {
    const double s = clampSize(width() / 200.0, 0.5, 1.0);
    const double v = clampSize(height() / 600.0, 0.5, 1.0);
    const double margin = clampSize(12 * s, 4, 12);
    const double inner = width() - 2 * margin;
    // The tribute is painted; its CANCEL and SUMMON are the targeting strip's.
    if (tribute_)
        return;
    double top = margin;
    status_->setGeometry(QRectF(margin, top, inner, status_->preferredHeight()).toRect());
    top += status_->preferredHeight();
    // A negative position means no upper divider; a short panel keeps it that way and paintEvent()
    // then skips the line.
    dividerY_ = -1;
    if (!isShort()) {
        top += clampSize(16 * v, 4, 16);
        dividerY_ = top;
        top += 1;
    }
    top += clampSize(8 * v, 2, 8);
    const double endHeight = clampSize(48 * v, 28, 48);
    endTurn_->setGeometry(QRectF(margin, top, inner, endHeight).toRect());
    if (!endTurn_->isHidden())
        top += endHeight + clampSize(8 * v, 2, 8);
    // Cleared on each pass, so the box of a unit whose battle turn is over is not painted again.
    actingBox_ = QRectF();
    if (showsActingUnit()) {
        actingBox_ = QRectF(margin, top, inner, isShort() ? 28 : 46);
        top += actingBox_.height() + clampSize(8 * v, 2, 8);
    }
    if (vision_ && !vision_->isHidden()) {
        vision_->setGeometry(QRectF(margin, top, inner, vision_->preferredHeight()).toRect());
        top += vision_->preferredHeight() + clampSize(8 * v, 2, 8);
    }
    // From here blocks stack upwards. At 200 by 600, Back takes 566 to 588, New Game 534 to 564
    // and a visible debug section 370 to 530, which puts the lower divider at 365.
    double bottom = height() - margin;
    const double backHeight = clampSize(22 * v, 16, 24);
    back_->setGeometry(QRectF(margin, bottom - backHeight, inner, backHeight).toRect());
    bottom -= backHeight + clampSize(2 * v, 1, 4);
    const double newHeight = clampSize(30 * v, 20, 30);
    newGame_->setGeometry(QRectF(margin, bottom - newHeight, inner, newHeight).toRect());
    bottom -= newHeight + clampSize(4 * v, 1, 4);
    if (debug_ && !debug_->isHidden()) {
        const double debugHeight = clampSize(160 * v, 60, 160);
        debug_->setGeometry(QRectF(0, bottom - debugHeight, width(), debugHeight).toRect());
        bottom -= debugHeight + clampSize(4 * v, 1, 4);
    }
    bottomDividerY_ = bottom - 1;
    if (log_) {
        const double gap = clampSize(2 * v, 1, 2);
        // The log fills the space between the last upper block and the lower divider, less a gap
        // at each end. When the blocks meet or overlap the height is held at zero, not negative.
        log_->setGeometry(QRectF(margin, top + gap, inner, std::max(0.0, bottomDividerY_ - gap - top - gap)).toRect());
    }
}

// True only in the battle phase and for a unit of the person's own seat, so an opponent's acting
// unit gets no box.
bool ActionPanel::showsActingUnit() const {
    const MatchView& view = view_;
    if (!view.hasMatch())
        return false;
    return view.phase() == GamePhase::battlePhase && view.person().currentBattleUnit() &&
           view.person().currentBattleUnit()->owner == view.personsSeat();
}

void ActionPanel::paintEvent(QPaintEvent*) {
    const MatchView& view = view_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!view.hasMatch())
        return;
    const double s = clampSize(width() / 200.0, 0.5, 1.0);
    const double margin = clampSize(12 * s, 4, 12);
    const QRectF inner = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    // A paint can come between the end of a tribute or a unit's battle turn and the refresh that follows it.
    const auto* tribute = std::get_if<input_mode::TributeSelection>(&view.person().inputMode());
    if (tribute_ && tribute && tribute->card) {
        paintTribute(painter, *tribute);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(theme::colors::plainButton));
    if (dividerY_ >= 0)
        painter.drawRect(QRectF(inner.left(), dividerY_, inner.width(), 1));
    painter.drawRect(QRectF(inner.left(), bottomDividerY_, inner.width(), 1));
    const auto acting = view.person().currentBattleUnit();
    // The box comes from the last place() but the unit is read live, so both are checked before
    // the unit's card is used.
    if (!actingBox_.isEmpty() && acting) {
        const QRectF box = actingBox_;
        painter.setPen(theme::argb(theme::colors::opponentBadgeEdge));
        painter.setBrush(theme::argb(theme::colors::actingFill));
        painter.drawRoundedRect(box, 6, 6);
        painter.setPen(Qt::white);
        painter.setFont(theme::displayFont(theme::type::small, 700));
        // In the 46-high box the name and the hint below it get 20 each; the short 28-high box
        // holds the name alone, 24 high.
        const QRectF nameBox = isShort() ? box.adjusted(6, 2, -6, -2) : box.adjusted(6, 4, -6, -22);
        painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(QString::fromStdString(acting->card->name), Qt::ElideRight,
                                                          static_cast<int>(nameBox.width())));
        if (!isShort()) {
            painter.setPen(theme::argb(theme::colors::actingHint));
            painter.setFont(QFont(font().family(), 9));
            painter.drawText(box.adjusted(6, 24, -6, -2), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("Select action from popup"));
        }
    }
}

// Needs a tribute with a card, which paintEvent() checks before calling. Each box starts from the
// bottom of the one above, so changing one height moves everything below it.
void ActionPanel::paintTribute(QPainter& painter, const input_mode::TributeSelection& tribute) {
    const double s = clampSize(width() / 200.0, 0.5, 1.0);
    const double v = clampSize(height() / 600.0, 0.5, 1.0);
    const double margin = clampSize(12 * s, 6, 12);
    const QRectF inner = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    const int chosen = static_cast<int>(tribute.picks.size());
    const int required = tribute.required;
    // Picking more than required still counts as enough and keeps the ready colours.
    const bool enough = chosen >= required;
    // Measures with the painter's current font, so the font must be set before each call or the
    // text is cut at the wrong width.
    const auto elided = [&](const QString& text, double width) {
        return painter.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(width));
    };

    // Title box: the icon and "TRIBUTE SUMMON", then the card's name.
    const QRectF title(inner.left(), inner.top(), inner.width(), 58);
    painter.setPen(theme::argb(theme::colors::tributeOutline));
    painter.setBrush(theme::withAlpha(theme::argb(theme::colors::tributeFill), 0.6));
    painter.drawRoundedRect(title, 8, 8);
    QFont heading = theme::plainFont(clampSize(14 * s, 9, 14), true);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const QString headingText = QStringLiteral("TRIBUTE SUMMON");
    // Taken before the heading is scaled, so the icon keeps its size when the words shrink.
    const double iconSize = heading.pixelSize() + 4;
    // Scaled down to fit the width, icon included.
    const double headingWidth = iconSize + 4 + QFontMetricsF(heading).horizontalAdvance(headingText);
    // With 164 available and a row of 205, a 14-pixel heading becomes 11.2, cut to 11; it never
    // goes below 6.
    if (headingWidth > title.width() - 12)
        heading.setPixelSize(std::max(6, static_cast<int>(heading.pixelSize() * (title.width() - 12) / headingWidth)));
    // Measured again with the final font, as the row is centred by this width.
    const double rowWidth = iconSize + 4 + QFontMetricsF(heading).horizontalAdvance(headingText);
    const double rowLeft = title.center().x() - rowWidth / 2;
    painter.setPen(theme::argb(theme::colors::tributeTitle));
    painter.setFont(theme::iconFont(iconSize));
    painter.drawText(QRectF(rowLeft, title.top() + 6, iconSize, 22), Qt::AlignCenter, theme::icon(0xe7ef));
    painter.setFont(heading);
    painter.drawText(QRectF(rowLeft + iconSize + 4, title.top() + 6, rowWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     headingText);
    painter.setPen(Qt::white);
    painter.setFont(theme::plainFont(clampSize(13 * s, 9, 13), true));
    const QRectF name = title.adjusted(6, 30, -6, -4);
    painter.drawText(name, Qt::AlignCenter, elided(QString::fromStdString(tribute.card->name), name.width()));

    // Counter.
    const QRectF counter(inner.left(), title.bottom() + clampSize(16 * v, 4, 16), inner.width(),
                         clampSize(36 * s, 18, 36) + 34);
    painter.setPen(QPen(theme::argb(enough ? theme::colors::tributeReady : theme::colors::tributeWaiting),
                        clampSize(3 * s, 1.5, 3)));
    painter.setBrush(enough ? theme::withAlpha(theme::argb(theme::colors::tributeReadyFill), 0.5)
                            : theme::argb(theme::colors::plainButton));
    painter.drawRoundedRect(counter, 8, 8);
    painter.setPen(enough ? theme::argb(theme::colors::tributeReadyNumber) : theme::argb(theme::colors::white));
    painter.setFont(theme::plainFont(clampSize(36 * s, 18, 36), true));
    painter.drawText(counter.adjusted(0, 2, 0, -20), Qt::AlignCenter,
                     QStringLiteral("%1 / %2").arg(chosen).arg(required));
    painter.setPen(theme::argb(theme::colors::actingHint));
    painter.setFont(theme::plainFont(theme::type::caption));
    painter.drawText(counter.adjusted(0, 0, 0, -6), Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("units selected"));

    // Instruction box: an info icon and the words, and the cost as the card states it.
    const QString cost =
        tribute.card->castCost ? QString::fromStdString(tribute.card->castCost->displayString()) : QString();
    const QFont words = theme::plainFont(theme::type::caption);
    const double textLeft = inner.left() + 8 + 16 + 6;
    // The height of 200 is only room to measure the wrapped words in; the drawn box uses the
    // height they really take.
    const QRectF wordsBox(textLeft, counter.bottom() + 12 + 6, inner.right() - 8 - textLeft, 200);
    const QRectF wordsUsed = QFontMetricsF(words).boundingRect(
        wordsBox, Qt::TextWordWrap, QStringLiteral("Click units on the board to select them for sacrifice"));
    const double costHeight = cost.isEmpty() ? 0 : 18;
    // The 12 is 6 of padding above and below. Words 30 high give a box of 60 with a cost line and
    // 42 without one.
    const QRectF instruction(inner.left(), counter.bottom() + 12, inner.width(), wordsUsed.height() + costHeight + 12);
    painter.setPen(theme::argb(theme::colors::tributeCardOutline));
    painter.setBrush(theme::argb(theme::colors::tributeCardFill));
    painter.drawRoundedRect(instruction, 6, 6);
    painter.setPen(theme::argb(theme::colors::actingHint));
    painter.setFont(theme::iconFont(theme::type::lead));
    painter.drawText(QRectF(inner.left() + 8, wordsBox.top(), 16, 16), Qt::AlignCenter, theme::icon(0xe88e));
    painter.setFont(words);
    painter.drawText(QRectF(wordsBox.topLeft(), QSizeF(wordsBox.width(), wordsUsed.height())),
                     Qt::TextWordWrap | Qt::AlignLeft,
                     QStringLiteral("Click units on the board to select them for sacrifice"));
    if (!cost.isEmpty()) {
        QFont italic = theme::plainFont(theme::type::caption);
        italic.setItalic(true);
        painter.setFont(italic);
        painter.setPen(theme::argb(theme::colors::tributeTitle));
        const QRectF costBox(instruction.left() + 6, wordsBox.top() + wordsUsed.height() + 2, instruction.width() - 12,
                             16);
        painter.drawText(costBox, Qt::AlignCenter, elided(cost, costBox.width()));
    }

    // The chosen units, in the order chosen.
    double y = instruction.bottom() + 12;
    const double rowsEnd = inner.bottom();
    // The heading is drawn only if its 20 pixels fit, so a low panel leaves out the whole list.
    if (chosen > 0 && y + 20 < rowsEnd) {
        painter.setPen(theme::argb(theme::colors::actingHint));
        painter.setFont(theme::plainFont(theme::type::caption, true));
        painter.drawText(QRectF(inner.left(), y, inner.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Selected for Sacrifice:"));
        y += 20;
        for (const auto& unit : tribute.picks) {
            // A row is 22 high with a gap of 2, and rows that would pass the bottom edge are left
            // out, though the counter still includes them. With 70 left, rows start at 0, 24 and
            // 48, and a fourth does not fit.
            if (y + 22 > rowsEnd)
                break;
            const QRectF row(inner.left(), y, inner.width(), 22);
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme::withAlpha(theme::argb(theme::colors::tributeFill), 0.35));
            painter.drawRoundedRect(row, 4, 4);
            painter.setPen(theme::argb(theme::colors::tributeRefusalText));
            painter.setFont(theme::iconFont(theme::type::control));
            painter.drawText(QRectF(row.left() + 4, row.top(), 16, row.height()), Qt::AlignCenter, theme::icon(0xe5cd));
            painter.setFont(theme::plainFont(theme::type::caption));
            const QRectF label = row.adjusted(24, 0, -4, 0);
            painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                             elided(QString::fromStdString(unit->card->name), label.width()));
            y += 24;
        }
    }
}

}  // namespace quorvane
