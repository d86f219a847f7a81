/*
 * Resolves single chain links that change a unit's status, from buffs, debuffs and shields to
 * dispelling, cleansing, damage immunity and immobilizing. A test builds a link from an action
 * name, a JSON value and a target, or from a packaged card's effect, and passes it to the base
 * fixture to resolve. It then compares the returned message and data with the records left on the
 * unit, the overlays shown for it and the effects played at its cell. Records pile up on one
 * shared knight within a test, so expected indices, counts and totals depend on the links resolved
 * before them.
 */
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "effect_action_fixture.h"
#include "model/card_model.h"
#include "model/unit_on_board.h"
#include "support/packaged_cards.h"

namespace quorvane {
namespace {

using testing::effectOf;
using testing::packagedCard;

class StatusActionsTest : public testing::EffectActionTest {
protected:
    // Stat checks start from these base values of 10 HP, 3 ATK and 1 DEF, and effects aimed at the
    // knight are expected at (7, 7).
    UnitRef knight = match.place({.card = {.name = "Knight", .hp = 10, .atk = 3, .def = 1}, .at = {7, 7}});

    // A buff record on the knight, added the way effects add them.
    void give(std::string name, BuffDebuffCategory category, bool dispellable = true, bool debuff = false) {
        // The id must be built before the name is moved from. Braced initialisers are evaluated
        // left to right, so keeping id ahead of name guarantees that.
        BuffDebuffInstance record{.id = "given_" + name,
                                  .type = debuff ? BuffDebuffType::debuff : BuffDebuffType::buff,
                                  .category = category,
                                  .name = std::move(name),
                                  .canBeDispelled = dispellable};
        // The flag chooses the list as well as the record's type, so the two always agree.
        if (debuff)
            knight->addDebuff(std::move(record));
        else
            knight->addBuff(std::move(record));
    }
    // Keeps list order, so a comparison checks both which records survived and that their order
    // did not change.
    std::vector<std::string> names(const std::vector<BuffDebuffInstance>& records) const {
        std::vector<std::string> result;
        for (const BuffDebuffInstance& record : records)
            result.push_back(record.name);
        return result;
    }
};

TEST_F(StatusActionsTest, EveryActionButImmobilizeFizzlesForATargetThatLeftItsCell) {
    auto moved = match.place({.card = {.name = "Scout"}, .at = {3, 3}});
    // The test still holds the reference after the removal, so the link has a target, but one that
    // no longer stands on the board. Immobilize is left out of the loop because it accepts such a
    // target; the last test covers it.
    match->removeUnit(moved);
    for (const char* action :
         {"apply_buff", "apply_debuff", "apply_shield", "dispel_buffs", "cleanse_debuffs", "grant_damage_immunity"}) {
        EffectResolutionResult result = resolve(link(action, Json{{"amount", 3}}, moved));
        EXPECT_FALSE(result.isSuccess) << action;
        EXPECT_EQ(result.message, "Effect fizzled: Target no longer exists") << action;
    }
    // A bare number where these three actions expect a map. The knight is still on the board, so
    // the fizzle can only come from the value. Dispel and immunity are not listed here since they
    // accept a plain number, as later tests show.
    for (auto [action, reason] : {std::pair{"apply_buff", "Invalid buff effect value"},
                                  {"apply_debuff", "Invalid debuff effect value"},
                                  {"apply_shield", "Invalid shield effect value"}})
        EXPECT_EQ(resolve(link(action, Json(3), knight)).message, std::string("Effect fizzled: ") + reason);
    // The knight was a valid target throughout the second loop, so this shows that a fizzle leaves
    // no record, effect or overlay behind.
    EXPECT_TRUE(knight->buffs.empty() && knight->debuffs.empty() && knight->shields.empty());
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(overlays.overlayCount(), 0u);
}

// One row of the apply_buff table: the value map going in, and the message, record fields and
// attack total expected out.
struct BuffCase {
    const char* label;
    Json value;
    std::string message;
    BuffDebuffCategory category;
    DurationMode mode;
    // Empty means the record carries no duration, the message has no turn count, and the result
    // data holds an empty value under its key.
    std::optional<std::int64_t> duration;
    std::int64_t atk;  // the knight's ATK with the buff
};

TEST_F(StatusActionsTest, ApplyBuffReadsItsValueMap) {
    // The second row packs several fallbacks together. "Physical" with a capital is not recognised
    // and becomes magical, "sometimes" becomes permanent, 2.9 is cut to 2, and the textual def is
    // dropped while atk stays, giving 3 - 1 = 2. The message puts a plus before every number,
    // hence "+-1". The duration is kept even though the mode is permanent.
    const std::vector<BuffCase> cases{
        {"mode in snake case",
         {{"name", "Might"}, {"stats", {{"atk", 2}}}, {"duration_mode", "end_of_turn"}},
         "Applied Might to Knight (+2 ATK)",
         BuffDebuffCategory::magical,
         DurationMode::endOfTurn,
         std::nullopt,
         5},
        {"unknown names fall back",
         {{"name", "Ward"},
          {"category", "Physical"},
          {"duration_mode", "sometimes"},
          {"duration", 2.9},
          {"stats", {{"atk", -1}, {"def", "high"}}}},
         "Applied Ward to Knight (+-1 ATK) for 2 turns",
         BuffDebuffCategory::magical,
         DurationMode::permanent,
         2,
         2},
        {"defaults", Json::object(), "Applied Buff to Knight", BuffDebuffCategory::magical, DurationMode::permanent,
         std::nullopt, 3},
        {"category and camelCase mode",
         {{"name", "Zeal"}, {"category", "spiritual"}, {"duration_mode", "battleBased"}, {"duration", 1}},
         "Applied Zeal to Knight for 1 turns",
         BuffDebuffCategory::spiritual,
         DurationMode::battleBased,
         1,
         3},
    };
    for (const BuffCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Clearing the list directly bypasses the unit's own bookkeeping, so the bonuses are
        // recalculated by hand. Each row then starts from 3 ATK again and not from the previous
        // row's total.
        knight->buffs.clear();
        knight->recalculateBuffDebuffBonuses();
        EffectResolutionResult result = resolve(link("apply_buff", c.value, knight));
        ASSERT_TRUE(result.isSuccess) << result.message;
        EXPECT_EQ(result.message, c.message);
        ASSERT_EQ(knight->buffs.size(), 1u);
        const BuffDebuffInstance& buff = knight->buffs[0];
        EXPECT_EQ(buff.type, BuffDebuffType::buff);
        EXPECT_EQ(buff.category, c.category);
        EXPECT_EQ(buff.durationMode, c.mode);
        EXPECT_EQ(buff.remainingDuration, c.duration);
        EXPECT_EQ(buff.maxDuration, c.duration);
        EXPECT_EQ(buff.stacks, 1);
        EXPECT_TRUE(buff.canBeDispelled);
        EXPECT_EQ(knight->effectiveAtkWithItems(), c.atk);
        // The data must name the record that was really added, so both values are compared with
        // the buff on the unit and not with the input.
        EXPECT_EQ(std::get<std::string>(result.data->at("buffId")), buff.id);
        EXPECT_EQ(std::get<std::string>(result.data->at("buffName")), buff.name);
        // The key has to be present in both cases, because at() throws on a missing one. An absent
        // duration is stored as an empty value, not left out.
        if (c.duration)
            EXPECT_EQ(std::get<int>(result.data->at("duration")), *c.duration);
        else
            EXPECT_TRUE(std::holds_alternative<std::monostate>(result.data->at("duration")));
    }
    // Belongs to the last row of the table, so a row appended there changes this line too.
    EXPECT_EQ(lines.back(), "Result: Applied Zeal to Knight for 1 turns");
}

TEST_F(StatusActionsTest, ApplyBuffOfARealCardWithItsOverlayAndEffect) {
    // Sets the turn that the buff is expected to record both as its turn and as its battle phase.
    match.turn(4);
    auto card = packagedCard("minor_arcana/spell_neutral_sharpen_blade");
    ActivatableEffect effect = effectOf(card);
    // Two keys are put into the effect's value before the link is made, so that the apply effect
    // and the combat condition can be checked along with the card's own data. The value must be
    // present, as it is dereferenced without a check.
    effect.value->operator[]("vfx_apply") = "shield_apply";
    effect.value->operator[]("combat_condition") = Json{{"target_karma", "black"}};

    EffectResolutionResult result = resolve(linkOf(effect, knight));
    EXPECT_EQ(result.message, "Applied Sharpen Blade to Knight for 2 turns");
    ASSERT_EQ(knight->buffs.size(), 1u);
    const BuffDebuffInstance& buff = knight->buffs[0];
    EXPECT_EQ(buff.sourceCardId, card->id);
    EXPECT_EQ(buff.sourceName, card->name);
    EXPECT_EQ(buff.iconId, "buff_sharpen_blade");
    EXPECT_EQ(buff.applyVfxId, "shield_apply");
    EXPECT_EQ(buff.appliedTurn, 4);
    EXPECT_EQ(buff.appliedBattlePhase, 4);
    EXPECT_EQ(buff.manifestAtkModifiers, (StatMap{{"slash", 2}}));
    ASSERT_TRUE(buff.combatCondition);
    EXPECT_EQ(buff.combatCondition->targetKarma, "black");
    // Conditioned per-kind attack counts only against defenders that meet the condition.
    EXPECT_EQ(knight->getEffectiveManifestAtk("slash"), 0);
    // The same buff gives 2 against a black defender and 0 against a white one, while the plain
    // getter above, which knows no defender, reports 0.
    EXPECT_EQ(knight->getCombatConditionalManifestAtk("slash", testing::makeUnit({.karma = "black"})), 2);
    EXPECT_EQ(knight->getCombatConditionalManifestAtk("slash", testing::makeUnit({.karma = "white"})), 0);
    // The log quotes the name and leaves out the duration, unlike the result message.
    EXPECT_EQ(lines[1], "Applied buff \"Sharpen Blade\" to Knight");

    auto shown = overlays.getOverlaysForUnit(knight->instanceId);
    ASSERT_EQ(shown.size(), 1u);
    // An overlay id joins the unit's instance id, the kind of record and the record's own id, so
    // several records on one unit do not collide.
    EXPECT_EQ(shown[0].id, knight->instanceId + "_buff_" + buff.id);
    EXPECT_EQ(shown[0].color, 0xFF9C27B0u);  // magical
    EXPECT_EQ(shown[0].buffDebuffConfig->iconId, "buff_sharpen_blade");
    EXPECT_EQ(effectsPlayed(), (std::vector<std::pair<std::string, Position>>{{"shield_apply", {7, 7}}}));
}

TEST_F(StatusActionsTest, PairedKeysPreferSnakeCaseAndMalformedEntriesAreLeftOut) {
    // Each key tests one rule. A null manifest_atk does not count as given, so the camelCase twin
    // is read. A usable manifest_def wins over manifestDef, so void is 2 and not 9. The entries of
    // 1e15 are dropped one by one while their neighbours stay. A numeric target_karma leaves the
    // buff with no condition at all.
    EffectResolutionResult result = resolve(link("apply_buff",
                                                 Json{{"name", "Odd"},
                                                      {"manifest_atk", nullptr},
                                                      {"manifestAtk", {{"fire", 1}}},
                                                      {"manifest_def", {{"void", 2}, {"shock", 1e15}}},
                                                      {"manifestDef", {{"void", 9}}},
                                                      {"stats", {{"speed", 1e15}, {"move", 1}}},
                                                      {"combatCondition", {{"target_karma", 5}}}},
                                                 knight));
    ASSERT_TRUE(result.isSuccess);
    // Only move survived among the stats, so it alone is reported; the fire and void modifiers do
    // not show up in the message.
    EXPECT_EQ(result.message, "Applied Odd to Knight (+1 MOVE)");
    const BuffDebuffInstance& buff = knight->buffs[0];
    EXPECT_EQ(buff.manifestAtkModifiers, (StatMap{{"fire", 1}}));
    EXPECT_EQ(buff.manifestDefModifiers, (StatMap{{"void", 2}}));
    EXPECT_EQ(buff.statModifiers, (StatMap{{"move", 1}}));
    EXPECT_FALSE(buff.combatCondition.has_value());
}

TEST_F(StatusActionsTest, ASecondBuffOfTheSameNameStacksAndItsOverlayCarriesTheAbsorbedRecord) {
    // The same name both times is what makes the second buff merge into the first instead of
    // becoming a record of its own.
    const Json value{{"name", "Might"}, {"stats", {{"atk", 2}}}};
    auto first = resolve(link("apply_buff", value, knight));
    auto second = resolve(link("apply_buff", value, knight));
    ASSERT_EQ(knight->buffs.size(), 1u);
    EXPECT_EQ(knight->buffs[0].stacks, 2);
    // Two stacks of +2 on a base of 3 make 7.
    EXPECT_EQ(knight->effectiveAtkWithItems(), 7);

    const auto firstId = std::get<std::string>(first.data->at("buffId"));
    const auto secondId = std::get<std::string>(second.data->at("buffId"));
    EXPECT_NE(firstId, secondId);
    // The merged record keeps the first id. The second link still returns the id of the record it
    // created, which is no longer in the unit's list.
    EXPECT_EQ(knight->buffs[0].id, firstId);
    auto shown = overlays.getOverlaysForUnit(knight->instanceId);
    ASSERT_EQ(shown.size(), 2u);
    // The second overlay is built from the absorbed record, so it bears that record's id and a
    // stack count of 1, although the buff on the unit now stands at 2.
    EXPECT_EQ(shown[1].id, knight->instanceId + "_buff_" + secondId);
    EXPECT_EQ(shown[1].value, 1);
    EXPECT_EQ(shown[1].maxValue, 1);
}

TEST_F(StatusActionsTest, ApplyDebuffSplitsItsStatsAndReportsThem) {
    // An empty map is enough for a debuff. Its defaults differ from those of a buff: curse and
    // turn based here, magical and permanent there.
    EffectResolutionResult plain = resolve(link("apply_debuff", Json::object(), knight));
    EXPECT_EQ(plain.message, "Applied Debuff to Knight");
    ASSERT_EQ(knight->debuffs.size(), 1u);
    EXPECT_EQ(knight->debuffs[0].category, BuffDebuffCategory::curse);
    EXPECT_EQ(knight->debuffs[0].durationMode, DurationMode::turnBased);
    EXPECT_EQ(knight->debuffs[0].remainingDuration, std::nullopt);
    EXPECT_FALSE(std::get<bool>(plain.data->at("hasDot")));

    EffectResolutionResult frost = resolve(link("apply_debuff",
                                                Json{{"name", "Frostbite"},
                                                     {"category", "magical"},
                                                     {"stats", {{"atk", -2}, {"fireDef", -1}}},
                                                     {"dot_damage", 1},
                                                     {"max_stacks", 3},
                                                     {"vfx_tick", "burn_tick"},
                                                     {"duration", 2}},
                                                knight));
    // The message drops the Def ending of fireDef and lists it as plain fire, after the ordinary
    // stats and before the damage per turn.
    EXPECT_EQ(frost.message, "Applied Frostbite to Knight (-2 ATK, -1 fire, 1 damage/turn) for 2 turns");
    EXPECT_TRUE(std::get<bool>(frost.data->at("hasDot")));
    // A different name makes a separate record, so the list grows by one with each link and the
    // index follows the order of the calls.
    const BuffDebuffInstance& debuff = knight->debuffs[1];
    // The map is split by key: atk stays an ordinary modifier, while fireDef loses its ending and
    // goes to the defence map under fire.
    EXPECT_EQ(debuff.statModifiers, (StatMap{{"atk", -2}}));
    EXPECT_EQ(debuff.manifestDefModifiers, (StatMap{{"fire", -1}}));
    EXPECT_EQ(debuff.dotDamage, 1);
    EXPECT_EQ(debuff.maxStacks, 3);
    EXPECT_EQ(debuff.tickVfxId, "burn_tick");
    // Debuff amounts are given as negative numbers and added as they are: 3 - 2 = 1.
    EXPECT_EQ(knight->effectiveAtkWithItems(), 1);

    // The stats may also come under stat_modifiers. One map feeds all three targets here: speed
    // stays a stat, fireAtk becomes attack for fire and voidDef defence for void.
    EffectResolutionResult split = resolve(
        link("apply_debuff",
             Json{{"name", "Sap"}, {"stat_modifiers", {{"speed", -1}, {"fireAtk", -2}, {"voidDef", -3}}}}, knight));
    EXPECT_EQ(split.message, "Applied Sap to Knight (-1 SPEED, -2 fire, -3 void)");
    EXPECT_EQ(knight->debuffs[2].statModifiers, (StatMap{{"speed", -1}}));
    EXPECT_EQ(knight->debuffs[2].manifestAtkModifiers, (StatMap{{"fire", -2}}));
    EXPECT_EQ(knight->debuffs[2].manifestDefModifiers, (StatMap{{"void", -3}}));

    auto shown = overlays.getOverlaysForUnit(knight->instanceId);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].type, UnitOverlayType::status);
    // The overlay's maximum is the stack limit. The third debuff sets none and shows 1.
    EXPECT_EQ(shown[1].maxValue, 3);
    EXPECT_TRUE(shown[1].buffDebuffConfig->hasDot);
    EXPECT_EQ(shown[1].color, 0xFF9C27B0u);
    EXPECT_FALSE(shown[2].buffDebuffConfig->hasDot);
    EXPECT_EQ(shown[2].maxValue, 1);
}

