#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "controller/popup_input.h"
#include "ui/game/selection_popup_model.h"
#include "ui/theme_game.h"

namespace quorvane {

class UnitOnBoard;

// The builders of the selection popup's own-unit menus (the main-phase popup, the discard choice, the
// items menu, the attack-kind menu, the Flow chooser and the berserked unit's popup), and the pieces all
// popups share. Each fills the model it is given.
namespace popup_menus {

using PopupUnit = std::shared_ptr<UnitOnBoard>;

namespace icon {
constexpr char16_t walk = 0xe536;       // directions_walk
constexpr char16_t crosshair = 0xe55c;  // gps_fixed
constexpr char16_t sparkle = 0xe65f;    // auto_awesome
constexpr char16_t box = 0xe1a1;        // inventory_2
constexpr char16_t hourglass = 0xea5b;  // hourglass_empty
constexpr char16_t close = 0xe5cd;
constexpr char16_t groupRemove = 0xe7ef;  // group_remove stands in
constexpr char16_t plusCircle = 0xe147;   // add_circle
constexpr char16_t shield = 0xe9e0;
constexpr char16_t wand = 0xe65f;
constexpr char16_t eye = 0xe8f4;
constexpr char16_t chip = 0xe322;  // memory
constexpr char16_t flash = 0xe3e7;
constexpr char16_t brokenImage = 0xe3ad;
constexpr char16_t check = 0xe5ca;
constexpr char16_t link = 0xe157;
constexpr char16_t mind = 0xea4a;   // psychology
constexpr char16_t bolt = 0xea0b;   // the Flow's lightning bolt
constexpr char16_t cards = 0xe41d;  // filter_none: fanned cards
constexpr char16_t heart = 0xe87d;  // favorite
constexpr char16_t heartOutline = 0xe87e;
constexpr char16_t pauseCircle = 0xe1a2;  // pause_circle_filled
constexpr char16_t question = 0xe8fd;     // help_outline
constexpr char16_t minusCircle = 0xe15d;  // remove_circle_outline
constexpr char16_t coin = 0xe227;         // monetization_on
constexpr char16_t rotateRight = 0xe41a;  // rotate_right
constexpr char16_t warning = 0xe002;      // a trap's warning triangle
}  // namespace icon

constexpr quint32 kGrey = theme::colors::popupButtonOff;

// A press that ends with the popup closing.
std::function<void()> thenClose(std::function<void()> action, const SelectionPopupActions& actions);
// A plain button of the sub-menus.
PopupButton compactButton(const QString& label, char16_t glyph, quint32 color, std::function<void()> press);
// "CLOSE" or "CANCEL" that clears the selection and closes the popup, in a form.
PopupButton closeButton(GameScreenActions& act, const SelectionPopupActions& actions, PopupButton::Form form,
                        const QString& label = QStringLiteral("CLOSE"));

// The unit carries an item it may use in the battle phase now (the battle popup's ITEMS).
bool hasItemForBattle(const UnitOnBoard& unit);

void mainPhaseUnitPopup(SelectionPopupModel& model, const MatchView& view, GameScreenActions& act,
                        const PopupUnit& unit, const SelectionPopupActions& actions);
void itemsMenu(SelectionPopupModel& model, const MatchView& view, GameScreenActions& act, const PopupUnit& unit,
               const SelectionPopupActions& actions);
void attackKindsMenu(SelectionPopupModel& model, GameScreenActions& act, PopupInput& input, const PopupUnit& unit,
                     const std::vector<PopupUnit>& targets);
void flowChooser(SelectionPopupModel& model, const MatchView& view, PopupInput& input, const PopupUnit& unit);
void berserkedUnitPopup(SelectionPopupModel& model, const MatchView& view, GameScreenActions& act,
                        const PopupUnit& unit, const SelectionPopupActions& actions);

}  // namespace popup_menus
}  // namespace quorvane
