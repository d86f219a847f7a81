#include "ui/game/selection_popup_model.h"

#include <algorithm>

#include "content/damage_kind_display.h"
#include "controller/unified_game_controller.h"
#include "foundation/task_guard.h"
#include "model/game_state.h"
#include "rules/activated_ability_system.h"
#include "rules/combat_system.h"
#include "rules/cost_rules.h"
#include "ui/game/card_play_checks.h"

namespace quorvane {
namespace {

using PopupUnit = std::shared_ptr<UnitOnBoard>;

namespace popupIcon {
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
}  // namespace popupIcon

constexpr quint32 kPopupGrey = 0xFF616161;

QString popupText(const std::string& value) {
    return QString::fromStdString(value);
}

struct CastKind {
    char16_t glyph;
    quint32 color;
};

CastKind castKindOf(const CardModel& card, bool handTribute) {
    if (handTribute && card.requiresTribute())
        return {popupIcon::groupRemove, 0xFFD32F2F};
    if (card.isUnit())
        return {popupIcon::plusCircle, 0xFF388E3C};
    if (card.isItem())
        return {popupIcon::shield, 0xFF00796B};
    return {popupIcon::wand, 0xFF7B1FA2};
}

PopupButton closeButton(UnifiedGameController& c, const SelectionPopupActions& actions) {
    PopupButton close;
    close.icon = popupIcon::close;
    close.label = QStringLiteral("CLOSE");
    close.press = [&c, onClose = actions.onClose] {
        c.state->clearSelection();
        if (onClose)
            onClose();
    };
    return close;
}

// Presses that end with the popup closing.
std::function<void()> thenClose(std::function<void()> action, const SelectionPopupActions& actions) {
    return [action = std::move(action), onClose = actions.onClose] {
        action();
        if (onClose)
            onClose();
    };
}

void enemyPopup(SelectionPopupModel& model, UnifiedGameController& c, const PopupUnit& unit,
                const SelectionPopupActions& actions) {
    const GameState& game = c.match().state();
    const Player human = c.state->humanPlayer;
    model.kind = SelectionPopupModel::Kind::enemy;
    model.title = popupText(unit->card->name);
    model.accent = 0xFFF44336;
    const UnitVisibilityState visibility = game.getUnitVisibilityState(*unit, human);
    QString label;
    QString stats;
    const auto statsOf = [](std::int64_t atk, std::int64_t hp) {
        return QStringLiteral("ATK %1 / HP %2").arg(atk).arg(hp);
    };
    if (visibility == UnitVisibilityState::visible) {
        label = QStringLiteral("Enemy");
        stats = statsOf(unit->effectiveAtkWithItems(), unit->currentHp);
    } else if (visibility == UnitVisibilityState::fogged) {
        label = QStringLiteral("Enemy (Last Known)");
        const auto known = game.getLastKnownUnitState(unit->instanceId);
        stats = known ? statsOf(known->effectiveAtkWithItems(), known->currentHp) : QStringLiteral("ATK ? / HP ?");
    } else {
        label = QStringLiteral("Enemy (Unknown)");
        const auto& printed = unit->card->stats;
        stats = QStringLiteral("ATK %1 / HP %2")
                    .arg(printed && printed->atk ? QString::number(*printed->atk) : QStringLiteral("?"))
                    .arg(printed ? QString::number(printed->hp) : QStringLiteral("?"));
    }
    model.lines.push_back(label + QStringLiteral(" • ") + stats);
    if (visibility != UnitVisibilityState::visible)
        model.lineItalicColor = 0xFFFFCC80;
    model.rows.push_back({closeButton(c, actions)});
}

// An own unit that offers nothing now: what it is, why, and a way out.
void ownUnitPopup(SelectionPopupModel& model, UnifiedGameController& c, const PopupUnit& unit, const QString& why,
                  const SelectionPopupActions& actions) {
    model.kind = SelectionPopupModel::Kind::ownUnit;
    model.title = popupText(unit->card->name);
    model.lines.push_back(why);
    model.rows.push_back({closeButton(c, actions)});
}

void attackKindsPopup(SelectionPopupModel& model, UnifiedGameController& c, const PopupUnit& unit,
                      const std::vector<PopupUnit>& targets, const SelectionPopupActions&) {
    model.kind = SelectionPopupModel::Kind::attackKinds;
    model.title = QStringLiteral("Attack");
    model.accent = 0xFFC62828;
    std::vector<PopupButton> kinds;
    for (const std::string& kind : unit->basicAttackManifests.empty() ? unit->card->effectiveBasicAttackManifests()
                                                                      : unit->basicAttackManifests) {
        const std::int64_t range = unit->getAttackRangeForManifest(kind);
        const bool reaches = std::any_of(targets.begin(), targets.end(), [&](const PopupUnit& target) {
            int nearest = target->position.attackDistanceTo(unit->position);
            for (const Position& cell : unit->getOccupiedPositions())
                nearest = std::min(nearest, target->position.attackDistanceTo(cell));
            return nearest <= range;
        });
        if (!reaches)
            continue;
        PopupButton button;
        button.label = popupText(getManifestDisplayName(kind)).toUpper();
        button.icon = popupIcon::crosshair;
        button.color = 0xFFC62828;
        button.reason = QStringLiteral("Range %1").arg(range);
        button.press = [&c, kind] { c.onAttackTypeSelected(kind); };
        kinds.push_back(std::move(button));
    }
    model.rows.push_back(std::move(kinds));
    PopupButton cancel;
    cancel.label = QStringLiteral("CANCEL");
    cancel.icon = popupIcon::close;
    cancel.press = [&c] { c.state->cancelAttackTypeSelection(); };
    model.rows.push_back({std::move(cancel)});
}

void battlePopup(SelectionPopupModel& model, UnifiedGameController& c, const PopupUnit& unit,
                 const SelectionPopupActions& actions) {
    GameManager& manager = c.match();
    DebugGameplayState& input = *c.state;
    const bool canMove = unit->canMove() && unit->category != UnitCategory::building;
    const std::vector<PopupUnit> targets = manager.getValidAttackTargets(unit);
    const bool spentOnItem = unit->isTapped;
    const bool canAttack = !unit->hasAttacked && !spentOnItem && unit->canDeclareAttacks() && !targets.empty();
    const bool severalKinds = hasMultipleAttackOptions(*unit);

    if (input.isChoosingAbilityCost()) {
        model.kind = SelectionPopupModel::Kind::flowChoice;
        model.title = QStringLiteral("Lumenar Mend");
        model.accent = 0xFF00796B;
        const std::optional<BattleAbility> ability = manager.getUnitBattleAbility(unit);
        const int flow = manager.state().getPlayerState(unit->owner).flow;
        const int low = static_cast<int>(ability ? ability->minCost().value_or(1) : 1);
        const int high = static_cast<int>(ability ? ability->maxCost().value_or(3) : 3);
        model.lines.push_back(QStringLiteral("Flow: %1").arg(flow));
        for (int amount = low; amount <= high; ++amount) {
            PopupButton choice;
            choice.label = QStringLiteral("%1 Flow").arg(amount);
            choice.color = 0xFF00796B;
            choice.enabled = flow >= amount;
            choice.reason = QStringLiteral("Not enough Flow");
            choice.press = [&c, amount] { c.onAbilityCostSelected(amount); };
            model.rows.push_back({std::move(choice)});
        }
        PopupButton cancel;
        cancel.label = QStringLiteral("CANCEL");
        cancel.icon = popupIcon::close;
        cancel.press = [&c] { c.onAbilityCostCancelled(); };
        model.rows.push_back({std::move(cancel)});
        return;
    }
    if (input.isAttackTypeMenuOpen && severalKinds) {
        attackKindsPopup(model, c, unit, targets, actions);
        return;
    }

    model.kind = SelectionPopupModel::Kind::battle;
    model.title = popupText(unit->card->name);
    model.accent = 0xFF2196F3;
    PopupButton move;
    move.label = QStringLiteral("MOVE");
    move.icon = popupIcon::walk;
    move.enabled = canMove;
    move.active = input.showMoves;
    move.color = input.showMoves ? 0xFF4CAF50 : 0xFF546E7A;
    move.reason = QStringLiteral("Already moved");
    move.press = thenClose([&input] { input.toggleMoves(); }, actions);

    PopupButton attack;
    attack.icon = popupIcon::crosshair;
    attack.active = input.showAttacks;
    attack.color = input.showAttacks ? 0xFFE53935 : 0xFFC62828;
    attack.enabled = canAttack;
    if (severalKinds) {
        attack.label = QStringLiteral("ATTACK...");
        attack.press = [&input] { input.showAttackTypeSelection(); };
    } else {
        attack.label = QStringLiteral("ATTACK");
        if (canAttack) {
            if (const auto kind = getSelectedManifestForAttack(*unit, *targets.front()))
                attack.label = QStringLiteral("ATTACK (%1)").arg(popupText(getManifestDisplayName(*kind)).toUpper());
        } else {
            attack.reason = unit->hasAttacked || spentOnItem ? QStringLiteral("Already attacked")
                                                             : QStringLiteral("No enemies in range");
        }
        attack.press = thenClose([&input] { input.toggleAttacks(); }, actions);
    }
    model.rows.push_back({std::move(move), std::move(attack)});

    std::vector<PopupButton> second;
    if (manager.getUnitBattleAbility(unit)) {
        const BattleAbilityCheckResult check = manager.canUseBattleAbility(unit);
        PopupButton ability;
        ability.label = QStringLiteral("ABILITY");
        ability.icon = popupIcon::sparkle;
        ability.enabled = check.canUse;
        ability.color = check.canUse ? 0xFF7B1FA2 : kPopupGrey;
        ability.reason = check.reason ? popupText(*check.reason) : QStringLiteral("Cannot use ability");
        ability.press = [&c, unit] { spawnDetached(c.onUseBattleAbility(unit), "SelectionPopup"); };
        second.push_back(std::move(ability));
    }
    PopupButton wait;
    wait.label = QStringLiteral("WAIT");
    wait.icon = popupIcon::hourglass;
    wait.color = 0xFFF57C00;
    wait.press = thenClose([&c] { c.onWaitBattleAction(); }, actions);
    second.push_back(std::move(wait));
    model.rows.push_back(std::move(second));
}

void mainPhaseUnitPopup(SelectionPopupModel& model, UnifiedGameController& c, const PopupUnit& unit,
                        const SelectionPopupActions& actions) {
    model.kind = SelectionPopupModel::Kind::mainPhaseUnit;
    model.title = popupText(unit->card->name);
    model.accent = 0xFF009688;
    const auto abilities = ActivatedAbilitySystem::getActivatedAbilities(*unit);
    for (std::size_t index = 0; index < abilities.size(); ++index) {
        const AbilityCheckResult check = c.match().canUseActivatedAbility(*unit, static_cast<std::int64_t>(index));
        PopupButton use;
        const std::string& description = abilities[index].description();
        use.label = QStringLiteral("USE: ") +
                    popupText(description.empty() ? abilities[index].effectType() : description).left(28);
        use.icon = popupIcon::flash;
        use.color = check.canUse ? 0xFFFFA000 : kPopupGrey;
        use.enabled = check.canUse;
        use.reason = check.reason ? popupText(*check.reason) : QString();
        use.press =
            thenClose([&c, unit, index] { c.onUseUnitAbility(unit, static_cast<std::int64_t>(index)); }, actions);
        model.rows.push_back({std::move(use)});
    }
    model.rows.push_back({closeButton(c, actions)});
}

void cardPopup(SelectionPopupModel& model, UnifiedGameController& c, const SelectionPopupActions& actions) {
    const GameState& game = c.match().state();
    if (game.phase != GamePhase::mainPhase)
        return;
    const auto card = c.state->selectedCard();
    const Player human = c.state->humanPlayer;
    const PlayerState& current = game.getCurrentPlayerState();
    const bool equipped = isPossessedAndEquipped(game, *card, human);
    const bool castable = (card->isUnit() || card->type == "spell" || card->isItem()) && !equipped;
    const bool activatableSocket = card->socketConfig && !card->socketConfig->oneShot;
    const bool emptySlot = current.hasEmptySocketSlot();
    const int cost = card->cost + (card->isItem() && card->itemConfig ? card->itemConfig->equipCost : 0);
    const bool targets = hasValidSpellTargets(game, *card, human);
    const bool placement = isPlaceable(c.match(), *card, human);
    const std::optional<std::string> shortage = tributeShortage(game, *card, human);
    const bool canCast = placement && current.flow >= cost && !equipped && targets && !shortage;

    model.kind = SelectionPopupModel::Kind::card;
    model.title = popupText(card->name);
    model.accent = karmaAccent(card->karma);
    model.large = true;
    if (equipped)
        model.lines.push_back(QStringLiteral("ALREADY EQUIPPED"));
    std::vector<PopupButton> row;
    if (castable || equipped)
        model.cost = cost;
    if (castable) {
        const CastKind kind = castKindOf(*card, true);
        PopupButton cast;
        cast.label = card->requiresTribute() ? QStringLiteral("TRIBUTE") : QStringLiteral("CAST");
        cast.icon = kind.glyph;
        cast.color = canCast ? kind.color : kPopupGrey;
        cast.enabled = canCast;
        cast.reason = shortage     ? popupText(*shortage)
                      : !targets   ? QStringLiteral("No visible targets")
                      : !placement ? QStringLiteral("No valid placement positions")
                                   : QStringLiteral("Not enough Flow");
        cast.press = thenClose([&c] { c.onCastCard(); }, actions);
        row.push_back(std::move(cast));
    } else if (equipped) {
        PopupButton cast;
        cast.label = QStringLiteral("CAST");
        cast.icon = popupIcon::shield;
        cast.enabled = false;
        cast.reason = QStringLiteral("Already equipped to a unit");
        row.push_back(std::move(cast));
    }
    const auto socketPress = [&c, actions](bool faceUp) {
        return [&c, actions, faceUp] {
            if (!actions.chooseSocketSlot)
                return;
            actions.chooseSocketSlot([&c, actions, faceUp](int slot) {
                c.onSocketCard(faceUp ? slot + 100 : slot);
                c.state->clearSelection();
                if (actions.onClose)
                    actions.onClose();
            });
        };
    };
    if (activatableSocket) {
        PopupButton activate;
        activate.label = QStringLiteral("ACTIVATE");
        activate.icon = popupIcon::eye;
        activate.color = emptySlot ? 0xFFFFA000 : kPopupGrey;
        activate.enabled = emptySlot;
        activate.reason = QStringLiteral("No empty socket slots");
        activate.press = socketPress(true);
        row.push_back(std::move(activate));
    }
    PopupButton socket;
    socket.label = QStringLiteral("SOCKET");
    socket.icon = popupIcon::chip;
    socket.color = emptySlot ? 0xFF00838F : kPopupGrey;
    socket.enabled = emptySlot;
    socket.reason = QStringLiteral("No empty socket slots");
    socket.press = socketPress(false);
    row.push_back(std::move(socket));
    row.push_back(closeButton(c, actions));
    model.rows.push_back(std::move(row));
}

void socketedPopup(SelectionPopupModel& model, UnifiedGameController& c, const SelectionPopupActions& actions) {
    const GameState& game = c.match().state();
    const int slot = *c.state->selectedSocketIndex;
    const PlayerState& owner = game.getPlayerState(c.state->humanPlayer);
    if (slot < 0 || slot >= static_cast<int>(owner.sockets.size()) || !owner.sockets[static_cast<std::size_t>(slot)])
        return;
    const SocketedCard& socketed = *owner.sockets[static_cast<std::size_t>(slot)];
    const CardModel& card = *socketed.card;
    if (game.phase != GamePhase::mainPhase || socketed.isFaceUp ||
        !(card.isUnit() || card.type == "spell" || card.isItem()))
        return;
    const int cost = getEffectiveCost(game, card, c.state->humanPlayer);
    const bool affordable = game.getCurrentPlayerState().flow >= cost;
    model.kind = SelectionPopupModel::Kind::socketed;
    model.title = popupText(card.name);
    model.accent = karmaAccent(card.karma);
    model.large = true;
    model.cost = cost;
    model.lines.push_back(QStringLiteral("Socket %1").arg(slot + 1));
    const CastKind kind = castKindOf(card, false);
    PopupButton cast;
    cast.label = QStringLiteral("CAST");
    cast.icon = kind.glyph;
    cast.color = affordable ? kind.color : kPopupGrey;
    cast.enabled = affordable;
    cast.reason = QStringLiteral("Not enough Flow (need %1)").arg(cost);
    cast.press = thenClose([&c, slot] { c.onCastFromSocket(slot); }, actions);
    model.rows.push_back({std::move(cast), closeButton(c, actions)});
}

}  // namespace

const PopupButton* SelectionPopupModel::button(const QString& label) const {
    for (const auto& row : rows)
        for (const PopupButton& candidate : row)
            if (candidate.label == label)
                return &candidate;
    return nullptr;
}

quint32 karmaAccent(const std::string& karma) {
    if (karma == "white")
        return 0xFFFFC107;
    if (karma == "black")
        return 0xFF673AB7;
    return 0xFF9E9E9E;
}

SelectionPopupModel makeSelectionPopupModel(UnifiedGameController& c, const SelectionPopupActions& actions) {
    SelectionPopupModel model;
    if (!c.match().hasMatch() || !c.state)
        return model;
    DebugGameplayState& input = *c.state;
    const GameState& game = c.match().state();
    if (input.isSpectatorMode)
        return model;
    if (input.battleAbilityUnit() && !input.isChoosingAbilityCost())
        return model;
    const bool humansTurn = game.currentPlayer == input.humanPlayer;
    if (const PopupUnit unit = input.selectedUnit()) {
        if (input.selectedIsEnemy) {
            enemyPopup(model, c, unit, actions);
            return model;
        }
        const bool main = game.phase == GamePhase::mainPhase;
        if (!humansTurn && game.phase != GamePhase::battlePhase) {
            if (main)
                ownUnitPopup(model, c, unit, QStringLiteral("Waiting for your turn"), actions);
            return model;
        }
        if (unit->isBerserked()) {
            model.kind = SelectionPopupModel::Kind::berserk;
            model.title = popupText(unit->card->name);
            model.accent = 0xFFFF5722;
            model.lines.push_back(unit->hasStatus("feral") ? QStringLiteral("FERAL") : QStringLiteral("BERSERKED"));
            model.lines.push_back(QStringLiteral("This unit acts on its own"));
            model.rows.push_back({closeButton(c, actions)});
            return model;
        }
        if (main && unit->card->id == "token_wall") {
            model.kind = SelectionPopupModel::Kind::wall;
            model.title = QStringLiteral("Wall");
            PopupButton demolish;
            demolish.label = QStringLiteral("DEMOLISH");
            demolish.icon = popupIcon::brokenImage;
            demolish.color = 0xFFC62828;
            demolish.press = thenClose([&c, unit] { c.onDemolishWall(unit); }, actions);
            model.rows.push_back({std::move(demolish)});
            return model;
        }
        if (main && ActivatedAbilitySystem::hasActivatedAbilities(*unit)) {
            mainPhaseUnitPopup(model, c, unit, actions);
            return model;
        }
        if (main)
            ownUnitPopup(model, c, unit, QStringLiteral("No actions in the main phase"), actions);
        if (game.phase != GamePhase::battlePhase)
            return model;
        if (!c.currentBattleUnit || c.currentBattleUnit->instanceId != unit->instanceId)
            return model;
        battlePopup(model, c, unit, actions);
        return model;
    }
    if (input.selectedCard()) {
        if (humansTurn)
            cardPopup(model, c, actions);
        return model;
    }
    if (input.selectedSocketIndex && humansTurn)
        socketedPopup(model, c, actions);
    return model;
}

}  // namespace quorvane
