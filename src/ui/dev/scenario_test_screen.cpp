/*
 * Lists the scenarios as cards under a search field and two rows of filter chips, and opens the
 * one clicked as a new page on the router. filter_ is the record of what is chosen: the search
 * field, the chips and the clear buttons change it and lead to rebuild, which sets the chips and
 * buttons back from it and has rebuildList make the list anew. The cards, the empty notice and the
 * pointers to them thus last only until the next rebuild. The constructor makes the fixed widgets
 * before its first rebuild, which relies on them.
 */
#include "ui/dev/scenario_test_screen.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/enum_names.h"
#include "scenarios/scenario_library.h"
#include "ui/dev/scenario_gameplay_screen.h"
#include "ui/in_window_dialog.h"
#include "ui/page_title_bar.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

// Drops the alpha byte and pads to six digits: 0xFF0000FF gives "#0000ff". Without the padding it
// would be "#ff", which is not a valid colour.
QString hexColor(quint32 argb) {
    return QStringLiteral("#%1").arg(argb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// The three number calls of arg fill %1 to %3, each taking the lowest marker left, and the last
// call fills %4 to %6 together, so the order of the calls is tied to the numbering. A checked chip
// is filled with its colour at an alpha of 60 out of 255, about 24 percent. The unchecked border
// is transparent rather than absent, so checking a chip does not shift its text.
QString chipStyle(quint32 color) {
    const QColor shade = theme::argb(color);
    return (QStringLiteral("QPushButton { background: %5; color: %6; border: 1px solid transparent; border-radius: "
                           "14px; padding: 4px 12px; ") +
            theme::fontSize(theme::type::detail) +
            QStringLiteral(" }QPushButton:checked { background: rgba(%1, %2, %3, 60); color: %4; border: 1px solid %4; "
                           "font-weight: bold; }"))
        .arg(shade.red())
        .arg(shade.green())
        .arg(shade.blue())
        .arg(hexColor(color), hexColor(theme::colors::browserChipFill), hexColor(theme::colors::browserChipText));
}

// Returns the scroll area to put in the page and hands back the inner row, which the caller fills
// with chips. The row has a fixed height of 50 and does not wrap: chips that do not fit are
// reached by the horizontal bar.
QScrollArea* chipRow(QWidget* parent, QHBoxLayout*& row) {
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setFixedHeight(50);
    area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                                       "QScrollBar:horizontal { height: 6px; background: transparent; }"
                                       "QScrollBar::handle:horizontal { background: %1; border-radius: 3px; }"
                                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; }")
                            .arg(hexColor(theme::colors::browserScrollHandle)));
    auto* content = new QWidget(area);
    row = new QHBoxLayout(content);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(8);
    area->setWidget(content);
    return area;
}

QToolButton* iconButton(char16_t icon, const QString& tooltip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(theme::icon(icon));
    button->setFont(theme::iconFont(theme::iconSize::control));
    button->setToolTip(tooltip);
    // The button's text is a glyph of the icon font, which says nothing to a screen reader, so the
    // tooltip doubles as the name.
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; padding: 4px; }"));
    return button;
}

}  // namespace

ScenarioEntryCard::ScenarioEntryCard(const ScenarioDefinition& scenario, QWidget* parent)
    : QAbstractButton(parent), scenario_(scenario) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::fromStdString(scenario.name));
    // paintEvent places its parts at fixed offsets, so a layout must not squeeze the card below
    // the hinted 104 pixels.
    setMinimumHeight(sizeHint().height());
}

QSize ScenarioEntryCard::sizeHint() const {
    return {400, 104};
}

