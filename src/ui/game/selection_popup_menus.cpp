/*
 * Fills the model of the popup beside a selected unit: each menu function sets the kind, title and
 * accent and appends blocks in the order they are to appear. Questions go to the match view, and
 * what a player may do is stored as presses that call the screen's actions or the popup input
 * later. Those two are captured by reference, so they must outlive the model, while units, slots
 * and indexes are captured by value. Which menu a selected unit gets depends partly on the
 * person's selection, so opening or cancelling a menu changes that state and the next model is
 * built from it.
 */
#include "ui/game/selection_popup_menus.h"

#include <algorithm>
#include <string_view>

#include "content/damage_kind_display.h"
#include "controller/game_screen_actions.h"
#include "controller/match_view.h"
#include "controller/popup_input.h"
#include "match/item_system_executor.h"
#include "model/game_state.h"
#include "rules/activated_ability_system.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace popup_menus {
namespace {

QString menuText(const std::string& value) {
    return QString::fromStdString(value);
}

// The icon font's code point of a damage kind's icon name.
char16_t manifestGlyph(std::string_view name) {
    // Looked up by exact name, so a new damage kind's icon needs its own entry here; a name
    // without one gets the question mark.
    static constexpr std::pair<std::string_view, char16_t> kGlyphs[] = {
        {"content_cut", 0xe14e},
        {"arrow_upward", 0xe5d8},
        {"fitness_center", 0xeb43},
        {"bolt", 0xea0b},
        {"local_fire_department", 0xef55},
        {"auto_fix_high", 0xe663},
        {"psychology", 0xea4a},
        {"dark_mode", 0xe51c},
        {"science", 0xea4b},
        {"sports_mma", 0xea21},
    };
    for (const auto& [known, glyph] : kGlyphs)
        if (known == name)
            return glyph;
    return icon::question;
}

// An absent text becomes the empty string, in which no word is found, so callers can search the
// result without testing the optional first. The unsigned char parameter matters: passing a
// negative char to tolower is undefined, and bytes of UTF-8 text above 127 can be negative.
std::string lowered(const std::optional<std::string>& text) {
    std::string value = text.value_or("");
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return value;
}

// The glyph of an item in the items menu: the subtype first, consumables before weapons.
QString itemActivationGlyph(const CardModel& card) {
    // The words are searched inside the subtype, so their order decides mixed cases: "Consumable
    // Weapon" gives the flask here, while itemSlotGlyph, which tests weapon first, gives the
    // swords for the same card. The possessed mark counts only when no subtype word matched.
    const std::string subtype = lowered(card.subtype);
    if (subtype.find("consumable") != std::string::npos)
        return QStringLiteral("🧪");
    if (subtype.find("weapon") != std::string::npos)
        return QStringLiteral("⚔️");
    if (subtype.find("armor") != std::string::npos)
        return QStringLiteral("🛡️");
    if (subtype.find("accessory") != std::string::npos)
        return QStringLiteral("💍");
    if (card.itemConfig && card.itemConfig->possessed)
        return QStringLiteral("👻");
    return QStringLiteral("📦");
}

// Offered in the battle phase: off cooldown, with uses left, and for the battle phase.
bool usableInBattle(const EquippedItem& item) {
    return item.canActivate() && ItemSystemExecutor::isUsableInPhase(*item.card, GamePhase::battlePhase);
}

// The switch has no default, which lets a compiler warn when a new cost type is not handled. A
// cost of none leaves the switch and gets the sparkle.
char16_t abilityCostGlyph(AbilityCostType type) {
    switch (type) {
        case AbilityCostType::discardCard:
            return icon::minusCircle;
        case AbilityCostType::payFlow:
            return icon::bolt;
        case AbilityCostType::payGold:
            return icon::coin;
        case AbilityCostType::sacrificeHp:
            return icon::heartOutline;
        case AbilityCostType::tap:
            return icon::rotateRight;
        case AbilityCostType::none:
            break;
    }
    return icon::sparkle;
}

// One row of the main phase popup for an equipped item. It is built in stages with early returns:
// title and notes come first, then a row without any action when the item cannot be activated,
// then a chip for battle-only items, and only then the USE button. Anything that must show on
// every row therefore belongs before the first return.
PopupPanel itemRow(const MatchView& view, GameScreenActions& act, const PopupUnit& unit, std::int64_t slot,
                   const EquippedItem& item, const SelectionPopupActions& actions) {
    const CardModel& card = *item.card;
    const bool possessed = card.itemConfig && card.itemConfig->possessed;
    PopupPanel row;
    row.glyph = itemSlotGlyph(card);
    row.title = menuText(card.name);
    row.border = possessed ? theme::colors::popupPossessedBorder : theme::colors::popupItemAccent;
    if (item.currentCooldown > 0)
        row.notes.push_back({.text = QStringLiteral("CD: %1").arg(item.currentCooldown),
                             .color = theme::colors::popupWarningText,
                             .size = 10});
    // Both conditions are needed: a possessed item without a stored HP value gets the border and
    // no note, and an HP value on an ordinary item is not shown.
    if (possessed && item.possessedHp)
        row.notes.push_back({.text = QStringLiteral("HP: %1").arg(*item.possessedHp),
                             .color = theme::colors::popupPossessedText,
                             .size = 10});
    // The cooldown and HP notes are already in the row by now, so an item that cannot be activated
    // still tells its state and merely lacks the button.
    if (!item.canActivate())
        return row;
    // A battle-only item is marked instead of offered, and the rules are not asked about a use. In
    // the battle phase such items are offered by itemsMenu.
    if (ItemSystemExecutor::isBattlePhaseOnly(card)) {
        row.chip = PopupBadge{.form = PopupBadge::Form::chip,
                              .text = QStringLiteral("Battle"),
                              .icon = icon::flash,
                              .color = theme::colors::popupWarningText,
                              .fill = theme::colors::popupCooldownFill,
                              .tooltip = QStringLiteral("Use during Battle Phase")};
        return row;
    }
    // The match's answer to the use: greyed with its words when it would refuse.
    const std::optional<std::string> refusal = view.rules().itemUseRefusal(unit, slot);
    // The press keeps its own copy of the unit handle and the slot, because it runs long after
    // this function has returned. The slot, not the item, is what the action receives.
    PopupButton use =
        compactButton(QStringLiteral("USE"), icon::flash, refusal ? kGrey : theme::colors::popupConfirmButton,
                      thenClose([&act, unit, slot] { act.onUseItem(unit, slot); }, actions));
    use.enabled = !refusal;
    // The refusal is given twice, as the disabled button's reason and as a note in the row, so it
    // can be read without hovering.
    if (refusal) {
        use.reason = menuText(*refusal);
        row.notes.push_back({.text = use.reason, .color = theme::colors::popupRefusalText, .size = 10});
    }
    // Slot 2 gives "item:2". The items menu names its buttons the same way, so one name finds the
    // same slot in either popup.
    use.name = QStringLiteral("item:%1").arg(slot);
    row.action = std::move(use);
    return row;
}

// One row for an activated ability. The index is the ability's position in the list from
// getActivatedAbilities, and the check, the press and the button's name all use it, so the caller
// must pass that list unfiltered and in its own order.
PopupPanel abilityRow(const MatchView& view, GameScreenActions& act, const PopupUnit& unit, std::size_t index,
                      const ActivatedAbility& ability, const SelectionPopupActions& actions) {
    const AbilityCheckResult check = view.rules().activatedAbilityCheck(*unit, index);
    PopupPanel row;
    row.icon = abilityCostGlyph(ability.costType());
    row.iconColor = check.canUse ? theme::colors::popupAbilityIcon : theme::colors::secondaryText;
    // An ability without a description falls back to a name made from its effect id.
    row.title =
        ability.description().empty() ? abilityDisplayName(ability.effectType()) : menuText(ability.description());
    row.titleColor = check.canUse ? theme::colors::white : theme::colors::softText;
    row.titleLines = 2;
    row.border = check.canUse ? theme::colors::popupActivateButton : theme::colors::popupRowBorder;
    if (!check.canUse && check.reason)
        row.notes.push_back({.text = menuText(*check.reason), .color = theme::colors::popupRefusalText, .size = 10});
    std::function<void()> press;
    // An ability paid with a card cannot be used yet, as the card is still to be chosen. Its press
    // only opens the abilities menu and is not wrapped in thenClose, so onClose does not run; with
    // that flag set, mainPhaseUnitPopup shows the discard choice instead. Other costs use the
    // ability at once and then close.
    if (ability.costType() == AbilityCostType::discardCard)
        press = [&act] { act.setMenuOpen(UnitMenu::abilities, true); };
    else
        press =
            thenClose([&act, unit, index] { act.onUseUnitAbility(unit, static_cast<std::int64_t>(index)); }, actions);
    PopupButton use = compactButton(QStringLiteral("USE"), icon::flash,
                                    check.canUse ? theme::colors::popupActivateButton : kGrey, press);
    use.enabled = check.canUse;
    // The fallback words serve a failed check that carries no reason. In that case the button
    // still explains itself, though the row gets no note.
    use.reason = check.reason ? menuText(*check.reason) : QStringLiteral("Cannot use ability");
    use.name = QStringLiteral("ability:%1").arg(index);
    row.action = std::move(use);
    return row;
}

// The hand card to discard for the first ability that costs one.
void discardCardMenu(SelectionPopupModel& model, const MatchView& view, GameScreenActions& act, const PopupUnit& unit,
                     const std::vector<ActivatedAbility>& abilities, const SelectionPopupActions& actions) {
    const auto first = std::find_if(abilities.begin(), abilities.end(), [](const ActivatedAbility& ability) {
        return ability.costType() == AbilityCostType::discardCard;
    });
    // Without such an ability the model is left as it was handed in.
    if (first == abilities.end())
        return;
    // The position in the whole ability list, not among the discarding ones: for abilities costing
    // tap, discardCard, payGold this is 1, the same index that abilityRow would use.
    const auto abilityIndex = static_cast<std::int64_t>(first - abilities.begin());
    const PersonsInteraction person = view.person();
    const std::vector<MatchView::CardRef>& hand = view.handOf(view.currentSeat());
    // The chosen card's index, or -1.
    const int held = static_cast<int>(hand.size());
    // A stored index can be past the end once the hand has shrunk. With three cards held, a stored
    // 2 stays 2, while a stored 3 becomes -1, so no row is marked and nothing beyond the hand is
    // read below. With an empty hand the result cannot be a valid index either.
    const int chosen = person.selection().abilityDiscardCardIndex.value_or(-1) < held
                           ? person.selection().abilityDiscardCardIndex.value_or(-1)
                           : -1;
    model.kind = SelectionPopupModel::Kind::discardCard;
    model.title = QStringLiteral("Select Card to Discard");
    model.accent = theme::colors::popupDiscardAccent;
    model.blocks.emplace_back(
        PopupText{.text = menuText(first->description()), .color = theme::colors::popupPromptText});
    for (int index = 0; index < static_cast<int>(hand.size()); ++index) {
        const CardModel& card = *hand[static_cast<std::size_t>(index)];
        const bool picked = chosen == index;
        PopupPanel row;
        row.title = menuText(card.name) + QStringLiteral(" (%1⚡)").arg(card.cost);
        row.titleColor = picked ? theme::colors::white : theme::colors::lightText;
        row.fill = picked ? theme::colors::popupPickedFill : theme::colors::popupUnpickedFill;
        row.border = picked ? theme::colors::popupPickedBorder : theme::colors::popupRowBorder;
        row.borderWidth = picked ? 2 : 1;
        row.marker = picked;
        // Choosing a card only records its index and leaves the popup open. The row is marked, and
        // CONFIRM enabled, when a model is built from a selection that holds this index.
        row.press = [&act, index] { act.selectAbilityDiscardCard(index); };
        model.blocks.emplace_back(std::move(row));
    }
    if (hand.empty())
        model.blocks.emplace_back(
            PopupText{.text = QStringLiteral("No cards in hand!"), .color = theme::colors::popupRefusalText});
    // The card itself is held, not its index, so a confirm acts on the card that was marked when
    // this model was built, even if the hand's order has changed by then. Null means nothing is
    // chosen.
    std::shared_ptr<const CardModel> discard = chosen >= 0 ? hand[static_cast<std::size_t>(chosen)] : nullptr;
    PopupButton confirm = compactButton(QStringLiteral("CONFIRM"), icon::check, theme::colors::popupConfirmButton,
                                        thenClose(
                                            [&act, unit, abilityIndex, discard] {
                                                // The ability is used first, with the card passed
                                                // along; then the menu flag is cleared, and
                                                // thenClose calls onClose last.
                                                act.onUseUnitAbility(unit, abilityIndex, discard);
                                                act.setMenuOpen(UnitMenu::abilities, false);
                                            },
                                            actions));
    // This is what keeps a null card from being passed on: without a valid choice the button is
    // disabled and shows the reason set next.
    confirm.enabled = discard != nullptr;
    confirm.reason = QStringLiteral("Choose a card to discard");
    PopupButton cancel = compactButton(QStringLiteral("CANCEL"), icon::close, kGrey,
                                       thenClose(
                                           [&act] {
                                               // Clearing the flag as well as the selection
                                               // matters, since the flag is what makes
                                               // mainPhaseUnitPopup choose this menu over the
                                               // unit's ordinary content.
                                               act.setMenuOpen(UnitMenu::abilities, false);
                                               act.clearSelection();
                                           },
                                           actions));
    model.blocks.emplace_back(std::vector<PopupRowItem>{std::move(confirm), std::move(cancel)});
}

}  // namespace

