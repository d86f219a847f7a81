/*
 * Turns what the person has selected into the contents of a popup: a title, an accent and a list
 * of text, badge and button blocks. makeSelectionPopupModel starts from an empty model, picks a
 * builder by selection, turn and phase, and returns the model untouched where no popup applies.
 * The builders ask the match rules for refusals, where an empty optional means allowed, and turn a
 * refusal into a disabled button plus its words. Nothing in the match changes while a model is
 * built; changes wait in the buttons' press functions. Those hold references to the screen actions
 * and the input, so both must outlive the model.
 */
#include "ui/game/selection_popup_model.h"

#include <algorithm>

#include "content/damage_kind_display.h"
#include "controller/game_screen_actions.h"
#include "controller/match_view.h"
#include "controller/popup_input.h"
#include "foundation/task_guard.h"
#include "rules/activated_ability_system.h"
#include "rules/combat_system.h"
#include "ui/game/info/info_stat_rows.h"
#include "ui/game/selection_popup_menus.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

using popup_menus::kGrey;
using popup_menus::PopupUnit;
using popup_menus::thenClose;
namespace popupIcon = popup_menus::icon;

QString popupText(const std::string& value) {
    return QString::fromStdString(value);
}

// The look of a cast button, kept as a pair so that the hand popup and the socket popup draw the
// same kind of card alike.
struct CastKind {
    char16_t glyph;
    quint32 color;
};

// The order of the tests matters: with handTribute set, a unit that needs a tribute gets the
// tribute look and never reaches the unit test. Socketed cards pass false, so the same unit shows
// the plain unit look there. Whatever is neither unit nor item falls through to the spell look.
CastKind castKindOf(const CardModel& card, bool handTribute) {
    if (handTribute && card.requiresTribute())
        return {popupIcon::groupRemove, theme::colors::popupTributeCast};
    if (card.isUnit())
        return {popupIcon::plusCircle, theme::colors::popupUnitCast};
    if (card.isItem())
        return {popupIcon::shield, theme::colors::popupItemAccent};
    return {popupIcon::wand, theme::colors::popupSpellCast};
}

// Sets only the looks; the caller still has to fill in enabled, reason and press. The large form
// also matters to showRefusal, which skips buttons of other forms.
PopupButton largeButton(const QString& label, char16_t glyph, quint32 color) {
    PopupButton button;
    button.form = PopupButton::Form::large;
    button.label = label;
    button.icon = glyph;
    button.color = color;
    return button;
}

// A cost of 3 reads "3 Flow".
PopupBadge flowCostBadge(int cost) {
    return PopupBadge{.form = PopupBadge::Form::flowCost,
                      .text = QStringLiteral("%1 Flow").arg(cost),
                      .color = theme::colors::white,
                      .fill = theme::colors::costBadge};
}

// Shows a unit the person may not command, with a close button as the one thing to press. How much
// it tells depends on visibility, so a change here must not read the live unit's stats outside the
// visible branch.
void enemyPopup(SelectionPopupModel& model, const MatchView& view, GameScreenActions& act, const PopupUnit& unit,
                const SelectionPopupActions& actions) {
    model.kind = SelectionPopupModel::Kind::enemy;
    model.title = popupText(unit->card->name);
    model.accent = theme::colors::popupEnemyAccent;
    const UnitVisibilityState visibility = view.board().visibilityOf(*unit);
    // The attack as the unit strikes (its kinds, as the info panel reads them) and its HP, from what the
    // viewer may know: the unit in sight, its last sight of it, else its card as printed.
    const auto statsOf = [](const UnitOnBoard& known) {
        return QStringLiteral("%1 / HP %2").arg(popupText(InfoStatRows::strikeText(known))).arg(known.currentHp);
    };
    // Used when there is nothing to read stats from: a fogged unit without a recorded sighting, or
    // an unknown unit whose card has no stats.
    const QString unknownStats = QStringLiteral("ATK ? / HP ?");
    QString label;
    QString stats;
    if (visibility == UnitVisibilityState::visible) {
        label = QStringLiteral("Enemy");
        stats = statsOf(*unit);
    } else if (visibility == UnitVisibilityState::fogged) {
        label = QStringLiteral("Enemy (Last Known)");
        // The stats come from the recorded sighting and not from the live unit, so HP lost since
        // then stays hidden. A unit with 10 HP when last seen and 4 now still shows 10.
        const auto known = view.board().lastSeen(*unit);
        stats = known ? statsOf(*known) : unknownStats;
    } else {
        label = QStringLiteral("Enemy (Unknown)");
        // Builds a temporary unit from the card, so that the real unit's current state is not read
        // and cannot leak into the text.
        stats = unit->card->stats ? statsOf(UnitOnBoard(unit->card, unit->instanceId, unit->owner, unit->position))
                                  : unknownStats;
    }
    // Fogged and unknown units share the italic style and the colour; the label tells them apart.
    const bool seen = visibility == UnitVisibilityState::visible;
    model.blocks.emplace_back(PopupText{.text = label + QStringLiteral(" • ") + stats,
                                        .color = seen ? theme::colors::popupMutedText : theme::colors::popupUnknownText,
                                        .italic = !seen});
    model.blocks.emplace_back(
        std::vector<PopupRowItem>{popup_menus::closeButton(act, actions, PopupButton::Form::iconOnly)});
}