TEST_F(StatusActionsTest, ApplyDebuffOfARealCard) {
    // Both stats start at 3, so a loss of 1 each must leave 2 and 2.
    auto enemy = match.place({.card = {.name = "Raider", .atk = 3, .move = 3}, .owner = Player::player2, .at = {5, 5}});
    EffectResolutionResult result = resolve(linkOf(effectOf(packagedCard("minor_arcana/spell_black_047")), enemy));
    EXPECT_EQ(result.message, "Applied Crippled to Raider (-1 ATK, -1 MOVE) for 2 turns");
    EXPECT_EQ(enemy->effectiveAtkWithItems(), 2);
    EXPECT_EQ(enemy->effectiveMoveWithItems(), 2);
    EXPECT_EQ(overlays.getOverlaysForUnit(enemy->instanceId).at(0).buffDebuffConfig->iconId, "debuff_slow");
}

// One row of the apply_shield table. Without an expected type, only the message and an unchanged
// number of shields are checked.
struct ShieldCase {
    const char* label;
    Json value;
    std::string message;
    std::optional<ShieldType> type;  // none: a fizzle
};

TEST_F(StatusActionsTest, RecordsMadeInOneInstantStillGetIdsOfTheirOwn) {
    // The virtual clock stands still, as two records made within one microsecond see it.
    for (const char* name : {"Frostbite", "Poison"})
        resolve(link("apply_debuff", Json{{"name", name}}, knight));
    // These names differ from each other, as do those of the debuffs, because records of one name
    // would stack into one and lower the count.
    for (const char* name : {"Might", "Haste"})
        resolve(link("apply_buff", Json{{"name", name}, {"stats", {{"atk", 1}}}}, knight));
    // The immunity is kept as a buff, so it is found in the buff list below and needs no loop of
    // its own.
    resolve(link("grant_damage_immunity", Json(1), knight));
    for (int amount : {2, 3})
        resolve(link("apply_shield", Json{{"amount", amount}, {"shield_type", "timed"}, {"duration", amount}}, knight));
    // The set drops duplicates, so it matches the record count only if no two ids are equal, even
    // across buffs, debuffs and shields.
    std::set<std::string> ids;
    std::size_t records = 0;
    for (const auto* list : {&knight->buffs, &knight->debuffs})
        for (const BuffDebuffInstance& record : *list) {
            ids.insert(record.id);
            ++records;
        }
    for (const ShieldInstance& shield : knight->shields) {
        ids.insert(shield.id);
        ++records;
    }
    // Two debuffs, two buffs, one immunity buff and two shields. Fixing the total keeps the
    // comparison below from passing on records that were never made.
    EXPECT_EQ(records, 7u);
    EXPECT_EQ(ids.size(), records);
}

