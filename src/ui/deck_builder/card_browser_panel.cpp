/*
 * Lays out the card pool as one column and ties its sort controls to the controller. User actions
 * travel one way: a handler only calls the controller and leaves the widgets as they are. The way
 * back is refresh(), which reads the filters and the filtered cards again and passes the refresh
 * on to the filter bar and the grid.
 */
#include "ui/deck_builder/card_browser_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "decks/deck_builder_controller.h"
#include "ui/deck_builder/card_filter_bar.h"
#include "ui/deck_builder/card_grid.h"
#include "ui/theme.h"

namespace quorvane {

CardBrowserPanel::CardBrowserPanel(DeckBuilderController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    filterBar_ = new CardFilterBar(controller_, this);
    column->addWidget(filterBar_);

    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(10, 2, 10, 4);
    count_ = new QLabel(this);
    count_->setStyleSheet(theme::textStyle(theme::colors::softText));
    bar->addWidget(count_);
    auto* mouse = new QLabel(theme::icon(theme::icons::mouse), this);
    mouse->setFont(theme::iconFont(theme::type::control));
    mouse->setStyleSheet(theme::textStyle(theme::colors::faintText));
    bar->addSpacing(12);
    bar->addWidget(mouse);
    auto* hint = new QLabel(QStringLiteral("Right-click to view details"), this);
    hint->setStyleSheet(theme::textStyle(theme::colors::faintText) + QStringLiteral(" ") +
                        theme::fontSize(theme::type::caption) + QStringLiteral(" font-style: italic;"));
    bar->addWidget(hint);
    bar->addStretch(1);
    auto* sortLabel = new QLabel(QStringLiteral("Sort: "), this);
    sortLabel->setStyleSheet(theme::textStyle(theme::colors::secondaryText));
    bar->addWidget(sortLabel);
    sortDropdown_ = new QComboBox(this);
    // The first pair spells out its type because the list's element type is deduced from it alone;
    // the braced pairs after it could not supply one. The second strings are the keys that
    // refresh() looks up by the controller's sortBy.
    for (const auto& [label, key] :
         {std::pair{"Cost", "cost"}, {"Name", "name"}, {"Type", "type"}, {"Rarity", "rarity"}})
        sortDropdown_->addItem(QString::fromUtf8(label), QString::fromUtf8(key));
    // activated fires for a user's pick only, so the index set in refresh() does not come back
    // here as a new sort.
    connect(sortDropdown_, &QComboBox::activated, this,
            [this](int index) { controller_.setSort(sortDropdown_->itemData(index).toString().toStdString()); });
    bar->addWidget(sortDropdown_);
    direction_ = new QToolButton(this);
    direction_->setAutoRaise(true);
    direction_->setCursor(Qt::PointingHandCursor);
    connect(direction_, &QToolButton::clicked, this, [this] { controller_.toggleSortDirection(); });
    bar->addWidget(direction_);
    column->addLayout(bar);

    grid_ = new CardGrid(controller_, this);
    connect(grid_, &CardGrid::addRefused, this, &CardBrowserPanel::addRefused);
    column->addWidget(grid_, 1);
    // Has to stay last, since refresh() uses the label, drop-down, button and grid created above.
    refresh();
}

void CardBrowserPanel::refresh() {
    filterBar_->refresh();
    count_->setText(QStringLiteral("%1 cards").arg(controller_.filteredCards().size()));
    {
        const QSignalBlocker blocker(sortDropdown_);
        // findData gives -1 for a sort key that is not listed, which leaves the drop-down without
        // a current entry.
        sortDropdown_->setCurrentIndex(sortDropdown_->findData(QString::fromStdString(controller_.filters().sortBy)));
    }
    const bool ascending = controller_.filters().ascending;
    direction_->setIcon(theme::iconImage(ascending ? 0xe5d8 : 0xe5db, theme::argb(theme::colors::lightText)));
    direction_->setToolTip(ascending ? QStringLiteral("Ascending") : QStringLiteral("Descending"));
    grid_->refresh();
}

}  // namespace quorvane
