/*
 * Checks a deck under construction: which findings validation reports and in what order, how
 * adding, removing and clearing change the card counts, how the statistics bucket cards, and what
 * the JSON form holds. Each test builds a small pool, hands it to a DeckDraft and then either goes
 * through addCard, which respects the copy limit, or assigns cardCounts directly to reach states
 * that addCard would refuse. An id in cardCounts need not exist in the pool, and several tests
 * rely on that. The order in which entries were put into cardCounts matters, as several
 * expectations follow it.
 */
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "deck_cards.h"
#include "decks/deck_draft.h"

namespace quorvane {
namespace {

using testing::deckCard;
using testing::poolOf;

// Flattens the map into a vector so that a comparison also covers the order of the buckets, which
// looking up single keys would not show.
std::vector<std::pair<std::string, int>> entries(const tsl::ordered_map<std::string, int>& map) {
    return {map.begin(), map.end()};
}

// Keeps the order of the issues, so comparing the result pins both which findings appear and their
// sequence.
std::vector<std::string> codesOf(const std::vector<ValidationIssue>& issues) {
    std::vector<std::string> codes;
    for (const auto& issue : issues)
        codes.push_back(issue.code);
    return codes;
}

// A pool with a unit, a spell and an item whose limits never get in the way of size tests.
class DeckDraftTest : public ::testing::Test {
protected:
    std::shared_ptr<const CardPool> pool_ = poolOf({
        deckCard({.id = "unit", .type = "unit", .deckLimit = 200}),
        deckCard({.id = "spell", .type = "spell", .withStats = false, .deckLimit = 200}),
        deckCard({.id = "item", .type = "item", .withStats = false, .deckLimit = 200}),
    });

