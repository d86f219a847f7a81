/*
 * Turns a card's raw model values into the labels, chip texts and colours of its preview. Each
 * function works from its arguments alone and the only thing kept between calls is a constant icon
 * table, so they can be called in any order. Type, slot, karma and damage ids are compared
 * exactly, in lower case, and an unknown one gets a fallback label, symbol or colour rather than
 * an error. The type's label and its colour come from two separate chains over the same ids, so a
 * new type has to be added to both.
 */
#include "ui/deck_builder/card_preview_texts.h"

#include <algorithm>

#include "model/card_model.h"
#include "ui/deck_builder/deck_builder_texts.h"
#include "ui/player_words.h"
#include "ui/theme.h"

namespace quorvane {

namespace {

// Changes the first character only: "lightArmor" would become "LightArmor". The empty check keeps
// shown[0] from indexing an empty string.
QString capitalised(const std::string& text) {
    QString shown = QString::fromStdString(text);
    if (!shown.isEmpty())
        shown[0] = shown[0].toUpper();
    return shown;
}

QString manifestIcon(const std::string& kind) {
    // Built on the first call and shared by later ones; a kind missing here falls through to the
    // question mark.
    static const std::vector<std::pair<std::string, const char*>> icons = {
        {"slash", "⚔️"}, {"stab", "🗡️"}, {"crush", "🔨"}, {"fire", "🔥"},       {"shock", "⚡"},
        {"magic", "✨"},      {"psychic", "🧠"}, {"void", "🌀"},  {"poison", "☠️"}};
    for (const auto& [name, icon] : icons)
        if (name == kind)
            return QString::fromUtf8(icon);
    return QStringLiteral("❓");
}

}  // namespace

QString previewTypeLabel(const std::string& type) {
    if (type == "unit")
        return QStringLiteral("UNIT");
    if (type == "spell")
        return QStringLiteral("SPELL");
    if (type == "lumenar_socket")
        return QStringLiteral("SOCKET");
    if (type == "item" || type == "equipment")
        return QStringLiteral("ITEM");
    return upperIdWords(type);
}

quint32 previewTypeColor(const std::string& type) {
    if (type == "unit")
        return theme::colors::unitType;
    if (type == "spell")
        return theme::colors::spellType;
    if (type == "lumenar_socket")
        return theme::colors::socketType;
    if (type == "item" || type == "equipment")
        return theme::colors::itemType;
    return theme::colors::otherType;
}

std::optional<QString> previewSubtypeBadge(const CardModel& card) {
    // The slot type wins only when the card is an item, has a config and that config names a slot.
    // An item failing one of these still gets its plain subtype, if it has one.
    if (card.isItem() && card.itemConfig && card.itemConfig->slotType)
        return capitalised(*card.itemConfig->slotType);
    if (card.subtype)
        return capitalised(*card.subtype);
    return std::nullopt;
}

QString previewKarmaBadge(const std::string& karma) {
    const char* symbol = karma == "white" ? "☀️" : karma == "black" ? "🌙" : "⚖️";
    return QString::fromUtf8(symbol) + QStringLiteral(" ") + QString::fromStdString(karma).toUpper();
}

quint32 itemSlotTypeColor(const std::string& slotType) {
    if (slotType == "weapon")
        return theme::colors::weaponSlot;
    if (slotType == "armor")
        return theme::colors::armorSlot;
    if (slotType == "accessory")
        return theme::colors::accessorySlot;
    if (slotType == "consumable")
        return theme::colors::consumableSlot;
    return theme::colors::otherSlot;
}

std::vector<QString> previewUnitSubtypeChips(const CardModel& card) {
    std::vector<QString> chips;
    for (const auto& subtype : card.effectiveUnitSubtypes()) {
        // The lower-case copy serves the comparison only, so "Tower" and "TOWER" are both left
        // out.
        const QString lower = QString::fromStdString(subtype).toLower();
        if (lower == QStringLiteral("structure") || lower == QStringLiteral("tower") ||
            lower == QStringLiteral("castle") || lower == QStringLiteral("building"))
            continue;
        chips.push_back(QString::fromStdString(subtype).toUpper());
    }
    return chips;
}

std::vector<QString> previewAttackChips(const CardStats& stats) {
    std::vector<QString> chips;
    for (const auto& [kind, value] : stats.manifestAtk()) {
        QString chip = manifestIcon(kind) + QStringLiteral(" %1: %2").arg(QString::fromStdString(kind)).arg(value);
        const auto& basics = stats.basicAttackManifests;
        if (std::find(basics.begin(), basics.end(), kind) != basics.end()) {
            // The kind's own config beats the unit's attackRange, which falls back to 1. With
            // attackRange 2 and a config range of 3 the chip ends in "(Range 3)", without the
            // config in "(Range 2)", and with neither in "(Range 1)".
            int range = stats.attackRange.value_or(1);
            if (auto config = stats.getAttackConfig(kind))
                range = config->range;
            chip += QStringLiteral(" (Range %1)").arg(range);
        }
        chips.push_back(chip);
    }
    return chips;
}

std::vector<QString> previewDefenseChips(const CardStats& stats) {
    std::vector<QString> chips;
    for (const auto& [kind, value] : stats.manifestDef())
        chips.push_back(manifestIcon(kind) + QStringLiteral(" %1: %2").arg(QString::fromStdString(kind)).arg(value));
    return chips;
}

std::vector<std::string> previewSlotTypes(const CardStats& stats) {
    std::vector<std::string> types;
    // The slot count decides the length, not the list: 3 slots with only "weapon" listed give
    // weapon, any, any. Listed types beyond the count are ignored, and a count of zero or less
    // gives an empty list.
    for (int i = 0; i < stats.itemSlots; ++i)
        types.push_back(static_cast<std::size_t>(i) < stats.itemSlotTypes.size()
                            ? stats.itemSlotTypes[static_cast<std::size_t>(i)]
                            : std::string("any"));
    return types;
}

QString previewSlotTooltip(const std::string& slotType) {
    return slotType == "any" ? QStringLiteral("Any") : capitalised(slotType);
}

QString previewHeroLine(const CardStats& stats) {
    return QStringLiteral("Hero Unit (%1)").arg(heroRankName(stats.heroRank));
}

QString previewCopiesText(int count, int limit) {
    return QStringLiteral("In deck: %1 / %2").arg(count).arg(limit);
}

}  // namespace quorvane