// An own unit that offers nothing now: what it is, why, and a way out.
void ownUnitPopup(SelectionPopupModel& model, GameScreenActions& act, const PopupUnit& unit, const QString& why,
                  const SelectionPopupActions& actions) {
    model.kind = SelectionPopupModel::Kind::ownUnit;
    model.title = popupText(unit->card->name);
    model.blocks.emplace_back(PopupText{.text = why});
    model.blocks.emplace_back(
        std::vector<PopupRowItem>{popup_menus::closeButton(act, actions, PopupButton::Form::compact)});
}

// The ABILITY button's cost chip, by the ability's cost type.
std::optional<PopupBadge> abilityCostChip(const BattleAbility& ability, bool usable) {
    // A cost type of "none" gives no chip at all. A type not handled below keeps the question mark
    // and the secondary colour set as defaults, with no amount.
    const std::string& type = ability.costType();
    if (type == "none")
        return std::nullopt;
    PopupBadge chip;
    quint32 color = theme::colors::secondaryText;
    chip.icon = popupIcon::question;
    // These three types show an amount beside their icon, so a "pay_flow" ability costing 2 gets
    // "2" and the bolt. "tap" has no amount to show and gets its icon alone.
    if (type == "pay_flow" || type == "discard_card" || type == "sacrifice_hp") {
        chip.text = QString::number(ability.costAmount());
        color = type == "pay_flow"       ? theme::colors::popupFlowCost
                : type == "discard_card" ? theme::colors::popupDiscardCost
                                         : theme::colors::popupHealthCost;
        chip.icon = type == "pay_flow" ? popupIcon::bolt : type == "discard_card" ? popupIcon::cards : popupIcon::heart;
    } else if (type == "tap") {
        color = theme::colors::popupTapCost;
        chip.icon = popupIcon::pauseCircle;
    }
    if (usable) {
        chip.color = color;
        // Fill and border reuse the cost's own colour at lower opacity: 0x4D of 0xFF is about 30
        // percent, 0x99 is 60 percent.
        chip.fill = theme::argbWithAlpha(color, 0x4D);
        chip.border = theme::argbWithAlpha(color, 0x99);
    } else {
        chip.color = theme::colors::popupOffChipText;
        chip.fill = theme::colors::popupOffChipFill;
        chip.border = theme::colors::popupOffChipBorder;
    }
    return chip;
}

// Adds the row, then the words of each of its greyed buttons on a line under it (not only in a tooltip), as
// a card popup's greyed CAST says why.
void addRowSayingWhyGreyed(SelectionPopupModel& model, std::vector<PopupRowItem> row) {
    // The reasons are copied out before the row is moved into the model; after the move the local
    // row no longer holds its buttons. They go in after the row so that they appear beneath it, in
    // button order.
    std::vector<QString> reasons;
    for (const PopupRowItem& item : row)
        if (const auto* button = std::get_if<PopupButton>(&item);
            button && !button->enabled && !button->reason.isEmpty())
            reasons.push_back(button->reason);
    model.blocks.emplace_back(std::move(row));
    for (QString& reason : reasons)
        model.blocks.emplace_back(PopupText{.text = std::move(reason), .color = theme::colors::popupRefusalText});
}