TEST_F(StatusActionsTest, ApplyShieldBuildsTheShieldOfItsType) {
    // An amount of 1e12 fizzles with the same message as 0, and an unknown type falls back to
    // permanent. Only the timed type demands a duration. The last row must stay last, because the
    // checks after the loop read its shield.
    const std::vector<ShieldCase> cases{
        {"no amount", {{"amount", 0}}, "Effect fizzled: Shield amount must be positive", std::nullopt},
        {"amount beyond range", {{"amount", 1e12}}, "Effect fizzled: Shield amount must be positive", std::nullopt},
        {"timed without duration",
         {{"amount", 3}, {"shield_type", "timed"}},
         "Effect fizzled: Timed shield requires positive duration",
         std::nullopt},
        {"unknown type",
         {{"amount", 3}, {"shield_type", "sturdy"}},
         "Applied permanent shield (3) to Knight",
         ShieldType::permanent},
        {"timed",
         {{"amount", 5}, {"shield_type", "timed"}, {"duration", 2}},
         "Applied timed shield (5 for 2 phases) to Knight",
         ShieldType::timed},
        {"decaying with filter and grants",
         {{"amount", 4},
          {"shield_type", "decaying"},
          {"manifest_filter", {"fire", "shock"}},
          {"granted_stats", {{"def", 1}}},
          {"granted_abilities", {"taunt"}}},
         "Applied decaying shield (4, -1/phase) to Knight [blocks: fire, shock] (+1 def; grants: taunt)",
         ShieldType::decaying},
    };
    for (const ShieldCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Shields are not cleared between rows, so each row compares the count with its own
        // starting point.
        const std::size_t before = knight->shields.size();
        EffectResolutionResult result = resolve(link("apply_shield", c.value, knight));
        EXPECT_EQ(result.message, c.message);
        // A fizzled row ends here; there is no new shield to look at, and the front one would
        // belong to an earlier row.
        if (!c.type) {
            EXPECT_EQ(knight->shields.size(), before);
            continue;
        }
        ASSERT_EQ(knight->shields.size(), before + 1);
        const ShieldInstance& shield = knight->shields.front();  // the newest absorbs first
        EXPECT_EQ(shield.type, *c.type);
        EXPECT_EQ(shield.currentValue, shield.maxValue);
        // None of the rows gives a display name or comes from a packaged card, so the generic name
        // is expected.
        EXPECT_EQ(shield.displayName, "Shield");
        EXPECT_EQ(std::get<std::string>(result.data->at("shieldId")), shield.id);
        EXPECT_EQ(std::get<int>(result.data->at("shieldValue")), shield.currentValue);
        EXPECT_EQ(std::get<std::string>(result.data->at("shieldType")), enumName(*c.type));
        EXPECT_EQ(std::get<bool>(result.data->at("hasBonuses")), shield.hasBonuses());
        // Compared only when the shield has a filter, since the data then holds a JSON list and
        // not an empty value.
        if (shield.manifestFilter) {
            EXPECT_EQ(std::get<Json>(result.data->at("manifestFilter")), Json(*shield.manifestFilter));
        }
    }
    const ShieldInstance& decaying = knight->shields.front();
    EXPECT_EQ(decaying.manifestFilter, (std::vector<std::string>{"fire", "shock"}));
    // The base DEF of 1 plus the 1 granted by the decaying shield; the shields from the earlier
    // rows add nothing.
    EXPECT_EQ(knight->effectiveDefWithItems(), 2);
    EXPECT_TRUE(knight->hasAnyAbility("taunt"));
}

