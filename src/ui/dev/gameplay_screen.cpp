/*
 * Plays a match on a simple hand-painted board, with both sides operated from the same screen.
 * Construction starts a loading task that reads the first stored deck, gives it to both players
 * and ends in either the match or the error view. Clicks become taps on a cell or a hand card,
 * which change the selection or send an action to the game manager; the manager alone decides
 * whether an action is legal. After a change refresh sets the buttons, places them and repaints.
 * Painting and hit testing share the same rectangle methods, so a layout change reaches both.
 */
#include "ui/dev/gameplay_screen.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "content/card_loader_service.h"
#include "content/database_helper.h"
#include "content/map_loader.h"
#include "foundation/clock.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/task_guard.h"
#include "match/game_manager.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "ui/dev/dev_match_sources.h"
#include "ui/game/selection_popup.h"
#include "ui/message_bar.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

// Heights of the fixed bands. The board gets what is left between the two info bars, and the hand
// strip's 120 is written out in barRect and handRect, which must agree.
constexpr int kBoardTitleHeight = 56;
constexpr int kInfoBarHeight = 44;
constexpr int kActionBarHeight = 60;
constexpr int kCellGap = 2;
constexpr int kBoardMargin = 8;
constexpr int kHandCardWidth = 80;
constexpr int kHandCardGap = 8;

// There is no default case, so a compiler that warns about enum switches can point out a phase
// without a label. A value outside the enum gives an empty text.
const char* legacyPhaseLabel(GamePhase phase) {
    switch (phase) {
        case GamePhase::mulligan:
            return "Mulligan Phase";
        case GamePhase::setup:
            return "Setup Phase";
        case GamePhase::standbyPhase:
            return "Standby Phase";
        case GamePhase::drawPhase:
            return "Draw Phase";
        case GamePhase::mainPhase:
            return "Main Phase";
        case GamePhase::preCombatPhase:
            return "Pre-Combat Phase";
        case GamePhase::battlePhase:
            return "Battle Phase";
        case GamePhase::postCombatPhase:
            return "Post-Combat Phase";
        case GamePhase::endPhase:
            return "End Phase";
        case GamePhase::gameOver:
            return "Game Over";
    }
    return "";
}

// The names are compared exactly, in lower case; any other text, the empty one included, gets the
// last colour.
QColor legacyKarmaColour(const std::string& karma) {
    if (karma == "white")
        return theme::argb(theme::colors::devPlayKarmaWhite);
    if (karma == "black")
        return theme::argb(theme::colors::devPlayKarmaBlack);
    if (karma == "neutral")
        return theme::argb(theme::colors::secondaryText);
    return theme::argb(theme::colors::devPlayKarmaOther);
}

}  // namespace