// Draws the card by hand, from left to right an icon tile, the name with description and tags, and
// the play mark. At the hinted height of 104 the frame is 98 high: the description ends 64 below
// its top and the tags start at 72, so the two do not touch.
void ScenarioEntryCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ScenarioLook look = scenarioCategoryLook(scenario_.category);
    const QRectF card = QRectF(rect()).adjusted(1, 3, -1, -3);
    painter.setPen(QPen(theme::withAlpha(theme::argb(look.color), underMouse() ? 0.8 : 0.3), 1));
    painter.setBrush(theme::argb(underMouse() ? theme::colors::scenarioCardHover : theme::colors::scenarioCardFill));
    painter.drawRoundedRect(card, 10, 10);

    const QRectF tile(card.left() + 12, card.top() + 14, 48, 48);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::withAlpha(theme::argb(look.color), 0.25));
    painter.drawRoundedRect(tile, 8, 8);
    painter.setPen(theme::argb(look.color));
    painter.setFont(theme::iconFont(theme::iconSize::panel));
    const bool battle = std::string(enumName(scenario_.startingPhase)).find("battle") != std::string::npos;
    painter.drawText(tile, Qt::AlignCenter, theme::icon(battle ? 0xea0b : theme::icons::flask));

    const double left = tile.right() + 14;
    // The 48 kept free on the right belongs to the play mark. At a width of 400 the card runs from
    // 1 to 399, so the text starts at 75 and has 276 pixels.
    const double textWidth = card.right() - 48 - left;
    painter.setPen(Qt::white);
    painter.setFont(theme::plainFont(theme::type::body, true));
    painter.drawText(
        QRectF(left, card.top() + 8, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(QString::fromStdString(scenario_.name), Qt::ElideRight, int(textWidth)));
    painter.setPen(theme::argb(theme::colors::scenarioDescription));
    painter.setFont(theme::plainFont(theme::type::small));
    // At most two lines, the second cut with an ellipsis.
    const QFontMetrics metrics = painter.fontMetrics();
    // simplified turns line breaks and runs of white space into single spaces, so the wrapping
    // below has to look for spaces alone.
    QString rest = QString::fromStdString(scenario_.description).simplified();
    double y = card.top() + 32;
    for (int line = 0; line < 2 && !rest.isEmpty(); ++line) {
        // Finds how much of the rest fits, going back a word at a time. For "alpha beta gamma" the
        // tries are 16, 10 and 5 characters; once no space is left it goes back by single
        // characters, so an overlong word is split. If not even one character fits, take ends at 0
        // and nothing is used up, but the loop still stops after two lines.
        int take = rest.size();
        while (take > 0 && metrics.horizontalAdvance(rest.left(take)) > textWidth)
            take = rest.lastIndexOf(QLatin1Char(' '), take - 1) > 0 ? rest.lastIndexOf(QLatin1Char(' '), take - 1)
                                                                    : take - 1;
        // The second line ignores take and elides the whole remainder, so the ellipsis appears
        // only when the remainder is too wide.
        QString shown = line == 1 ? metrics.elidedText(rest, Qt::ElideRight, int(textWidth)) : rest.left(take);
        painter.drawText(QRectF(left, y, textWidth, 16), Qt::AlignLeft | Qt::AlignVCenter, shown);
        rest = rest.mid(take).trimmed();
        y += 16;
    }
    double x = left;
    const double tagTop = card.bottom() - 26;
    painter.setFont(theme::plainFont(theme::type::tag, true));
    for (ScenarioTag tag : getScenarioTags(scenario_)) {
        const ScenarioLook tagLook = scenarioTagLook(tag);
        const QString label = QString::fromUtf8(scenarioTagLabel(tag));
        // The 30 is made up of 20 for the icon on the left, 4 on the right and 6 to spare. A label
        // 60 wide makes a box of 90, and the next box starts 96 further on.
        const double w = painter.fontMetrics().horizontalAdvance(label) + 30;
        // Stops at the first tag that would run into the play mark; the tags after it are left out
        // too, even if a shorter one would fit.
        if (x + w > card.right() - 48)
            break;
        const QRectF box(x, tagTop, w, 18);
        painter.setPen(theme::withAlpha(theme::argb(tagLook.color), 0.6));
        painter.setBrush(theme::withAlpha(theme::argb(tagLook.color), 0.18));
        painter.drawRoundedRect(box, 4, 4);
        painter.setPen(theme::argb(tagLook.color));
        painter.setFont(theme::iconFont(theme::type::caption));
        painter.drawText(QRectF(box.left() + 4, box.top(), 14, 18), Qt::AlignCenter, theme::icon(tagLook.icon));
        // The label font has to be back before the next round, which measures its label with the
        // painter's current font.
        painter.setFont(theme::plainFont(theme::type::tag, true));
        painter.drawText(box.adjusted(20, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, label);
        x += w + 6;
    }
    painter.setPen(theme::argb(theme::colors::scenarioPlayMark));
    painter.setFont(theme::iconFont(theme::iconSize::card));
    painter.drawText(QRectF(card.right() - 46, card.top(), 40, card.height()), Qt::AlignCenter,
                     theme::icon(0xe038));  // play_circle_outline
}

ScenarioTestScreen::ScenarioTestScreen(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new PageTitleBar(QStringLiteral("Scenario Test Mode"), this);
    titleClear_ = iconButton(0xe0b8, QStringLiteral("Clear Filters"), bar);  // clear_all
    help_ = iconButton(0xe887, QStringLiteral("About Scenarios"), bar);      // help_outline
    bar->addTrailing(titleClear_);
    bar->addTrailing(help_);
    column->addWidget(bar);

    auto* searchBox = new QWidget(this);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(12, 10, 12, 4);
    search_ = new QLineEdit(searchBox);
    search_->setPlaceholderText(QStringLiteral("Search scenarios..."));
    search_->setStyleSheet(
        (QStringLiteral(
             "QLineEdit { background: %1; color: white; border: 1px solid %2; border-radius: 8px; padding: 8px; ") +
         theme::fontSize(theme::type::control) + QStringLiteral(" }"))
            .arg(hexColor(theme::colors::browserFieldFill), hexColor(theme::colors::browserFieldOutline)));
    searchClear_ = iconButton(0xe5cd, QStringLiteral("Clear search"), searchBox);
    auto* searchIcon = new QLabel(theme::icon(0xe8b6), searchBox);
    searchIcon->setFont(theme::iconFont(theme::iconSize::control));
    searchIcon->setStyleSheet(theme::textStyle(theme::colors::secondaryText));
    searchRow->addWidget(searchIcon);
    searchRow->addWidget(search_);
    searchRow->addWidget(searchClear_);
    column->addWidget(searchBox);

    QHBoxLayout* categoryRow = nullptr;
    column->addWidget(chipRow(this, categoryRow));
    // This lambda is used only within the constructor and may hold categoryRow by reference, but
    // the click handler outlives it and so keeps its own copy of the category.
    auto addCategory = [&](const std::optional<std::string>& category, const QString& label, quint32 color) {
        QPushButton* chip = makeChip(label, this);
        chip->setStyleSheet(chipStyle(color));
        categoryRow->addWidget(chip);
        categoryChips_.emplace_back(category, chip);
        connect(chip, &QPushButton::clicked, this, [this, category](bool checked) {
            // The button has flipped itself before clicked arrives. Clicking the chosen category
            // again therefore gives false and clears the category. All carries no category, so it
            // clears it either way, and rebuild then checks All.
            filter_.category = checked ? category : std::nullopt;
            rebuild();
        });
    };
    addCategory(std::nullopt, QStringLiteral("All"), theme::colors::accentDeepPurple);
    for (const std::string& category : ScenarioLibrary::categories())
        addCategory(category, QString::fromStdString(category), scenarioCategoryLook(category).color);
    categoryRow->addStretch();

    QHBoxLayout* tagRow = nullptr;
    column->addWidget(chipRow(this, tagRow));
    // The chips come from the enum's own table, so a tag added there gets a chip here.
    for (const auto& [tag, name] : EnumTraits<ScenarioTag>::values) {
        const ScenarioLook look = scenarioTagLook(tag);
        QPushButton* chip = makeChip(QString::fromUtf8(scenarioTagLabel(tag)), this);
        chip->setStyleSheet(chipStyle(look.color));
        chip->setIcon(theme::toggleIconImage(look.icon, theme::argb(theme::colors::softText), theme::argb(look.color)));
        chip->setIconSize(QSize(16, 16));
        // makeChip allows for the label alone; the 22 adds the 16 pixel icon and 6 more beside it.
        chip->setMinimumWidth(chip->minimumWidth() + 22);
        tagRow->addWidget(chip);
        tagChips_.emplace_back(tag, chip);
        connect(chip, &QPushButton::clicked, this, [this, tag = tag] {
            filter_.toggleTag(tag);
            rebuild();
        });
    }
    tagRow->addStretch();

    auto* countBox = new QWidget(this);
    auto* countRow = new QHBoxLayout(countBox);
    countRow->setContentsMargins(16, 4, 12, 4);
    count_ = new QLabel(countBox);
    count_->setStyleSheet(theme::textStyle(theme::colors::secondaryText) + QStringLiteral(" ") +
                          theme::fontSize(theme::type::detail));
    countClear_ = new QPushButton(theme::icon(0xe5cd) + QStringLiteral(" Clear"), countBox);
    countClear_->setText(QStringLiteral("Clear"));
    countClear_->setFlat(true);
    countClear_->setStyleSheet((QStringLiteral("QPushButton { color: %1; border: none; ") +
                                theme::fontSize(theme::type::detail) + QStringLiteral(" }"))
                                   .arg(hexColor(theme::colors::lightLavender)));
    countRow->addWidget(count_);
    countRow->addStretch();
    countRow->addWidget(countClear_);
    column->addWidget(countBox);

    listArea_ = new QScrollArea(this);
    listArea_->setWidgetResizable(true);
    listArea_->setFrameShape(QFrame::NoFrame);
    listArea_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    column->addWidget(listArea_, 1);

    // textChanged also fires when the text is cleared by code, which is why the search's clear
    // button below only empties the field and leaves the rest to this handler.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        filter_.query = text.toStdString();
        rebuild();
    });
    connect(searchClear_, &QToolButton::clicked, this, [this] { search_->clear(); });
    connect(titleClear_, &QToolButton::clicked, this, [this] { clearFilters(); });
    connect(countClear_, &QPushButton::clicked, this, [this] { clearFilters(); });
    connect(help_, &QToolButton::clicked, this, [this] { showHelpDialog(); });
    rebuild();
}