TEST_F(StatusActionsTest, ApplyShieldOfARealCardShowsItsRingAndEffect) {
    // The shield is expected to record this as the battle phase in which it was applied.
    match.turn(3);
    auto card = packagedCard("minor_arcana/spell_white_043");
    EffectResolutionResult result = resolve(linkOf(effectOf(card), knight));
    EXPECT_EQ(result.message, "Applied permanent shield (4) to Knight (+1 atk, +1 def)");
    ASSERT_EQ(knight->shields.size(), 1u);
    const ShieldInstance& shield = knight->shields[0];
    EXPECT_EQ(shield.displayName, card->name);
    EXPECT_EQ(shield.sourceCardId, card->id);
    EXPECT_EQ(shield.appliedBattlePhase, 3);
    // The base ATK of 3 plus the 1 granted by the shield.
    EXPECT_EQ(knight->effectiveAtkWithItems(), 4);
    // As with a buff's duration, the key is there without a filter and holds an empty value.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result.data->at("manifestFilter")));
    // The log line stops after the unit's name, while the result message goes on to list the
    // granted stats.
    EXPECT_EQ(lines[1], "Applied permanent shield (4) to Knight");

    auto shown = overlays.getOverlaysForUnit(knight->instanceId);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, knight->instanceId + "_shield_" + shield.id);
    EXPECT_EQ(shown[0].value, 4);
    EXPECT_EQ(shown[0].maxValue, 4);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::pair<std::string, Position>>{{"shield_apply", {7, 7}}}));
}