// Uses the same test as itemsMenu, so it is true exactly when that menu would list at least one
// item. Flow is not considered: an item the player cannot afford still counts, and the menu shows
// it disabled.
bool hasItemForBattle(const UnitOnBoard& unit) {
    return std::any_of(unit.equippedItems.begin(), unit.equippedItems.end(),
                       [](const auto& entry) { return usableInBattle(entry.second); });
}

// Joins an action and the popup's closing into one press. The action runs first, so it still sees
// the state from before the close. The close callback is copied, so the actions struct need not
// outlive the press, and it may be empty; the action may not, as calling an empty std::function
// throws.
std::function<void()> thenClose(std::function<void()> action, const SelectionPopupActions& actions) {
    return [action = std::move(action), onClose = actions.onClose] {
        action();
        if (onClose)
            onClose();
    };
}

// Sets only form, label, icon, colour and press. Callers that need a disabled state, a reason or a
// name assign them to the returned button.
PopupButton compactButton(const QString& label, char16_t glyph, quint32 color, std::function<void()> press) {
    PopupButton button;
    button.form = PopupButton::Form::compact;
    button.label = label;
    button.icon = glyph;
    button.color = color;
    button.press = std::move(press);
    return button;
}

// Closing means clearing the selection and then running onClose. The button starts out compact and
// its form is overwritten, so the large and normal popups can share this one press.
PopupButton closeButton(GameScreenActions& act, const SelectionPopupActions& actions, PopupButton::Form form,
                        const QString& label) {
    PopupButton close = compactButton(label, icon::close, kGrey, thenClose([&act] { act.clearSelection(); }, actions));
    close.form = form;
    return close;
}

