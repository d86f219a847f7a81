/*
 * Shows the controller's filtered cards as a scrolling grid that holds tiles only for the rows
 * near the view, so a long list costs no more widgets than a short one. refresh() picks the page,
 * either the grid or the empty message, and then runs layoutTiles(), which scrolling and viewport
 * resizes also run on their own. layoutTiles() sizes the canvas as if every card had a tile, so
 * the scroll bar covers the whole list. Tiles are keyed by their index in the filtered list, so a
 * changed list or draft shows only after the next layout pass.
 */
#include "ui/deck_builder/card_grid.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "decks/deck_builder_controller.h"
#include "model/card_model.h"
#include "ui/deck_builder/card_tile.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

constexpr int kGridSpacing = 8;
// Width divided by height: a cell 144 wide is 200 high.
constexpr double kTileAspect = 0.72;

}  // namespace

// A width of 500 gives 3.125 and so 3 columns, 100 is raised from 0 to 2, and 1200 is lowered from
// 7 to 6.
int cardGridColumns(double availableWidth) {
    return std::clamp(static_cast<int>(std::floor(availableWidth / 160.0)), 2, 6);
}

CardGrid::CardGrid(DeckBuilderController& controller, QWidget* parent) : QWidget(parent), controller_(controller) {
    stack_ = new QStackedLayout(this);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutTiles() alone sets the canvas size; a resizable widget would be fitted to the viewport
    // by the scroll area instead.
    scroll_->setWidgetResizable(false);
    canvas_ = new QWidget();
    scroll_->setWidget(canvas_);
    scroll_->viewport()->installEventFilter(this);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { layoutTiles(); });
    stack_->addWidget(scroll_);

    empty_ = new QWidget(this);
    auto* column = new QVBoxLayout(empty_);
    column->addStretch(1);
    auto* symbol = new QLabel(theme::icon(0xe8b6), empty_);
    symbol->setFont(theme::iconFont(theme::iconSize::placeholder));
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setStyleSheet(theme::textStyle(theme::colors::fadedIcon));
    column->addWidget(symbol);
    emptyText_ = new QLabel(empty_);
    emptyText_->setTextFormat(Qt::PlainText);
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setStyleSheet(theme::textStyle(theme::colors::secondaryText) + QStringLiteral(" ") +
                              theme::fontSize(theme::type::lead));
    column->addWidget(emptyText_);
    emptyClear_ = new QPushButton(QStringLiteral("Clear Filters"), empty_);
    emptyClear_->setCursor(Qt::PointingHandCursor);
    connect(emptyClear_, &QPushButton::clicked, this, [this] { controller_.clearFilters(); });
    column->addWidget(emptyClear_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    stack_->addWidget(empty_);
    // Comes last because it uses both pages, the message label and the clear button.
    refresh();
}

void CardGrid::refresh() {
    const auto& cards = controller_.filteredCards();
    if (cards.empty()) {
        const bool filtered = controller_.filters().hasActiveFilters();
        emptyText_->setText(filtered ? QStringLiteral("No cards match your filters")
                                     : QStringLiteral("No cards available"));
        emptyClear_->setVisible(filtered);
        stack_->setCurrentWidget(empty_);
    } else {
        stack_->setCurrentWidget(scroll_);
    }
    // Also needed for an empty list: the last index then comes out as -1, so every tile left from
    // the former list is dropped.
    layoutTiles();
}

bool CardGrid::showsEmptyState() const {
    return stack_->currentWidget() == empty_;
}

QString CardGrid::emptyText() const {
    return emptyText_->text();
}

// Searches the built tiles only, so a card that passes the filters but is scrolled out of view
// gives null.
CardTile* CardGrid::tileFor(const std::string& cardId) const {
    for (const auto& [index, tile] : tiles_)
        if (tile->card()->id == cardId)
            return tile;
    return nullptr;
}

bool CardGrid::eventFilter(QObject* watched, QEvent* event) {
    // The viewport changes width when the scroll bar comes or goes: the columns follow it.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        layoutTiles();
    return QWidget::eventFilter(watched, event);
}

void CardGrid::addCard(const std::shared_ptr<const CardModel>& card) {
    if (!controller_.addCard(*card))
        Q_EMIT addRefused(QString::fromStdString(card->name));
}

// With a viewport 312 wide and 400 high, 20 cards and a scroll position of 500, there are 2
// columns of 144 and a row step of about 208. Rows 1 to 5 are built, one beyond the view on each
// side, which are indexes 2 to 11.
void CardGrid::layoutTiles() {
    const auto& cards = controller_.filteredCards();
    const int width = std::max(1, scroll_->viewport()->width());
    columns_ = cardGridColumns(width);
    // There is a gap at both outer edges as well as between the columns, hence one more gap than
    // columns.
    const double cellWidth = (width - kGridSpacing * (columns_ + 1)) / static_cast<double>(columns_);
    const double cellHeight = cellWidth / kTileAspect;
    // Rounds up, so 7 cards in 3 columns take 3 rows.
    const int rows = (static_cast<int>(cards.size()) + columns_ - 1) / columns_;
    canvas_->resize(width, static_cast<int>(std::ceil(rows * (cellHeight + kGridSpacing) + kGridSpacing)));

    // Read after the canvas resize, because a shorter canvas can pull the scroll position back.
    const int top = scroll_->verticalScrollBar()->value();
    const int bottom = top + scroll_->viewport()->height();
    const int firstRow = std::max(0, static_cast<int>((top - kGridSpacing) / (cellHeight + kGridSpacing)) - 1);
    const int lastRow = std::min(rows - 1, static_cast<int>(bottom / (cellHeight + kGridSpacing)) + 1);
    const int first = firstRow * columns_;
    const int last = std::min(static_cast<int>(cards.size()) - 1, (lastRow + 1) * columns_ - 1);

    const DeckDraft* draft = controller_.draft();
    // This pass must come before the building pass, which takes an existing entry to be the right
    // card and only updates its count. A tile stays only if its index still holds the same card
    // object, since a filter change can put another card there.
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        const bool inView = it->first >= first && it->first <= last;
        if (inView && it->second->card() == cards[static_cast<std::size_t>(it->first)]) {
            ++it;
            continue;
        }
        it->second->hide();
        // Deletion waits for the event loop, so a tile whose own callback led here can still
        // return; until then it is hidden.
        it->second->deleteLater();
        it = tiles_.erase(it);
    }
    for (int index = first; index <= last; ++index) {
        const auto& card = cards[static_cast<std::size_t>(index)];
        const int count = draft ? draft->getCardCount(card->id) : 0;
        const int limit = draft ? copyLimit(*card) : 4;
        // A missing index inserts a null pointer, and the reference lets the new tile be stored
        // straight into the map.
        CardTile*& tile = tiles_[index];
        if (!tile) {
            tile = new CardTile(
                card, count, limit, [this](const auto& c) { addCard(c); },
                [this](const auto& c) { controller_.showCardPreview(c); }, canvas_);
            // A child added to a parent that is already visible stays hidden until it is shown.
            tile->show();
        } else {
            tile->setCount(count, limit);
        }
        const int row = index / columns_;
        const int col = index % columns_;
        tile->setGeometry(static_cast<int>(kGridSpacing + col * (cellWidth + kGridSpacing)),
                          static_cast<int>(kGridSpacing + row * (cellHeight + kGridSpacing)),
                          static_cast<int>(cellWidth), static_cast<int>(cellHeight));
    }
}

}  // namespace quorvane