QPushButton* ScenarioTestScreen::makeChip(const QString& label, QWidget* parent) {
    auto* chip = new QPushButton(label, parent);
    chip->setCheckable(true);
    // Room for the bold label of a selected chip.
    QFont bold = chip->font();
    bold.setPixelSize(theme::type::detail);
    bold.setBold(true);
    // The 32 covers the padding of 12 and the border of 1 that chipStyle puts on each side, 26 in
    // all, with 6 to spare.
    chip->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(label) + 32);
    chip->setCursor(Qt::PointingHandCursor);
    return chip;
}

QAbstractButton* ScenarioTestScreen::categoryChip(const QString& label) const {
    for (const auto& [category, chip] : categoryChips_)
        if (chip->text() == label)
            return chip;
    return nullptr;
}

QAbstractButton* ScenarioTestScreen::tagChip(const QString& label) const {
    for (const auto& [tag, chip] : tagChips_)
        if (chip->text() == label)
            return chip;
    return nullptr;
}

QAbstractButton* ScenarioTestScreen::titleClearButton() const {
    return titleClear_;
}
QAbstractButton* ScenarioTestScreen::countClearButton() const {
    return countClear_;
}
// Null unless the list is empty while a filter is on. Each rebuild replaces or drops the button,
// so the pointer is not one to keep.
QAbstractButton* ScenarioTestScreen::emptyClearButton() const {
    return emptyClear_;
}
QAbstractButton* ScenarioTestScreen::helpButton() const {
    return help_;
}