TEST_F(StatusActionsTest, ApplyShieldPlaysTheCardsOwnApplyEffect) {
    auto card = testing::makeUnitCard({.id = "unit_warden", .name = "Warden"}, [](CardModel& model) {
        // Names an apply effect in the card's own configuration, which has to win over the
        // shield_apply seen in the test before.
        model.vfxConfig = Json{{"apply", {{"vfx_id", "holy_barrier"}}}};
    });
    // Put together by hand so that sourceCard points at the card above; that link is how the
    // action gets to the card's configuration.
    ActivatableEffect effect;
    effect.name = "Warden's Ward";
    effect.action = "apply_shield";
    effect.value = Json{{"amount", 2}, {"display_name", "Ward"}};
    effect.sourceCard = card;
    resolve(linkOf(effect, knight));
    EXPECT_EQ(knight->shields[0].displayName, "Ward");
    EXPECT_EQ(effectsPlayed(), (std::vector<std::pair<std::string, Position>>{{"holy_barrier", {7, 7}}}));
}

TEST_F(StatusActionsTest, DispelPicksDispellableBuffsOfTheChosenCategoriesUpToTheLimit) {
    // The order of these four calls matters. Blessing comes first but cannot be dispelled, so a
    // limit of 1 must not be used up on it: the first dispel passes over it, takes Haste and
    // leaves Aegis, which is magical too.
    give("Blessing", BuffDebuffCategory::magical, false);
    give("Haste", BuffDebuffCategory::magical);
    give("Rage", BuffDebuffCategory::physical);
    give("Aegis", BuffDebuffCategory::magical);

    auto one = resolve(link("dispel_buffs", Json{{"categories", {"magical"}}, {"max_removed", 1}}, knight));
    EXPECT_EQ(one.message, "Dispelled 1 buff(s) from Knight");
    EXPECT_EQ(std::get<int>(one.data->at("removed")), 1);
    EXPECT_EQ(names(knight->buffs), (std::vector<std::string>{"Blessing", "Rage", "Aegis"}));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::pair<std::string, Position>>{{"dispel_dark", {7, 7}}}));

    // With no value there is neither a category filter nor a limit, so the physical Rage goes
    // along with Aegis.
    auto all = resolve(link("dispel_buffs", std::nullopt, knight));
    EXPECT_EQ(all.message, "Dispelled 2 buff(s) from Knight");
    EXPECT_EQ(names(knight->buffs), (std::vector<std::string>{"Blessing"}));

    // A value that is not a map does not make the action fizzle. Finding nothing to remove still
    // counts as success, but returns no data.
    auto none = resolve(link("dispel_buffs", Json(5), knight));
    EXPECT_TRUE(none.isSuccess);
    EXPECT_EQ(none.message, "No buffs to dispel from Knight");
    EXPECT_FALSE(none.data.has_value());
    // Two dispels removed something and each played one effect; the empty third played none.
    EXPECT_EQ(effectsPlayed().size(), 2u);
}

