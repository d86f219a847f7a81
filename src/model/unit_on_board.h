#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "foundation/json.h"
#include "model/buff_debuff.h"
#include "model/equipped_item.h"
#include "model/game_enums.h"
#include "model/position.h"
#include "model/shield.h"
#include "model/status_id.h"
#include "model/status_list.h"
#include "model/unit_bonus.h"

namespace quorvane {

struct CardModel;

// How a unit is placed, besides its card, id, owner and anchor. Champions use {champion, 15}, castles
// {building, 10}, walls {building, 5, both blocking flags, vision 1}.
struct UnitPlacement {
    UnitCategory category = UnitCategory::unit;
    std::int64_t zIndex = 10;
    bool blocksMovement = false;
    bool blocksVision = false;
    std::optional<std::int64_t> visionRange{};  // wins over the card's vision range
};

// One entry of `calculateDoT`: damage a debuff deals at its carrier's turn start.
struct DamageOverTimeEntry {
    std::int64_t damage = 0;
    std::string debuffId{};
    std::optional<std::string> manifest{};  // the damage kind; none for untyped damage over time

    bool operator==(const DamageOverTimeEntry&) const = default;
};

// The one mutable record of a piece on the board: an ordinary unit, a champion, a castle, a wall or a
// summoned structure. The game state owns each instance; rules, executors, the computer player and the
// views hold references to that same instance and change it in place, so a unit cannot be copied (the
// only copy is `copyForFog`). Its fields start from the card's stats; from then on they are the truth
// and the card stays untouched.
//
// Effective statistics are never stored: each read composes them from the base values and six bonus
// layers. The item, shield and buff layers are rebuilt from their sources by the unit itself; the
// socket, aura and permanent layers are written by the continuous-socket, aura and on-kill rules (and
// `levelUp`).
//
// The members are spread over several sources: unit_on_board.cpp (identity, statuses, ranges),
// unit_on_board_stats.cpp (effective values, layers, attack choice), unit_on_board_damage.cpp,
// unit_on_board_items.cpp, unit_on_board_experience.cpp and unit_on_board_modifiers.cpp (buffs,
// debuffs, shields, passives, fog copies).
class UnitOnBoard {
public:
    static constexpr std::int64_t kMaxLevel = 5;

    std::string instanceId;
    std::shared_ptr<const CardModel> card;  // never null
    Player owner;
    Position position;  // anchor cell; a larger piece is laid out around it
    UnitCategory category = UnitCategory::unit;
    std::int64_t zIndex = 10;  // layering; read by no rule
    std::int64_t currentHp = 0;
    std::int64_t speed = 0;
    std::int64_t move = 0;
    std::int64_t attackRange = 0;
    std::int64_t visionRange = 0;
    std::int64_t atk = 0;
    std::int64_t def = 0;
    StatMap manifestAtk;    // base attack per damage kind; never holds a 0
    StatMap manifestDef;    // base defence per damage kind; never holds a 0
    StatMap effectiveness;  // "healing", "weapon" and the damage kinds
    std::vector<std::string> basicAttackManifests;
    std::optional<std::string> suit;
    std::optional<std::string> zodiacSign;
    std::int64_t level = 1;
    std::int64_t exp = 0;  // running total, never reduced
    bool hasMoved = false;
    bool hasAttacked = false;
    bool isTapped = false;
    StatusList statusEffects;
    SocketBonus socketBonus;
    tsl::ordered_map<std::int64_t, EquippedItem> equippedItems;  // slot index → item, insertion order
    ItemBonus itemBonus;
    ShieldBonus shieldBonus;
    std::vector<BuffDebuffInstance> buffs;
    std::vector<BuffDebuffInstance> debuffs;
    BuffBonus buffBonus;
    AuraBonus auraBonus;
    PermanentBonus permanentBonus;
    std::int64_t extraAttacks = 0;
    // Named counts that rules keep on the unit ("stealth_buildup", ...); an absent name counts 0.
    StatMap counters;
    bool blocksMovement = false;
    bool blocksVision = false;
    std::int64_t width = 1;
    std::int64_t height = 1;
    std::vector<ShieldInstance> shields;  // newest first

    // Throws std::invalid_argument for a null card.
    UnitOnBoard(std::shared_ptr<const CardModel> unitCard, std::string id, Player ownerSeat, Position anchor,
                UnitPlacement placement = {});
    UnitOnBoard(UnitOnBoard&&) = default;
    UnitOnBoard& operator=(UnitOnBoard&&) = default;
    UnitOnBoard(const UnitOnBoard&) = delete;
    UnitOnBoard& operator=(const UnitOnBoard&) = delete;

    // ---- Identity and placement ----

