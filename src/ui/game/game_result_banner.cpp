/*
 * Shows a finished match's result over the game area, as a full card or a small pill, and passes
 * its buttons' clicks on to the controller or the caller's callbacks. What it shows is read from
 * the match view. refresh() must run after that state changes: it takes over the minimised flag,
 * sets the geometry and visibility, and places the child buttons. Painting and button placement
 * both work from cardLayout(), so the drawn boxes and the real buttons line up. The parent's
 * resizes arrive through an event filter and end in refresh() too.
 */
#include "ui/game/game_result_banner.h"

#include <algorithm>
#include <cmath>

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include "content/ui_settings.h"
#include "controller/game_screen_actions.h"
#include "controller/match_view.h"
#include "model/game_state.h"
#include "ui/game/battle_log_text.h"
#include "ui/game/box_shadow.h"
#include "ui/game/game_screen_layout.h"
#include "ui/game/selection_popup.h"
#include "ui/message_bar.h"
#include "ui/shown_name.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {

// The order of the checks matters: the draw comes first, so a match of two computers without a
// winning seat is still a draw, and the winning seat can be dereferenced below. scenarioComplete
// is not among the results given here.
GameResultType gameResultType(const MatchView& view) {
    if (!view.result().winnerSeat())
        return GameResultType::draw;
    const bool personHere = view.config().player1IsHuman || view.config().player2IsHuman;
    if (!personHere)
        return GameResultType::victory;
    // With people in both seats, the one personsSeat() names decides whose victory or defeat it
    // is.
    return *view.result().winnerSeat() == view.personsSeat() ? GameResultType::victory : GameResultType::defeat;
}

MatchView GameResultBanner::view() const {
    return view_;
}

// std::to_string writes the minus itself, so just zero and gains need a sign put in front.
std::string ratingChangeText(int change) {
    return (change >= 0 ? "+" : "") + std::to_string(change);
}

// Needs both the new rating and the change; with either one unset the line is empty. A new rating
// of 1216 after a change of 16 gives "ELO: 1216 (+16)". cardLayout() uses the emptiness to decide
// whether the rating gets a box, and paintFull() relies on that box when it dereferences both
// values.
QString GameResultBanner::ratingLine() const {
    const MatchView seen = view();
    if (!seen.result().eloChange() || !seen.result().newElo())
        return {};
    return QStringLiteral("ELO: %1 (%2)")
        .arg(*seen.result().newElo())
        .arg(QString::fromStdString(ratingChangeText(*seen.result().eloChange())));
}

// An empty callback means no button, so restart_ and back_ may stay null and are checked wherever
// they are used. The buttons are children of the banner and are deleted with it. The actions are
// held by reference and must outlive the banner.
GameResultBanner::GameResultBanner(MatchView matchView, GameScreenActions& actions, std::function<void()> onRestart,
                                   std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), view_(matchView), actions_(actions) {
    if (onRestart) {
        restart_ = new GameActionButton(QStringLiteral("RESTART"), 0xe5d5, theme::colors::resultRestartButton, this);
        // The lambda keeps its own copy of the callback, as the constructor's parameter is gone by
        // the time of a click.
        connect(restart_, &QAbstractButton::clicked, this, [onRestart] { onRestart(); });
    }
    if (onBack) {
        back_ = new GameActionButton(QStringLiteral("BACK"), 0xe5c4, theme::colors::resultBackButton, this);
        connect(back_, &QAbstractButton::clicked, this, [onBack] { onBack(); });
    }
    // The minimise and cancel buttons are made in each case, which is why refresh() and
    // resizeEvent() use them without a null check.
    minimize_ = new GameActionButton(QString(), 0xe931, theme::colors::transparent, this);
    minimize_->setToolTip(QStringLiteral("Minimize to inspect game state"));
    minimize_->setAccessibleName(QStringLiteral("Minimize"));
    // The flag is read at the moment of the click, and the banner's own minimized_ follows at the
    // next refresh().
    connect(minimize_, &QAbstractButton::clicked, this,
            [this] { actions_.setResultBannerMinimized(!view_.result().resultBannerMinimized()); });
    cancel_ = new GameActionButton(QStringLiteral("CANCEL"), 0xe5c9, theme::colors::transparent, this);
    connect(cancel_, &QAbstractButton::clicked, this, [this] { actions_.cancelAutoRestartCountdown(); });
    if (view().config().isSpectator) {
        copyLogs_ =
            new GameActionButton(QStringLiteral("COPY BATTLE LOGS"), 0xe14d, theme::colors::resultCopyButton, this);
        connect(copyLogs_, &QAbstractButton::clicked, this, [this] { copyBattleLogs(); });
    }
    // The message bar gets the banner's parent, not the banner, so that it isn't confined to the
    // pill's small box when minimised. The filter is what lets the banner follow the parent's
    // size, since a child widget without a layout is not resized with its parent.
    if (parent) {
        message_ = new MessageBar(parent);
        parent->installEventFilter(this);
    }
    // Comes last because refresh() dereferences cancel_ and minimize_ and shows or hides the
    // optional buttons.
    refresh();
}