// Builds the popup of the unit now acting in the battle phase. An open sub-menu replaces the whole
// popup: the Flow chooser is tested first, then the attack kinds, then the items, and each returns
// before anything of the main popup is added.
void battlePopup(SelectionPopupModel& model, const MatchView& view, GameScreenActions& act, PopupInput& input,
                 const PopupUnit& unit, const SelectionPopupActions& actions) {
    const PersonsInteraction person = view.person();
    // Decides both whether the attack-kind menu may open and what the ATTACK button does, so the
    // two agree. If the menu flag is still set for a unit with a single kind, the main popup is
    // shown.
    const bool severalKinds = hasMultipleAttackOptions(*unit);

    if (std::get_if<input_mode::AbilityCostChoice>(&person.inputMode())) {
        popup_menus::flowChooser(model, view, input, unit);
        return;
    }
    if (person.selection().isAttackTypeMenuOpen && severalKinds) {
        popup_menus::attackKindsMenu(model, act, input, unit, view.rules().attackTargetsOf(unit));
        return;
    }
    // The flag alone is not enough: once the unit has no usable item left, the main popup comes
    // back in place of an empty menu.
    if (person.selection().isItemsMenuOpen && popup_menus::hasItemForBattle(*unit)) {
        popup_menus::itemsMenu(model, view, act, unit, actions);
        return;
    }

    model.kind = SelectionPopupModel::Kind::battle;
    model.title = popupText(unit->card->name);
    model.accent = theme::colors::popupOwnAccent;
    // The rules' refusal serves twice: its presence disables the button, and its text becomes the
    // reason that addRowSayingWhyGreyed prints under the row.
    const std::optional<std::string> moveRefusal = view.rules().moveRefusal(unit);
    const std::optional<std::string> attackRefusal = view.rules().attackRefusal(unit);
    PopupButton move;
    move.label = QStringLiteral("MOVE");
    move.icon = popupIcon::walk;
    move.enabled = !moveRefusal;
    move.active = person.selection().showMoves;
    move.color = person.selection().showMoves ? theme::colors::popupMoveOn : theme::colors::popupMoveOff;
    move.reason = moveRefusal ? popupText(*moveRefusal) : QString();
    move.press = thenClose([&act] { act.toggleMoves(); }, actions);

    PopupButton attack;
    attack.icon = popupIcon::crosshair;
    attack.active = person.selection().showAttacks;
    attack.color = person.selection().showAttacks ? theme::colors::popupAttackOn : theme::colors::popupAttackOff;
    attack.enabled = !attackRefusal;
    attack.reason = attackRefusal ? popupText(*attackRefusal) : QString();
    if (severalKinds) {
        attack.label = QStringLiteral("ATTACK...");
        // Not wrapped in thenClose, since the popup has to stay open to show the kinds in place of
        // the two rows.
        attack.press = [&act] { act.setMenuOpen(UnitMenu::attackType, true); };
    } else {
        attack.label = QStringLiteral("ATTACK");
        if (!attackRefusal) {
            // targets.front() needs a non-empty list, so it is read only when the attack is not
            // refused; this counts on the rules refusing an attack that has no target. The kind in
            // the label is the one chosen against that first target.
            const std::vector<PopupUnit> targets = view.rules().attackTargetsOf(unit);
            if (const auto kind = getSelectedManifestForAttack(*unit, *targets.front()))
                attack.label = QStringLiteral("ATTACK (%1)").arg(popupText(getManifestDisplayName(*kind)).toUpper());
        }
        attack.press = thenClose([&act] { act.toggleAttacks(); }, actions);
    }
    addRowSayingWhyGreyed(model, {std::move(move), std::move(attack)});

    // The second row varies in length: ABILITY and ITEMS appear only when the unit has them, while
    // WAIT is added in every case.
    std::vector<PopupRowItem> second;
    if (const std::optional<BattleAbility> battleAbility = view.rules().battleAbilityOf(unit)) {
        const BattleAbilityCheckResult check = view.rules().battleAbilityCheck(unit);
        PopupButton ability;
        ability.label = QStringLiteral("ABILITY");
        ability.icon = popupIcon::sparkle;
        ability.enabled = check.canUse;
        ability.color = check.canUse ? theme::colors::popupSpellCast : kGrey;
        // The reason is filled in even when the ability can be used; that does no harm, because
        // addRowSayingWhyGreyed prints the reasons of disabled buttons only. The fixed text covers
        // a refusal that comes without words.
        ability.reason = check.reason ? popupText(*check.reason) : QStringLiteral("Cannot use ability");
        ability.chip = abilityCostChip(*battleAbility, check.canUse);
        // The unit is captured by value, so the shared pointer keeps it alive for as long as the
        // button exists. The use runs as a detached task, and this press does not itself close the
        // popup.
        ability.press = [&input, unit] { spawnDetached(input.onUseBattleAbility(unit), "SelectionPopup"); };
        second.emplace_back(std::move(ability));
    }
    if (popup_menus::hasItemForBattle(*unit)) {
        PopupButton items;
        items.label = QStringLiteral("ITEMS");
        items.icon = popupIcon::box;
        items.color = theme::colors::popupItemAccent;
        items.press = [&act] { act.setMenuOpen(UnitMenu::items, true); };
        second.emplace_back(std::move(items));
    }
    PopupButton wait;
    wait.label = QStringLiteral("WAIT");
    wait.icon = popupIcon::hourglass;
    wait.color = theme::colors::popupWaitButton;
    wait.press = thenClose([&input] { input.onWaitBattleAction(); }, actions);
    second.emplace_back(std::move(wait));
    addRowSayingWhyGreyed(model, std::move(second));
}

