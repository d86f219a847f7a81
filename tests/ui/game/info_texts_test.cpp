/*
 * Checks the texts and figures the info panel is made of without opening a window: the scale for a
 * given size, the chips for buffs, shields and auras, and the rows for manifests, attacks, figures
 * and levels. Each test builds a unit, buff, shield or card in memory, sets bonuses on it directly
 * and compares the returned strings or entries. Effective values come from the card's value plus
 * the bonuses, and the comparison of the two decides whether a figure counts as buffed or
 * debuffed.
 */
#include <gtest/gtest.h>

#include "model/buff_debuff.h"
#include "model/card_stats.h"
#include "model/shield.h"
#include "model/unit_on_board.h"
#include "support/unit_fixtures.h"
#include "ui/game/info/info_chip_texts.h"
#include "ui/game/info/info_panel_scale.h"
#include "ui/game/info/info_stat_rows.h"

namespace quorvane::testing {
namespace {

// The cases fit the smaller of height/900 and width/250, held between 0.85 and 1.0. A height of
// 855 gives 855/900 = 0.95; a width of 200 gives 0.8, raised to 0.85; 1400 by 600 is cut to 1.0.
// An empty size gives the lower bound, so a panel not yet laid out still has a usable scale.
TEST(InfoPanelScaleTest, MeasuresOneScaleAndItsFourRules) {
    struct Case {
        double height, width, scale;
    };
    for (const Case& c : {Case{700, 300, 0.85}, Case{1000, 200, 0.85}, Case{855, 300, 0.95}, Case{900, 250, 1.0},
                          Case{1400, 600, 1.0}, Case{0, 0, 0.85}}) {
        SCOPED_TRACE(std::to_string(c.height) + " high, " + std::to_string(c.width) + " wide");
        // The case lists height before width, while QSizeF takes width first.
        EXPECT_NEAR(InfoPanelScale::forSize(QSizeF(c.width, c.height)).scale, c.scale, 1e-9);
    }
    // At 0.85 the scale is 0.15 short of full, and each rule takes its own share of that. Fonts
    // lose 15% of it (100 - 2.25 = 97.75), icons 30% (95.5), padding 70% (89.5) and sizes all of
    // it (85), so text stays readable while the space around it shrinks most.
    const InfoPanelScale smallest{0.85};
    EXPECT_NEAR(smallest.font(100), 97.75, 1e-9);
    EXPECT_NEAR(smallest.icon(100), 95.5, 1e-9);
    EXPECT_NEAR(smallest.padding(100), 89.5, 1e-9);
    EXPECT_NEAR(smallest.size(100), 85, 1e-9);
    // The default scale is full size and leaves values as they are.
    const InfoPanelScale full;
    EXPECT_EQ(full.font(12), 12);
    EXPECT_EQ(full.padding(8), 8);
}

// An empty count stands for a duration that isn't known, which the tooltip writes as "?".
BuffDebuffInstance buffOf(DurationMode mode, std::optional<std::int64_t> left) {
    return BuffDebuffInstance{.name = "Rage", .durationMode = mode, .remainingDuration = left};
}

TEST(InfoChipTextsTest, BuffChipsTellTheirDurationAndDetails) {
    // An empty code means the chip carries no duration mark.
    struct Case {
        BuffDebuffInstance buff;
        std::optional<std::string> code;
        std::string durationLine;
    };
    // A battle-based buff with 1 left reads EOC instead of 1B, and its line changes with it.
    // Stacking buffs share the T code with turn-based ones, so just the tooltip tells them apart.
    // A permanent buff ignores its count, here 5.
    const std::vector<Case> cases{
        {buffOf(DurationMode::battleBased, 2), "2B", "Duration: 2 (battle phases)"},
        {buffOf(DurationMode::battleBased, 1), "EOC", "Duration: End of Cycle"},
        {buffOf(DurationMode::endOfTurn, 0), "EOT", "Duration: 0 (end of turn)"},
        {buffOf(DurationMode::untilAction, 1), "ACT", "Duration: 1 (until action)"},
        {buffOf(DurationMode::untilAction, std::nullopt), std::nullopt, "Duration: ? (until action)"},
        {buffOf(DurationMode::stacking, 3), "3T", "Duration: 3 (stacking)"},
        {buffOf(DurationMode::turnBased, 4), "4T", "Duration: 4 (turns)"},
        {buffOf(DurationMode::permanent, 5), std::nullopt, "Duration: Permanent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.durationLine);
        EXPECT_EQ(InfoChipTexts::durationCode(c.buff), c.code);
        const std::string tip = InfoChipTexts::buffTooltip(c.buff);
        // The duration is the last line of the tooltip, so the text after the final line break is
        // compared.
        EXPECT_EQ(tip.substr(tip.rfind('\n') + 1), c.durationLine);
    }

    // Damage over time is multiplied by the stacks: 2 x 3 = 6 a turn. The def modifier of 0 must
    // not appear among the stats.
    BuffDebuffInstance poison{.name = "Venom",
                              .description = "Burns",
                              .sourceName = "Viper",
                              .durationMode = DurationMode::turnBased,
                              .remainingDuration = 2,
                              .stacks = 3,
                              .maxStacks = 5,
                              .statModifiers = {{"atk", 2}, {"def", 0}, {"speed", -2}},
                              .manifestAtkModifiers = {{"slash", 2}},
                              .dotDamage = 2};
    EXPECT_EQ(InfoChipTexts::buffTooltip(poison),
              "Venom\nBurns\nSource: Viper\nStacks: 3/5\nDOT: 6/turn\nStats: +2 Atk, -2 Speed\nATK Mods: +2 slash\n"
              "Duration: 2 (turns)");
    // One stack without a maximum drops the stack line, and damage falls to 2 x 1 = 2. When each
    // modifier is 0 the whole Stats line goes, not just its entries.
    poison.maxStacks.reset();
    poison.stacks = 1;
    poison.statModifiers = {{"atk", 0}};
    const std::string single = InfoChipTexts::buffTooltip(poison);
    EXPECT_EQ(single.find("Stacks"), std::string::npos);
    EXPECT_EQ(single.find("Stats:"), std::string::npos);
    EXPECT_NE(single.find("DOT: 2/turn"), std::string::npos);
}

// The permanent shield has a remaining duration of 3 set on purpose: its type decides, so no turn
// count may appear. The timed one adds (2T) to its chip, and its filter is listed with capital
// letters in the tooltip.
TEST(InfoChipTextsTest, ShieldChipsShowWhatIsLeftAndWhatTheyBlock) {
    ShieldInstance permanent{
        .type = ShieldType::permanent, .currentValue = 4, .maxValue = 8, .remainingDuration = 3, .displayName = "Ward"};
    ShieldInstance timed = ShieldInstance{.type = ShieldType::timed,
                                          .currentValue = 4,
                                          .maxValue = 8,
                                          .remainingDuration = 2,
                                          .manifestFilter = std::vector<std::string>{"fire", "shock"},
                                          .displayName = "Flame Ward"};
    EXPECT_EQ(InfoChipTexts::shieldText(permanent), "4/8");
    EXPECT_EQ(InfoChipTexts::shieldText(timed), "4/8 (2T)");
    EXPECT_EQ(InfoChipTexts::shieldTooltip(permanent), "Shield: 4/8\nType: Permanent\nSource: Ward");
    EXPECT_EQ(InfoChipTexts::shieldTooltip(timed), "Shield: 4/8\nType: Timed\nBlocks: Fire, Shock\nSource: Flame Ward");
}

// The heal can reach the unit both as a bonus and as a named buff, and must be shown once. An aura
// is recognised by its source card id, which starts with "aura:" in these cases.
TEST(InfoChipTextsTest, AurasStayInTheirOwnSectionAndCountOnce) {
    UnitOnBoard unit = makeUnit();
    unit.auraBonus.healPerTurn = 2;
    EXPECT_TRUE(InfoChipTexts::hasAuraEffects(unit));
    // No buff explains the heal yet, so the bonus gets a chip of its own.
    EXPECT_EQ(InfoChipTexts::auraBonusChips(unit), std::vector<std::string>{"+2 HP/turn"});

    // The label is cut down from the description: "per turn" becomes "/turn" and the source is
    // dropped, since the chip has little room.
    unit.buffs.push_back(BuffDebuffInstance{
        .name = "Healing Aura", .description = "+2 HP per turn from Shrine", .sourceCardId = "aura:shrine"});
    // Without a description the label is made from the stat modifiers instead: atk 1 gives "+1
    // Atk".
    unit.buffs.push_back(
        BuffDebuffInstance{.name = "Might", .sourceCardId = "aura:banner", .statModifiers = {{"atk", 1}}});
    unit.buffs.push_back(BuffDebuffInstance{.name = "Rage"});
    // Shortened like the heal: "damage" becomes "DMG" and "from Tower" goes.
    unit.debuffs.push_back(
        BuffDebuffInstance{.name = "Dread", .description = "-1 damage taken from Tower", .sourceCardId = "aura:tower"});
    EXPECT_TRUE(InfoChipTexts::auraBonusChips(unit).empty()) << "the Healing Aura buff already shows the heal";
    // ASSERT rather than EXPECT, because the lines below index into the list and must not run if
    // it is shorter.
    ASSERT_EQ(InfoChipTexts::auraBuffs(unit).size(), 2u);
    EXPECT_EQ(InfoChipTexts::auraLabel(*InfoChipTexts::auraBuffs(unit)[0]), "+2 HP/turn");
    EXPECT_EQ(InfoChipTexts::auraLabel(*InfoChipTexts::auraBuffs(unit)[1]), "+1 Atk");
    EXPECT_EQ(InfoChipTexts::auraLabel(*InfoChipTexts::auraDebuffs(unit)[0]), "-1 DMG taken");
    ASSERT_EQ(InfoChipTexts::nonAuraBuffs(unit).size(), 1u);
    EXPECT_EQ(InfoChipTexts::nonAuraBuffs(unit)[0]->name, "Rage");
    EXPECT_TRUE(InfoChipTexts::nonAuraDebuffs(unit).empty());

    UnitOnBoard plain = makeUnit();
    plain.buffs.push_back(BuffDebuffInstance{.name = "Rage"});
    EXPECT_FALSE(InfoChipTexts::hasAuraEffects(plain)) << "a buff without a source card is no aura";
}

// Flattens the rows with one label into "Kind: value" texts. A missing row and a row without
// entries both give an empty list.
std::vector<std::string> entriesOf(const std::vector<InfoStatRows::ManifestRow>& rows, const std::string& label) {
    std::vector<std::string> entries;
    for (const auto& row : rows)
        if (row.label == label)
            for (const auto& entry : row.entries)
                entries.push_back(InfoStatRows::capitalize(entry.kind) + ": " + std::to_string(entry.value));
    return entries;
}

// Fractions are cut, not rounded: 1.5 is kept as 1, while 0.5 becomes 0 and is left out. A label
// with no kinds, such as DEF here, has no entries.
TEST(InfoStatRowsTest, ManifestRowsKeepOnlyWholeValuesAboveZero) {
    const CardStats card = CardStats::fromJson(
        Json::parse(R"({"hp": 10, "slashEffectiveness": 1.5, "fireEffectiveness": 0.5, "stabAtk": 2})"));
    const auto cardRows = InfoStatRows::cardManifest(card);
    EXPECT_EQ(entriesOf(cardRows, "EFF"), std::vector<std::string>{"Slash: 1"});
    EXPECT_EQ(entriesOf(cardRows, "ATK"), std::vector<std::string>{"Stab: 2"});
    EXPECT_TRUE(entriesOf(cardRows, "DEF").empty());

    UnitCardRecipe recipe;
    recipe.manifestAtk = {{"slash", 3}, {"fire", 2}};
    UnitOnBoard unit = makeUnit(recipe);
    // Slash is 3 - 3 = 0 and disappears; fire is 2 + 1 = 3 and is marked buffed against the card's
    // 2.
    unit.buffBonus.manifestAtk["slash"] = -3;
    unit.buffBonus.manifestAtk["fire"] = 1;
    const auto rows = InfoStatRows::unitManifest(unit);
    EXPECT_EQ(entriesOf(rows, "ATK"), std::vector<std::string>{"Fire: 3"}) << "a kind debuffed to 0 is left out";
    EXPECT_EQ(rows[0].entries[0].modification, StatModification::buffed);

    // Back at the card's own value of 2, fire stays in the list but loses its mark.
    unit.buffBonus.manifestAtk["fire"] = 0;
    const auto even = InfoStatRows::unitManifest(unit);
    ASSERT_EQ(entriesOf(even, "ATK"), std::vector<std::string>{"Fire: 2"});
    EXPECT_EQ(even[0].entries[0].modification, StatModification::none);
}

// Entries keep the order of the basic-attack list, so slash is first and crush, the retaliation
// kind, second.
TEST(InfoStatRowsTest, TheAttackListMarksOnlyTheRetaliationKind) {
    UnitCardRecipe recipe;
    recipe.manifestAtk = {{"slash", 3}, {"crush", 2}};
    recipe.basicAttackManifests = {"slash", "crush"};
    recipe.retaliateManifest = "crush";
    UnitOnBoard unit = makeUnit(recipe);
    const auto entries = InfoStatRows::attacks(InfoStatRows::attackKinds(unit), &unit, nullptr);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[0].retaliates);
    EXPECT_TRUE(entries[1].retaliates);
    // rfind with position 0 tests for a prefix, so the range after it is left open.
    EXPECT_EQ(InfoStatRows::attackText(entries[0]).rfind("Slash (3⚔ Range ", 0), 0u);

    // Without a basic-attack list: the kinds whose effective attack is above 0.
    unit.basicAttackManifests.clear();
    // Slash falls to 3 - 3 = 0, which leaves crush with its 2.
    unit.buffBonus.manifestAtk["slash"] = -3;
    EXPECT_EQ(InfoStatRows::attackKinds(unit), std::vector<std::string>{"crush"});
}

// The figures come in a fixed order: HP, speed, move, vision. HP shows current over maximum, and a
// wound is not a debuff, so 4/10 carries no mark. Speed is 3 - 1 = 2, below the card; vision is 5
// + 1 = 6, above it.
TEST(InfoStatRowsTest, FiguresCompareWithTheCardAndLevelsFillTheirBar) {
    UnitCardRecipe recipe;
    recipe.speed = 3;
    recipe.visionRange = 5;
    UnitOnBoard unit = makeUnit(recipe);
    unit.itemBonus.visionRange = 1;
    unit.buffBonus.speed = -1;
    unit.currentHp = 4;
    const auto figures = InfoStatRows::unitFigures(unit);
    EXPECT_EQ(figures[0].text, "4/10");
    EXPECT_EQ(figures[0].modification, StatModification::none);
    EXPECT_EQ(figures[1].modification, StatModification::debuffed);
    EXPECT_EQ(figures[2].modification, StatModification::none) << "a card without a move value is not compared";
    EXPECT_EQ(figures[3].text, "6");
    EXPECT_EQ(figures[3].modification, StatModification::buffed);

    EXPECT_EQ(InfoStatRows::visionDisplay(std::nullopt), "?");
    // The border lies between these two: 98 is still a number, 99 already reads as unlimited.
    EXPECT_EQ(InfoStatRows::visionDisplay(98), "98");
    EXPECT_EQ(InfoStatRows::visionDisplay(99), "∞");

    UnitCardRecipe heroRecipe;
    heroRecipe.isHeroUnit = true;
    UnitOnBoard hero = makeUnit(heroRecipe);
    hero.level = 2;
    // Taken from the unit's own cost for the next level, so the expected 2/3 doesn't depend on the
    // experience table.
    hero.exp = hero.expForNextLevel() * 2 / 3;
    const InfoStatRows::Level level = InfoStatRows::level(hero);
    EXPECT_TRUE(level.showBar);
    EXPECT_NEAR(level.fraction, 2.0 / 3.0, 1e-9);
    // At the top level there is no next level to fill towards, so the bar is hidden.
    hero.level = UnitOnBoard::kMaxLevel;
    EXPECT_FALSE(InfoStatRows::level(hero).showBar);
    EXPECT_FALSE(InfoStatRows::level(makeUnit()).hero);
}

}  // namespace
}  // namespace quorvane::testing