// A null store means the process-wide database, which is looked up only when loading starts
// reading.
GameplayScreen::GameplayScreen(DatabaseHelper* store, QWidget* parent) : QWidget(parent), store_(store) {
    const DevMatchSources sources = DevMatchSources::current();
    // The sources may have no context maker, or the maker may return null; both lead to a context
    // made here from the process-wide clock and map and a new generator.
    std::shared_ptr<MatchContext> context = sources.makeContext ? sources.makeContext() : nullptr;
    if (!context)
        context = std::make_shared<MatchContext>(Clock::instance(), std::make_shared<Random>(),
                                                 MapLoader::instance().mapData());
    game_ = std::make_unique<GameManager>(context);
    // The buttons start hidden, and refresh alone decides which of them the current view shows.
    const auto add = [this](const QString& label, char16_t icon, quint32 colour) {
        auto* button = new GameActionButton(label, icon, colour, this);
        button->hide();
        return button;
    };
    move_ = add(QStringLiteral("Move"), 0xe536, theme::colors::devPlayMove);
    attack_ = add(QStringLiteral("Attack"), 0xe55c, theme::colors::devPlayAttack);
    endTurn_ = add(QStringLiteral("End Turn"), 0xe5ca, theme::colors::devPlayEndTurn);
    backToMenu_ = add(QStringLiteral("Back to Menu"), 0, theme::colors::devPlayBack);
    // Move and Attack are toggles that exclude each other: switching one on or off always clears
    // the other. The selected unit stays, as both modes need it.
    connect(move_, &QAbstractButton::clicked, this, [this] {
        moveMode_ = !moveMode_;
        attackMode_ = false;
        refresh();
    });
    connect(attack_, &QAbstractButton::clicked, this, [this] {
        attackMode_ = !attackMode_;
        moveMode_ = false;
        refresh();
    });
    connect(endTurn_, &QAbstractButton::clicked, this, [this] {
        // Sends EndPhase for the player whose turn it is. A refusal goes to the log and not to the
        // message bar, and the selection is cleared in either case.
        if (const auto refused = game_->apply(game_action::EndPhase{game_->state().currentPlayer}).error())
            Log::line("GameplayScreen", "End Turn: " + *refused);
        selectedUnit_.reset();
        selectedCard_.reset();
        moveMode_ = attackMode_ = false;
        refresh();
    });
    connect(backToMenu_, &QAbstractButton::clicked, this, [this] {
        // Popping may destroy this screen together with the button whose click is being handled,
        // so it waits for the next turn of the event loop. With the screen as context the call is
        // dropped if the screen has gone by then.
        QTimer::singleShot(0, this, [this] {
            // Checked when the delayed call runs, since the router may have changed meanwhile; a
            // page that is the bottom one or no longer the current one pops nothing.
            if (Router* router = Router::of(this); router && router->depth() > 1 && router->currentPage() == this)
                router->pop();
        });
    });
    // Must exist before the task below starts: the task runs at once up to its first wait, and its
    // refresh already places the message bar.
    message_ = new MessageBar(this);
    spawnDetached(initializeGame(), "GameplayScreen");
}

GameplayScreen::~GameplayScreen() {
    *alive_ = false;
}

// Loading outranks an error, and a match is shown only when neither holds. The other methods use
// this as their guard before they read the game state.
GameplayScreen::View GameplayScreen::view() const {
    return loading_ ? View::loading : error_ ? View::error : View::match;
}

QString GameplayScreen::messageText() const {
    return message_->shownText();
}

// Loads the deck and starts the match. Failures thrown as standard exceptions end as the text of
// the error view, so the caller has nothing to handle.
QCoro::Task<void> GameplayScreen::initializeGame() {
    // A weak reference, so the task does not keep the token alive; it expires when the screen's
    // own pointer is destroyed.
    const std::weak_ptr<bool> alive = alive_;
    loading_ = true;
    error_.reset();
    refresh();
    // The only wait in the task. The screen may be destroyed during it, so the token is checked
    // before any member is touched; after that nothing suspends, and no further check is needed.
    co_await Clock::instance().delay(0);
    if (alive.expired())
        co_return;
    try {
        DatabaseHelper& database = store_ ? *store_ : DatabaseHelper::instance();
        CardLoaderService cards(database);
        // The first deck the store returns is the one played.
        const std::vector<DbRow> decks = database.getAllDecks();
        if (decks.empty())
            throw std::runtime_error("No decks available. Please create a deck first.");
        const auto name = decks.front().find("deck_name");
        // A missing or non-text name becomes an empty string here instead of throwing.
        const std::string deckName = name != decks.front().end() && name->is_string() ? name->get<std::string>() : "";
        const std::optional<StoredDeck> deck = database.loadDeck(deckName);
        if (!deck)
            throw std::runtime_error("Failed to load deck");
        std::vector<std::shared_ptr<const CardModel>> list;
        // Spreads the counts into single entries that share one card object: a count of 3 adds
        // three pointers. A negative count adds none, and an id with no card is passed over.
        for (const auto& [id, count] : deck->cardCounts)
            if (auto card = cards.getCardById(id))
                list.insert(list.end(), static_cast<std::size_t>(std::max(count, 0)), card);
        // Unlike an ordinary card, a missing king card stops the start.
        const auto champion = cards.getCardById(deck->kingCardId);
        if (!champion)
            throw std::runtime_error("King card not found");
        // Both sides get the same champion and the same list and differ only in name.
        game_->initializeGame(champion, list, "Player", champion, list, "Opponent");
    } catch (const std::exception& failure) {
        error_ = std::string("Failed to initialize game: Exception: ") + failure.what();
        Log::line("GameplayScreen", *error_);
    }
    // Reached after success and failure alike; error_ then decides which view follows.
    loading_ = false;
    refresh();
}