// Fills the popup for a unit selected in the main phase. An open abilities menu replaces the whole
// content with the discard choice; otherwise come the items, the abilities and a close button, and
// a section the unit has no use for is left out, heading included.
void mainPhaseUnitPopup(SelectionPopupModel& model, const MatchView& view, GameScreenActions& act,
                        const PopupUnit& unit, const SelectionPopupActions& actions) {
    const std::vector<ActivatedAbility> abilities = ActivatedAbilitySystem::getActivatedAbilities(*unit);
    if (view.person().selection().isUnitAbilitiesMenuOpen && !abilities.empty()) {
        discardCardMenu(model, view, act, unit, abilities, actions);
        return;
    }
    model.kind = SelectionPopupModel::Kind::mainPhaseUnit;
    model.title = menuText(unit->card->name);
    model.accent = theme::colors::popupUnitAccent;
    if (unit->hasItemSlots()) {
        const std::vector<const EquippedItem*> items = unit->getAllEquippedItems();
        // With one item in two slots this reads "Items: 1/2". A unit that has slots but no items
        // still gets the heading, followed by the line saying so.
        model.blocks.emplace_back(
            PopupText{.text = QStringLiteral("Items: %1/%2").arg(items.size()).arg(unit->itemSlotCount()),
                      .color = theme::colors::popupItemsHeading,
                      .bold = true,
                      .icon = icon::box});
        for (const auto& [slot, item] : unit->equippedItems)
            model.blocks.emplace_back(itemRow(view, act, unit, slot, item, actions));
        if (items.empty())
            model.blocks.emplace_back(PopupText{
                .text = QStringLiteral("No items equipped"), .color = theme::colors::secondaryText, .italic = true});
    }
    if (!abilities.empty()) {
        model.blocks.emplace_back(PopupText{.text = QStringLiteral("Abilities"),
                                            .color = theme::colors::popupAbilityIcon,
                                            .bold = true,
                                            .icon = icon::sparkle});
        for (std::size_t index = 0; index < abilities.size(); ++index)
            model.blocks.emplace_back(abilityRow(view, act, unit, index, abilities[index], actions));
    }
    model.blocks.emplace_back(std::vector<PopupRowItem>{closeButton(act, actions, PopupButton::Form::compact)});
}

