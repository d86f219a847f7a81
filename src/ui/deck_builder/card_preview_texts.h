#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

namespace quorvane {

struct CardModel;
struct CardStats;

// The worded and coloured values of the card preview, callable without a window.

// "UNIT", "SPELL", "SOCKET" (lumenar_socket), "ITEM" (item or equipment), else the type in capitals.
QString previewTypeLabel(const std::string& type);
// Blue, purple, cyan, brown, else grey.
quint32 previewTypeColor(const std::string& type);
// The second badge: an item's slot type, else the card's subtype; formatted with its first character in
// capitals. None when the card has neither.
std::optional<QString> previewSubtypeBadge(const CardModel& card);
// "☀️ WHITE", "🌙 BLACK", "⚖️ NEUTRAL" (any other karma with the balance).
QString previewKarmaBadge(const std::string& karma);
// The item-slot colour of a slot type: weapon orange, armor blue, accessory purple, consumable green,
// else light brown.
quint32 itemSlotTypeColor(const std::string& slotType);
// The unit subtypes shown as chips, in capitals, without "structure", "tower", "castle" and "building".
std::vector<QString> previewUnitSubtypeChips(const CardModel& card);
// One attack or defence chip per damage kind, in the stats' order: "⚔️ slash: 3 (Range 2)"; an attack
// chip names its range only for a basic-attack kind.
std::vector<QString> previewAttackChips(const CardStats& stats);
std::vector<QString> previewDefenseChips(const CardStats& stats);
// The slot types of the item slots: the listed type, else "any"; and the tooltip of one ("Any", "Weapon").
std::vector<std::string> previewSlotTypes(const CardStats& stats);
QString previewSlotTooltip(const std::string& slotType);
// "Hero Unit (Queen)"; a rank outside the three shows "?".
QString previewHeroLine(const CardStats& stats);
// "In deck: 3 / 4".
QString previewCopiesText(int count, int limit);

}  // namespace quorvane
