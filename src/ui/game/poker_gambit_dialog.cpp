/*
 * Plays out two five-row hands side by side and turns a won comparison into three chosen card
 * indices. The constructor starts a chain on one reused timer: revealCard for rows 0 to 4, then
 * showNames, then showResult, which either opens picking or arms the automatic close. The stages
 * set flags and start animations, and the paint methods read both on every repaint. Confirming and
 * timing out both end in answer, which lets only the first call through. Painting and hit testing
 * take their places from box, columnRect and rowRect, so they agree on where a row is.
 */
#include "ui/game/poker_gambit_dialog.h"
#include "ui/shell/easing.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>

#include "ui/game/selection_popup.h"
#include "ui/player_words.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

// Private-use code points: the paint code passes them through theme::icon and sets theme::iconFont
// first, since the Unicode standard gives them no glyph of their own.
constexpr char16_t kPokerDice = 0xeb40;
constexpr char16_t kPokerTrophy = 0xea23;
constexpr char16_t kPokerHandshake = 0xe7fb;
constexpr char16_t kPokerSad = 0xe814;
constexpr char16_t kPokerPointer = 0xe913;
constexpr char16_t kPokerCard = 0xe41d;
constexpr char16_t kPokerInfo = 0xe88e;
constexpr char16_t kPokerAddCard = 0xe39d;
// Shorter than kRevealStepMs (400), so one pair has finished its animation before the next one
// starts.
constexpr int kCardRevealMs = 300;
// Counts both in the offset of the columns and in the height of the box, so changing it moves the
// two together.
constexpr double kHeaderHeight = 44;
// Rows repeat every 46 units, this height plus a gap of 6; box, columnRect and rowRect each spell
// out that gap, so it must change in all three.
constexpr double kRowHeight = 40;

// Suits are matched by their exact lower-case names; any other string, the empty one included,
// gets the soft text colour.
QColor suitColor(const std::string& suit) {
    if (suit == "hearts" || suit == "diamonds")
        return theme::argb(theme::colors::pokerLosingLine);
    if (suit == "clubs" || suit == "spades")
        return Qt::white;
    return theme::argb(theme::colors::softText);
}

// Only the exact words "white" and "black" have a colour of their own; any other value falls back
// to the secondary text colour.
quint32 pokerKarmaColor(const std::string& karma) {
    return karma == "white" ? theme::colors::karmaWhite
                            : (karma == "black" ? theme::colors::karmaBlackMark : theme::colors::secondaryText);
}

}  // namespace

// The list keeps the order of picking, not of index, because paintColumn numbers the badges from
// it. From {0, 2, 4}, index 2 gives {0, 4}, while index 1 gives {2, 4, 1}. The index itself is not
// range-checked here; toggle does that.
std::vector<int> togglePokerPick(std::vector<int> picks, int index) {
    const auto found = std::find(picks.begin(), picks.end(), index);
    if (found != picks.end()) {
        picks.erase(found);
        return picks;
    }
    if (picks.size() >= 3)
        picks.erase(picks.begin());
    picks.push_back(index);
    return picks;
}

// One pick gives "Select 2 more cards", and two give "Select 1 more card" without the plural s.
QString pokerConfirmText(std::size_t picks) {
    if (picks == 3)
        return QStringLiteral("Add to Hand (%1/3)").arg(picks);
    // The count is unsigned, so it is capped at 3 before the subtraction; a larger one would
    // otherwise wrap round to a huge number.
    const std::size_t missing = 3 - std::min<std::size_t>(picks, 3);
    return QStringLiteral("Select %1 more card%2").arg(missing).arg(missing == 1 ? QString() : QStringLiteral("s"));
}

// Turns the request round for the second seat by swapping hands and results, so the rest of the
// dialog can think in terms of own and enemy alone.
PokerGambitDialog::Hands PokerGambitDialog::forSeat(const PokerGambitState& request, Player person, bool noPicking) {
    const bool first = person == Player::player1;
    Hands hands;
    hands.own = first ? request.playerCards : request.opponentCards;
    hands.enemy = first ? request.opponentCards : request.playerCards;
    hands.ownResult = first ? request.playerResult : request.opponentResult;
    hands.enemyResult = first ? request.opponentResult : request.playerResult;
    // The sign must flip together with the hands: a comparison of 1 is a win for player1 and
    // becomes -1, a loss, for the other seat. A tie stays 0.
    hands.comparison = first ? request.comparison : -request.comparison;
    // Either source is enough to forbid picking; a winning hand then closes by itself like a lost
    // one.
    hands.noPicking = request.revealOnly || noPicking;
    return hands;
}