TEST_F(StatusActionsTest, UnknownCategoryNamesCountAsMagicalForDispelAndCurseForCleanse) {
    give("Haste", BuffDebuffCategory::magical);
    give("Rage", BuffDebuffCategory::physical);
    give("Hex", BuffDebuffCategory::curse, true, true);
    give("Venom", BuffDebuffCategory::poison, true, true);

    // The packaged Purifier strikes with categories ["buff"] and a limit of 1.
    auto purifier = packagedCard("minor_arcana/unit_white_021");
    // Index 1 picks the card's second effect. Its category "buff" is not a known one and counts as
    // magical, so Haste goes and the physical Rage stays.
    EXPECT_EQ(resolve(linkOf(effectOf(purifier, 1), knight)).message, "Dispelled 1 buff(s) from Knight");
    EXPECT_EQ(names(knight->buffs), (std::vector<std::string>{"Rage"}));

    // The same unknown-name rule with the other default: the name is read as curse, which removes
    // Hex and leaves the poison Venom.
    auto cleansed = resolve(link("cleanse_debuffs", Json{{"categories", {"nonsense"}}}, knight));
    EXPECT_EQ(cleansed.message, "Cleansed 1 debuff(s) from Knight");
    EXPECT_EQ(names(knight->debuffs), (std::vector<std::string>{"Venom"}));
    EXPECT_EQ(effectsPlayed().back(), (std::pair<std::string, Position>{"cleanse_light", {7, 7}}));
    // Hex is already gone, so a correctly named curse finds nothing, although Venom is still on
    // the knight.
    EXPECT_EQ(resolve(link("cleanse_debuffs", Json{{"categories", {"curse"}}}, knight)).message,
              "No debuffs to cleanse from Knight");
}