// A widget already has its new size when its resize event arrives, so refresh() can read it from
// the parent. The event is only watched: the base class's answer is returned and the parent still
// handles it.
bool GameResultBanner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        refresh();
    return QWidget::eventFilter(watched, event);
}

// Without a parent there is no message bar; the copying then works the same but shows no
// confirmation.
void GameResultBanner::copyBattleLogs() {
    const MatchView seen = view();
    const std::vector<std::string>& lines = seen.battleLogLines();
    if (lines.empty()) {
        if (message_)
            message_->showMessage(QStringLiteral("No battle logs to copy."), MessageBar::kConfirmColor, 4000);
        return;
    }
    QGuiApplication::clipboard()->setText(battleLogText(lines, seen.result().winnerName(),
                                                        seen.result().gameOverReason(), seen.turnNumber(),
                                                        QDateTime::currentDateTime()));
    if (message_)
        message_->showMessage(QStringLiteral("Copied %1 log lines to clipboard!").arg(lines.size()),
                              theme::colors::resultCopyButton);
}

// A countdown that is set but has reached 0 counts as not running: CANCEL and the seconds
// disappear and the hint takes their place. The last value shown is 1.
bool GameResultBanner::countdownRunning() const {
    return view().result().autoRestartCountdown() && *view().result().autoRestartCountdown() >= 1;
}