// The words of the first greyed button of a card popup, on screen under its buttons (not only in a tooltip).
void showRefusal(SelectionPopupModel& model, const std::vector<PopupRowItem>& row) {
    // Stops at the first match, so button order sets the priority: with both CAST and SOCKET
    // refused, only the words for CAST appear.
    for (const PopupRowItem& item : row)
        if (const auto* button = std::get_if<PopupButton>(&item);
            button && !button->enabled && !button->reason.isEmpty() && button->form == PopupButton::Form::large) {
            // Both callers pass a row that lives inside model.blocks, and emplace_back may
            // reallocate that vector. The reason is copied into the new text before the call, and
            // the return must follow at once, because row may no longer be valid.
            model.blocks.emplace_back(PopupText{.text = button->reason, .color = theme::colors::popupRefusalText});
            return;
        }
}

// Builds the popup of a selected hand card during the main phase; in other phases the model stays
// empty. The caller must have checked that a card is selected, as the pointer is used without a
// test.
void cardPopup(SelectionPopupModel& model, const MatchView& view, GameScreenActions& act, PopupInput& input,
               const SelectionPopupActions& actions) {
    if (view.phase() != GamePhase::mainPhase)
        return;
    const auto card = view.person().selectedCard();
    const bool equipped = view.rules().isEquipped(*card);
    // An equipped item is not castable, which sends it to the last branch below with a disabled
    // CAST and a fixed reason.
    const bool castable = (card->isUnit() || card->type == "spell" || card->isItem()) && !equipped;
    const bool activatableSocket = card->socketConfig && !card->socketConfig->oneShot;
    // What the card costs this seat (its discounts applied), an item with its equip cost.
    const int cost =
        view.rules().costOf(*card) + (card->isItem() && card->itemConfig ? card->itemConfig->equipCost : 0);
    // While a played card is on show, pressing would do nothing: the buttons say so instead.
    const std::optional<std::string> waiting = view.rules().waitForShownCard();
    // The cast's own rule, which asks the match (the hand's glow asks it too): lit exactly when pressing
    // would ask for a target the match takes or play the card.
    const std::optional<std::string> refusal =
        castable || card->isTrap() ? view.rules().castButtonRefusal(card) : std::nullopt;
    // Also true for a card that is neither castable nor a trap, because no rule was asked. That
    // has no effect, since neither branch that reads it is taken for such a card.
    const bool canCast = !refusal;
    const auto reasonOf = [](const std::optional<std::string>& refused) {
        return refused ? popupText(*refused) : QString();
    };

    model.kind = SelectionPopupModel::Kind::card;
    model.frame = SelectionPopupModel::Frame::large;
    model.title = popupText(card->name);
    model.accent = karmaAccent(card->karma);
    if (equipped)
        model.blocks.emplace_back(PopupBadge{.form = PopupBadge::Form::banner,
                                             .text = QStringLiteral("ALREADY EQUIPPED"),
                                             .icon = popupIcon::link,
                                             .color = theme::colors::popupWarningText,
                                             .fill = theme::colors::popupWarningFill,
                                             .border = theme::colors::popupWarningBorder});
    std::vector<PopupRowItem> row;
    // A trap is left out here because its own branch below adds the badge; adding it here too
    // would show the cost twice.
    if (castable || equipped)
        row.emplace_back(flowCostBadge(cost));
    if (castable) {
        const CastKind kind = castKindOf(*card, true);
        PopupButton cast = largeButton(card->requiresTribute() ? QStringLiteral("TRIBUTE") : QStringLiteral("CAST"),
                                       kind.glyph, canCast ? kind.color : kGrey);
        cast.enabled = canCast;
        cast.reason = reasonOf(refusal);
        // CAST, TRIBUTE and SET TRAP all call onCastCard, which takes no card or kind; the buttons
        // differ only in look and label.
        cast.press = thenClose([&input] { input.onCastCard(); }, actions);
        row.emplace_back(std::move(cast));
    } else if (card->isTrap()) {
        // Set face down on a cell picked next; the Flow is paid once the cell is clicked.
        row.emplace_back(flowCostBadge(cost));
        PopupButton set = largeButton(QStringLiteral("SET TRAP"), popupIcon::warning,
                                      canCast ? theme::colors::popupSpellCast : kGrey);
        set.enabled = canCast;
        set.reason = reasonOf(refusal);
        set.press = thenClose([&input] { input.onCastCard(); }, actions);
        row.emplace_back(std::move(set));
    } else if (equipped) {
        PopupButton cast = largeButton(QStringLiteral("CAST"), popupIcon::shield, kGrey);
        cast.enabled = false;
        cast.reason = QStringLiteral("Already equipped to a unit");
        row.emplace_back(std::move(cast));
    }
    // Socketing takes two steps: the press asks for a slot, and the work happens in the callback
    // once one is picked. The callback can run after this function has returned, so actions is
    // copied into it rather than referenced. Without a slot chooser the press does nothing.
    const auto socketPress = [&act, &input, actions](bool faceUp) {
        return [&act, &input, actions, faceUp] {
            if (!actions.chooseSocketSlot)
                return;
            actions.chooseSocketSlot([&act, &input, actions, faceUp](int slot) {
                // The face-up choice travels inside the slot number: slot 2 is sent as 2 face down
                // and as 102 face up, so slot numbers must stay below 100. No card is passed, so
                // this call comes before the selection is cleared.
                input.onSocketCard(faceUp ? slot + 100 : slot);
                act.clearSelection();
                if (actions.onClose)
                    actions.onClose();
            });
        };
    };
    // Capturing everything by reference is fine here because the lambda is called only within this
    // function; the press it stores comes from socketPress, which makes its own copies.
    const auto socketButton = [&](const QString& label, char16_t glyph, quint32 color, bool faceUp) {
        // A card on show outranks the socket rule, so its words are the ones given while both
        // would refuse.
        const std::optional<std::string> socketRefusal = waiting ? waiting : view.rules().socketRefusal(card, faceUp);
        const bool canSocket = !socketRefusal;
        PopupButton socket = largeButton(label, glyph, canSocket ? color : kGrey);
        socket.enabled = canSocket;
        socket.reason = reasonOf(socketRefusal);
        socket.press = socketPress(faceUp);
        return socket;
    };
    // ACTIVATE sockets the card face up and is offered only when its socket effect is not
    // one-shot. SOCKET, the face-down way, is offered for every card that gets this far.
    if (activatableSocket)
        row.emplace_back(
            socketButton(QStringLiteral("ACTIVATE"), popupIcon::eye, theme::colors::popupActivateButton, true));
    row.emplace_back(socketButton(QStringLiteral("SOCKET"), popupIcon::chip, theme::colors::popupSocketButton, false));
    row.emplace_back(popup_menus::closeButton(act, actions, PopupButton::Form::largeIconOnly));
    model.blocks.emplace_back(std::move(row));
    // The row was moved into the model just above, so it is read back from there.
    showRefusal(model, std::get<std::vector<PopupRowItem>>(model.blocks.back()));
}