QString ScenarioTestScreen::countText() const {
    return count_->text();
}

std::vector<std::string> ScenarioTestScreen::sectionCategories() const {
    return sections_;
}

std::vector<ScenarioEntryCard*> ScenarioTestScreen::entries() const {
    return entries_;
}

QStringList ScenarioTestScreen::emptyTexts() const {
    if (!emptyTitle_)
        return {};
    return {emptyTitle_->text(), emptyHint_->text()};
}

void ScenarioTestScreen::clearFilters() {
    {
        // Without the blocker, clearing the field would run the textChanged handler and rebuild
        // once with the chips still set, before the full reset below rebuilds again.
        const QSignalBlocker blocker(search_);
        search_->clear();
    }
    filter_ = ScenarioFilter{};
    rebuild();
}

// Brings the controls in line with filter_. setChecked emits toggled but not clicked, so the chip
// handlers do not run and this cannot call itself through them. When no category is chosen,
// filter_.category equals the empty one kept with All, which checks that chip.
void ScenarioTestScreen::rebuild() {
    const bool filtering = filter_.isFiltering();
    titleClear_->setVisible(filtering);
    countClear_->setVisible(filtering);
    searchClear_->setVisible(!filter_.query.empty());
    for (const auto& [category, chip] : categoryChips_)
        chip->setChecked(category == filter_.category);
    for (const auto& [tag, chip] : tagChips_)
        chip->setChecked(filter_.hasTag(tag));
    rebuildList();
}