    // Sets the three picks so that the tests see only findings about cards. None of these ids is
    // in pool_, and validation still raises nothing for them: it asks here only whether a pick is
    // set.
    DeckDraft completeDraft() {
        DeckDraft draft(pool_);
        draft.selectedChampionId = "hero";
        draft.selectedCastleId = "keep";
        draft.selectedRelicId = "relic";
        return draft;
    }
};

TEST_F(DeckDraftTest, EmptyDraftReportsSizeAndMissingPicksInOrder) {
    DeckDraft draft(pool_);
    EXPECT_EQ(draft.deckName, "New Deck");
    auto issues = draft.validationIssues();
    EXPECT_EQ(codesOf(issues), (std::vector<std::string>{"DECK_TOO_SMALL", "NO_CHAMPION_SELECTED", "NO_CASTLE_SELECTED",
                                                         "NO_RELIC_SELECTED"}));
    EXPECT_EQ(issues[0].message, "Deck needs at least 60 cards (currently 0)");
    EXPECT_EQ(issues[1].message, "You must select a starting Hero (Champion) for your deck");
    EXPECT_EQ(issues[2].message, "You must select a Castle for your deck");
    EXPECT_EQ(issues[3].severity, ValidationSeverity::warning);
    EXPECT_EQ(issues[3].message, "No relic selected - relics provide passive bonuses");
    // The same four findings split by severity: the first three are errors, the missing relic is a
    // warning.
    EXPECT_EQ(codesOf(draft.errors()).size(), 3u);
    EXPECT_EQ(codesOf(draft.warnings()), std::vector<std::string>{"NO_RELIC_SELECTED"});
    EXPECT_FALSE(draft.isValid());
}

TEST_F(DeckDraftTest, SizeAndCompositionFindings) {
    struct Case {
        int units, spells, items;
        std::vector<std::string> codes;
        std::string firstMessage;
    };
    // The rows sit on both sides of each boundary. 20 + 1 + 39 = 60 cards passes, while one unit
    // fewer or no spell brings a warning at the same total; 30 + 10 + 60 = 100 passes and 101 does
    // not.
    const Case cases[] = {
        {20, 1, 39, {}, ""},
        {19, 1, 40, {"LOW_UNIT_COUNT"}, "Low unit count (19) - consider adding more units"},
        {20, 0, 40, {"NO_SPELLS"}, "No spells in deck - spells provide tactical flexibility"},
        {30, 10, 60, {}, ""},
        {30, 10, 61, {"DECK_TOO_LARGE"}, "Deck cannot exceed 100 cards (currently 101)"},
        // Below the minimum, composition advice stays quiet.
        {0, 0, 59, {"DECK_TOO_SMALL"}, "Deck needs at least 60 cards (currently 59)"},
    };
    for (const auto& c : cases) {
        DeckDraft draft = completeDraft();
        draft.cardCounts = {{"unit", c.units}, {"spell", c.spells}, {"item", c.items}};
        auto issues = draft.validationIssues();
        SCOPED_TRACE(std::to_string(c.units) + "/" + std::to_string(c.spells) + "/" + std::to_string(c.items));
        EXPECT_EQ(codesOf(issues), c.codes);
        // EXPECT_EQ does not end the test, so issues can be empty even where a row expects a
        // finding; the guard keeps issues[0] in range.
        if (!issues.empty()) {
            EXPECT_EQ(issues[0].message, c.firstMessage);
        }
        // Only the size codes are errors among these rows; LOW_UNIT_COUNT and NO_SPELLS leave the
        // deck valid. Looking at codes[0] is enough because no row expects more than one finding.
        const bool hasError = !c.codes.empty() && c.codes[0].starts_with("DECK_");
        EXPECT_EQ(draft.isValid(), !hasError);
    }
}

TEST_F(DeckDraftTest, CardsMissingFromThePoolCountTowardTheSizeOnly) {
    DeckDraft draft = completeDraft();
    // 20 + 1 + 39 reaches the minimum of 60 only with the copies of an id the pool does not hold.
    // The distributions need the card itself, so they see two types and 20 + 1 = 21 neutral cards.
    draft.cardCounts = {{"unit", 20}, {"spell", 1}, {"retired_card", 39}};
    EXPECT_EQ(draft.totalCards(), 60);
    EXPECT_TRUE(draft.validationIssues().empty());
    EXPECT_EQ(draft.typeDistribution().size(), 2u);
    EXPECT_EQ(draft.karmaDistribution().at("neutral"), 21);
}

TEST_F(DeckDraftTest, TotalOfHugeCountsStopsAtTheLargestInt) {
    DeckDraft draft = completeDraft();
    // Adding 2 to the largest int would overflow, which is undefined for signed numbers and could
    // show as a negative total, a deck that looks too small. The total has to stop at the maximum
    // so that the deck is still reported as too large.
    draft.cardCounts = {{"unit", std::numeric_limits<int>::max()}, {"spell", 2}};
    EXPECT_EQ(draft.totalCards(), std::numeric_limits<int>::max());
    EXPECT_EQ(draft.errors().front().code, "DECK_TOO_LARGE");
}

TEST(DeckDraftCopyLimits, AddCardStopsAtTheCopyLimit) {
    struct Case {
        const char* what;
        testing::DeckCardRecipe recipe;
        int limit;
    };
    // The rows give the order of precedence: a major arcana is held to 1 even with a deck limit of
    // 3, then the card's own limit counts, and without one it is 4. A limit of 0 is a real limit
    // and does not fall back to 4.
    const Case cases[] = {
        {"plain card", {.id = "a"}, 4},
        {"own deck limit", {.id = "b", .deckLimit = 2}, 2},
        {"major arcana beats its deck limit", {.id = "c", .majorArcana = true, .deckLimit = 3}, 1},
        {"deck limit zero", {.id = "d", .deckLimit = 0}, 0},
    };
    for (const auto& c : cases) {
        auto card = deckCard(c.recipe);
        DeckDraft draft(poolOf({card}));
        int added = 0;
        // The cap of 10 lies above each expected limit, so a limit that is not applied shows up as
        // a wrong count and not as an endless loop.
        while (added < 10 && draft.addCard(*card))
            ++added;
        EXPECT_EQ(added, c.limit) << c.what;
        EXPECT_EQ(copyLimit(*card), c.limit) << c.what;
        EXPECT_EQ(draft.getCardCount(card->id), c.limit) << c.what;
        EXPECT_FALSE(draft.canAddCard(*card)) << c.what;
    }
}

TEST(DeckDraftCopyLimits, EveryCardOverItsLimitIsReportedInDeckOrder) {
    DeckDraft draft(poolOf({
        deckCard({.id = "a", .name = "Alpha"}),
        deckCard({.id = "b", .name = "Beta", .deckLimit = 2}),
        deckCard({.id = "c", .name = "Gamma", .majorArcana = true}),
    }));
    // Assigned directly because addCard would stop at the limits. Gamma (2 of 1) and Alpha (5 of
    // 4) must come in this order, not in the pool's. "b" sits exactly on its limit of 2, and
    // "ghost" has no card to take a limit from.
    draft.cardCounts = {{"c", 2}, {"ghost", 9}, {"a", 5}, {"b", 2}};
    std::vector<ValidationIssue> overLimit;
    // With 18 cards and no picks the draft has other errors too, so the ones about copies are
    // picked out by code.
    for (const auto& issue : draft.errors())
        if (issue.code == "CARD_OVER_LIMIT")
            overLimit.push_back(issue);
    // ASSERT ends the test here if the count is wrong, because the lines below index both
    // elements.
    ASSERT_EQ(overLimit.size(), 2u);
    EXPECT_EQ(overLimit[0].message, "Gamma exceeds copy limit (1 max)");
    EXPECT_EQ(overLimit[0].cardId, "c");
    EXPECT_EQ(overLimit[1].message, "Alpha exceeds copy limit (4 max)");
    EXPECT_EQ(overLimit[1].cardId, "a");
}

TEST(DeckDraftStatistics, DistributionsBucketEveryCountedCard) {
    DeckDraft draft(poolOf({
        deckCard({.id = "free", .type = "unit", .cost = 0, .karma = "white", .suit = "hearts"}),
        deckCard({.id = "dear", .type = "unit", .cost = 7, .karma = "black"}),
        deckCard({.id = "odd", .type = "equipment", .cost = 3, .karma = "grey", .suit = "stars"}),
        deckCard(
            {.id = "bolt", .type = "spell", .cost = 2, .karma = "white", .withStats = false, .cardSuit = "hearts"}),
        deckCard({.id = "plain", .type = "spell", .cost = 1, .karma = "white", .withStats = false}),
    }));
    draft.cardCounts = {{"bolt", 2}, {"free", 3}, {"dear", 1}, {"odd", 4}, {"ghost", 5}, {"plain", 1}};

    // Buckets 0 to 5 exist from the start and the last one takes all higher costs: "dear" at 7
    // counts under 5, and the unused 4 stays at zero. "ghost" has no known cost and is left out.
    EXPECT_EQ(draft.costCurve(), (std::map<int, int>{{0, 3}, {1, 1}, {2, 2}, {3, 4}, {4, 0}, {5, 1}}));

    std::vector<std::pair<std::string, int>> types = entries(draft.typeDistribution());
    // Types come in the order the deck first meets them, with "bolt" 2 + "plain" 1 = 3 spells and
    // "free" 3 + "dear" 1 = 4 units.
    EXPECT_EQ(types, (std::vector<std::pair<std::string, int>>{{"spell", 3}, {"unit", 4}, {"equipment", 4}}));

    // A card counts under the suit its face shows: the spell "bolt" under its own suit, though it has no
    // stats; "dear" has stats without a suit; "plain" has neither, so it is in no suit bucket.
    std::vector<std::pair<std::string, int>> suits = entries(draft.suitDistribution());
    // The four usual suits lead even at zero, and other keys follow as the deck meets them: "none"
    // from "dear", then "stars" from "odd". Hearts is "bolt" 2 + "free" 3.
    EXPECT_EQ(suits, (std::vector<std::pair<std::string, int>>{
                         {"diamonds", 0}, {"clubs", 0}, {"spades", 0}, {"hearts", 5}, {"none", 1}, {"stars", 4}}));

    std::vector<std::pair<std::string, int>> karma = entries(draft.karmaDistribution());
    // White is 2 + 3 + 1 = 6. A karma outside the three fixed buckets gets its own after them.
    EXPECT_EQ(karma,
              (std::vector<std::pair<std::string, int>>{{"white", 6}, {"black", 1}, {"neutral", 0}, {"grey", 4}}));

    DeckDraft empty(draft.pool());
    EXPECT_EQ(empty.costCurve().size(), 6u);
    EXPECT_TRUE(empty.typeDistribution().empty());
}

TEST(DeckDraftEditing, RemovingAndClearing) {
    auto unit = deckCard({.id = "u"});
    auto spell = deckCard({.id = "s", .type = "spell", .withStats = false});
    DeckDraft draft(poolOf({unit, spell}), "Mine");
    draft.selectedChampionId = "hero";
    draft.selectedCastleId = "keep";
    draft.selectedRelicId = "relic";
    draft.addCard(*unit);
    draft.addCard(*spell);
    draft.addCard(*spell);

    EXPECT_FALSE(draft.removeCard("absent"));
    EXPECT_TRUE(draft.removeCard("s"));
    EXPECT_EQ(draft.getCardCount("s"), 1);
    EXPECT_TRUE(draft.removeCard("u"));  // the last copy takes the card out of the deck
    // The entry itself has to go and not stay at zero, so that contains() keeps meaning at least
    // one copy.
    EXPECT_FALSE(draft.cardCounts.contains("u"));
    EXPECT_FALSE(draft.typeDistribution().contains("unit"));
    EXPECT_FALSE(draft.removeCard("u"));

    draft.addCard(*unit);
    // This empties the cards but keeps the castle and relic picks; clear() below drops the picks
    // as well and keeps only the name.
    draft.clearAllCards();
    EXPECT_EQ(draft.totalCards(), 0);
    EXPECT_EQ(draft.selectedChampion(), nullptr);  // "hero" is not in this pool
    EXPECT_EQ(draft.selectedCastleId, "keep");
    EXPECT_EQ(draft.selectedRelicId, "relic");

    draft.addCard(*unit);
    draft.clear();
    EXPECT_EQ(draft.deckName, "Mine");
    EXPECT_FALSE(draft.selectedChampionId || draft.selectedCastleId || draft.selectedRelicId);
    EXPECT_TRUE(draft.cardCounts.empty());
}

TEST(DeckDraftEditing, RemovingAnEntryKeepsTheOrderOfTheOthers) {
    DeckDraft draft(poolOf({}));
    draft.cardCounts = {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}};
    // tsl::ordered_map also has an unordered_erase, which moves the last entry into the gap and
    // would leave "d", "b" here. Taking the last copy with removeCard and dropping a card with
    // removeAllCopies are both checked for keeping the order.
    draft.removeCard("a");
    draft.removeAllCopies("c");
    std::vector<std::string> ids;
    for (const auto& [id, count] : draft.cardCounts)
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"b", "d"}));
}

