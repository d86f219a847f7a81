#pragma once

#include <optional>
#include <string>

#include <QtGlobal>

#include "ui/theme_game.h"

class QVBoxLayout;
class QWidget;

namespace quorvane {

struct CardModel;
class InfoSections;
class UnitOnBoard;

// What the own-unit and enemy-unit panels share: the owner colours, the unit's icon and suit sign, the
// column they fill, the terrain notes and the card's closing texts.
class UnitPanelParts {
public:
    static constexpr quint32 kPersonBlue = theme::colors::infoOwnUnit;
    static constexpr quint32 kOtherRed = theme::colors::infoOtherUnit;

    static quint32 ownerColor(bool personsUnit) { return personsUnit ? kPersonBlue : kOtherRed; }
    // A star for a champion, a person for any other unit.
    static char16_t unitIcon(const UnitOnBoard& unit);
    static std::optional<std::string> suitSignOf(const UnitOnBoard& unit);
    static QVBoxLayout* columnLayout(QWidget* column);
    // Adds a section (none: nothing) to a column, after a gap when the gap is above 0.
    static void addSection(const InfoSections& sections, QVBoxLayout* layout, double gap, QWidget* section);
    // Terrain notes and night vision, when the card has stats.
    static void addTerrain(const InfoSections& sections, const CardModel& card, QVBoxLayout* layout);
    // The description (when the card has no effects), then the effects.
    static void addCardTexts(const InfoSections& sections, const CardModel& card, QVBoxLayout* layout);
};

}  // namespace quorvane