PokerGambitDialog::PokerGambitDialog(Hands hands, std::function<void(std::shared_ptr<const CardModel>)> onViewCard,
                                     std::function<void(std::optional<std::vector<int>>)> onAnswer, QWidget* parent)
    : QWidget(parent),
      hands_(std::move(hands)),
      onViewCard_(std::move(onViewCard)),
      onAnswer_(std::move(onAnswer)),
      revealTimer_(Clock::instance()),
      autoCloseTimer_(Clock::instance()) {
    // One controller serves the same row in both columns, which is why the hands turn up in pairs.
    // The dialog is passed as their parent, and each tick asks for a repaint.
    for (AnimationController*& reveal : cardReveals_) {
        reveal = new AnimationController(kCardRevealMs, this);
        connect(reveal, &AnimationController::ticked, this, [this] { update(); });
    }
    connect(&namesFade_, &AnimationController::ticked, this, [this] { update(); });
    connect(&resultFade_, &AnimationController::ticked, this, [this] { update(); });
    // The button exists only for a winning hand, and box reserves room for it by testing the same
    // pointer. It stays hidden until showResult, and the other methods must allow for it being
    // null.
    if (hands_.comparison > 0) {
        confirm_ = new GameActionButton(pokerConfirmText(0), kPokerAddCard, theme::colors::pokerConfirmButton, this);
        confirm_->hide();
        connect(confirm_, &QAbstractButton::clicked, this, [this] { confirm(); });
    }
    // Runs last, since it needs the reveal controllers created above.
    revealCard(0);
}

PokerGambitDialog::~PokerGambitDialog() = default;

// Turns up one pair and schedules the next. Called with 0 by the constructor, it uncovers pairs at
// 0, 400, 800, 1200 and 1600 ms; the call with 5 at 2000 ms only arms the names, which follow at
// 2600 ms.
void PokerGambitDialog::revealCard(int index) {
    if (index < 5) {
        // A count rather than an index: after index 2 it is 3, and rows 0 to 2 pass the test index
        // < revealed_.
        revealed_ = index + 1;
        cardReveals_[static_cast<std::size_t>(index)]->start(AnimationController::Mode::once);
        // The timer is free to be used again here, because each stage arms the next one only after
        // its own wait has ended.
        revealTimer_.startSingleShot(kRevealStepMs, [this, index] { revealCard(index + 1); });
        update();
        return;
    }
    revealTimer_.startSingleShot(kNamesAfterLastMs, [this] { showNames(); });
}

// Comes 2600 ms after construction and arms the result for 3400 ms. From here handNameText gives
// the real descriptions instead of its placeholder.
void PokerGambitDialog::showNames() {
    namesShown_ = true;
    namesFade_.start(AnimationController::Mode::once);
    revealTimer_.startSingleShot(kResultAfterNamesMs, [this] { showResult(); });
    update();
}

// The last timed stage, and the point where the dialog either waits for the person or starts
// counting down to its own close.
void PokerGambitDialog::showResult() {
    resultShown_ = true;
    resultFade_.start(AnimationController::Mode::once);
    if (confirm_)
        confirm_->show();
    // A loss, a tie or forbidden picking leaves nothing to choose, so the answer without picks is
    // scheduled. Otherwise no close is armed, and the dialog stays until three cards are
    // confirmed.
    if (hands_.comparison <= 0 || hands_.noPicking)
        autoCloseTimer_.startSingleShot(kAutoCloseMs, [this] { answer(std::nullopt); });
    else
        pickingEnabled_ = true;
    // Has to follow the choice above, because the button's enabled state depends on
    // pickingEnabled_.
    refreshButton();
    update();
}

// Calls that come before picking opens, after the answer or with an index outside the own hand are
// ignored, so callers need not check first.
void PokerGambitDialog::toggle(int index) {
    if (!pickingEnabled_ || answered_ || index < 0 || index >= static_cast<int>(hands_.own.size()))
        return;
    picks_ = togglePokerPick(std::move(picks_), index);
    refreshButton();
    update();
}

// Only finishes animations already under way. The stage timers are left alone, so pairs, names or
// a result that have not been reached stay hidden.
void PokerGambitDialog::settle() {
    for (AnimationController* reveal : cardReveals_)
        if (reveal->isRunning())
            reveal->jumpToEnd();
    for (AnimationController* fade : {&namesFade_, &resultFade_})
        if (fade->isRunning())
            fade->jumpToEnd();
    update();
}