namespace {

// The result's colour (green, red, orange) in the shades the banner uses.
struct ResultShades {
    // resultShadesOf() fills these by position, so the order here must match its lists. s300 draws
    // the outlines, the pairs s600/s800 and s700/s900 are the gradients of pill and card, and base
    // colours the card's shadow.
    quint32 s300, s600, s700, s800, s900, base;
};

ResultShades resultShadesOf(GameResultType type) {
    switch (type) {
        case GameResultType::defeat:
            return {theme::colors::resultLoss1, theme::colors::resultLoss2, theme::colors::resultLoss3,
                    theme::colors::resultLoss4, theme::colors::resultLoss5, theme::colors::resultLoss6};
        case GameResultType::draw:
            return {theme::colors::resultDraw1, theme::colors::resultDraw2, theme::colors::resultDraw3,
                    theme::colors::resultDraw4, theme::colors::resultDraw5, theme::colors::resultDraw6};
        case GameResultType::victory:
        case GameResultType::scenarioComplete:
            break;
    }
    // Victory and a completed scenario share these shades.
    return {theme::colors::resultWin1, theme::colors::resultWin2, theme::colors::resultWin3,
            theme::colors::resultWin4, theme::colors::resultWin5, theme::colors::resultWin6};
}

char16_t resultIcon(GameResultType type) {
    switch (type) {
        case GameResultType::victory:
            return 0xea23;  // emoji_events (a trophy)
        case GameResultType::defeat:
            return 0xe811;  // sentiment_dissatisfied
        case GameResultType::scenarioComplete:
            return 0xe86c;  // check_circle
        case GameResultType::draw:
            return 0xf06f;  // handshake
    }
    // Reached just for a value outside the enum. The switch has no default, so compilers that
    // check enum switches can point out a result added later.
    return 0xea23;
}

QString resultShortLabel(GameResultType type) {
    switch (type) {
        case GameResultType::victory:
            return QStringLiteral("VICTORY");
        case GameResultType::defeat:
            return QStringLiteral("DEFEAT");
        case GameResultType::scenarioComplete:
            return QStringLiteral("COMPLETE");
        case GameResultType::draw:
            return QStringLiteral("DRAW");
    }
    return {};
}

// A victory names the winner if one is known, as in "Bot 2 WINS!", and is "VICTORY!" otherwise.
// Defeat and draw use the same word as the pill.
QString resultFullTitle(GameResultType type, const std::optional<std::string>& winner) {
    if (type == GameResultType::victory)
        return winner ? QString::fromStdString(*winner) + QStringLiteral(" WINS!") : QStringLiteral("VICTORY!");
    return type == GameResultType::scenarioComplete ? QStringLiteral("SCENARIO COMPLETE") : resultShortLabel(type);
}

// The players' names a result's lines may hold.
std::vector<std::string_view> resultNames(const MatchView& seen) {
    // The list holds views, not copies, so it must not be kept longer than the names it points to.
    // The callers hand it straight to lineWithNames().
    std::vector<std::string_view> names{seen.playerName(Player::player1), seen.playerName(Player::player2)};
    if (seen.result().winnerName())
        names.emplace_back(*seen.result().winnerName());
    return names;
}

constexpr double kResultPillHeight = 40;
// Distance from the game area's right edge to the pill's right edge.
constexpr double kResultPillRight = 208;
constexpr char16_t kResultChevronDown = 0xe5cf;
constexpr char16_t kResultReplay = 0xe040;
constexpr char16_t kResultTrendUp = 0xe8e5;
constexpr char16_t kResultTrendDown = 0xe8e3;

}  // namespace

// With 7 seconds left a victory reads "VICTORY · 7s". bannerRect() measures this text for the
// pill's width, so a change in the seconds, such as from 10 to 9, needs a refresh() to fit the
// pill again.
QString GameResultBanner::pillLabel() const {
    QString label = resultShortLabel(gameResultType(view()));
    if (countdownRunning())
        label += QStringLiteral(" · %1s").arg(*view().result().autoRestartCountdown());
    return label;
}

QRect GameResultBanner::bannerRect(QSize parent) const {
    if (!minimized_)
        return QRect(QPoint(0, 0), parent);
    const double label = QFontMetricsF(theme::plainFont(theme::type::control, true)).horizontalAdvance(pillLabel());
    // Margin, icon, gap, label, gap, chevron, margin: 82 px plus the label. A label of 70.4 px
    // gives 152.4, rounded up to 153 so that nothing is cut. paintMinimized() steps through the
    // same numbers, so change both together.
    const int width = static_cast<int>(std::ceil(14 + 20 + 8 + label + 6 + 20 + 14));
    // Near the game area's top right corner (the action panel beside it is no part of it), and never over
    // the player panel, whose top holds the other seat's card: then at the board's top right corner.
    const GameScreenLayout layout = GameScreenLayout::compute(QSizeF(parent), UISettings::instance());
    const double gameAreaRight = layout.playerPanel.right() + GameScreenLayout::kSeparator;
    // The further left of the two limits wins. With the game area ending at 1400 and the board at
    // 1100, the limits are 1192 and 1092, and the pill's right edge goes to 1092.
    const double right = std::min(gameAreaRight - kResultPillRight, layout.board.right() - 8);
    // In a parent too narrow for the pill, its left edge stays at 0 instead of leaving the view.
    return {std::max(0, static_cast<int>(std::lround(right)) - width), 8, width, static_cast<int>(kResultPillHeight)};
}