// The battle phase's list of usable items, one button to a row. Items failing usableInBattle are
// left out altogether, while those that merely cost too much stay visible and disabled.
void itemsMenu(SelectionPopupModel& model, const MatchView& view, GameScreenActions& act, const PopupUnit& unit,
               const SelectionPopupActions& actions) {
    model.kind = SelectionPopupModel::Kind::items;
    model.frame = SelectionPopupModel::Frame::compactItems;
    model.title = QStringLiteral("Use Item");
    model.accent = theme::colors::popupItemsAccent;
    const int flow = view.seatAsSeen(view.currentSeat()).flow;
    for (const auto& [slot, item] : unit->equippedItems) {
        if (!usableInBattle(item))
            continue;
        const int cost = *item.card->itemConfig->activateCost;
        PopupButton use;
        use.form = PopupButton::Form::item;
        use.label = menuText(item.card->name);
        use.glyph = itemActivationGlyph(*item.card);
        use.detail = menuText(item.card->description);
        // The button's attack field carries the activation cost here, not an attack value.
        use.attack = cost;
        // Having exactly the cost is enough: at cost 2, a flow of 2 enables the button and a flow
        // of 1 leaves it disabled with the reason below.
        use.enabled = flow >= cost;
        use.reason = QStringLiteral("Not enough Flow");
        use.name = QStringLiteral("item:%1").arg(slot);
        use.press = thenClose(
            [&act, unit, slot = slot] {
                // The item is used before the menu flag is cleared, and onClose follows both.
                act.onUseItem(unit, slot);
                act.setMenuOpen(UnitMenu::items, false);
            },
            actions);
        model.blocks.emplace_back(std::vector<PopupRowItem>{std::move(use)});
    }
    model.blocks.emplace_back(std::vector<PopupRowItem>{compactButton(QStringLiteral("CANCEL"), icon::close, kGrey,
                                                                      thenClose(
                                                                          [&act] {
                                                                              act.setMenuOpen(UnitMenu::items, false);
                                                                              act.clearSelection();
                                                                          },
                                                                          actions))});
}