// Builds the popup of the person's own face-down socketed card. The caller must have checked that
// a socket index is selected. Face-up cards, traps and phases other than the main one leave the
// model empty.
void socketedPopup(SelectionPopupModel& model, const MatchView& view, GameScreenActions& act, PopupInput& input,
                   const SelectionPopupActions& actions) {
    const int slot = *view.person().selection().selectedSocketIndex;
    // Held as a local copy because socketed and card below are references into it.
    const PlayerState owner = view.seatAsSeen(view.personsSeat());
    // The negative test has to come first: cast to size_t, -1 would become a huge index. An empty
    // slot ends here too.
    if (slot < 0 || slot >= static_cast<int>(owner.sockets.size()) || !owner.sockets[static_cast<std::size_t>(slot)])
        return;
    const SocketedCard& socketed = *owner.sockets[static_cast<std::size_t>(slot)];
    const CardModel& card = *socketed.card;
    if (view.phase() != GamePhase::mainPhase || socketed.isFaceUp ||
        !(card.isUnit() || card.type == "spell" || card.isItem()))
        return;
    const int cost = view.rules().costOf(card);
    // The match's answer to the cast, with a target to aim at when the card needs one (the slot's tile asks
    // it too), or the card on show.
    const std::optional<std::string> refusal = view.rules().socketCastButtonRefusal(slot);
    const bool canCast = !refusal;
    model.kind = SelectionPopupModel::Kind::socketed;
    model.frame = SelectionPopupModel::Frame::large;
    model.title = popupText(card.name);
    model.accent = karmaAccent(card.karma);
    // Slots count from 0 in the code and from 1 on screen, so index 0 reads "Socket 1
    // (Face-Down)".
    model.blocks.emplace_back(PopupBadge{.form = PopupBadge::Form::socket,
                                         .text = QStringLiteral("Socket %1 (Face-Down)").arg(slot + 1),
                                         .icon = popupIcon::chip,
                                         .color = theme::colors::popupSocketText,
                                         .fill = theme::colors::popupSocketFill,
                                         .border = theme::colors::popupSocketBorder});
    const CastKind kind = castKindOf(card, false);
    PopupButton cast = largeButton(QStringLiteral("CAST"), kind.glyph, canCast ? kind.color : kGrey);
    cast.enabled = canCast;
    cast.reason = refusal ? popupText(*refusal) : QString();
    cast.press = thenClose([&input, slot] { input.onCastFromSocket(slot); }, actions);
    std::vector<PopupRowItem> row{flowCostBadge(cost), std::move(cast),
                                  popup_menus::closeButton(act, actions, PopupButton::Form::largeIconOnly)};
    model.blocks.emplace_back(std::move(row));
    showRefusal(model, std::get<std::vector<PopupRowItem>>(model.blocks.back()));
}