TEST_F(StatusActionsTest, DamageImmunityIsABuffThatCannotBeDispelled) {
    // This turn number is not checked again; the duration below is counted in battle phases from
    // the grant.
    match.turn(2);
    auto card = packagedCard("minor_arcana/spell_white_045");
    EffectResolutionResult result = resolve(linkOf(effectOf(card), knight));
    EXPECT_EQ(result.message, "Granted Divine Protection to Knight (immune to damage until end of cycle)");
    EXPECT_TRUE(std::get<bool>(result.data->at("immunity")));
    EXPECT_EQ(lines[1], "Granted damage immunity to Knight until end of cycle");
    ASSERT_EQ(knight->buffs.size(), 1u);
    const BuffDebuffInstance& buff = knight->buffs[0];
    EXPECT_EQ(std::get<std::string>(result.data->at("buffId")), buff.id);
    EXPECT_EQ(buff.category, BuffDebuffCategory::spiritual);
    EXPECT_EQ(buff.durationMode, DurationMode::battleBased);
    EXPECT_EQ(buff.remainingDuration, 1);
    EXPECT_EQ(buff.sourceName, card->name);
    EXPECT_EQ(buff.iconId, "divine_protection");
    EXPECT_TRUE(knight->isDamageImmune());
    // The call returns the damage actually taken, so 0 together with an unchanged 10 HP shows that
    // the hit was swallowed whole.
    EXPECT_EQ(knight->takeRawDamage(5), 0);
    EXPECT_EQ(knight->currentHp, 10);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::pair<std::string, Position>>{{"divine_intervention", {7, 7}}}));

    // A dispel without filter or limit reaches every removable buff, so it is the strongest test
    // that the immunity stays.
    EXPECT_EQ(resolve(link("dispel_buffs", std::nullopt, knight)).message, "No buffs to dispel from Knight");
    EXPECT_TRUE(knight->isDamageImmune());
}