// Lists the unit's basic attack kinds that reach at least one target. Presses go to the popup
// input without thenClose, as this menu is given no close callback. With no target in reach only
// CANCEL remains.
void attackKindsMenu(SelectionPopupModel& model, GameScreenActions& act, PopupInput& input, const PopupUnit& unit,
                     const std::vector<PopupUnit>& targets) {
    model.kind = SelectionPopupModel::Kind::attackKinds;
    model.frame = SelectionPopupModel::Frame::compactAttack;
    model.title = QStringLiteral("Attack");
    model.accent = theme::colors::popupAttackAccent;
    std::vector<PopupRowItem> kinds;
    std::vector<std::string> reaching;
    for (const std::string& kind : unit->basicAttackManifests) {
        const std::int64_t range = unit->getAttackRangeForManifest(kind);
        const bool reaches = std::any_of(targets.begin(), targets.end(), [&](const PopupUnit& target) {
            // The distance starts from the unit's own position and shrinks over the cells it
            // occupies, so a large unit attacks from whichever cell is closest. If a target is 3
            // from the position and 2 from another occupied cell, nearest is 2 and a kind with
            // range 2 reaches it.
            int nearest = target->position.attackDistanceTo(unit->position);
            for (const Position& cell : unit->getOccupiedPositions())
                nearest = std::min(nearest, target->position.attackDistanceTo(cell));
            return nearest <= range;
        });
        if (!reaches)
            continue;
        PopupButton button;
        button.form = PopupButton::Form::attackKind;
        button.label = menuText(getManifestDisplayName(kind)).toUpper();
        button.icon = manifestGlyph(getManifestIcon(kind));
        button.color = getManifestColor(kind);
        button.attack = unit->getEffectiveManifestAtk(kind);
        button.range = range;
        button.press = [&input, kind] { input.onAttackTypeSelected(kind); };
        kinds.emplace_back(std::move(button));
        reaching.push_back(kind);
    }
    // With a single reaching kind there is nothing to choose, so the model carries a follow-up
    // that selects it just as its button would. The kind is copied into it because the local list
    // ends with this function.
    if (reaching.size() == 1)
        model.afterFrame = [&input, kind = reaching.front()] { input.onAttackTypeSelected(kind); };
    // Exactly two kinds share one row; one, three or more are stacked, each in a row of its own.
    // The buttons are moved out of the list, so it must not be read after this.
    if (kinds.size() == 2) {
        model.blocks.emplace_back(std::move(kinds));
    } else {
        for (PopupRowItem& kind : kinds)
            model.blocks.emplace_back(std::vector<PopupRowItem>{std::move(kind)});
    }
    // Only the menu flag is cleared here, so the unit stays selected, unlike CANCEL in the items
    // menu, which also clears the selection.
    model.blocks.emplace_back(std::vector<PopupRowItem>{compactButton(
        QStringLiteral("CANCEL"), icon::close, kGrey, [&act] { act.setMenuOpen(UnitMenu::attackType, false); })});
}