void GameplayScreen::showError(const std::string& text) {
    message_->showMessage(QString::fromStdString(text));
}

// Outside a match it returns a fixed title without reading the turn number.
QString GameplayScreen::titleText() const {
    if (view() != View::match)
        return view() == View::loading ? QStringLiteral("Loading Game...") : QStringLiteral("Error");
    return QStringLiteral("Quorvane - Turn %1").arg(game_->state().turnNumber);
}

// Shows the flow of the player whose turn it is, so the badge changes sides with the turn. It is
// empty outside a match.
QString GameplayScreen::flowText() const {
    if (view() != View::match)
        return {};
    const GameState& state = game_->state();
    const PlayerState& current = state.currentPlayer == Player::player1 ? state.player1 : state.player2;
    return QStringLiteral("Flow: %1/%2").arg(current.flow).arg(current.flowCap);
}

QString GameplayScreen::phaseLabel() const {
    return view() == View::match ? QString::fromUtf8(legacyPhaseLabel(game_->state().phase)) : QString();
}

// Names the highlight of a cell, in order of precedence: the selected unit's own cell, then a
// reachable cell in move mode, then a target in attack mode. The words are compared as text in
// paintBoard, so both must use the same ones.
std::string GameplayScreen::cellFill(Position cell) const {
    if (selectedUnit_ && selectedUnit_->position == cell)
        return "selected";
    if (moveMode_ && selectedUnit_) {
        // Asked of the game manager at each call, so the highlight follows the current state and
        // nothing has to be kept up to date.
        const std::vector<Position> moves = game_->getValidMovePositions(selectedUnit_);
        if (std::find(moves.begin(), moves.end(), cell) != moves.end())
            return "move";
    }
    if (attackMode_ && selectedUnit_) {
        for (const auto& target : game_->getValidAttackTargets(selectedUnit_))
            if (target->position == cell)
                return "attack";
    }
    return "base";
}

// Tries the possible meanings of a tap in turn: move, attack, summon, then selecting a unit. The
// first that succeeds ends the tap. A refused action shows its reason and lets the tap go on, so
// in move mode a tap on another unit of one's own shows the refusal and then selects that unit.
void GameplayScreen::tapCell(Position cell) {
    if (view() != View::match)
        return;
    const GameState& state = game_->state();
    const std::shared_ptr<UnitOnBoard> unit = state.getUnitAt(cell);
    if (moveMode_ && selectedUnit_) {
        // The cell is sent without a check against the highlighted ones; the manager's answer is
        // what counts.
        if (const auto error =
                game_->apply(game_action::Move{state.currentPlayer, selectedUnit_->instanceId, cell}).error()) {
            showError(*error);
        } else {
            selectedUnit_.reset();
            // The mode ends with a successful move, while a refusal leaves it on for another try.
            moveMode_ = false;
            refresh();
            return;
        }
    }
    // Needs a unit on the tapped cell, so in attack mode an empty cell sends no attack.
    if (attackMode_ && selectedUnit_ && unit) {
        if (const auto error =
                game_->apply(game_action::Attack{state.currentPlayer, selectedUnit_->instanceId, unit->instanceId})
                    .error()) {
            showError(*error);
        } else {
            selectedUnit_.reset();
            attackMode_ = false;
            refresh();
            return;
        }
    }
    // Only unit cards are played by tapping the board; with another kind selected the tap passes
    // on to the unit selection.
    if (selectedCard_ && selectedCard_->isUnit()) {
        CardActivationTargets targets;
        targets.targetPosition = cell;
        if (const auto error = game_->apply(game_action::Summon{state.currentPlayer, selectedCard_, targets}).error()) {
            showError(*error);
        } else {
            selectedCard_.reset();
            refresh();
            return;
        }
    }
    // A newly selected unit starts with neither mode on. A tap on an empty cell or on an opposing
    // unit leaves the selection as it is.
    if (unit && unit->owner == state.currentPlayer) {
        selectedUnit_ = unit;
        moveMode_ = attackMode_ = false;
        refresh();
    }
}