void wallPopup(SelectionPopupModel& model, GameScreenActions& act, const PopupUnit& unit,
               const SelectionPopupActions& actions) {
    model.kind = SelectionPopupModel::Kind::wall;
    model.title = QStringLiteral("Wall");
    PopupButton demolish;
    demolish.label = QStringLiteral("DEMOLISH");
    demolish.icon = popupIcon::brokenImage;
    demolish.color = theme::colors::popupAttackOff;
    // The wall is captured by value, so the press acts on the unit this popup was built for even
    // if the selection changes first.
    demolish.press = thenClose([&act, unit] { act.onDemolishWall(unit); }, actions);
    model.blocks.emplace_back(std::vector<PopupRowItem>{std::move(demolish)});
}

}  // namespace

// Searches the blocks in order, both row buttons and panel actions, and returns the first exact
// match: "ATTACK" does not find "ATTACK...". The pointer leads into this model and is valid only
// while the model lives and its blocks are unchanged; no match gives null.
const PopupButton* SelectionPopupModel::button(const QString& label) const {
    for (const PopupBlock& block : blocks) {
        if (const auto* row = std::get_if<std::vector<PopupRowItem>>(&block)) {
            for (const PopupRowItem& item : *row)
                if (const auto* candidate = std::get_if<PopupButton>(&item); candidate && candidate->label == label)
                    return candidate;
        } else if (const auto* panel = std::get_if<PopupPanel>(&block)) {
            if (panel->action && panel->action->label == label)
                return &*panel->action;
        }
    }
    return nullptr;
}