// Lets the player choose how much flow to spend on a battle ability of variable cost. For a unit
// without one the model is left untouched.
void flowChooser(SelectionPopupModel& model, const MatchView& view, PopupInput& input, const PopupUnit& unit) {
    const std::optional<BattleAbility> ability = view.rules().battleAbilityOf(unit);
    if (!ability || !ability->isVariableCost())
        return;
    model.kind = SelectionPopupModel::Kind::flowChoice;
    model.frame = SelectionPopupModel::Frame::compactAttack;
    model.title = QStringLiteral("Attack");
    model.accent = theme::colors::popupAttackAccent;
    const int flow = view.seatAsSeen(unit->owner).flow;
    // Missing values fall back to a cost of 1 to 3 and a scale of 1. With a scale of 2 the choices
    // read 1 Flow for 2 HP, 2 for 4 and 3 for 6; with a flow of 2 the last is shown but disabled.
    // Should the minimum exceed the maximum, the loop adds no choice and only CANCEL is left.
    const std::int64_t low = ability->minCost().value_or(1);
    const std::int64_t high = ability->maxCost().value_or(3);
    const std::int64_t scale = ability->scaleEffect().value_or(1);
    model.blocks.emplace_back(
        PopupText{.text = QStringLiteral("Lumenar Mend"), .color = theme::colors::popupMendTitle, .bold = true});
    model.blocks.emplace_back(
        PopupText{.text = QStringLiteral("Flow: %1").arg(flow), .color = theme::colors::popupFlowText});
    for (std::int64_t amount = low; amount <= high; ++amount) {
        PopupButton choice;
        choice.form = PopupButton::Form::wide;
        choice.label = QStringLiteral("%1 Flow → Heal %2 HP").arg(amount).arg(scale * amount);
        choice.enabled = flow >= amount;
        choice.color = choice.enabled ? theme::colors::popupItemAccent : theme::colors::plainButton;
        choice.reason = QStringLiteral("Not enough Flow");
        // Sends the amount of flow, not the healing it buys.
        choice.press = [&input, amount] { input.onAbilityCostSelected(static_cast<int>(amount)); };
        model.blocks.emplace_back(std::vector<PopupRowItem>{std::move(choice)});
    }
    model.blocks.emplace_back(std::vector<PopupRowItem>{
        compactButton(QStringLiteral("CANCEL"), icon::close, kGrey, [&input] { input.onAbilityCostCancelled(); })});
}