void GameplayScreen::tapHandCard(int index) {
    if (view() != View::match)
        return;
    const GameState& state = game_->state();
    const PlayerState& current = state.currentPlayer == Player::player1 ? state.player1 : state.player2;
    // The index may come from any caller, so it is checked against the current player's hand
    // before use.
    if (index < 0 || static_cast<std::size_t>(index) >= current.hand.size())
        return;
    const auto& card = current.hand[static_cast<std::size_t>(index)];
    // Tapping the selected card again clears it. The unit and both modes are dropped in any case,
    // so a card tap never leaves the board waiting for a move or an attack.
    selectedCard_ = selectedCard_ == card ? nullptr : card;
    selectedUnit_.reset();
    moveMode_ = attackMode_ = false;
    refresh();
}

// Finds only buttons that are visible, so a caption that belongs to another view gives null.
GameActionButton* GameplayScreen::button(const QString& label) const {
    for (GameActionButton* candidate : {move_, attack_, endTurn_, backToMenu_})
        if (candidate->text() == label && candidate->isVisible())
            return candidate;
    return nullptr;
}

// Brings the buttons in line with the view and the selection. Visibility has to be set before
// place, which leaves out hidden buttons when it closes up the row.
void GameplayScreen::refresh() {
    const bool match = view() == View::match;
    move_->setVisible(match && selectedUnit_);
    attack_->setVisible(match && selectedUnit_);
    endTurn_->setVisible(match);
    backToMenu_->setVisible(view() == View::error);
    // The unit is dereferenced here, so the test must stay even though the buttons are already
    // hidden without one.
    if (match && selectedUnit_) {
        move_->setEnabled(selectedUnit_->canMove());
        attack_->setEnabled(!selectedUnit_->hasAttacked);
    }
    place();
    update();
}

// Player 1's bar lies under the board and player 2's under the title. At height 800 the lower bar
// starts at 800 - 60 - 120 - 44 = 576 and the upper one at 56.
QRect GameplayScreen::barRect(bool player1) const {
    const int boardBottom = height() - kActionBarHeight - 120 - kInfoBarHeight;
    return player1 ? QRect(0, boardBottom, width(), kInfoBarHeight)
                   : QRect(0, kBoardTitleHeight, width(), kInfoBarHeight);
}

QRect GameplayScreen::boardRect() const {
    const int top = kBoardTitleHeight + kInfoBarHeight;
    const int bottom = barRect(true).top();
    // The largest square that fits between the bars, less a margin on each side, and never below
    // zero. At 1000 by 800 the space runs from 100 to 576, so the side is 476 - 16 = 460 and the
    // square starts at 270, 108.
    const int available = std::max(0, std::min(width(), bottom - top) - 2 * kBoardMargin);
    return QRect((width() - available) / 2, top + kBoardMargin, available, available);
}

QRect GameplayScreen::handRect() const {
    return QRect(0, height() - kActionBarHeight - 120, width(), 120);
}

QRect GameplayScreen::cellRect(Position cell) const {
    const QRect board = boardRect();
    // Rounded down to whole pixels, so a few may be left over at the right and lower edges; the
    // minimum of 1 keeps cells from vanishing in a tiny window. With cells of 40, column 3 starts
    // 3 * 42 = 126 from the board's left edge.
    const int size = std::max(1, (board.width() - (kGridSize - 1) * kCellGap) / kGridSize);
    return QRect(board.left() + cell.col * (size + kCellGap), board.top() + cell.row * (size + kCellGap), size, size);
}

// Cards lie 88 apart after a margin of 8, so card 2 starts at 184. The same margin above and below
// leaves a height of 104.
QRect GameplayScreen::handCardRect(int index) const {
    const QRect strip = handRect();
    return QRect(strip.left() + 8 + index * (kHandCardWidth + kHandCardGap), strip.top() + 8, kHandCardWidth,
                 strip.height() - 16);
}