TEST_F(StatusActionsTest, ImmobilizeFindsTheTrapsVictimOrTheTargetAndMarksItOnce) {
    auto victim = match.place({.card = {.name = "Runner"}, .owner = Player::player2, .at = {2, 2}});
    // The link's target is the knight, but the context names another unit by instance id. The
    // context has to win, so Runner is marked and the knight is not.
    ChainLink trapLink = link("immobilize", Json(2), knight);
    trapLink.contextData = ContextData{{"triggeringUnitId", victim->instanceId}};
    EXPECT_EQ(resolve(trapLink).message, "Runner immobilized");
    // Resolving the same link again succeeds with the same message, yet the status must appear
    // once in the list and not twice.
    EXPECT_EQ(resolve(trapLink).message, "Runner immobilized");
    EXPECT_EQ(std::count(victim->statusEffects.begin(), victim->statusEffects.end(), "immobilized"), 1);
    EXPECT_FALSE(knight->hasStatus("immobilized"));
    EXPECT_EQ(lines[1], "Immobilized Runner");

    // A victim no longer on the board: the link's target, as it is.
    match->removeUnit(victim);
    EXPECT_EQ(resolve(trapLink).message, "Knight immobilized");
    EXPECT_TRUE(knight->hasStatus("immobilized"));

    // With neither a victim in the context nor a target on the link there is nobody to mark, and
    // only then does this action fizzle here.
    EXPECT_EQ(resolve(link("immobilize")).message, "Effect fizzled: No target unit for immobilize");
}

}  // namespace
}  // namespace quorvane