// Shows a unit that the player does not command: its condition, what it is doing and its figures.
// The only button closes the popup.
void berserkedUnitPopup(SelectionPopupModel& model, const MatchView& view, GameScreenActions& act,
                        const PopupUnit& unit, const SelectionPopupActions& actions) {
    model.kind = SelectionPopupModel::Kind::berserk;
    model.title = menuText(unit->card->name);
    model.accent = theme::colors::popupBerserkAccent;
    model.blocks.emplace_back(
        PopupBadge{.text = unit->hasStatus("feral") ? QStringLiteral("FERAL") : QStringLiteral("BERSERKED"),
                   .icon = icon::mind,
                   .color = theme::colors::popupBerserkText,
                   .fill = theme::colors::popupBerserkFill,
                   .border = theme::colors::popupBerserkBorder});
    // The unit at hand is compared by instance id rather than by pointer, so two objects standing
    // for the same unit still match. The middle test guards the dereference when no unit is taking
    // its turn.
    const bool acting = view.phase() == GamePhase::battlePhase && view.person().currentBattleUnit() &&
                        view.person().currentBattleUnit()->instanceId == unit->instanceId;
    model.blocks.emplace_back(PopupText{
        .text = acting ? QStringLiteral("Acting autonomously...") : QStringLiteral("This unit acts on its own"),
        .color = theme::colors::softText,
        .italic = true});
    model.blocks.emplace_back(PopupText{.text = QStringLiteral("HP %1/%2 • SPD %3")
                                                    .arg(unit->currentHp)
                                                    .arg(unit->maxHp())
                                                    .arg(unit->effectiveSpeedWithItems()),
                                        .color = theme::colors::popupNoteText});
    model.blocks.emplace_back(std::vector<PopupRowItem>{closeButton(act, actions, PopupButton::Form::compact)});
}

}  // namespace popup_menus

QString itemSlotGlyph(const CardModel& card) {
    // The slot type must equal a word as a whole, while the subtype need only contain it. Each
    // kind is tested on both before the next, so a card with slot type "armor" and subtype
    // "Weapon" gets the swords. A card without an item config is judged by its subtype alone.
    const std::string slot = popup_menus::lowered(card.itemConfig ? card.itemConfig->slotType : std::nullopt);
    const std::string subtype = popup_menus::lowered(card.subtype);
    const auto has = [&subtype](const char* word) { return subtype.find(word) != std::string::npos; };
    if (slot == "weapon" || has("weapon"))
        return QStringLiteral("⚔️");
    if (slot == "armor" || has("armor"))
        return QStringLiteral("🛡️");
    if (slot == "accessory" || has("accessory"))
        return QStringLiteral("💍");
    if (has("consumable"))
        return QStringLiteral("🧪");
    if (card.itemConfig && card.itemConfig->possessed)
        return QStringLiteral("👻");
    return QStringLiteral("📦");
}

// The listed ids get a title in capitals; any other id is shown with its underscores turned to
// spaces and its case kept, so "draw_two_cards" becomes "draw two cards".
QString abilityDisplayName(const std::string& effectId) {
    if (effectId == "discard_for_flow")
        return QStringLiteral("Discard for Flow");
    if (effectId == "sacrifice_for_damage")
        return QStringLiteral("Sacrifice HP for Damage");
    if (effectId == "tap_for_buff")
        return QStringLiteral("Tap for Buff");
    return QString::fromStdString(effectId).replace(QLatin1Char('_'), QLatin1Char(' '));
}

}  // namespace quorvane