TEST(DeckDraftPicks, ChoicesComeFromThePoolInPoolOrder) {
    auto pool = poolOf({
        deckCard({.id = "keep", .castle = true}),
        deckCard({.id = "queen", .hero = true}),
        deckCard({.id = "charm", .type = "relic", .withStats = false}),
        deckCard({.id = "king", .hero = true}),
        deckCard({.id = "soldier"}),
    });
    DeckDraft draft(pool);
    auto idsOf = [](const CardPool& cards) {
        std::vector<std::string> ids;
        for (const auto& card : cards)
            ids.push_back(card->id);
        return ids;
    };
    EXPECT_EQ(idsOf(draft.availableHeroes()), (std::vector<std::string>{"queen", "king"}));
    EXPECT_EQ(idsOf(draft.availableCastles()), std::vector<std::string>{"keep"});
    EXPECT_EQ(idsOf(draft.availableRelics()), std::vector<std::string>{"charm"});
    draft.selectedChampionId = "king";
    // Shared pointers compare by address, so this expects the pool's own object at index 3 and not
    // an equal copy.
    EXPECT_EQ(draft.selectedChampion(), pool->at(3));
}

TEST(DeckDraftSaving, NameMustHoldMoreThanWhiteSpace) {
    const std::pair<const char*, bool> cases[] = {{"", false}, {"   ", false}, {"\t\n", false}, {" Aggro ", true}};
    for (auto [name, canSave] : cases)
        EXPECT_EQ(DeckDraft(poolOf({}), name).canSave(), canSave) << '"' << name << '"';
}

TEST(DeckDraftSaving, JsonFormNamesTheChampionTwice) {
    DeckDraft draft(poolOf({}), "Aggro");
    draft.selectedChampionId = "king";
    draft.selectedRelicId = "charm";
    draft.cardCounts = {{"b", 2}, {"a", 1}};
    // The text comparison fixes the order of keys and cards. The keys are not alphabetical, as
    // nlohmann's default object would make them, so the form must keep insertion order. The cards
    // follow the deck, "b" before "a", and a missing pick is written as null, not left out.
    EXPECT_EQ(draft.toJson().dump(),
              R"({"deckName":"Aggro","championCardId":"king","kingCardId":"king","castleCardId":null,)"
              R"("relicCardId":"charm","cards":[{"cardId":"b","count":2},{"cardId":"a","count":1}]})");
}

}  // namespace
}  // namespace quorvane
