/*
 * Drives DeckBuilderController against a working DatabaseHelper store whose cards were imported as
 * JSON text. A new controller has no draft; initialize reads the card pool, then opens the latest
 * saved deck or an empty one, and editing, saving and filtering build on that. Tests damage the
 * store with direct SQL, before initialize when start-up should fail and after it when a later
 * operation should. Outcomes are read from the controller's state, from a counter fed by its
 * changed signal, and from the logged lines, since store failures are reported there and not
 * thrown.
 */
#include <nlohmann/json.hpp>

#include "content/card_loader_service.h"
#include "content/database_fixture.h"
#include "deck_cards.h"
#include "decks/deck_builder_controller.h"

namespace quorvane {
namespace {

using testing::deckCard;

// A controller over a store in a temporary folder, holding a small card pool.
class DeckBuilderControllerTest : public testing::StoreFixture {
protected:
    // The base set-up runs first because the store is opened in the folder the base fixture
    // provides. initialize is left to each test, so a test can save decks or drop tables
    // beforehand.
    void SetUp() override {
        StoreFixture::SetUp();
        store_ = std::make_unique<DatabaseHelper>(databasesFolder_);
        const CardPool cards = {
            deckCard({.id = "knight", .name = "Knight", .cost = 3}),
            deckCard({.id = "archer", .name = "Archer", .cost = 2}),
            deckCard({.id = "oracle", .name = "Oracle", .cost = 4, .majorArcana = true}),
            deckCard({.id = "bolt", .type = "spell", .name = "Bolt", .cost = 1, .withStats = false}),
            deckCard({.id = "king", .name = "King", .cost = 5, .hero = true}),
            deckCard({.id = "keep", .name = "Keep", .cost = 0, .castle = true}),
            deckCard({.id = "charm", .type = "relic", .name = "Charm", .withStats = false}),
            deckCard({.id = "imp", .name = "Imp", .rarity = "token"}),
        };
        // An ordered map hands the cards to the loader in the order listed above.
        tsl::ordered_map<std::string, std::string> texts;
        for (const auto& card : cards)
            texts[card->id] = card->toJson().dump();
        // The cards reach the store through toJson and the loader, so the tests work with cards
        // that have made that round trip. A count below eight would mean that a card was rejected,
        // and set-up stops.
        ASSERT_EQ(CardLoaderService(*store_).loadCardsFromJsonStrings(texts), static_cast<int>(cards.size()));
        // Drops what was logged during the import, so the exact line counts in the tests start
        // from zero.
        lines_.clear();

        controller_ = std::make_unique<DeckBuilderController>(*store_);
        // The lambda captures the fixture. The connection ends with the controller, which TearDown
        // destroys while the fixture is still alive.
        QObject::connect(controller_.get(), &DeckBuilderController::changed, [this] { ++notifications_; });
    }

    // The order matters: the controller was built on a reference to the store, so it goes first,
    // and the store goes before the base fixture cleans up.
    void TearDown() override {
        controller_.reset();
        store_.reset();
        StoreFixture::TearDown();
    }

    // Looks the card up through the draft, so initialize must have run; before that draft() is
    // null.
    std::shared_ptr<const CardModel> card(const std::string& id) { return controller_->draft()->getCard(id); }

    std::vector<std::string> filteredIds() const {
        std::vector<std::string> ids;
        for (const auto& c : controller_->filteredCards())
            ids.push_back(c->id);
        return ids;
    }

    // Reads the draft as well and so needs initialize first. The codes keep the order in which
    // validation reports them.
    std::vector<std::string> issueCodes() const {
        std::vector<std::string> codes;
        for (const auto& issue : controller_->draft()->validationIssues())
            codes.push_back(issue.code);
        return codes;
    }

    // A table name cannot be bound as a query parameter, so it is put into the text. A failed
    // ASSERT here leaves only this helper, and the calling test goes on with the failure recorded.
    void breakTable(const char* table) {
        QSqlQuery query(store_->database());
        ASSERT_TRUE(query.exec(QStringLiteral("DROP TABLE %1").arg(QString::fromUtf8(table))));
    }

