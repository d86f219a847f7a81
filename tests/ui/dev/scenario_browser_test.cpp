/*
 * Drives the scenario list with real key presses and clicks, then reads back the entries,
 * sections, count text and filter that result. Each test gets its own browser, and the input
 * helpers run pending events before returning, so the checks see the list after the change.
 * Filters stay in force within a test, so later steps build on earlier ones. Some expectations are
 * worked out from ScenarioLibrary, while others are fixed numbers, such as the total of 99, that
 * have to follow when scenarios are added or removed.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "scenarios/scenario_library.h"
#include "ui/dev/scenario_test_screen.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

class ScenarioBrowserTest : public UiTest {
protected:
    // The window must be shown, since isVisible() is false for every child of a hidden one and
    // click() insists on it.
    ScenarioBrowserTest() {
        browser.resize(1280, 720);
        browser.show();
    }
    // Clears the field first because key clicks add to what is there: "WATER" typed after "water"
    // would otherwise search for "waterWATER".
    void type(const QString& text) {
        browser.searchField()->clear();
        QTest::keyClicks(browser.searchField(), text);
        processEvents();
    }
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        processEvents();
    }
    // Keeps the order on screen and any duplicates, so comparing two results also compares their
    // order.
    std::vector<std::string> listedIds() const {
        std::vector<std::string> ids;
        for (ScenarioEntryCard* entry : browser.entries())
            ids.push_back(entry->scenario().id);
        return ids;
    }

    ScenarioTestScreen browser;
};

TEST_F(ScenarioBrowserTest, SearchIgnoresCaseAndLooksInNameDescriptionAndId) {
    EXPECT_EQ(browser.countText(), "99 of 99 scenarios");
    type("water");
    const std::vector<std::string> lower = listedIds();
    std::set<std::string> expected;
    // The expected set is built straight from the library with the same rule, a match in any one
    // of the three texts, so it does not depend on the browser's own filter.
    for (const ScenarioDefinition& scenario : ScenarioLibrary::scenarios()) {
        const auto has = [](const std::string& text) {
            return QString::fromStdString(text).contains(QStringLiteral("water"), Qt::CaseInsensitive);
        };
        if (has(scenario.name) || has(scenario.description) || has(scenario.id))
            expected.insert(scenario.id);
    }
    // Compared as sets, because the browser orders its entries by section and not as the library
    // lists them.
    EXPECT_EQ(std::set<std::string>(lower.begin(), lower.end()), expected);
    int waterMovement = 0;
    for (ScenarioEntryCard* entry : browser.entries())
        waterMovement += entry->scenario().category == "Water Movement";
    EXPECT_EQ(waterMovement, 3);
    EXPECT_EQ(browser.countText(), QStringLiteral("%1 of 99 scenarios").arg(lower.size()));
    type("WATER");
    EXPECT_EQ(listedIds(), lower);
    // Untrimmed: a blank is searched for as it stands.
    type(" ");
    for (ScenarioEntryCard* entry : browser.entries()) {
        const ScenarioDefinition& s = entry->scenario();
        // The three texts are joined without a separator, so a blank found here must come from one
        // of them.
        EXPECT_TRUE((s.name + s.description + s.id).find(' ') != std::string::npos) << s.id;
    }
}

TEST_F(ScenarioBrowserTest, OneCategoryAtATime) {
    click(browser.categoryChip("Gold System"));
    EXPECT_EQ(browser.sectionCategories(), std::vector<std::string>{"Gold System"});
    EXPECT_TRUE(browser.categoryChip("Gold System")->isChecked());
    EXPECT_FALSE(browser.categoryChip("All")->isChecked());
    // A second click on the chosen category takes the filter off again and hands the check mark
    // back to "All".
    click(browser.categoryChip("Gold System"));
    EXPECT_EQ(browser.countText(), "99 of 99 scenarios");
    EXPECT_TRUE(browser.categoryChip("All")->isChecked());

    click(browser.categoryChip("Tribute Summon"));
    click(browser.categoryChip("Multi-Attack"));
    EXPECT_EQ(browser.sectionCategories(), std::vector<std::string>{"Multi-Attack"});
    EXPECT_FALSE(browser.categoryChip("Tribute Summon")->isChecked());
    click(browser.categoryChip("All"));
    EXPECT_FALSE(browser.filter().category);
    EXPECT_TRUE(browser.categoryChip("All")->isChecked());
}

TEST_F(ScenarioBrowserTest, TagsMustAllBeCarriedAndAnEmptyResultOffersAWayBack) {
    click(browser.tagChip("Battle Phase"));
    click(browser.tagChip("Has Sockets"));
    EXPECT_EQ(browser.countText(), "10 of 99 scenarios");
    for (ScenarioEntryCard* entry : browser.entries()) {
        EXPECT_EQ(entry->scenario().startingPhase, GamePhase::battlePhase);
        EXPECT_FALSE(entry->scenario().socketCards.empty());
    }
    // The tags narrow each other: the 10 scenarios left start in the battle phase, so also asking
    // for the main phase leaves none.
    click(browser.tagChip("Main Phase"));
    EXPECT_EQ(browser.countText(), "0 of 99 scenarios");
    EXPECT_EQ(browser.emptyTexts(), (QStringList{"No matching scenarios", "Try adjusting your search or filters"}));
    EXPECT_TRUE(browser.titleClearButton()->isVisible());
    click(browser.emptyClearButton());
    EXPECT_EQ(browser.countText(), "99 of 99 scenarios");
    EXPECT_FALSE(browser.filter().isFiltering());
    EXPECT_FALSE(browser.tagChip("Battle Phase")->isChecked());
    EXPECT_FALSE(browser.titleClearButton()->isVisible());
    EXPECT_FALSE(browser.countClearButton()->isVisible());
}

TEST_F(ScenarioBrowserTest, SectionsRunFromTheLastCategoryToTheFirst) {
    const std::vector<std::string> sections = browser.sectionCategories();
    // Must stop the test when it fails: the lookups below subtract up to 3 from an unsigned size,
    // which would wrap round on a shorter list.
    ASSERT_GE(sections.size(), 3u);
    EXPECT_EQ(sections.front(), "Gold System");
    EXPECT_EQ(sections.back(), "Battle Abilities");
    EXPECT_EQ(sections[sections.size() - 2], "Tribute Summon");
    EXPECT_EQ(sections[sections.size() - 3], "Multi-Attack");
    std::vector<std::string> libraryOrder = ScenarioLibrary::categories();
    // Reversing the library's own order checks every section, not just the four named above.
    std::reverse(libraryOrder.begin(), libraryOrder.end());
    EXPECT_EQ(sections, libraryOrder);
    int battleAbilities = 0;
    for (ScenarioEntryCard* entry : browser.entries())
        battleAbilities += entry->scenario().category == "Battle Abilities";
    EXPECT_EQ(battleAbilities, 16);
}

TEST_F(ScenarioBrowserTest, TheFieldsClearButtonKeepsCategoryAndTagsWhileClearResetsAll) {
    click(browser.categoryChip("Spells - White"));
    click(browser.tagChip("Main Phase"));
    type("heal");
    ASSERT_TRUE(browser.searchClearButton()->isVisible());
    click(browser.searchClearButton());
    EXPECT_EQ(browser.searchField()->text(), "");
    EXPECT_EQ(browser.filter().query, "");
    EXPECT_EQ(browser.filter().category, "Spells - White");
    EXPECT_EQ(browser.filter().tags, std::vector<ScenarioTag>{ScenarioTag::mainPhase});
    EXPECT_FALSE(browser.searchClearButton()->isVisible());

    // Typed again so that text, category and tag are all set when the other clear button is
    // pressed.
    type("heal");
    click(browser.countClearButton());
    EXPECT_FALSE(browser.filter().isFiltering());
    EXPECT_EQ(browser.searchField()->text(), "");
    EXPECT_EQ(browser.countText(), "99 of 99 scenarios");
}

TEST(ScenarioBrowserLooks, CategoriesAreLookedUpByTheirExactText) {
    // "Spells - White" gets the look of an unknown name. It does not borrow that of "Spells",
    // although it begins with the same word.
    EXPECT_EQ(scenarioCategoryLook("Spells - White").color, scenarioCategoryLook("no such category").color);
    EXPECT_NE(scenarioCategoryLook("Spells").color, scenarioCategoryLook("Spells - White").color);
    EXPECT_EQ(scenarioCategoryLook("Battle Abilities").color, 0xFFFFC107u);
}

}  // namespace
}  // namespace quorvane::testing