void GameplayScreen::place() {
    const int y = height() - kActionBarHeight + 10;
    int x = width() - 12;
    // Goes from right to left, so a hidden button leaves no hole. At width 600, with three buttons
    // at the minimum of 110, End Turn starts at 478, Attack at 360 and Move at 242.
    for (GameActionButton* button : {endTurn_, attack_, move_}) {
        if (!button->isVisible())
            continue;
        const int w = std::max(110, button->sizeHint().width());
        x -= w;
        button->setGeometry(x, y, w, kActionBarHeight - 20);
        x -= 8;
    }
    const QSize back = backToMenu_->sizeHint();
    // The error text's box ends 20 below the middle, so the button starts 10 under it.
    backToMenu_->setGeometry((width() - back.width()) / 2, height() / 2 + 30, back.width(),
                             std::max(40, back.height()));
    message_->place();
    // Keeps messages above the buttons, which are siblings in the same widget.
    message_->raise();
}

void GameplayScreen::resizeEvent(QResizeEvent*) {
    place();
}

void GameplayScreen::mousePressEvent(QMouseEvent* event) {
    if (view() != View::match || event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // Takes the first cell that contains the point. The gaps between cells belong to none, so a
    // click there does nothing.
    for (int row = 0; row < kGridSize; ++row)
        for (int col = 0; col < kGridSize; ++col)
            if (cellRect({row, col}).contains(at)) {
                tapCell({row, col});
                return;
            }
    // The clickable hand is that of the player whose turn it is, the same one paintHand draws.
    const GameState& state = game_->state();
    const PlayerState& current = state.currentPlayer == Player::player1 ? state.player1 : state.player2;
    for (int index = 0; index < static_cast<int>(current.hand.size()); ++index)
        if (handCardRect(index).contains(at)) {
            tapHandCard(index);
            return;
        }
}

// Paints in layers from the back. The loading and error views return early, so the parts that read
// the match run only when there is one.
void GameplayScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme::argb(theme::colors::devBackground));
    const QRect title(0, 0, width(), kBoardTitleHeight);
    painter.fillRect(title, theme::argb(theme::colors::devPlayTitleBar));
    painter.setPen(Qt::white);
    painter.setFont(theme::plainFont(theme::type::pageTitle, true));
    painter.drawText(title.adjusted(16, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, titleText());
    if (view() == View::loading) {
        painter.setPen(QPen(theme::argb(theme::colors::devPlaySpinner), 4, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree: three quarters of a circle, clockwise from the
        // top.
        painter.drawArc(QRectF(width() / 2.0 - 20, height() / 2.0 - 20, 40, 40), 90 * 16, -270 * 16);
        return;
    }
    if (view() == View::error) {
        painter.setPen(theme::argb(theme::colors::errorText));
        painter.setFont(theme::plainFont(theme::type::lead));
        painter.drawText(QRect(24, height() / 2 - 40, width() - 48, 60), Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromStdString(*error_));
        return;
    }
    // The Flow badge.
    painter.setFont(theme::plainFont(theme::type::lead, true));
    const QString flow = flowText();
    // The badge is measured first because it hangs from the right edge. A text 70 wide gives 94,
    // which at width 800 starts at 690; the radius of 16 is half its height.
    const int badgeWidth = painter.fontMetrics().horizontalAdvance(flow) + 24;
    const QRectF badge(width() - badgeWidth - 16, 12, badgeWidth, 32);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::argb(theme::colors::devPlayFlowBadge));
    painter.drawRoundedRect(badge, 16, 16);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, flow);

    paintInfoBar(painter, false);
    paintBoard(painter);
    paintInfoBar(painter, true);
    paintHand(painter);
    const QRect bar(0, height() - kActionBarHeight, width(), kActionBarHeight);
    painter.fillRect(bar, theme::argb(theme::colors::devPlayActionBar));
    painter.setPen(theme::argb(theme::colors::fadedIcon));
    painter.drawLine(bar.topLeft(), bar.topRight());
    painter.setPen(Qt::white);
    painter.setFont(theme::plainFont(theme::type::lead, true));
    painter.drawText(bar.adjusted(16, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, phaseLabel());
}

void GameplayScreen::paintInfoBar(QPainter& painter, bool player1) const {
    const QRect bar = barRect(player1);
    painter.fillRect(bar, player1 ? theme::argb(theme::colors::devPlaySideOne)
                                  : theme::argb(theme::colors::devPlaySideTwo).darker(150));
    const PlayerState& player = player1 ? game_->state().player1 : game_->state().player2;
    painter.setPen(Qt::white);
    painter.setFont(theme::plainFont(theme::type::lead, true));
    // Measured in the font it is drawn in, as the chips start 16 after the name's end.
    const int nameWidth = painter.fontMetrics().horizontalAdvance(QString::fromStdString(player.name));
    painter.drawText(bar.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(player.name));
    int x = bar.left() + 32 + nameWidth;
    // Draws one chip at x and moves x past it, so the order of the calls is the order on screen.
    // The 40 added to the text's width holds the icon before it and the space after it.
    const auto chip = [&](QColor colour, char16_t icon, const QString& text) {
        // Set before measuring, because the first call arrives with the larger font of the name.
        painter.setFont(theme::plainFont(theme::type::detail, true));
        const int w = painter.fontMetrics().horizontalAdvance(text) + 40;
        const QRectF box(x, bar.top() + 8, w, bar.height() - 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(box, 12, 12);
        painter.setPen(Qt::white);
        painter.setFont(theme::iconFont(theme::type::lead));
        painter.drawText(box.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, theme::icon(icon));
        painter.setFont(theme::plainFont(theme::type::detail, true));
        painter.drawText(box.adjusted(26, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += w + 8;
    };
    // Left out when there is no champion, when its health is used up or when its card has no
    // stats; the deck and hand chips then move left.
    if (player.champion && player.champion->currentHp > 0 && player.champion->card->stats)
        chip(theme::argb(theme::colors::devPlayHealthChip), 0xe87d,
             QStringLiteral("%1/%2").arg(player.champion->currentHp).arg(player.champion->card->stats->hp));
    chip(theme::argb(theme::colors::devPlayDeckChip), 0xe865, QString::number(player.deck.size()));
    chip(theme::argb(theme::colors::devPlayHandChip), 0xe41d, QString::number(player.hand.size()));
}

void GameplayScreen::paintBoard(QPainter& painter) const {
    const QRect board = boardRect().adjusted(-kBoardMargin, -kBoardMargin, kBoardMargin, kBoardMargin);
    painter.fillRect(board, theme::argb(theme::colors::devPlayBoard));
    const GameState& state = game_->state();
    // Walks the grid row by row: the quotient is the row and the remainder the column.
    for (int index = 0; index < kGridSize * kGridSize; ++index) {
        const Position cell(index / kGridSize, index % kGridSize);
        const QRect box = cellRect(cell);
        const std::string fill = cellFill(cell);
        // Rows 0 to 2, 3 to 5 and from 6 on have their own base colours; a highlight replaces the
        // colour entirely.
        QColor colour = theme::argb(cell.row <= 2   ? theme::colors::devPlayTheirRows
                                    : cell.row <= 5 ? theme::colors::devPlayMiddleRows
                                                    : theme::colors::devPlayOwnRows);
        if (fill == "selected")
            colour = theme::argb(theme::colors::devPlayChosen);
        else if (fill == "move")
            colour = theme::argb(theme::colors::devPlayMoveCell);
        else if (fill == "attack")
            colour = theme::argb(theme::colors::devPlayAttackCell);
        painter.fillRect(box, colour);
        painter.setPen(theme::argb(theme::colors::faintText));
        painter.setBrush(Qt::NoBrush);
        // An outline one pixel wide reaches one pixel past the rectangle on the right and at the
        // bottom, so it is drawn that much smaller.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        const std::shared_ptr<UnitOnBoard> unit = state.getUnitAt(cell);
        if (!unit)
            continue;
        // Tied to player 1 and not to the turn, so units keep their colours when the turn passes.
        const bool mine = unit->owner == Player::player1;
        // The first of three text rows, each a quarter of the cell high, starting a sixth down. In
        // a cell of 60 they start at 10, 25 and 40.
        const QRect third(box.left(), box.top() + box.height() / 6, box.width(), box.height() / 4);
        painter.setFont(theme::plainFont(theme::type::fine, true));
        painter.setPen(mine ? theme::argb(theme::colors::devPlayOwnFigures)
                            : theme::argb(theme::colors::devPlayTheirFigures));
        painter.drawText(third, Qt::AlignCenter, QStringLiteral("%1/%2").arg(unit->atk).arg(unit->def));
        painter.setPen(Qt::white);
        painter.setFont(theme::plainFont(theme::type::fine));
        painter.drawText(third.translated(0, third.height()), Qt::AlignCenter,
                         QStringLiteral("❤%1").arg(unit->currentHp));
        // The third row shows one of two icons, by the card's starting-unit mark; an unset mark
        // counts as false.
        painter.setFont(theme::iconFont(theme::type::lead));
        painter.setPen(mine ? theme::argb(theme::colors::devPlayOwnIcon) : theme::argb(theme::colors::errorText));
        painter.drawText(third.translated(0, 2 * third.height()), Qt::AlignCenter,
                         theme::icon(unit->card->isStartingUnit.value_or(false) ? char16_t(0xe838) : char16_t(0xe7fd)));
    }
}

// Draws the hand of the player whose turn it is, face up for either side. An empty hand gets a
// line of text instead of cards.
void GameplayScreen::paintHand(QPainter& painter) const {
    const GameState& state = game_->state();
    const PlayerState& current = state.currentPlayer == Player::player1 ? state.player1 : state.player2;
    const QRect strip = handRect();
    painter.fillRect(strip, theme::argb(theme::colors::devPlayHandStrip));
    if (current.hand.empty()) {
        painter.setPen(theme::argb(theme::colors::secondaryText));
        painter.setFont(theme::plainFont(theme::type::control));
        painter.drawText(QRect(strip.left(), strip.top(), strip.width(), 100), Qt::AlignCenter,
                         QStringLiteral("No cards in hand"));
        return;
    }
    for (int index = 0; index < static_cast<int>(current.hand.size()); ++index) {
        const auto& card = current.hand[static_cast<std::size_t>(index)];
        const QRectF box = handCardRect(index);
        const QColor karma = legacyKarmaColour(card->karma);
        painter.setPen(QPen(karma, 2));
        painter.setBrush(card == selectedCard_ ? theme::argb(theme::colors::devPlayChosen)
                                               : theme::argb(theme::colors::devPlayCard));
        // Drawn in by one pixel so that the border, 2 wide and centred on the edge, stays inside
        // the card's rectangle.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 8, 8);
        const QRectF circle(box.center().x() - 12, box.top() + 6, 24, 24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(karma);
        painter.drawEllipse(circle);
        painter.setPen(Qt::white);
        painter.setFont(theme::plainFont(theme::type::caption, true));
        painter.drawText(circle, Qt::AlignCenter, QString::number(card->cost));
        // Dark text on the selected card's amber fill, white on the grey one.
        painter.setPen(card == selectedCard_ ? theme::argb(theme::colors::devPlayChosenText)
                                             : theme::argb(theme::colors::white));
        painter.setFont(theme::plainFont(theme::type::tag));
        const QRectF nameBox(box.left() + 4, circle.bottom() + 4, box.width() - 8, 28);
        // Shortened to about two lines before wrapping: a card of 80 has a name box of 72, so the
        // text may run to 2 * 72 - 8 = 136.
        const QString name = painter.fontMetrics().elidedText(QString::fromStdString(card->name), Qt::ElideRight,
                                                              static_cast<int>(2 * nameBox.width() - 8));
        painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, name);
        // A card without stats has no figures. A missing attack or defence is written as 0, so a
        // card with only 5 health shows 0/0/5.
        if (card->stats) {
            painter.setFont(theme::plainFont(theme::type::note));
            painter.drawText(QRectF(box.left(), nameBox.bottom() + 2, box.width(), 16), Qt::AlignCenter,
                             QStringLiteral("%1/%2/%3")
                                 .arg(card->stats->atk.value_or(0))
                                 .arg(card->stats->def.value_or(0))
                                 .arg(card->stats->hp));
        }
    }
}

}  // namespace quorvane