// Builds a complete new content widget and then swaps it for the old one. The pointers into the
// old list are cleared first, so the accessors cannot return widgets that are about to go.
void ScenarioTestScreen::rebuildList() {
    const std::vector<ScenarioDefinition>& library = ScenarioLibrary::scenarios();
    const std::vector<const ScenarioDefinition*> passing = filterScenarios(library, filter_);
    count_->setText(scenarioCountLine(passing.size(), library.size()));
    sections_.clear();
    entries_.clear();
    empty_ = nullptr;
    emptyTitle_ = emptyHint_ = nullptr;
    emptyClear_ = nullptr;
    auto* content = new QWidget;
    content->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 4, 12, 12);
    column->setSpacing(2);
    if (passing.empty()) {
        // With a filter on, the notice puts the empty list down to the filter and offers to clear
        // it; with none, the library itself is empty and there is nothing to clear.
        const bool filtering = filter_.isFiltering();
        empty_ = new QWidget(content);
        auto* emptyColumn = new QVBoxLayout(empty_);
        emptyColumn->setAlignment(Qt::AlignCenter);
        auto* icon = new QLabel(theme::icon(filtering ? 0xea76 : theme::icons::flask), empty_);  // search_off
        icon->setFont(theme::iconFont(theme::iconSize::placeholder));
        icon->setStyleSheet(theme::textStyle(theme::colors::fadedIcon));
        icon->setAlignment(Qt::AlignCenter);
        emptyTitle_ = new QLabel(
            filtering ? QStringLiteral("No matching scenarios") : QStringLiteral("No scenarios defined"), empty_);
        emptyTitle_->setStyleSheet(theme::textStyle(theme::colors::softText) + QStringLiteral(" ") +
                                   theme::fontSize(theme::type::section) + QStringLiteral(" font-weight: bold;"));
        emptyTitle_->setAlignment(Qt::AlignCenter);
        emptyHint_ = new QLabel(filtering ? QStringLiteral("Try adjusting your search or filters")
                                          : QStringLiteral("Add scenarios in scenario_definitions"),
                                empty_);
        emptyHint_->setStyleSheet(theme::textStyle(theme::colors::faintText) + QStringLiteral(" ") +
                                  theme::fontSize(theme::type::detail));
        emptyHint_->setAlignment(Qt::AlignCenter);
        emptyColumn->addWidget(icon);
        emptyColumn->addWidget(emptyTitle_);
        emptyColumn->addWidget(emptyHint_);
        if (filtering) {
            emptyClear_ = new QPushButton(QStringLiteral("Clear Filters"), empty_);
            emptyClear_->setFlat(true);
            emptyClear_->setStyleSheet((QStringLiteral("QPushButton { color: %1; border: none; ") +
                                        theme::fontSize(theme::type::control) + QStringLiteral(" padding: 8px; }"))
                                           .arg(hexColor(theme::colors::lightLavender)));
            connect(emptyClear_, &QPushButton::clicked, this, [this] {
                // clearFilters replaces the list this button sits in, so it is queued to run after
                // the click has been handled.
                QMetaObject::invokeMethod(
                    this, [this] { clearFilters(); }, Qt::QueuedConnection);
            });
            emptyColumn->addWidget(emptyClear_, 0, Qt::AlignCenter);
        }
        column->addStretch();
        column->addWidget(empty_);
        column->addStretch();
    } else {
        for (const ScenarioSection& section : scenarioSections(passing)) {
            sections_.push_back(section.category);
            const ScenarioLook look = scenarioCategoryLook(section.category);
            auto* header = new QLabel(content);
            header->setTextFormat(Qt::RichText);
            // One line of rich text holds the icon, the category and the count. The category is
            // escaped so that HTML characters in it show as text. The count's background is the
            // section colour with its # cut off and #33 put in front: #aabbcc becomes #33aabbcc,
            // one fifth opaque.
            header->setText((QStringLiteral("<span style=\"font-family:'%1'; ") +
                             theme::fontSize(theme::type::pageTitle) +
                             QStringLiteral(" color:%2\">%3</span>&nbsp;&nbsp;<span style=\"") +
                             theme::fontSize(theme::type::section) +
                             QStringLiteral(" font-weight:bold; color:%2\">%4</span>&nbsp;&nbsp;<span style=\"") +
                             theme::fontSize(theme::type::small) +
                             QStringLiteral(" color:%2; background:#33%5\">&nbsp;%6&nbsp;</span>"))
                                .arg(theme::iconFont(theme::iconSize::button).family(), hexColor(look.color),
                                     theme::icon(look.icon), QString::fromStdString(section.category).toHtmlEscaped(),
                                     hexColor(look.color).mid(1))
                                .arg(section.scenarios.size()));
            header->setContentsMargins(4, 14, 0, 4);
            column->addWidget(header);
            for (const ScenarioDefinition* scenario : section.scenarios) {
                auto* entry = new ScenarioEntryCard(*scenario, content);
                // The handler keeps a pointer into the library's vector, so the library must stay
                // in place as long as the cards do.
                connect(entry, &QAbstractButton::clicked, this, [this, scenario] { launchScenario(*scenario); });
                entries_.push_back(entry);
                column->addWidget(entry);
            }
        }
        column->addStretch();
    }
    // The old list may be the sender of the click that led here: it goes on a later turn.
    if (QWidget* old = listArea_->takeWidget())
        old->deleteLater();
    // The area was emptied above on purpose: setWidget deletes a widget still in place at once,
    // and a clicked button inside it would go too.
    listArea_->setWidget(content);
    listContent_ = content;
}