    std::vector<Position> getOccupiedPositions() const;
    bool occupiesPosition(Position cell) const;
    bool isNonStructure() const;
    // A castle is recognised by its card's stats ("is_castle"), whatever the card's id.
    bool isCastle() const;
    std::optional<std::vector<std::string>> movementTerrain() const;
    bool hasWaterMovement() const;

    // ---- Statuses and abilities ----

    void addStatusEffect(std::string_view status);
    bool hasStatus(std::string_view status) const;
    bool hasStatus(StatusId status) const { return statusEffects.has(status); }
    bool hasStealth() const;
    bool isInvisible() const { return hasStatus(StatusId::invisible); }
    bool isBerserked() const { return hasStatus(StatusId::berserk) || hasStatus(StatusId::feral); }
    // From the status list only, and like every ability not while a buff or debuff removes it.
    bool hasFlying() const { return hasStatus(StatusId::flying) && !contains(buffBonus.removedAbilities, "flying"); }
    bool hasHover() const { return hasStatus(StatusId::hover) && !contains(buffBonus.removedAbilities, "hover"); }
    bool isWaterlogged() const { return hasStatus(StatusId::waterlogged); }
    // From the statuses or any granted-ability list, unless a buff or debuff removed it.
    bool hasAnyAbility(std::string_view name) const;
    bool isDamageImmune() const { return hasAnyAbility("damage_immune"); }

    // ---- Base per-kind values ----

    std::int64_t getManifestAtk(std::string_view kind) const { return statOf(manifestAtk, kind); }
    std::int64_t getManifestDef(std::string_view kind) const { return statOf(manifestDef, kind); }
    std::int64_t getEffectiveness(std::string_view kind) const { return statOf(effectiveness, kind); }
    // Stores the value; 0 removes the kind.
    void setManifestAtk(std::string_view kind, std::int64_t value);
    void setManifestDef(std::string_view kind, std::int64_t value);
    bool hasManifestStats() const { return !manifestAtk.empty(); }

    // ---- Turn and attack tests ----

    bool canMove() const;
    // Ignores `hasAttacked` and `isTapped`; callers test those.
    bool canDeclareAttacks() const;
    std::int64_t getAttackRangeForManifest(std::string_view kind) const;
    // Straight steps count 1, diagonal steps 2, measured from the nearest cell the unit covers.
    std::int64_t attackDistanceTo(Position cell) const;
    // The cell of the other unit's footprint nearest to this unit by attack distance (the first such cell
    // of its footprint on ties): a larger unit is reached at any cell it covers.
    Position nearestCellOf(const UnitOnBoard& other) const;
    // The basic-attack kinds, in order, whose range reaches the cell.
    std::vector<std::string> getManifestsInRange(Position cell) const;

    // ---- Effective statistics (composed on every read, never clamped) ----

    std::int64_t effectiveAtkWithItems() const;
    std::int64_t effectiveDefWithItems() const;
    std::int64_t effectiveSpeedWithItems() const;
    std::int64_t effectiveMove() const;
    std::int64_t effectiveMoveWithItems() const;
    std::int64_t getEffectiveManifestAtk(std::string_view kind) const;
    std::int64_t getEffectiveManifestDef(std::string_view kind) const;
    StatMap effectiveManifestAtk() const;
    StatMap effectiveManifestDef() const;
    std::int64_t getEffectiveEffectiveness(std::string_view kind) const;
    StatMap effectiveEffectiveness() const;
    // Card HP (the current HP for a card without stats) plus the permanent HP gains.
    std::int64_t maxHp() const;

    // ---- Layer upkeep ----

    // Rebuilds `itemBonus` from the equipped items for the match's Sun or Moon: item effects with a
    // "sun" or "moon" phase condition count only in their phase. Callers pass the current phase, also
    // when rebuilding outside a Sun/Moon shift.
    void recalculateItemBonuses(bool isSunPhase);
    void recalculateShieldBonuses();
    void recalculateBuffDebuffBonuses();
    // Zeroes `auraBonus` and drops the buffs and debuffs the aura rules gave ("aura:" sources).
    void clearAuraBonuses();
    // The same without rebuilding `buffBonus`, for a caller that rebuilds it once it has added more.
    void removeAuraGrants();

    // ---- Combat queries ----

    // Per-kind attack that buffs with a combat condition add against this defender.
    std::int64_t getCombatConditionalManifestAtk(std::string_view kind, const UnitOnBoard& defender) const;
    std::optional<std::string> selectBestManifestForTarget(Position cell) const;
    // The card's retaliation kind when it reaches the attacker's cell, else the best kind that does.
    std::optional<std::string> selectRetaliateManifest(Position attackerCell) const;
    bool canAttackPosition(Position cell) const { return selectBestManifestForTarget(cell).has_value(); }

    // ---- Damage and healing (never remove a dead unit, never log) ----