    std::unique_ptr<DatabaseHelper> store_;
    std::unique_ptr<DeckBuilderController> controller_;
    int notifications_ = 0;
};

TEST_F(DeckBuilderControllerTest, InitializeLoadsThePoolIntoAnEmptyDeck) {
    // Loading is already true before initialize is called, so a view can show the waiting state
    // from the start.
    EXPECT_TRUE(controller_->isLoading());
    EXPECT_EQ(controller_->draft(), nullptr);

    controller_->initialize();

    EXPECT_FALSE(controller_->isLoading());
    EXPECT_FALSE(controller_->errorMessage());
    // All eight cards are in the pool, including the token and the relic that the browser list
    // leaves out.
    EXPECT_EQ(controller_->allCards().size(), 8u);
    ASSERT_NE(controller_->draft(), nullptr);
    EXPECT_EQ(controller_->draft()->deckName, "New Deck");
    EXPECT_EQ(controller_->draft()->totalCards(), 0);
    EXPECT_FALSE(controller_->hasUnsavedChanges());
    // Heroes and castles stay browsable; the token and the relic do not.
    EXPECT_EQ(filteredIds(), (std::vector<std::string>{"keep", "bolt", "archer", "knight", "oracle", "king"}));
    EXPECT_GE(notifications_, 2);
}

TEST_F(DeckBuilderControllerTest, InitializeOpensTheMostRecentlySavedDeck) {
    // The order of these two saves decides the test, since the deck saved last is the one to be
    // opened.
    store_->saveDeck({{"knight", 2}}, std::nullopt, "Older", "king", std::nullopt, {});
    store_->saveDeck({{"archer", 3}, {"bolt", 1}}, std::string("keep"), "Newer", "", std::string("charm"), {});

    controller_->initialize();

    const DeckDraft& draft = *controller_->draft();
    EXPECT_EQ(draft.deckName, "Newer");
    EXPECT_FALSE(draft.selectedChampionId);  // saved without a champion
    EXPECT_EQ(draft.selectedCastleId, "keep");
    EXPECT_EQ(draft.selectedRelicId, "charm");
    EXPECT_EQ(draft.cardCounts.begin()->first, "archer");
    EXPECT_EQ(draft.getCardCount("bolt"), 1);
    // Three archers and one bolt make 4 cards, which is too few. The castle is set, so only the
    // champion is reported as not selected.
    EXPECT_EQ(issueCodes(), (std::vector<std::string>{"DECK_TOO_SMALL", "NO_CHAMPION_SELECTED"}));
    EXPECT_FALSE(controller_->hasUnsavedChanges());
    EXPECT_TRUE(logged("[DeckBuilderController] Auto-loaded deck: Newer"));
    EXPECT_FALSE(controller_->unreadableLatestDeck());
}

TEST_F(DeckBuilderControllerTest, AnUnreadableSavedDeckLeavesAnEmptyDeck) {
    store_->saveDeck({{"knight", 2}}, std::nullopt, "Broken", "king", std::nullopt, {});
    QSqlQuery query(store_->database());
    // The new contents are valid JSON but an object, which shows that the shape is checked and not
    // just the syntax.
    ASSERT_TRUE(query.exec(QStringLiteral("UPDATE local_decks SET deck_contents = '{\"knight\": 2}'")));

    controller_->initialize();

    EXPECT_FALSE(controller_->errorMessage());
    EXPECT_FALSE(controller_->isLoading());
    EXPECT_EQ(controller_->draft()->deckName, "New Deck");
    // Counted before the explicit loadDeck below, so this one line comes from initialize itself.
    EXPECT_EQ(linesStartingWith("[DeckBuilderController] ERROR loading deck: ").size(), 1u);
    EXPECT_TRUE(linesStartingWith("[DeckBuilderController] Auto-loaded").empty());
    EXPECT_EQ(controller_->unreadableLatestDeck(), "Broken");
    EXPECT_FALSE(controller_->loadDeck("Broken"));

    // Once the deck is readable again, a new start opens it and names no unreadable deck.
    store_->saveDeck({{"knight", 2}}, std::nullopt, "Broken", "king", std::nullopt, {});
    // initialize may run again on the same controller: it replaces the empty draft and clears the
    // name of the unreadable deck.
    controller_->initialize();
    EXPECT_EQ(controller_->draft()->deckName, "Broken");
    EXPECT_FALSE(controller_->unreadableLatestDeck());
}

// A deck whose contents do not read is that deck's failure alone: the shelf names it among the others,
// and the store's notice (which speaks of every deck) stays silent.
TEST_F(DeckBuilderControllerTest, TheShelfTellsTheUnreadableDecksFromTheOthers) {
    // "Bad two" is saved last, which makes it the latest deck that initialize tries to open.
    for (const char* name : {"Fine", "Bad one", "Also fine", "Bad two"})
        store_->saveDeck({{"knight", 2}}, std::nullopt, name, "king", std::nullopt, {});
    QSqlQuery query(store_->database());
    ASSERT_TRUE(
        query.exec(QStringLiteral("UPDATE local_decks SET deck_contents = 'not json' WHERE deck_name = "
                                  "'Bad one'")));
    // This deck's cards are intact; only the socket slots have the wrong shape, an object where a
    // saved deck holds an array. That alone makes the deck unreadable.
    ASSERT_TRUE(query.exec(QStringLiteral("UPDATE local_decks SET socket_slots = '{}' WHERE deck_name = 'Bad two'")));

    controller_->initialize();
    EXPECT_EQ(controller_->unreadableLatestDeck(), "Bad two");
    EXPECT_FALSE(controller_->loadDeck("Bad one"));
    EXPECT_FALSE(controller_->storeNotice());
    const DeckShelfReport shelf = controller_->deckShelfReport();
    EXPECT_EQ(shelf.readable, 2);
    // The unreadable names come newest first, the reverse of the order in which they were saved.
    EXPECT_EQ(shelf.unreadable, (std::vector<std::string>{"Bad two", "Bad one"}));
    EXPECT_TRUE(controller_->loadDeck("Fine"));
    // The new name keeps the "Fine" row as it is and shows that saving still works beside
    // unreadable decks.
    controller_->setDeckName("Saved");
    EXPECT_TRUE(controller_->saveDeck());

    // A deck table that does not read is the whole shelf's failure: the notice speaks.
    breakTable("local_decks");
    EXPECT_FALSE(controller_->loadDeck("Fine"));
    EXPECT_TRUE(controller_->storeNotice());
    EXPECT_EQ(controller_->deckShelfReport().readable, 0);
}

TEST_F(DeckBuilderControllerTest, APoolThatCannotBeReadIsReportedAndCanBeRetried) {
    breakTable("local_card_definitions");

    controller_->initialize();

    EXPECT_FALSE(controller_->isLoading());
    // The message is dereferenced on the next line, so the test must stop here if there is none.
    ASSERT_TRUE(controller_->errorMessage());
    EXPECT_TRUE(controller_->errorMessage()->starts_with("Failed to load cards: ")) << *controller_->errorMessage();
    EXPECT_EQ(linesStartingWith("[DeckBuilderController] ERROR loading cards: ").size(), 1u);

    // The table is still missing, so retry fails again. The second log line proves that the load
    // was really repeated and not answered from the first result.
    controller_->retry();
    EXPECT_EQ(linesStartingWith("[DeckBuilderController] ERROR loading cards: ").size(), 2u);
}

TEST_F(DeckBuilderControllerTest, EditsMarkTheDeckUnsavedOnlyWhenTheyApply) {
    controller_->initialize();
    // The shared pointer keeps the card alive for the steps below, whatever newDeck does to the
    // draft it came from.
    auto oracle = card("oracle");

    struct Step {
        const char* what;
        std::function<void()> run;
        bool unsavedAfter;
        bool notifies;
    };
    // The steps run in sequence and each starts from the state the last one left, so their order
    // cannot be changed freely. The oracle is a major arcana card limited to one copy: its first
    // add succeeds, and the second, after the save, is refused without marking the deck unsaved.
    const Step steps[] = {
        {"removing an absent card", [&] { EXPECT_FALSE(controller_->removeCard("oracle")); }, false, false},
        {"adding a card", [&] { EXPECT_TRUE(controller_->addCard(*oracle)); }, true, true},
        {"saving", [&] { EXPECT_TRUE(controller_->saveDeck()); }, false, true},
        {"adding past the copy limit", [&] { EXPECT_FALSE(controller_->addCard(*oracle)); }, false, false},
        {"removing all copies of an absent card", [&] { controller_->removeAllCopies("knight"); }, true, true},
        {"new deck", [&] { controller_->newDeck(); }, false, true},
        {"choosing a castle", [&] { controller_->selectCastle("keep"); }, true, true},
        {"new deck again", [&] { controller_->newDeck(); }, false, true},
        {"renaming", [&] { controller_->setDeckName("Aggro"); }, true, true},
    };
    for (const auto& step : steps) {
        const int before = notifications_;
        step.run();
        EXPECT_EQ(controller_->hasUnsavedChanges(), step.unsavedAfter) << step.what;
        // Only whether a signal came is compared, so a step may send more than one.
        EXPECT_EQ(notifications_ > before, step.notifies) << step.what;
    }

    controller_->selectChampion("king");
    controller_->selectRelic("charm");
    controller_->addCard(*card("knight"));
    // Clearing removes the cards alone. The name set by the last step above and the chosen
    // champion and relic stay.
    controller_->clearDeckCards();
    const DeckDraft& draft = *controller_->draft();
    EXPECT_EQ(draft.deckName, "Aggro");
    EXPECT_EQ(draft.selectedChampionId, "king");
    EXPECT_EQ(draft.selectedRelicId, "charm");
    EXPECT_EQ(draft.totalCards(), 0);
}

TEST_F(DeckBuilderControllerTest, SavedDecksRoundTripByName) {
    controller_->initialize();
    controller_->setDeckName("Midrange");
    controller_->selectCastle("keep");
    controller_->addCard(*card("knight"));
    controller_->addCard(*card("bolt"));
    controller_->addCard(*card("knight"));
    ASSERT_TRUE(controller_->saveDeck());

    auto rows = controller_->getAllDecks();
    ASSERT_EQ(rows.size(), 1u);
    // An unchosen champion is stored as an empty string and must come back as no selection, which
    // is checked after the reload below.
    EXPECT_EQ(rows[0]["king_card_id"], "");
    EXPECT_EQ(rows[0]["socket_slots"], "[]");
    // Two knights and one bolt make 3; the castle is not counted.
    EXPECT_EQ(rows[0]["total_cards"], 3);

    controller_->newDeck();
    ASSERT_TRUE(controller_->loadDeck("Midrange"));
    const DeckDraft& draft = *controller_->draft();
    EXPECT_EQ(draft.deckName, "Midrange");
    EXPECT_FALSE(draft.selectedChampionId);
    EXPECT_EQ(draft.selectedCastleId, "keep");
    std::vector<std::pair<std::string, int>> counts(draft.cardCounts.begin(), draft.cardCounts.end());
    // Cards keep the order in which they were first added. The second knight, added after the
    // bolt, raises the existing count to 2 and does not move the entry.
    EXPECT_EQ(counts, (std::vector<std::pair<std::string, int>>{{"knight", 2}, {"bolt", 1}}));

    // A failed load must leave the current draft in place.
    EXPECT_FALSE(controller_->loadDeck("Nothing here"));
    EXPECT_EQ(controller_->draft()->deckName, "Midrange");

    // Deleting the deck being edited leaves the editor alone.
    controller_->addCard(*card("archer"));
    EXPECT_TRUE(controller_->deleteDeck("Midrange"));
    EXPECT_TRUE(controller_->getAllDecks().empty());
    // The 3 loaded cards and the archer added before the deletion.
    EXPECT_EQ(controller_->draft()->totalCards(), 4);
    EXPECT_TRUE(controller_->hasUnsavedChanges());
}

TEST_F(DeckBuilderControllerTest, ABlankNameIsNeverSaved) {
    controller_->initialize();
    // Spaces alone count as blank, so the check has to look past the length of the name.
    controller_->setDeckName("   ");
    const int before = notifications_;
    EXPECT_FALSE(controller_->saveDeck());
    // A refused save sends no signal, and the deck stays unsaved because the rename was never
    // stored.
    EXPECT_EQ(notifications_, before);
    EXPECT_TRUE(controller_->hasUnsavedChanges());
    EXPECT_TRUE(controller_->getAllDecks().empty());
}

TEST_F(DeckBuilderControllerTest, StoreFailuresAreReportedNotThrown) {
    controller_->initialize();
    controller_->setDeckName("Doomed");
    // Dropped after initialize, so the pool and the draft exist and only the deck operations fail.
    breakTable("local_decks");

    EXPECT_FALSE(controller_->saveDeck());
    EXPECT_TRUE(controller_->hasUnsavedChanges());
    // A failed read gives an empty list, the same as a store without decks; the log line checked
    // below tells them apart.
    EXPECT_TRUE(controller_->getAllDecks().empty());
    EXPECT_FALSE(controller_->deleteDeck("Doomed"));
    EXPECT_FALSE(controller_->loadDeck("Doomed"));
    // Each operation ran once, so each prefix must appear exactly once.
    for (const char* prefix :
         {"ERROR saving deck: ", "ERROR getting decks: ", "ERROR deleting deck: ", "ERROR loading deck: "})
        EXPECT_EQ(linesStartingWith(std::string("[DeckBuilderController] ") + prefix).size(), 1u) << prefix;
}

TEST_F(DeckBuilderControllerTest, FilterOperationsRebuildTheBrowserList) {
    controller_->initialize();
    controller_->setTypeFilter("spell");
    EXPECT_EQ(filteredIds(), std::vector<std::string>{"bolt"});
    // The search adds to the type filter: "k" would match Knight, Keep and King, but among the
    // spells there is only Bolt, so nothing is left.
    controller_->setSearchQuery("K");
    EXPECT_TRUE(filteredIds().empty());
    controller_->clearFilters();
    controller_->setSort("name", true);
    EXPECT_EQ(filteredIds(), (std::vector<std::string>{"archer", "bolt", "keep", "king", "knight", "oracle"}));
    controller_->toggleSortDirection();
    // The toggle turned ascending into descending, and without a second argument setSort leaves
    // that as it is, so the last name, Oracle, comes first.
    controller_->setSort("name");  // keeps the direction
    EXPECT_EQ(filteredIds().front(), "oracle");
    // Cost 5 means five or more, which the king alone reaches. Its karma and rarity are the recipe
    // defaults, and the empty suit filters nothing, so the later filters keep it.
    controller_->setCostFilter(5);
    controller_->setKarmaFilter("neutral");
    controller_->setSuitFilter(std::nullopt);
    controller_->setRarityFilter("common");
    EXPECT_EQ(filteredIds(), std::vector<std::string>{"king"});
    EXPECT_TRUE(controller_->filters().hasActiveFilters());
}

TEST_F(DeckBuilderControllerTest, RandomDeckReplacesTheContentsAndIsUnsaved) {
    // Without a draft the call returns quietly, with neither a crash nor a signal.
    controller_->buildRandomDeck();  // nothing to build into before initialize
    EXPECT_EQ(notifications_, 0);

    controller_->initialize();
    controller_->setDeckName("Keep me?");
    controller_->addCard(*card("bolt"));
    controller_->buildRandomDeck();

    const DeckDraft& draft = *controller_->draft();
    EXPECT_EQ(draft.deckName, "Random Deck");
    // The pool holds one hero, one castle and one relic, so these picks are certain although the
    // builder is random.
    EXPECT_EQ(draft.selectedChampionId, "king");
    EXPECT_EQ(draft.selectedCastleId, "keep");
    EXPECT_EQ(draft.selectedRelicId, "charm");
    EXPECT_TRUE(controller_->hasUnsavedChanges());
    // Three units with copy limits 4, 4 and 1: the deck cannot reach 60.
    EXPECT_EQ(draft.getCardCount("knight") + draft.getCardCount("archer") + draft.getCardCount("oracle"), 9);
    // The leaders are held as selections and must not also appear among the counted cards; the
    // token is never drawn.
    EXPECT_EQ(draft.getCardCount("king") + draft.getCardCount("keep") + draft.getCardCount("imp"), 0);
}

TEST_F(DeckBuilderControllerTest, PreviewKeepsItsCardWhenHidden) {
    controller_->initialize();
    auto knight = card("knight");
    controller_->showCardPreview(knight);
    EXPECT_TRUE(controller_->isPreviewVisible());
    controller_->hideCardPreview();
    EXPECT_FALSE(controller_->isPreviewVisible());
    // Compares the pointers, so this must be the same card object that was shown. Hiding changes
    // only the visibility.
    EXPECT_EQ(controller_->previewCard(), knight);
}

}  // namespace
}  // namespace quorvane
