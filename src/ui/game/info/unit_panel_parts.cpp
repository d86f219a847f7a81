/*
 * Helpers for filling a unit panel: they pick the icon and suit sign and append sections to a
 * layout, top to bottom in the order of the calls. columnLayout sets margins and spacing to 0, so
 * distance between sections has to be added as gap widgets.
 */
#include "ui/game/info/unit_panel_parts.h"

#include <QVBoxLayout>
#include <QWidget>

#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "ui/game/info/info_sections.h"

namespace quorvane {

char16_t UnitPanelParts::unitIcon(const UnitOnBoard& unit) {
    return unit.category == UnitCategory::champion ? char16_t(0xe838) : char16_t(0xe7fd);
}

std::optional<std::string> UnitPanelParts::suitSignOf(const UnitOnBoard& unit) {
    if (!unit.suit)
        return std::nullopt;
    return InfoSections::suitSign(*unit.suit);
}

// The new layout belongs to `column`, which also becomes the parent of widgets added through it.
QVBoxLayout* UnitPanelParts::columnLayout(QWidget* column) {
    column->setAttribute(Qt::WA_StyledBackground, false);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

void UnitPanelParts::addSection(const InfoSections& sections, QVBoxLayout* layout, double gap, QWidget* section) {
    // Tested before the gap is added, so that an absent section leaves no empty space.
    if (!section)
        return;
    if (gap > 0)
        layout->addWidget(sections.gap(gap));
    layout->addWidget(section);
}

void UnitPanelParts::addTerrain(const InfoSections& sections, const CardModel& card, QVBoxLayout* layout) {
    if (!card.stats)
        return;
    // Null when there is no terrain note to show; night vision is decided separately.
    if (QWidget* terrain = sections.terrain(*card.stats))
        layout->addWidget(terrain);
    if (card.stats->nightVision)
        layout->addWidget(sections.nightVision());
}

void UnitPanelParts::addCardTexts(const InfoSections& sections, const CardModel& card, QVBoxLayout* layout) {
    // A card with both a description and effects shows the effects alone.
    if (!card.description.empty() && card.effects.empty()) {
        layout->addWidget(sections.gap(8));
        layout->addWidget(sections.description(card.description));
    }
    if (!card.effects.empty()) {
        layout->addWidget(sections.gap(8));
        layout->addWidget(sections.effects(card.effects));
    }
}

}  // namespace quorvane