// Checks the count itself instead of relying on the disabled button, as it is public and can be
// called directly.
void PokerGambitDialog::confirm() {
    if (picks_.size() == 3)
        answer(picks_);
}

// The single way out. The flag is set before anything else, so a second confirm or a call made
// from within the callback returns at once and onAnswer_ runs at most once.
void PokerGambitDialog::answer(std::optional<std::vector<int>> picks) {
    if (answered_)
        return;
    answered_ = true;
    // Both timers are stopped so that no later stage can run while the hidden dialog waits to be
    // deleted.
    revealTimer_.cancel();
    autoCloseTimer_.cancel();
    hide();
    // Deletion is put off to the event loop, which keeps this object and its callback alive for
    // the call below.
    deleteLater();
    if (onAnswer_)
        onAnswer_(std::move(picks));
}

// Must be called after each change to picks_ or pickingEnabled_, since the button holds a copy of
// the text and state derived from them.
void PokerGambitDialog::refreshButton() {
    if (!confirm_)
        return;
    confirm_->setText(pokerConfirmText(picks_.size()));
    confirm_->setEnabled(pickingEnabled_ && picks_.size() == 3);
}

QString PokerGambitDialog::handNameText(bool own) const {
    if (!namesShown_)
        return QStringLiteral("???");
    return QString::fromStdString(own ? hands_.ownResult.description : hands_.enemyResult.description);
}

// Reads only the comparison, which is fixed from the start; paintEvent keeps the text back until
// resultShown_ is set.
QString PokerGambitDialog::resultText() const {
    if (hands_.comparison == 0)
        return QStringLiteral("IT'S A TIE! Both players draw 1 card.");
    if (hands_.comparison < 0)
        return QStringLiteral("ENEMY WINS! They add 3 cards to their hand.");
    return QStringLiteral("YOU WIN! Pick your spoils below.");
}

// The centred frame that all other rectangles derive from. A dialog 1000 wide gives 750; one 410
// wide gives 394, because the 16 units kept free outweigh the minimum of 400.
QRectF PokerGambitDialog::box() const {
    const double w = std::min(std::clamp(0.75 * width(), 400.0, 900.0), width() - 16.0);
    // Adds up the header, the column heading, five rows, the banner and the spacing: 466 without
    // the button and 518 with it.
    const double content = kHeaderHeight + 80 + 5 * (kRowHeight + 6) + 24 + 56 + (confirm_ ? 52 : 0) + 32;
    // The smallest of the three wins. At height 700 the share is 595, so the content's 518
    // decides; at height 500 the share of 425 does, and the content is then taller than the frame.
    const double h = std::min({std::clamp(0.85 * height(), 400.0, 850.0), content, height() - 16.0});
    return {(width() - w) / 2, (height() - h) / 2, w, h};
}

// Splits the inner width round a gap of 48 for the VS badge: a frame 750 wide leaves 718, hence
// two columns of 335. The height is fixed at 318 whatever the frame's height.
QRectF PokerGambitDialog::columnRect(bool own) const {
    const QRectF frame = box().adjusted(16, 16 + kHeaderHeight, -16, 0);
    const double vs = 48;
    const double w = (frame.width() - vs) / 2;
    const double h = 80 + 5 * (kRowHeight + 6) + 8;
    return {own ? frame.left() : frame.left() + w + vs, frame.top(), w, h};
}

// The first 80 units of a column hold the title, hand name and hint. Row 4 therefore starts at 80
// + 4 * 46 = 264 and ends at 304, inside the column's 318.
QRectF PokerGambitDialog::rowRect(bool own, int index) const {
    const QRectF column = columnRect(own);
    return {column.left() + 8, column.top() + 80 + index * (kRowHeight + 6), column.width() - 16, kRowHeight};
}

void PokerGambitDialog::resizeEvent(QResizeEvent*) {
    if (!confirm_)
        return;
    const QRectF frame = box();
    // Sits 16 above the bottom edge and follows the frame, not the content, so it stays inside the
    // frame when the height is cut short.
    confirm_->setGeometry(QRectF(frame.left() + 16, frame.bottom() - 16 - 44, frame.width() - 32, 44).toRect());
}