// Stacks the parts from y = 0 as if the card began at the origin, then centres the card and moves
// everything by its top left corner. A part that isn't shown keeps a null box, and paintFull()
// skips it by that.
GameResultBanner::CardLayout GameResultBanner::cardLayout() const {
    const MatchView seen = view();
    CardLayout layout;
    // At most 460 px, and at least 16 px free on each side: a banner 400 px wide gets a card of
    // 368.
    const double width = std::min(460.0, static_cast<double>(this->width()) - 32);
    double y = 0;
    // Gives the box the card's full width at the current height and moves on past it and its gap.
    const auto take = [&](QRectF& box, double height, double gapAfter) {
        box = QRectF(0, y, width, height);
        y += height + gapAfter;
    };
    // The button itself is placed by resizeEvent() 10 px below the card's top and is 32 px high,
    // so it ends just above the icon.
    y += 12 + 32;  // the minimise button's row
    take(layout.icon, 64, 6);
    take(layout.title, 40, 4);
    // The reason is never cut: a line too long even with its names cut goes on to the next line.
    if (seen.result().gameOverReason())
        take(layout.reason,
             std::max(22.0, QFontMetricsF(theme::plainFont(theme::type::lead))
                                .boundingRect(QRectF(0, 0, std::max(1.0, width - 32), 1000),
                                              Qt::AlignHCenter | Qt::TextWordWrap, reasonLine(width - 32))
                                .height()),
             2);
    take(layout.turns, 20, 10);
    if (!ratingLine().isEmpty())
        take(layout.rating, 44, 10);
    // One of the two gets a box, never both. The countdown takes 108 px with its gap and the hint
    // 32, so the buttons below move when the countdown starts or stops.
    if (countdownRunning())
        take(layout.countdown, 96, 12);
    else
        take(layout.hint, 18, 14);
    const bool buttons = restart_ || back_;
    layout.buttonsTop = y;
    if (buttons)
        y += 44 + 10;
    layout.copyTop = y;
    if (copyLogs_)
        y += 40 + 10;
    y += 14;
    // A card with one row of buttons and no reason, rating, countdown or copy button is 288 px
    // high. In a banner 800 px high it starts at y = 256. In a low banner the height is limited so
    // that 8 px stay free above and below.
    const double height = std::min(y, static_cast<double>(this->height()) - 16);
    const QPointF origin((this->width() - width) / 2, std::max(8.0, (this->height() - height) / 2));
    layout.card = QRectF(origin, QSizeF(width, height));
    for (QRectF* box :
         {&layout.icon, &layout.title, &layout.reason, &layout.turns, &layout.rating, &layout.countdown, &layout.hint})
        if (!box->isNull())
            box->translate(origin);
    // These two were measured from the card's top like the boxes, but are plain numbers and need
    // their own shift.
    layout.buttonsTop += origin.y();
    layout.copyTop += origin.y();
    return layout;
}

// The names are cut to fit the given width, so measuring and drawing must pass the same one to get
// the same text.
QString GameResultBanner::reasonLine(double width) const {
    const MatchView seen = view();
    if (!seen.result().gameOverReason())
        return {};
    return lineWithNames(QString::fromStdString(*seen.result().gameOverReason()), resultNames(seen),
                         theme::plainFont(theme::type::lead), width);
}

QRectF GameResultBanner::cardRect() const {
    return cardLayout().card;
}