// Lists the words block by block in the order they were added. A disabled button's reason appears
// only where a builder added it as a text block, and the chip on a row button is left out. A badge
// without words adds an empty string.
std::vector<QString> SelectionPopupModel::texts() const {
    std::vector<QString> all;
    for (const PopupBlock& block : blocks) {
        if (const auto* text = std::get_if<PopupText>(&block)) {
            all.push_back(text->text);
        } else if (const auto* badge = std::get_if<PopupBadge>(&block)) {
            all.push_back(badge->text);
        } else if (const auto* row = std::get_if<std::vector<PopupRowItem>>(&block)) {
            // Whatever is not a button is read as a badge, so a third kind of row item would need
            // its own case here; std::get would throw on it.
            for (const PopupRowItem& item : *row)
                all.push_back(std::holds_alternative<PopupButton>(item) ? std::get<PopupButton>(item).label
                                                                        : std::get<PopupBadge>(item).text);
        } else if (const auto* panel = std::get_if<PopupPanel>(&block)) {
            all.push_back(panel->title);
            for (const PopupText& note : panel->notes)
                all.push_back(note.text);
            if (panel->chip)
                all.push_back(panel->chip->text);
            if (panel->action)
                all.push_back(panel->action->label);
        }
    }
    return all;
}

// Matches the exact lower-case words; other values, an empty string included, get the neutral
// colour.
quint32 karmaAccent(const std::string& karma) {
    if (karma == "white")
        return theme::colors::karmaWhite;
    if (karma == "black")
        return theme::colors::karmaBlackMark;
    return theme::colors::secondaryText;
}

// Picks the popup by fixed precedence: a selected unit first, then a selected card, then a
// selected socket. Each of the first two returns whatever its outcome, so a selected card on
// another seat's turn gives an empty model and never falls through to the socket.
SelectionPopupModel makeSelectionPopupModel(const MatchView& view, GameScreenActions& act, PopupInput& input,
                                            const SelectionPopupActions& actions) {
    SelectionPopupModel model;
    if (!view.hasMatch())
        return model;
    const PersonsInteraction person = view.person();
    if (person.selection().isSpectatorMode)
        return model;
    // While a battle ability is being aimed by a unit, no popup is built, even though a unit may
    // still be selected.
    if (const auto* aim = std::get_if<input_mode::BattleAbilityTargeting>(&person.inputMode()); aim && aim->unit)
        return model;
    const bool humansTurn = view.currentSeat() == view.personsSeat();
    if (const PopupUnit unit = person.selectedUnit()) {
        // Another seat's unit, its acting unit in the battle phase too, shows what it is and nothing to press.
        if (person.selection().selectedIsEnemy || !person.commands(*unit)) {
            enemyPopup(model, view, act, unit, actions);
            return model;
        }
        const bool main = view.phase() == GamePhase::mainPhase;
        // The battle phase is let through on any seat's turn, because there the acting unit
        // decides and not the turn. Otherwise, off turn, the main phase shows a waiting note and
        // other phases show nothing.
        if (!humansTurn && view.phase() != GamePhase::battlePhase) {
            if (main)
                ownUnitPopup(model, act, unit, QStringLiteral("Waiting for your turn"), actions);
            return model;
        }
        // Tested ahead of the wall, main-phase and battle cases, so a berserked unit gets its own
        // popup in whichever phase reaches this point.
        if (unit->isBerserked()) {
            popup_menus::berserkedUnitPopup(model, view, act, unit, actions);
            return model;
        }
        // Comes before the item-slot and ability test, so a wall gets DEMOLISH whatever else it
        // carries.
        if (main && unit->card->id == "token_wall") {
            wallPopup(model, act, unit, actions);
            return model;
        }
        if (main && (unit->hasItemSlots() || ActivatedAbilitySystem::hasActivatedAbilities(*unit))) {
            popup_menus::mainPhaseUnitPopup(model, view, act, unit, actions);
            return model;
        }
        if (main)
            ownUnitPopup(model, act, unit, QStringLiteral("No actions in the main phase"), actions);
        // Also the way out for the note set just above: in the main phase this returns the model
        // already filled.
        if (view.phase() != GamePhase::battlePhase)
            return model;
        // Only the unit whose turn it is to act gets the battle popup. The null test guards the
        // read after it, and instance ids are compared rather than pointers, so two objects
        // standing for the same unit still match.
        if (!view.person().currentBattleUnit() || view.person().currentBattleUnit()->instanceId != unit->instanceId)
            return model;
        battlePopup(model, view, act, input, unit, actions);
        return model;
    }
    if (person.selectedCard()) {
        if (humansTurn)
            cardPopup(model, view, act, input, actions);
        return model;
    }
    if (person.selection().selectedSocketIndex && humansTurn)
        socketedPopup(model, view, act, input, actions);
    return model;
}

}  // namespace quorvane
