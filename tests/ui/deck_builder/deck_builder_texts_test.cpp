/*
 * Checks the wording, the arithmetic and the ordering behind the deck builder by calling its
 * functions directly, without showing a window. The simpler cases pass plain values and compare
 * the returned text or number, mostly on both sides of a limit. The deck cases build a small card
 * pool, wrap it in a draft and write the card counts by hand. Groups and figures are then worked
 * out from the draft at the moment of the call, so a changed count needs a new call before it
 * shows.
 */
#include <gtest/gtest.h>

#include "decks/deck_cards.h"
#include "ui/deck_builder/card_grid.h"
#include "ui/deck_builder/deck_builder_screen.h"
#include "ui/deck_builder/deck_builder_texts.h"
#include "ui/deck_builder/deck_stats_view.h"

namespace quorvane {
namespace {

using testing::deckCard;
using testing::poolOf;

TEST(DeckBuilderTextsTest, CountsAreWordedWithTheirPlurals) {
    EXPECT_EQ(deckIssueSummary(1), "1 issue to fix");
    EXPECT_EQ(deckIssueSummary(2), "2 issues to fix");
    EXPECT_EQ(deckWarningSummary(1), "(1 warning)");
    EXPECT_EQ(deckWarningSummary(3), "(3 warnings)");
    // Both ends belong to the playable range: 60 and 100 pass, 59 and 101 fail. Only the first
    // pair spells out its type, from which the list's element type is deduced.
    for (const auto& [total, playable] : {std::pair{59, false}, {60, true}, {100, true}, {101, false}})
        EXPECT_EQ(isPlayableDeckSize(total), playable) << total;
    // 3 of 7 is 42.86 percent, rounded to 43. The second argument is the whole, and a whole of
    // zero must give 0% instead of dividing by it.
    EXPECT_EQ(karmaLegendText(3, 7), "3 (43%)");
    EXPECT_EQ(karmaLegendText(1, 8), "1 (13%)");  // 12.5 rounds away from zero
    EXPECT_EQ(karmaLegendText(0, 0), "0 (0%)");
    // The last bucket is open-ended, so its label carries a plus sign.
    EXPECT_EQ(costBucketLabel(4), "4");
    EXPECT_EQ(costBucketLabel(5), "5+");
}

TEST(DeckBuilderTextsTest, GridColumnsAndPageLayoutFollowTheWidth) {
    EXPECT_EQ(cardGridColumns(319), 2);
    EXPECT_EQ(cardGridColumns(1000), 6);
    EXPECT_EQ(cardGridColumns(1200), 6);
    EXPECT_EQ(cardGridColumns(480), 3);
    // The widths sit on both sides of each limit: 1000 is the first wide one, 700 the last that
    // still gets the narrow panel.
    EXPECT_EQ(DeckBuilderScreen::layoutFor(1000), DeckBuilderScreen::Layout::wide);
    EXPECT_EQ(DeckBuilderScreen::layoutFor(999), DeckBuilderScreen::Layout::narrowPanel);
    EXPECT_EQ(DeckBuilderScreen::layoutFor(700), DeckBuilderScreen::Layout::narrowPanel);
    EXPECT_EQ(DeckBuilderScreen::layoutFor(699), DeckBuilderScreen::Layout::tabs);
}

TEST(DeckBuilderTextsTest, TheDeckListGroupsByTypeInItsFixedOrder) {
    // The cards that name no type are expected under "unit". The pool's order differs from the
    // expected one, so neither groups nor names can come out right by accident.
    DeckDraft draft(poolOf({
        deckCard({.id = "trap1", .type = "trap", .name = "Snare", .cost = 1, .withStats = false}),
        deckCard({.id = "b", .name = "bear", .cost = 2}),
        deckCard({.id = "z", .name = "Zebra", .cost = 2}),
        deckCard({.id = "a", .name = "Ant", .cost = 1}),
        deckCard({.id = "gem", .type = "lumenar_socket", .name = "Gem", .withStats = false}),
        deckCard({.id = "relic", .type = "relic", .name = "Charm", .withStats = false}),
    }));
    // The pool has no card called "missing"; its count must add neither a group nor an entry.
    for (const char* id : {"trap1", "b", "z", "a", "gem", "relic", "missing"})
        draft.cardCounts[id] = 1;
    const auto groups = deckListGroups(draft);
    std::vector<std::string> types;
    for (const auto& group : groups)
        types.push_back(group.type);
    // Fixed groups first (empty ones left out), then the others in the order met.
    EXPECT_EQ(types, (std::vector<std::string>{"unit", "lumenar_socket", "trap", "relic"}));
    std::vector<std::string> units;
    // Names compare by character code: 'Z' is 90 and 'b' is 98, so Zebra comes before bear.
    for (const auto& [card, count] : groups[0].entries)
        units.push_back(card->name);
    EXPECT_EQ(units, (std::vector<std::string>{"Ant", "Zebra", "bear"}));  // capitals sort first
    EXPECT_EQ(groups[0].total, 3);
    EXPECT_EQ(deckGroupLabel("trap"), "TRAP");
    EXPECT_EQ(deckGroupLabel("lumenar_socket"), "Sockets");
}

TEST(DeckBuilderTextsTest, PickerEntriesNameTheirCards) {
    struct Case {
        std::string name;
        std::optional<std::string> rank;
        std::string title;
        std::string trailing;
    };
    // A name of the form "Queen of Hearts" is split before its "of". A name without that tail
    // stays whole and is followed by the rank's letter, or by a question mark for a rank that is
    // not known, such as "baron".
    for (const Case& c :
         {Case{"Queen of Hearts", "queen", "Queen", "of Hearts"},
          Case{"Heartless Queen", "queen", "Heartless Queen", "(Q)"}, Case{"Drifter", "baron", "Drifter", "(?)"},
          Case{"? of Hearts", std::nullopt, "?", "of Hearts"}}) {
        auto card = deckCard({.id = "c", .name = c.name, .suit = "hearts", .hero = true, .heroRank = c.rank});
        const ChampionTitle title = championTitle(*card);
        EXPECT_EQ(title.title.toStdString(), c.title) << c.name;
        EXPECT_EQ(title.trailing.toStdString(), c.trailing) << c.name;
    }
    EXPECT_EQ(castleVisionRange(*deckCard({.id = "keep", .castle = true})), 5);
    EXPECT_EQ(rarityLabel("rare"), "Rare");
    // A known karma is recognised in capitals too, while an unknown one comes back unchanged.
    EXPECT_EQ(karmaChipLabel("BLACK"), "Black");
    EXPECT_EQ(karmaChipLabel("grey"), "grey");
    EXPECT_EQ(suitSymbolText(std::nullopt), "?");
}

TEST(DeckBuilderTextsTest, SavedDeckAgesAreWorded) {
    // The present is a fixed moment handed to the function, so the expected ages do not depend on
    // the day the test runs.
    const QDateTime now(QDate(2025, 3, 20), QTime(12, 0, 0));
    auto ago = [&](qint64 seconds) {
        return std::optional<std::string>(now.addSecs(-seconds).toString(Qt::ISODateWithMs).toStdString());
    };
    EXPECT_EQ(formatDeckDate(ago(30), now), "Just now");
    EXPECT_EQ(formatDeckDate(ago(90), now), "1m ago");
    // Ages are cut down to whole units: 90 seconds is one minute, and 25 hours is one day.
    EXPECT_EQ(formatDeckDate(ago(2 * 3600 + 5), now), "2h ago");
    EXPECT_EQ(formatDeckDate(ago(25 * 3600), now), "1d ago");
    // Eight days before 20 March is 12 March. At that age the date itself is shown, month first
    // and without leading zeros.
    EXPECT_EQ(formatDeckDate(ago(8 * 86400), now), "3/12/2025");
    // A stamp with six fractional digits must still be read as a date.
    EXPECT_EQ(formatDeckDate(std::string("2025-03-01T14:05:09.123456"), now), "3/1/2025");
    EXPECT_EQ(formatDeckDate(std::string("yesterday"), now), "Unknown");
    EXPECT_EQ(formatDeckDate(std::nullopt, now), "Unknown");
}

TEST(DeckBuilderTextsTest, StatisticsFiguresFollowTheDeck) {
    auto pool = poolOf({deckCard({.id = "w", .cost = 2, .karma = "white", .suit = "clubs"}),
                        deckCard({.id = "n", .cost = 2, .karma = "neutral"}),
                        deckCard({.id = "big", .cost = 9, .karma = "black", .withStats = false})});
    DeckDraft draft(pool);
    EXPECT_FALSE(DeckStatsFigures::of(draft).visible);
    draft.cardCounts["w"] = 3;
    draft.cardCounts["n"] = 3;
    draft.cardCounts["big"] = 1;
    const auto figures = DeckStatsFigures::of(draft);
    EXPECT_TRUE(figures.visible);
    // Three copies each of "w" and "n" make 6 at cost 2; the single card of cost 9 falls into the
    // last bucket.
    EXPECT_EQ(figures.costs, (std::array<int, 6>{0, 0, 6, 0, 0, 1}));
    // Bars are scaled to the fullest bucket: 6 cards reach the full 55, so 1 card gets 55 / 6,
    // about 9.17.
    EXPECT_DOUBLE_EQ(figures.barHeights[2], 55);
    EXPECT_NEAR(figures.barHeights[5], 55.0 / 6, 1e-9);
    // Shares are taken of all seven cards, the neutral ones included: 3 / 7 gives 43% and 1 / 7
    // gives 14%.
    EXPECT_EQ(figures.karmaLegend[0], "3 (43%)");
    EXPECT_EQ(figures.karmaLegend[1], "1 (14%)");
    EXPECT_TRUE(figures.showsSuits);
    EXPECT_EQ(figures.suits, (std::array<int, 4>{0, 3, 0, 0}));
    draft.cardCounts.erase("w");
    EXPECT_FALSE(DeckStatsFigures::of(draft).showsSuits);  // only "none" and cards without stats remain
}

}  // namespace
}  // namespace quorvane
