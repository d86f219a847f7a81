/*
 * Decides what the info panel shows for the current state of the match and describes it as a kind,
 * its data and a signature. The sources are tried in a fixed order and the first that applies
 * wins: the card to place during setup, a building remembered in fog, the selected unit, the
 * selected hand card, a looked-at card, then the selected tile, with a placeholder when none does.
 * The signature is a text made from the chosen data, so it changes when that data does.
 */
#include "ui/game/info/info_panel_choice.h"

#include <cstdint>

#include "model/game_state.h"
#include "model/vision_rules.h"
#include "ui/game/info/tile_info_panel.h"

namespace quorvane {
namespace {

// The address joins the id so that two card objects with the same id get different keys. Such a
// key has meaning only within one run of the program.
std::string choiceCardKey(const CardModel* card) {
    return card ? card->id + "@" + std::to_string(reinterpret_cast<std::uintptr_t>(card)) : std::string("-");
}

void choiceAppendMap(std::string& text, const StatMap& values) {
    for (const auto& [key, value] : values)
        text += key + "=" + std::to_string(value) + ",";
    // Ends the map even when it is empty, so that a value moving from one map to the next changes
    // the text: "x=1,;;" against ";x=1,;".
    text += ";";
}

// The enemy as far as the viewer may know it, or none.
std::optional<InfoPanelChoice> choiceForEnemy(const MatchView& view, const UnitRef& live, Position cell) {
    InfoPanelChoice choice;
    choice.kind = InfoPanelChoice::Kind::enemyUnit;
    // Taken from the live unit. When it is visible, the live unit itself is shown and nothing
    // remembered is consulted.
    choice.visibility = view.board().visibilityOf(*live);
    if (choice.visibility == UnitVisibilityState::visible) {
        choice.unit = live;
        return choice;
    }
    // From here each state other than visible is shown as fogged, from memory. A building
    // remembered on the cell comes first, as its last seen copy or, failing that, as the
    // remembered building itself.
    choice.visibility = UnitVisibilityState::fogged;
    if (const UnitRef building = view.board().rememberedBuildingAt(cell)) {
        const auto copy = view.board().lastSeen(*building);
        choice.unit = copy ? copy : std::shared_ptr<const UnitOnBoard>(building);
        return choice;
    }
    // A unit remembered where it stands: what the viewer saw of it there.
    const std::optional<Position> seenAt = view.board().lastSeenCell(*live);
    const auto copy = view.board().lastSeen(*live);
    // The copy counts only while the unit still covers the cell where it was last seen. If it has
    // moved on, the result is none, so the panel does not reveal that it now stands on the
    // selected cell.
    if (copy && seenAt && live->occupiesPosition(*seenAt)) {
        choice.unit = copy;
        return choice;
    }
    return std::nullopt;
}

}  // namespace

// Joins the unit's values into one text with separators. A value that the panel shows but this
// leaves out would not alter the signature when it changes, so a new figure in the panel needs an
// entry here. A missing duration is written as -1, which keeps it apart from 0.
std::string unitInfoDigest(const UnitOnBoard& unit) {
    std::string text =
        unit.instanceId + "|" + choiceCardKey(unit.card.get()) + "|" + std::to_string(static_cast<int>(unit.owner)) +
        "|" + std::to_string(unit.currentHp) + "|" + std::to_string(unit.level) + "|" + std::to_string(unit.exp) + "|" +
        std::to_string(unit.effectiveSpeedWithItems()) + "|" + std::to_string(unit.effectiveMoveWithItems()) + "|" +
        std::to_string(totalVisionRange(unit)) + "|" + std::to_string(unit.auraBonus.healPerTurn) + "|" +
        std::to_string(unit.auraBonus.damageReduction) + "|" + (unit.suit ? *unit.suit : "") + "|" +
        (unit.zodiacSign ? *unit.zodiacSign : "") + "|";
    choiceAppendMap(text, unit.effectiveManifestAtk());
    choiceAppendMap(text, unit.effectiveManifestDef());
    choiceAppendMap(text, unit.effectiveEffectiveness());
    for (const std::string& kind : unit.basicAttackManifests)
        text += kind + ",";
    for (const std::string& status : unit.statusEffects)
        text += status + ",";
    for (const auto* list : {&unit.buffs, &unit.debuffs})
        for (const BuffDebuffInstance& buff : *list)
            text += buff.name + ":" + std::to_string(buff.stacks) + ":" +
                    std::to_string(buff.remainingDuration.value_or(-1)) + ":" + buff.sourceCardId.value_or("") + ",";
    for (const ShieldInstance& shield : unit.shields)
        text += std::to_string(shield.currentValue) + "/" + std::to_string(shield.maxValue) + ":" +
                std::to_string(shield.remainingDuration.value_or(-1)) + ",";
    for (const auto& [slot, item] : unit.equippedItems)
        text += std::to_string(slot) + ":" + choiceCardKey(item.card.get()) + ",";
    return text;
}

InfoPanelChoice InfoPanelChoice::of(const MatchView& view) {
    InfoPanelChoice choice;
    if (!view.hasMatch()) {
        choice.signature = "placeholder";
        return choice;
    }
    const std::optional<Player> viewer = view.viewer();

    // Fills the outer choice and returns a copy of it. The "\x01" stands for no label, so that
    // this differs from an empty label in the signature.
    const auto showCard = [&](std::shared_ptr<const CardModel> card, std::optional<std::string> label) {
        choice.kind = Kind::viewingCard;
        choice.card = std::move(card);
        choice.label = std::move(label);
        choice.signature = "card|" + choiceCardKey(choice.card.get()) + "|" + choice.label.value_or("\x01");
        return choice;
    };

    // Comes before any selection, so the card to place wins over whatever is selected. In another
    // sub-phase, or when the seat has no such card, the usual order below applies.
    if (view.phase() == GamePhase::setup) {
        const PlayerState person = view.seatAsSeen(view.personsSeat());
        if (view.rules().setupSubPhase() == SetupSubPhase::placeChampion && person.championCard)
            return showCard(person.championCard, std::string("Place Your Champion"));
        if (view.rules().setupSubPhase() == SetupSubPhase::placeCastle && person.castleCard)
            return showCard(person.castleCard, std::string("Place Your Castle"));
    }

    // A building remembered in fog on the selected cell, whatever stands there now (or nothing).
    const UnitRef building = view.person().selection().selectedPosition
                                 ? view.board().rememberedBuildingAt(*view.person().selection().selectedPosition)
                                 : nullptr;
    // Handles only a cell without a selected unit. With an enemy unit on it that is not visible,
    // choiceForEnemy makes the same look-up.
    if (building && !view.person().selectedUnit()) {
        const auto copy = view.board().lastSeen(*building);
        choice.kind = Kind::enemyUnit;
        choice.visibility = UnitVisibilityState::fogged;
        choice.unit = copy ? copy : std::shared_ptr<const UnitOnBoard>(building);
        // The remembered building may belong to the person's own seat, although its kind is
        // enemyUnit.
        choice.personsUnit = choice.unit->owner == view.personsSeat();
        choice.signature = "enemy|remembered|" + unitInfoDigest(*choice.unit);
        return choice;
    }
    if (const UnitRef live = view.person().selectedUnit()) {
        std::optional<InfoPanelChoice> shown;
        // Without a viewer, units of both sides are shown as own units, with their live data.
        if (!viewer || live->owner == *viewer) {
            shown = InfoPanelChoice{};
            shown->kind = Kind::ownUnit;
            shown->unit = live;
        } else {
            // The selected position is read unchecked, so selectedUnit() may return a unit only
            // while a cell is selected.
            shown = choiceForEnemy(view, live, *view.person().selection().selectedPosition);
        }
        // With nothing to show for an enemy, control falls through to the cards and the tile, as
        // if no unit were selected.
        if (shown) {
            // Compares with the person's seat and not with the viewer, so a unit can be of kind
            // ownUnit and still be marked "theirs", for instance when there is no viewer.
            shown->personsUnit = shown->unit->owner == view.personsSeat();
            shown->signature = std::string(shown->kind == Kind::ownUnit ? "own|" : "enemy|") +
                               std::to_string(static_cast<int>(shown->visibility)) + "|" +
                               (shown->personsUnit ? "mine|" : "theirs|") + unitInfoDigest(*shown->unit);
            return *shown;
        }
    }

    // A selected hand card hides a looked-at card, and either one hides the tile.
    if (const auto card = view.person().selectedCard()) {
        choice.kind = Kind::handCard;
        choice.card = card;
        choice.signature = "hand|" + choiceCardKey(card.get());
        return choice;
    }
    if (view.person().selection().viewingCard)
        return showCard(view.person().selection().viewingCard, view.person().selection().viewingCardLabel);
    if (view.person().selection().selectedTile) {
        choice.kind = Kind::tile;
        choice.cell = view.person().selection().selectedTile;
        choice.signature = "tile|" + TileInfoPanel::digest(view, *view.person().selection().selectedTile);
        return choice;
    }
    choice.signature = "placeholder";
    return choice;
}

}  // namespace quorvane