    // Damage after the base defence, at least 1.
    std::int64_t takeDamage(std::int64_t amount);
    // Damage that ignores defence; answers the amount asked for.
    std::int64_t takeRawDamage(std::int64_t amount);
    // Like `takeRawDamage`, and positive damage reveals a stealthed or invisible unit.
    std::int64_t applyDamage(std::int64_t amount);
    // Lets the shields absorb the damage, newest first; answers what is left.
    std::int64_t processShieldedDamage(std::int64_t amount, std::optional<std::string_view> kind);
    // (absorbed, remaining) as `processShieldedDamage` would give, without changing anything.
    std::pair<std::int64_t, std::int64_t> previewShieldedDamage(std::int64_t amount,
                                                                std::optional<std::string_view> kind) const;
    // Up to the maximum HP (which also brings an overhealed unit down to it), or without cap.
    void heal(std::int64_t amount, bool allowOverheal = false);
    // The card's "rune_absorption" reactions to damage of a kind.
    void processOnDamaged(std::optional<std::string_view> kind);
    std::vector<DamageOverTimeEntry> calculateDoT() const;

    // ---- Items ----

    std::int64_t itemSlotCount() const;
    bool hasItemSlots() const { return itemSlotCount() > 0; }
    std::vector<std::string> itemSlotTypes() const;
    std::string getSlotType(std::int64_t index) const;
    std::int64_t emptySlotCount() const;
    bool hasEmptySlot() const { return emptySlotCount() > 0; }
    bool canSlotAcceptItem(std::int64_t index, const CardModel& itemCard) const;
    // −1 when no empty slot exists.
    std::int64_t findSlotForItem(const CardModel& itemCard) const;
    bool hasItemInSlotType(std::string_view slotType) const;
    bool canEquipItem(const CardModel& itemCard) const;
    // Puts the item into the slot and rebuilds the item layer for the given phase.
    bool equipItem(std::shared_ptr<const CardModel> itemCard, std::int64_t index, bool isSunPhase);
    // Takes the slot's item off (rebuilding the item layer for the given phase); none for an empty slot.
    std::optional<EquippedItem> unequipItem(std::int64_t index, bool isSunPhase);
    const EquippedItem* getEquippedItem(std::int64_t index) const;
    EquippedItem* getEquippedItem(std::int64_t index);
    std::vector<const EquippedItem*> getAllEquippedItems() const;
    bool hasActivatableItems() const;

    // ---- Experience and levels ----

    bool canLevelUp() const;
    std::array<std::int64_t, 5> expThresholds() const;
    std::int64_t expForNextLevel() const;
    // Adds experience to a hero and raises as many levels as it reaches; true when any was gained.
    bool gainExp(std::int64_t amount);
    void levelUp();
    std::int64_t expValueOnKill() const;

    // ---- Buffs, debuffs and shields ----

    // Merges into a buff of the same name (stacks and refreshed duration) or appends; answers the
    // instance now on the unit.
    // The reference stays valid until the list changes again.
    BuffDebuffInstance& addBuff(BuffDebuffInstance instance);
    BuffDebuffInstance& addDebuff(BuffDebuffInstance instance);
    std::optional<BuffDebuffInstance> removeBuff(std::string_view id);
    std::optional<BuffDebuffInstance> removeDebuff(std::string_view id);
    // Removes every buff of that name and the first status of the same text.
    std::int64_t removeBuffsByName(std::string_view name);
    bool hasDebuffNamed(std::string_view name) const;
    std::vector<std::string> dispelBuffs(BuffDebuffCategory category);
    std::vector<std::string> cleanseDebuffs(BuffDebuffCategory category);
    // The new shield absorbs first.
    void addShield(ShieldInstance shield);
    // The unit's battle turn ended: `endOfTurn` instances and those whose duration ran out go.
    std::vector<std::string> expireEndOfTurnBuffs();
    std::vector<std::string> tickBuffsDebuffsTurn();
    std::vector<std::string> tickBuffsDebuffsBattlePhase();
    std::vector<std::string> tickShieldsBattlePhase();
    // One object per shield, in list order: "id", "type", "value", "maxValue", "isUniversal",
    // "manifestFilter", "duration", "displayName".
    std::vector<Json> getShieldBreakdown() const;
    // Puts the ids of the card's "passive" effects into the status list.
    void applyCardPassives();

    // A snapshot for the opponent's fog memory; shares only the card with this unit.
    UnitOnBoard copyForFog() const;
    // Whether `copy` equals, field by field, the snapshot `copyForFog` would take now: keeping it is then
    // the same as taking a new one. A field added to the unit belongs in both.
    bool matchesFogCopy(const UnitOnBoard& copy) const;
    // Whether `buffBonus.manifestAtk` matches the per-kind attack of the buffs and debuffs.
    bool debugVerifyBuffState() const;

private:
    StatMap expectedBuffManifestAtk() const;
    std::int64_t capForWaterlogged(std::int64_t value) const;
};

}  // namespace quorvane
