/*
 * Builds the column for a unit on the board by handing parts of the unit and its card to
 * InfoSections and stacking the returned widgets in reading order. The figures come from
 * InfoStatRows and the buff lists from InfoChipTexts; nothing is calculated here. Sections passed
 * to `add` get their gap above them, and a null section adds neither gap nor widget.
 */
#include "ui/game/info/own_unit_panel.h"

#include <QVBoxLayout>
#include <QWidget>

#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "ui/game/info/info_chip_texts.h"
#include "ui/game/info/info_sections.h"
#include "ui/game/info/unit_panel_parts.h"

namespace quorvane {

QWidget* OwnUnitPanel::build(const UnitOnBoard& unit, bool personsUnit, InfoPanelScale scale) {
    const InfoSections sections(scale);
    const CardModel& card = *unit.card;
    const quint32 color = UnitPanelParts::ownerColor(personsUnit);
    // Has no parent yet, so it belongs to the caller; widgets put into its layout become its
    // children.
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("ownUnitPanel"));
    auto* layout = UnitPanelParts::columnLayout(column);
    const auto add = [&](double gap, QWidget* section) { UnitPanelParts::addSection(sections, layout, gap, section); };

    add(0, sections.portrait(color, UnitPanelParts::unitIcon(unit), card));
    add(8, sections.nameHeader(card.name, personsUnit ? "Your Unit" : "Enemy Unit", color, false));
    add(4, sections.karmaSuit(card.karma, unit.suit, UnitPanelParts::suitSignOf(unit)));
    if (card.hasUnitSubtypes())
        add(6, sections.subtypes(*card.unitSubtypes));
    add(0, sections.level(unit));
    if (card.stats && card.stats->isHeroUnit && unit.zodiacSign)
        add(8, sections.zodiac(*unit.zodiacSign));
    add(8, sections.coreStats(InfoStatRows::unitFigures(unit)));
    UnitPanelParts::addTerrain(sections, card, layout);
    add(0, sections.manifest(InfoStatRows::unitManifest(unit)));
    // No kinds means no basic-attack list and no effective ATK above 0; the section is then left
    // out.
    if (const auto kinds = InfoStatRows::attackKinds(unit); !kinds.empty())
        add(8, sections.attacks(InfoStatRows::attacks(kinds, &unit, nullptr)));
    if (!unit.statusEffects.empty())
        add(8, sections.statuses(unit.statusEffects));
    if (!unit.shields.empty())
        add(8, sections.shields(unit.shields));
    if (InfoChipTexts::hasAuraEffects(unit))
        add(8, sections.aura(unit));
    add(8, sections.buffs(InfoChipTexts::nonAuraBuffs(unit), true));
    add(8, sections.buffs(InfoChipTexts::nonAuraDebuffs(unit), false));
    if (unit.itemSlotCount() > 0)
        add(8, sections.itemSlots(unit));
    UnitPanelParts::addCardTexts(sections, card, layout);
    // Takes the spare height, so that the sections stay packed at the top.
    layout->addStretch(1);
    return column;
}

}  // namespace quorvane