// The order matters: bannerRect() and resizeEvent() depend on minimized_, and cardLayout() depends
// on the banner's new size.
void GameResultBanner::refresh() {
    minimized_ = view().result().resultBannerMinimized();
    if (parentWidget())
        setGeometry(bannerRect(parentWidget()->size()));
    cancel_->setVisible(!minimized_ && countdownRunning());
    minimize_->setVisible(!minimized_);
    for (GameActionButton* button : {restart_, back_, copyLogs_})
        if (button)
            button->setVisible(!minimized_);
    setCursor(minimized_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(minimized_ ? QStringLiteral("Show the result") : QString());
    // Called directly because setGeometry() causes no resize event when the size stays the same,
    // while a changed countdown or reason still moves the buttons. The handler doesn't use its
    // event, so null is fine.
    resizeEvent(nullptr);
    update();
}

// Places the child buttons on the card. In the pill form refresh() has hidden them, so there is
// nothing to place.
void GameResultBanner::resizeEvent(QResizeEvent*) {
    if (minimized_)
        return;
    const CardLayout layout = cardLayout();
    // 44 px from the right edge less the button's own 32 leaves a margin of 12.
    minimize_->setGeometry(static_cast<int>(layout.card.right()) - 44, static_cast<int>(layout.card.top()) + 10, 32,
                           32);
    // RESTART and BACK side by side, centred, 16 apart.
    std::vector<GameActionButton*> row;
    for (GameActionButton* button : {restart_, back_})
        if (button)
            row.push_back(button);
    // The empty case is checked first because size() - 1 is unsigned and would wrap around.
    // Buttons 120 and 100 px wide make 236 in total; around a centre of 400 the first starts at
    // 282 and the second at 418.
    int total = row.empty() ? 0 : 16 * static_cast<int>(row.size() - 1);
    for (GameActionButton* button : row)
        total += button->sizeHint().width();
    int x = static_cast<int>(layout.card.center().x()) - total / 2;
    for (GameActionButton* button : row) {
        const QSize hint = button->sizeHint();
        // Centres the button in the 44 px row that cardLayout() set aside: one 36 px high goes 4
        // px down.
        button->setGeometry(x, static_cast<int>(layout.buttonsTop) + (44 - hint.height()) / 2, hint.width(),
                            hint.height());
        x += hint.width() + 16;
    }
    const QSize cancelHint = cancel_->sizeHint();
    // Sits 6 px above the bottom of the countdown's box, under the text and the bar. Without a
    // countdown that box is null and the position has no meaning, but refresh() keeps the button
    // hidden then.
    cancel_->setGeometry(static_cast<int>(layout.countdown.center().x()) - cancelHint.width() / 2,
                         static_cast<int>(layout.countdown.bottom()) - cancelHint.height() - 6, cancelHint.width(),
                         cancelHint.height());
    if (copyLogs_) {
        const QSize hint = copyLogs_->sizeHint();
        copyLogs_->setGeometry(static_cast<int>(layout.card.center().x()) - hint.width() / 2,
                               static_cast<int>(layout.copyTop) + (40 - hint.height()) / 2, hint.width(),
                               hint.height());
    }
}

void GameResultBanner::mouseReleaseEvent(QMouseEvent* event) {
    // The pill brings the card back; clicks on the dimming layer go nowhere.
    if (minimized_ && event->button() == Qt::LeftButton) {
        // This only asks the controller; the banner stays a pill until a refresh() reads the
        // changed flag.
        actions_.setResultBannerMinimized(false);
    }
    // An accepted release is not passed on to the parent widget.
    event->accept();
}

// Chooses by minimized_ and not by the controller's flag, so the form drawn is the one the last
// refresh() sized the widget for.
void GameResultBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const MatchView seen = view();
    if (minimized_)
        paintMinimized(painter, seen);
    else
        paintFull(painter, seen);
}