void PokerGambitDialog::mousePressEvent(QMouseEvent* event) {
    // A tap outside the box does nothing; a row shows its card, and the person's rows are picked.
    for (const bool own : {true, false})
        for (int index = 0; index < 5 && index < static_cast<int>((own ? hands_.own : hands_.enemy).size()); ++index) {
            // Rows not yet revealed are passed over, so a tap cannot give a card away early.
            if (!rowRect(own, index).contains(event->position()) || index >= revealed_)
                continue;
            const PokerCard& card = (own ? hands_.own : hands_.enemy)[static_cast<std::size_t>(index)];
            if (own && pickingEnabled_)
                toggle(index);
            if (onViewCard_ && card.card)
                onViewCard_(card.card);
            return;
        }
}

void PokerGambitDialog::paintColumn(QPainter& painter, bool own) {
    const QRectF column = columnRect(own);
    // Both flags stay false until the result stage, which keeps the frames from betraying the
    // winner; on a tie neither is ever set.
    const bool wins = resultShown_ && (own ? hands_.comparison > 0 : hands_.comparison < 0);
    const bool loses = resultShown_ && (own ? hands_.comparison < 0 : hands_.comparison > 0);
    painter.save();
    if (loses)
        painter.setOpacity(0.5);
    painter.setBrush(theme::argb(theme::colors::pokerHandFill));
    painter.setPen(wins ? QPen(theme::argb(theme::colors::karmaWhite), 3)
                        : (loses ? QPen(theme::argb(theme::colors::pokerLosingFrame), 1.5)
                                 : QPen(theme::argb(theme::colors::pokerHandOutline), 1)));
    painter.drawRoundedRect(column, 10, 10);
    const QString title = own ? QStringLiteral("Your Hand") : QStringLiteral("Enemy Hand");
    painter.setPen(Qt::white);
    painter.setFont(theme::plainFont(theme::type::lead, true));
    QRectF titleBox(column.left(), column.top() + 8, column.width(), 22);
    if (wins) {
        painter.setFont(theme::iconFont(theme::type::section));
        painter.setPen(theme::argb(theme::colors::karmaWhite));
        // The title is centred, so its width is measured to put the trophy just left of it, with 4
        // units between them.
        const double w = QFontMetricsF(theme::plainFont(theme::type::lead, true)).horizontalAdvance(title);
        painter.drawText(QRectF(column.center().x() - w / 2 - 24, titleBox.top(), 20, 22), Qt::AlignCenter,
                         theme::icon(kPokerTrophy));
        painter.setFont(theme::plainFont(theme::type::lead, true));
        painter.setPen(Qt::white);
    }
    painter.drawText(titleBox, Qt::AlignCenter, title);
    painter.save();
    // setOpacity replaces the current value, so it is multiplied in to keep a losing column dim.
    // The placeholder is drawn at full strength, and only the real name fades in.
    painter.setOpacity(painter.opacity() *
                       (namesShown_ ? easing::easeOut(namesFade_.isRunning() ? namesFade_.value() : 1) : 1));
    painter.setFont(theme::plainFont(theme::type::detail, false));
    painter.setPen(theme::argb(theme::colors::pokerHandTitle));
    painter.drawText(QRectF(column.left() + 8, column.top() + 32, column.width() - 16, 20), Qt::AlignCenter,
                     handNameText(own));
    painter.restore();
    if (own && pickingEnabled_) {
        const QString hint = QStringLiteral("Tap 3 cards to keep");
        const QFont hintFont = theme::plainFont(theme::type::caption, false);
        // The extra 18 covers the pointer icon of 14 and a gap of 4, which centres icon and text
        // as one group.
        const double w = QFontMetricsF(hintFont).horizontalAdvance(hint) + 18;
        const double left = column.center().x() - w / 2;
        painter.setPen(theme::argb(theme::colors::pokerText));
        painter.setFont(theme::iconFont(theme::type::control));
        painter.drawText(QRectF(left, column.top() + 54, 14, 20), Qt::AlignCenter, theme::icon(kPokerPointer));
        painter.setFont(hintFont);
        painter.drawText(QRectF(left + 18, column.top() + 54, w, 20), Qt::AlignLeft | Qt::AlignVCenter, hint);
    }
    const auto& cards = own ? hands_.own : hands_.enemy;
    for (int index = 0; index < static_cast<int>(cards.size()) && index < 5; ++index) {
        const QRectF row = rowRect(own, index);
        const PokerCard& card = cards[static_cast<std::size_t>(index)];
        AnimationController* reveal = cardReveals_[static_cast<std::size_t>(index)];
        // A controller that is no longer running counts as finished, so a revealed row stays at 1
        // after its animation.
        const double v = index < revealed_ ? easing::easeOutBack(reveal->isRunning() ? reveal->value() : 1) : 0;
        if (v == 0 || index >= revealed_) {
            painter.setBrush(theme::argb(theme::colors::pokerSlotFill));
            painter.setPen(QPen(theme::argb(theme::colors::pokerHandOutline), 1));
            painter.drawRoundedRect(row, 6, 6);
            painter.setFont(theme::iconFont(theme::type::section));
            painter.setPen(theme::argb(theme::colors::pokerQuietText));
            painter.drawText(QRectF(row.left() + 8, row.top(), 20, row.height()), Qt::AlignCenter,
                             theme::icon(kPokerCard));
            painter.setFont(theme::plainFont(theme::type::small, false));
            painter.drawText(row.adjusted(36, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("Card %1").arg(index + 1));
            continue;
        }
        // Clamped because a back easing can run past 1, which is no valid opacity and would draw
        // the row larger than its slot.
        const double shown = std::clamp(v, 0.0, 1.0);
        const bool picked = own && std::find(picks_.begin(), picks_.end(), index) != picks_.end();
        const bool pickable = own && pickingEnabled_;
        painter.save();
        painter.setOpacity(painter.opacity() * shown);
        // Moving to the centre, scaling and moving back makes the row grow about its own middle.
        // Half shown, it is drawn at 0.9 of its size.
        painter.translate(row.center());
        painter.scale(0.8 + 0.2 * shown, 0.8 + 0.2 * shown);
        painter.translate(-row.center());
        // Zero stands for no tint, and a pick takes precedence over the general highlight of
        // pickable rows.
        const quint32 tint = picked ? theme::colors::pokerPicked : (pickable ? theme::colors::karmaWhite : 0);
        painter.setBrush(tint ? theme::withAlpha(theme::argb(tint), 0.18) : theme::argb(theme::colors::pokerSlotFill));
        painter.setPen(tint ? QPen(theme::argb(tint), 1.5) : QPen(theme::argb(theme::colors::pokerHandOutline), 1));
        painter.drawRoundedRect(row, 6, 6);
        double x = row.left() + 8;
        if (pickable) {
            const QRectF badge(x, row.center().y() - 11, 22, 22);
            painter.setBrush(picked ? theme::argb(theme::colors::pokerPicked)
                                    : theme::argb(theme::colors::pokerEmptyCard));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(badge);
            painter.setPen(Qt::white);
            painter.setFont(theme::plainFont(theme::type::small, true));
            // The badge shows the place in the picking order: with picks {2, 4, 1}, row 4 carries
            // a 2. The result is used only when picked is true, so the end iterator never becomes
            // a number.
            const auto place = std::find(picks_.begin(), picks_.end(), index);
            painter.drawText(badge, Qt::AlignCenter,
                             picked ? QString::number(place - picks_.begin() + 1) : QStringLiteral("+"));
            x += 30;
        }
        painter.setFont(theme::plainFont(theme::type::body, true));
        painter.setPen(suitColor(card.suit));
        const QString display = QString::fromStdString(card.display());
        painter.drawText(QRectF(x, row.top(), 44, row.height()), Qt::AlignLeft | Qt::AlignVCenter, display);
        x += 48;
        const QString type = card.card ? upperIdWords(card.card->type) : QString();
        const QFont chipFont = theme::plainFont(theme::type::note, true);
        const double chipWidth = QFontMetricsF(chipFont).horizontalAdvance(type) + 12;
        // Rows that cannot be picked keep 22 units free at the right for the info icon drawn
        // below.
        const double right = row.right() - 8 - (pickable ? 0 : 22);
        const QRectF chip(right - chipWidth, row.center().y() - 9, chipWidth, 18);
        QFont nameFont = theme::plainFont(theme::type::small, false);
        nameFont.setUnderline(!pickable);
        painter.setFont(nameFont);
        painter.setPen(Qt::white);
        const QString name = card.card ? QString::fromStdString(card.card->name) : QString();
        // The name gets what is left between the card's face and the chip; the lower bound of 0
        // covers a column too narrow for both.
        painter.drawText(QRectF(x, row.top(), std::max(0.0, chip.left() - x - 6), row.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(nameFont).elidedText(name, Qt::ElideRight, std::max(0.0, chip.left() - x - 6)));
        // The card model may be null; the row then shows only its face, with an empty name and no
        // chip.
        if (card.card) {
            const QColor karma = theme::argb(pokerKarmaColor(card.card->karma));
            painter.setBrush(theme::withAlpha(karma, 0.25));
            painter.setPen(QPen(karma, 1));
            painter.drawRoundedRect(chip, 9, 9);
            painter.setFont(chipFont);
            painter.setPen(Qt::white);
            painter.drawText(chip, Qt::AlignCenter, type);
        }
        if (!pickable) {
            painter.setFont(theme::iconFont(theme::type::lead));
            painter.setPen(theme::argb(theme::colors::pokerNote));
            painter.drawText(QRectF(row.right() - 26, row.top(), 20, row.height()), Qt::AlignCenter,
                             theme::icon(kPokerInfo));
        }
        painter.restore();
    }
    painter.restore();
}

void PokerGambitDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme::argb(theme::colors::pokerShade));
    const QRectF frame = box();
    painter.setBrush(theme::argb(theme::colors::pokerBoxFill));
    painter.setPen(QPen(theme::argb(theme::colors::pokerGold), 2));
    painter.drawRoundedRect(frame, 14, 14);
    // The columns have a fixed height, so in a low window they can reach beyond the frame; the
    // clip cuts them off at its edge.
    painter.setClipRect(frame);
    // Header.
    const QFont headerFont = theme::displayFont(theme::type::banner, 700);
    const QString header = QStringLiteral("JOKER'S GAMBIT");
    const double headerWidth = QFontMetricsF(headerFont).horizontalAdvance(header);
    const QRectF headerBox(frame.left(), frame.top() + 12, frame.width(), 32);
    painter.setFont(theme::iconFont(theme::iconSize::bar));
    painter.setPen(theme::argb(theme::colors::pokerGold));
    painter.drawText(QRectF(frame.center().x() - headerWidth / 2 - 36, headerBox.top(), 28, 32), Qt::AlignCenter,
                     theme::icon(kPokerDice));
    painter.drawText(QRectF(frame.center().x() + headerWidth / 2 + 8, headerBox.top(), 28, 32), Qt::AlignCenter,
                     theme::icon(kPokerDice));
    painter.setFont(headerFont);
    painter.drawText(headerBox, Qt::AlignCenter, header);
    paintColumn(painter, true);
    paintColumn(painter, false);
    // The VS badge between the columns.
    const QRectF own = columnRect(true);
    // A disc of 32 in the gap of 48 leaves 8 units on each side.
    const QRectF vs(own.right() + 8, own.center().y() - 16, 32, 32);
    painter.setBrush(theme::argb(theme::colors::pokerGold));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(vs);
    painter.setPen(Qt::black);
    painter.setFont(theme::plainFont(theme::type::small, true));
    painter.drawText(vs, Qt::AlignCenter, QStringLiteral("VS"));
    // The result banner, or the blank that stands for it.
    const QRectF banner(frame.left() + 16, own.bottom() + 8, frame.width() - 32, 40);
    if (resultShown_) {
        const quint32 color = hands_.comparison == 0
                                  ? theme::colors::pokerTie
                                  : (hands_.comparison < 0 ? theme::colors::pokerLosingLine : theme::colors::pokerWin);
        const char16_t icon =
            hands_.comparison == 0 ? kPokerHandshake : (hands_.comparison < 0 ? kPokerSad : kPokerTrophy);
        painter.save();
        // No outer opacity applies at this point, so the fade can be set directly without
        // multiplying.
        painter.setOpacity(easing::easeOut(resultFade_.isRunning() ? resultFade_.value() : 1));
        painter.setBrush(theme::withAlpha(theme::argb(color), 0.18));
        painter.setPen(QPen(theme::argb(color), 1.5));
        painter.drawRoundedRect(banner, 8, 8);
        const QFont font = theme::plainFont(theme::type::body, true);
        const double w = QFontMetricsF(font).horizontalAdvance(resultText());
        painter.setFont(theme::iconFont(theme::iconSize::control));
        painter.setPen(theme::argb(color));
        painter.drawText(QRectF(banner.center().x() - w / 2 - 30, banner.top(), 24, banner.height()), Qt::AlignCenter,
                         theme::icon(icon));
        painter.setFont(font);
        painter.drawText(banner, Qt::AlignCenter, resultText());
        painter.restore();
    }
}

}  // namespace quorvane