// The new screen takes the definition by value and so does not depend on the library's entry
// afterwards. With no router around this page, the click does nothing.
void ScenarioTestScreen::launchScenario(const ScenarioDefinition& scenario) {
    if (Router* router = Router::of(this))
        router->push(new ScenarioGameplayScreen(scenario), "/scenario-gameplay");
}

InWindowDialog* ScenarioTestScreen::showHelpDialog() {
    auto* dialog = new InWindowDialog(this, QStringLiteral("About Scenarios"));
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* body = new QWidget(scroll);
    auto* lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, 0, 0, 0);
    const auto text = [&](const QString& line, bool heading = false) {
        auto* label = new QLabel(line, body);
        label->setWordWrap(true);
        if (heading)
            label->setStyleSheet(QStringLiteral("font-weight: bold; margin-top: 8px;"));
        lines->addWidget(label);
    };
    text(QStringLiteral("Scenarios are pre-configured game states for testing specific mechanics."));
    text(QStringLiteral("Search & Filter:"), true);
    text(QStringLiteral("• Use the search bar to find scenarios by name or description"));
    text(QStringLiteral("• Filter by category (exclusive) or tags (multiple)"));
    text(QStringLiteral("• Tag filters use AND logic (must match all)"));
    text(QStringLiteral("Tags:"), true);
    // Walks the same table and looks as the tag chips, so this legend stays in step with them.
    for (const auto& [tag, name] : EnumTraits<ScenarioTag>::values) {
        const ScenarioLook look = scenarioTagLook(tag);
        auto* row = new QLabel(body);
        row->setTextFormat(Qt::RichText);
        row->setText(QStringLiteral("<span style=\"font-family:'%1'; color:%2\">%3</span> "
                                    "<span style=\"color:%2\">%4</span>")
                         .arg(theme::iconFont(theme::type::control).family(), hexColor(look.color),
                              theme::icon(look.icon), QString::fromUtf8(scenarioTagLabel(tag))));
        lines->addWidget(row);
    }
    text(QStringLiteral("Adding Scenarios:"), true);
    text(QStringLiteral("Edit files in scenarios/definitions/ to add new test scenarios."));
    scroll->setWidget(body);
    // The box fits small windows: the list scrolls within it.
    scroll->setFixedHeight(std::clamp(height() - 220, 160, 420));
    dialog->setBody(scroll);
    dialog->addButton({QStringLiteral("Got it"), QStringLiteral("ok"), theme::colors::devRetryButton});
    dialog->present();
    return dialog;
}

// Has to cover the whole widget: the constructor sets WA_OpaquePaintEvent, so Qt does not clear
// the background first and an unpainted part could show stale pixels.
void ScenarioTestScreen::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), theme::argb(theme::colors::devBackground));
}

}  // namespace quorvane