void GameResultBanner::paintMinimized(QPainter& painter, const MatchView& seen) {
    const ResultShades shades = resultShadesOf(gameResultType(seen));
    // Half of the 2 px outline falls outside the rectangle it is drawn on; the 1 px inset keeps it
    // within the widget.
    const QRectF pill = QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient fill(pill.topLeft(), pill.bottomRight());
    fill.setColorAt(0, theme::argb(shades.s600));
    fill.setColorAt(1, theme::argb(shades.s800));
    painter.setPen(QPen(theme::argb(shades.s300), 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    double x = pill.left() + 14;
    painter.setPen(Qt::white);
    painter.setFont(theme::iconFont(theme::iconSize::button));
    painter.drawText(QRectF(x, pill.top(), 20, pill.height()), Qt::AlignCenter,
                     theme::icon(resultIcon(gameResultType(seen))));
    // The icon's 20 px and the gap of 8, as counted in bannerRect().
    x += 28;
    const QString label = pillLabel();
    painter.setFont(theme::plainFont(theme::type::control, true));
    const double labelWidth = QFontMetricsF(painter.font()).horizontalAdvance(label);
    // The 2 spare pixels keep rounding from clipping the last letter; the step to the chevron
    // doesn't include them.
    painter.drawText(QRectF(x, pill.top(), labelWidth + 2, pill.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    x += labelWidth + 6;
    painter.setPen(theme::argb(theme::colors::resultTitleText));
    painter.setFont(theme::iconFont(theme::iconSize::button));
    painter.drawText(QRectF(x, pill.top(), 20, pill.height()), Qt::AlignCenter, theme::icon(kResultChevronDown));
}

// Draws from back to front: the dimming layer, the shadow, the card, then its parts, each in the
// box cardLayout() gave it.
void GameResultBanner::paintFull(QPainter& painter, const MatchView& seen) {
    painter.fillRect(rect(), theme::argb(theme::colors::resultShade));
    const GameResultType type = gameResultType(seen);
    const ResultShades shades = resultShadesOf(type);
    const CardLayout layout = cardLayout();
    const QRectF card = layout.card;
    paintBoxShadow(painter, card, 20, {theme::withAlpha(theme::argb(shades.base), 0.5), 2, 24, {}});
    QLinearGradient fill(card.topLeft(), card.bottomRight());
    fill.setColorAt(0, theme::argb(shades.s700));
    fill.setColorAt(1, theme::argb(shades.s900));
    painter.setPen(QPen(theme::argb(shades.s300), 3));
    painter.setBrush(fill);
    // Inset by half the 3 px outline, so the outline's outer edge lies on the card's edge.
    painter.drawRoundedRect(card.adjusted(1.5, 1.5, -1.5, -1.5), 20, 20);

    const double inset = 16;
    // Stretches a box to the card's width less 16 px on each side and leaves its height alone. For
    // the reason this gives the same width it was measured with.
    const auto line = [&](const QRectF& box) {
        return box.adjusted(card.left() - box.left() + inset, 0, card.right() - box.right() - inset, 0);
    };
    painter.setPen(Qt::white);
    painter.setFont(theme::iconFont(theme::iconSize::placeholder));
    painter.drawText(line(layout.icon), Qt::AlignCenter, theme::icon(resultIcon(type)));
    QFont title = theme::plainFont(theme::type::display, true);
    // Set before lineWithNames() measures the title, so the extra spacing is counted when the
    // names are cut.
    title.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    painter.setFont(title);
    const QRectF titleBox = line(layout.title);
    painter.drawText(
        titleBox, Qt::AlignCenter,
        lineWithNames(resultFullTitle(type, seen.result().winnerName()), resultNames(seen), title, titleBox.width()));
    if (!layout.reason.isNull()) {
        painter.setPen(theme::argb(theme::colors::resultText));
        painter.setFont(theme::plainFont(theme::type::lead));
        const QRectF reasonBox = line(layout.reason);
        painter.drawText(reasonBox, Qt::AlignCenter | Qt::TextWordWrap, reasonLine(reasonBox.width()));
    }
    painter.setPen(theme::argb(theme::colors::resultDetailText));
    painter.setFont(theme::plainFont(theme::type::control));
    painter.drawText(line(layout.turns), Qt::AlignCenter,
                     QStringLiteral("Completed in %1 turns").arg(seen.turnNumber()));

    if (!layout.rating.isNull()) {
        // The box exists only if both rating values are set, so the dereferences hold. No change
        // counts as up, in line with the "+0" of ratingChangeText().
        const bool up = *seen.result().eloChange() >= 0;
        const QColor trend = theme::argb(up ? theme::colors::resultWin1 : theme::colors::resultLoss1);
        // The space at the end separates the white rating from the coloured change, which is drawn
        // right behind it.
        const QString rating = QStringLiteral("ELO: %1 ").arg(*seen.result().newElo());
        const QString change =
            QStringLiteral("(%1)").arg(QString::fromStdString(ratingChangeText(*seen.result().eloChange())));
        const QFont bold = theme::plainFont(theme::type::lead, true);
        const double textWidth =
            QFontMetricsF(bold).horizontalAdvance(rating) + QFontMetricsF(bold).horizontalAdvance(change);
        // Icon 22, gap 8, then the text. With 120 px of text the row is 150, and the box, with 16
        // px on each side, 182.
        const double rowWidth = 22 + 8 + textWidth;
        const QRectF box(card.center().x() - rowWidth / 2 - 16, layout.rating.top(), rowWidth + 32,
                         layout.rating.height());
        painter.setPen(QPen(theme::argb(theme::colors::resultBoxOutline), 1));
        painter.setBrush(theme::argb(theme::colors::resultBoxFill));
        painter.drawRoundedRect(box, 12, 12);
        double x = box.left() + 16;
        painter.setPen(trend);
        painter.setFont(theme::iconFont(theme::iconSize::control));
        painter.drawText(QRectF(x, box.top(), 22, box.height()), Qt::AlignCenter,
                         theme::icon(up ? kResultTrendUp : kResultTrendDown));
        x += 30;
        painter.setFont(bold);
        painter.setPen(Qt::white);
        const double ratingWidth = QFontMetricsF(bold).horizontalAdvance(rating);
        painter.drawText(QRectF(x, box.top(), ratingWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter, rating);
        painter.setPen(trend);
        painter.drawText(QRectF(x + ratingWidth, box.top(), box.right() - x - ratingWidth, box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, change);
    }
    if (!layout.countdown.isNull()) {
        // The countdown's box is laid out only while countdownRunning() holds, so the value is set
        // and at least 1.
        const int seconds = *seen.result().autoRestartCountdown();
        const QRectF section(card.center().x() - 130, layout.countdown.top(), 260, layout.countdown.height());
        painter.setPen(QPen(theme::argb(theme::colors::resultRewardOutline), 1));
        painter.setBrush(theme::argb(theme::colors::resultRewardFill));
        painter.drawRoundedRect(section, 12, 12);
        const QString text = QStringLiteral("New game in %1s...").arg(seconds);
        const QFont bold = theme::plainFont(theme::type::lead, true);
        const double rowWidth = 16 + 6 + QFontMetricsF(bold).horizontalAdvance(text);
        double x = section.center().x() - rowWidth / 2;
        painter.setPen(Qt::white);
        painter.setFont(theme::iconFont(theme::type::lead));
        painter.drawText(QRectF(x, section.top() + 8, 16, 24), Qt::AlignCenter, theme::icon(kResultReplay));
        painter.setFont(bold);
        painter.drawText(QRectF(x + 22, section.top() + 8, rowWidth, 24), Qt::AlignLeft | Qt::AlignVCenter, text);
        const QRectF track(section.center().x() - 100, section.top() + 40, 200, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::argb(theme::colors::resultRewardOutline));
        painter.drawRect(track);
        painter.setBrush(theme::argb(theme::colors::resultGold));
        // The bar is full at 10 seconds or more and shrinks below that: 7 seconds fill 140 of the
        // 200 px. Dividing by 10.0 keeps the fraction that whole numbers would drop.
        painter.drawRect(QRectF(track.topLeft(), QSizeF(track.width() * std::min(1.0, seconds / 10.0), 4)));
    } else {
        // No countdown box means that cardLayout() made one for the hint, so its position is valid
        // here.
        QFont italic = theme::plainFont(theme::type::small);
        italic.setItalic(true);
        painter.setFont(italic);
        painter.setPen(theme::argb(theme::colors::resultQuietText));
        painter.drawText(line(layout.hint), Qt::AlignCenter,
                         QStringLiteral("Click minimize to inspect the game state"));
    }
}

}  // namespace quorvane
