/*
 * Checks the path of cards from packaged JSON files into the local database and back into card
 * records, and the start-up that drives it. CardLoaderService compares the packaged version with
 * the one in the preferences: a new version clears the table and reloads it, while the same
 * version adds only missing ids. A development sync replaces the stored cards without touching the
 * version. DatabaseInitializer runs the import after building the store. Many checks read the log,
 * so tests empty lines_ before the step they look at.
 */
#include "content/card_loader_service.h"

#include <nlohmann/json.hpp>

#include "content/database_initializer.h"
#include "database_fixture.h"
#include "model/card_model.h"

namespace quorvane {
namespace {

// A valid card; `changes` are merged over it (a null value removes the key).
std::string cardText(const std::string& id, const std::string& name, const Json& changes = Json::object()) {
    Json card = {{"id", id},
                 {"name", name},
                 {"type", "spell"},
                 {"karma", "neutral"},
                 {"cost", 1},
                 {"rarity", "common"},
                 {"effects", Json::array({Json{{"trigger", "on_play"}, {"effect", "draw_cards"}, {"value", 1}}})},
                 {"description", "Draw a card."},
                 {"card_number", "S01/001"}};
    // Values are replaced whole, not merged deeper: giving effects swaps the entire list. Erasing
    // on null lets a test build a card that lacks a required key.
    for (const auto& [key, value] : changes.items()) {
        if (value.is_null())
            card.erase(key);
        else
            card[key] = value;
    }
    return card.dump(2);
}

class CardLoaderTest : public testing::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Needs the folder that the base fixture holds, so it comes after the base SetUp.
        store_ = std::make_unique<DatabaseHelper>(databasesFolder_);
        // The spaces and the line break are there to be trimmed; the version is later expected as
        // plain v1.
        writeAsset("assets/cards/.card_version", "  v1\n");
        writeCard("major_arcana/00_fool.json", "fool", "The Fool",
                  {{"is_major_arcana", true}, {"special_condition", {{"when", "alone"}}}});
        writeCard("minor_arcana/wands_02.json", "wands_02", "Two of Wands", {{"karma", "white"}, {"cost", 2}});
        writeCard("minor_arcana/cups_03.json", "cups_03", "Three of Cups");
        writeCard("tokens/spark.json", "spark", "Spark", {{"rarity", "token"}});
        // Has no .json ending, so it must not appear among the discovered files.
        writeAsset("assets/cards/minor_arcana/readme.txt", "not a card");
    }
    void TearDown() override {
        // The helper is released before the base takes down what it works on.
        store_.reset();
        StoreFixture::TearDown();
    }

    // Writing to a path already used replaces that file, which is how tests revise a packaged
    // card.
    void writeCard(const std::string& path, const std::string& id, const std::string& name,
                   const Json& changes = Json::object()) {
        writeAsset("assets/cards/" + path, cardText(id, name, changes));
    }

    // Sorted by id, so expectations do not depend on the order in which cards were stored.
    std::vector<std::string> storedIds() {
        std::vector<std::string> ids;
        for (const auto& row : store_->query("local_card_definitions", {{}, {}, "card_id", std::nullopt}))
            ids.push_back(row["card_id"]);
        return ids;
    }

    // The version is kept in the preferences, not in the database, so clearing the card table does
    // not by itself forget it.
    static std::optional<std::string> storedVersion() { return PreferenceStore::instance().getString("card_version"); }

    std::unique_ptr<DatabaseHelper> store_;
};

TEST_F(CardLoaderTest, FirstImportStoresEveryPackagedCardAndTheVersion) {
    CardLoaderService loader(*store_);
    // The result counts the cards stored by this call, not those in the table.
    EXPECT_EQ(loader.loadAllCards(), 4);

    EXPECT_EQ(storedIds(), (std::vector<std::string>{"cups_03", "fool", "spark", "wands_02"}));
    auto row = store_->getCardById("wands_02").value();
    EXPECT_EQ(row["card_name"], "Two of Wands");
    EXPECT_EQ(row["card_type"], "spell");
    EXPECT_EQ(row["karma"], "white");
    EXPECT_EQ(row["flow_cost"], 2);
    EXPECT_EQ(row["rarity"], "common");
    // The file's text is stored exactly as it was, layout included, beside the columns drawn from
    // it.
    EXPECT_EQ(row["card_data"], readFile(assetsRoot_ / "assets/cards/minor_arcana/wands_02.json"));
    // Truth values are stored as the numbers 0 and 1.
    EXPECT_EQ(row["is_major_arcana"], 0);
    EXPECT_EQ(row["is_available"], 1);
    EXPECT_EQ(store_->getCardById("fool").value()["is_major_arcana"], 1);
    EXPECT_EQ(storedVersion(), "v1");

    const std::vector<std::string> expectedOrder = {
        "[CardLoader] Starting card loading... (web: false)",
        "[CardLoader] Version changed: null -> v1",
        "[CardLoader] Card version changed, forcing refresh",
        "[CardLoader] Clearing existing cards...",
        "[CardLoader] Loading Major Arcana cards...",
        "[CardLoader] Discovered 1 Major Arcana files",
        "[CardLoader] Loaded: fool - The Fool",
        "[CardLoader] Discovered 2 Minor Arcana files",
        "[CardLoader] Loaded: cups_03 - Three of Cups",  // files in ascending path order
        "[CardLoader] Loaded: wands_02 - Two of Wands",
        "[CardLoader] Discovered 1 Token files",
        "[CardLoader] Discovered: 4 card files",
        "[CardLoader] Loaded: 4 cards",
        "[CardLoader] Skipped: 0 cards (already exist)",
        "[CardLoader] Stored version updated: v1",
    };
    // Each search starts at the previous hit, so other lines may lie between but the order must
    // hold. The assertion stops the test on a miss, before the end is used as a starting point.
    auto next = lines_.begin();
    for (const auto& line : expectedOrder) {
        next = std::find(next, lines_.end(), line);
        ASSERT_NE(next, lines_.end()) << "missing or out of order: " << line;
    }
    EXPECT_TRUE(linesStartingWith("[CardLoader] Errors").empty());
}

TEST_F(CardLoaderTest, SameVersionOnlyAddsMissingCards) {
    CardLoaderService loader(*store_);
    loader.loadAllCards();
    // A new file under an unchanged version: it must be added without a refresh.
    writeCard("tokens/ember.json", "ember", "Ember", {{"rarity", "token"}});
    lines_.clear();

    // Five files are found, four ids are already stored and one is new.
    EXPECT_EQ(loader.loadAllCards(), 1);
    EXPECT_TRUE(logged("[CardLoader] Skipping fool (already exists)"));
    EXPECT_TRUE(logged("[CardLoader] Skipped: 4 cards (already exist)"));
    EXPECT_FALSE(logged("[CardLoader] Clearing existing cards..."));
    // With the version unchanged there is nothing to store again.
    EXPECT_TRUE(linesStartingWith("[CardLoader] Stored version").empty());
    EXPECT_EQ(loader.loadAllCards(), 0);
}

TEST_F(CardLoaderTest, NewPackagedVersionClearsAndReloadsEverything) {
    CardLoaderService loader(*store_);
    loader.loadAllCards();
    // Adding missing cards would never remove this row. Its absence afterwards proves that the
    // table was cleared.
    removeAsset("assets/cards/minor_arcana/cups_03.json");
    // The same id with new content would be skipped by a plain add, so the new name also depends
    // on the clearing.
    writeCard("minor_arcana/wands_02.json", "wands_02", "Two of Wands, revised");
    writeAsset("assets/cards/.card_version", "v2");
    lines_.clear();

    // Asking does not record the new version; the load that follows still finds the change and
    // clears the table.
    EXPECT_TRUE(loader.needsRefresh());
    EXPECT_EQ(loader.loadAllCards(), 3);
    EXPECT_TRUE(logged("[CardLoader] Version changed: v1 -> v2"));
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"fool", "spark", "wands_02"}));
    EXPECT_EQ(loader.getCardById("wands_02")->name, "Two of Wands, revised");
    EXPECT_EQ(storedVersion(), "v2");
    EXPECT_FALSE(loader.needsRefresh());
}

TEST_F(CardLoaderTest, BrokenCardFilesAreReportedByFileAndKeyWhileTheOthersLoad) {
    // The leading letters fix the order in which files are read, and so the order of the errors
    // below.
    writeAsset("assets/cards/minor_arcana/a_syntax.json", "{\"id\": \"broken\",");
    writeAsset("assets/cards/minor_arcana/b_list.json", "[1, 2]");
    writeCard("minor_arcana/c_no_description.json", "no_description", "X", {{"description", nullptr}});
    writeCard("minor_arcana/d_text_cost.json", "text_cost", "Y", {{"cost", "2"}});
    // Sorts after cups_03.json, so the packaged card is stored first and this one is skipped as a
    // duplicate rather than counted as an error.
    writeCard("minor_arcana/e_same_id.json", "cups_03", "Second Cups");

    CardLoaderService loader(*store_);
    // Of nine files, four fail and one repeats an id, which leaves four stored.
    EXPECT_EQ(loader.loadAllCards(), 4);
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"cups_03", "fool", "spark", "wands_02"}));
    EXPECT_EQ(loader.getCardById("cups_03")->name, "Three of Cups");  // the first file of an id wins
    EXPECT_TRUE(logged("[CardLoader] Skipping cups_03 (already exists)"));

    EXPECT_TRUE(logged("[CardLoader] Discovered: 9 card files"));
    EXPECT_TRUE(logged("[CardLoader] Errors: 4"));
    auto errors = linesStartingWith("[CardLoader]   - ");
    // Must stop the test when it fails, as the entries are read by index next.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_TRUE(errors[0].starts_with("[CardLoader]   - a_syntax.json: ")) << errors[0];
    EXPECT_TRUE(errors[1].starts_with("[CardLoader]   - b_list.json: ")) << errors[1];
    // Once the text is a readable object the error also names the key at fault, here one missing
    // and below one of the wrong type.
    EXPECT_NE(errors[2].find("c_no_description.json: 'description'"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("d_text_cost.json: 'cost'"), std::string::npos) << errors[3];
    EXPECT_EQ(linesStartingWith("[CardLoader] ERROR loading ").size(), 4u);
}

// An effect whose trigger or id no rule knows is reported by card and key; the card is still imported.
TEST_F(CardLoaderTest, UnknownEffectIdsAreReportedByCardAndKeyAndTheCardLoads) {
    // The first effect is known and must stay unreported. The second has an unknown trigger, and
    // its chained effect an unknown id, so the check has to descend into nested effects.
    const Json effects = Json::array(
        {Json{{"trigger", "on_play"}, {"effect", "draw_cards"}},
         Json{{"trigger", "on_sneeze"},
              {"effect", "draw_cards"},
              {"chained_effects", Json::array({Json{{"trigger", "on_play"}, {"effect", "teleport_home"}}})}}});
    writeCard("minor_arcana/odd.json", "odd", "Odd", {{"effects", effects}});
    CardLoaderService loader(*store_);
    EXPECT_EQ(loader.loadAllCards(), 5);
    ASSERT_NE(loader.getCardById("odd"), nullptr);
    EXPECT_EQ(linesStartingWith("[CardLoader] WARNING: "),
              (std::vector<std::string>{
                  R"([CardLoader] WARNING: odd effects[1].trigger: unknown id "on_sneeze")",
                  R"([CardLoader] WARNING: odd effects[1].chained_effects[0].effect: unknown id "teleport_home")"}));

    lines_.clear();
    // The sync path makes the same check: the card is stored and both warnings appear again.
    EXPECT_EQ(loader.loadCardsFromJsonStrings({{"odd", cardText("odd", "Odd", {{"effects", effects}})}}), 1);
    EXPECT_EQ(linesStartingWith("[CardLoader] WARNING: odd ").size(), 2u);
}

TEST_F(CardLoaderTest, DiscoveryTakesJsonFilesWhosePathBeginsWithTheFolder) {
    // The folder is matched as a plain text prefix. Without a closing slash, "assets/cards/tokens"
    // also takes in tokens_extra.
    writeAsset("assets/cards/tokens_extra/late.json", cardText("late", "Late"));
    // Ends in .json and lies in the folder, yet is left out of the result.
    writeAsset("assets/cards/tokens/.card_version.json", "{}");
    writeAsset("assets/cards/tokens/notes.md", "-");
    EXPECT_EQ(CardLoaderService::discoverCardFiles("assets/cards/tokens"),
              (std::vector<std::string>{"assets/cards/tokens/spark.json", "assets/cards/tokens_extra/late.json"}));
}

TEST_F(CardLoaderTest, WithoutAVersionFileNothingIsClearedAndNoVersionStored) {
    removeAsset("assets/cards/.card_version");
    CardLoaderService loader(*store_);
    // Put in directly and matching no packaged file, so it would be lost if the load cleared the
    // table.
    store_->insert("local_card_definitions", Json{{"card_id", "kept"},
                                                  {"card_name", "Kept"},
                                                  {"card_type", "spell"},
                                                  {"card_data", cardText("kept", "Kept")}});
    EXPECT_FALSE(loader.needsRefresh());
    EXPECT_TRUE(logged("[CardLoader] No version file found, skipping version check"));
    EXPECT_EQ(loader.loadAllCards(), 4);
    // The four packaged cards plus the one that was kept.
    EXPECT_EQ(loader.getCardCount(), 5);
    EXPECT_FALSE(storedVersion().has_value());
}

TEST_F(CardLoaderTest, DevelopmentSyncReplacesTheStoredCards) {
    CardLoaderService loader(*store_);
    loader.loadAllCards();
    lines_.clear();

    tsl::ordered_map<std::string, std::string> synced;
    synced["fool"] = cardText("fool", "The Fool (working copy)");
    synced["draft"] = cardText("draft", "Draft");
    synced["broken"] = "{ nope";
    // Three texts are given and one cannot be read; the result counts the two stored.
    EXPECT_EQ(loader.loadCardsFromJsonStrings(synced), 2);
    // Packaged cards outside the sync are gone, so a sync replaces the table rather than adding to
    // it.
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"draft", "fool"}));
    EXPECT_EQ(store_->getCardById("draft").value()["card_data"], synced["draft"]);
    EXPECT_TRUE(logged("[CardLoader] DEV SYNC - Loading 3 cards from disk"));
    EXPECT_EQ(linesStartingWith("[CardLoader] ERROR loading broken: ").size(), 1u);
    EXPECT_TRUE(logged("[CardLoader] DEV SYNC complete: 2 cards loaded from disk"));
    // The version stays as it was, so the next start sees no change and does not wipe the synced
    // cards.
    EXPECT_EQ(storedVersion(), "v1");

    // The next start keeps the synced cards and adds back only the packaged ids they lacked.
    EXPECT_EQ(loader.loadAllCards(), 3);
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"cups_03", "draft", "fool", "spark", "wands_02"}));
    EXPECT_EQ(loader.getCardById("fool")->name, "The Fool (working copy)");
}

TEST_F(CardLoaderTest, DevelopmentSyncWithoutReadableCardsKeepsTheStoredCards) {
    CardLoaderService loader(*store_);
    loader.loadAllCards();
    // Neither an empty sync nor one with nothing readable may clear the table, or a failed sync
    // would leave no cards at all.
    EXPECT_EQ(loader.loadCardsFromJsonStrings({}), 0);
    EXPECT_EQ(loader.loadCardsFromJsonStrings({{"bad", "[]"}}), 0);
    EXPECT_EQ(loader.getCardCount(), 4);
}

TEST_F(CardLoaderTest, ReadingBackSkipsRowsThatNoLongerRead) {
    CardLoaderService loader(*store_);
    loader.loadAllCards();
    // The data lacks required keys, so the row cannot be turned into a card. Its name sorts before
    // the others, so reading must go on past the failure to return them.
    store_->insert("local_card_definitions", Json{{"card_id", "rotten"},
                                                  {"card_name", "Aardvark"},
                                                  {"card_type", "spell"},
                                                  {"card_data", R"({"id": "rotten"})"}});
    auto cards = loader.getAllCards();
    std::vector<std::string> names;
    for (const auto& card : cards)
        names.push_back(card->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Spark", "The Fool", "Three of Cups", "Two of Wands"}));
    EXPECT_EQ(linesStartingWith("[CardLoader] ERROR parsing card rotten: ").size(), 1u);
    // Counts rows, including the unreadable one, so it can exceed the number of cards getAllCards
    // returns.
    EXPECT_EQ(loader.getCardCount(), 5);
    // Reading one card does not skip: an unreadable row throws, while an unknown id gives null.
    // Callers have to tell the two apart.
    EXPECT_THROW(loader.getCardById("rotten"), JsonFormatError);
    EXPECT_EQ(loader.getCardById("nobody"), nullptr);
    EXPECT_NE(loader.getCardById("spark"), loader.getCardById("spark"));  // fresh records on every read
}

TEST_F(CardLoaderTest, ValidationReportsEveryProblemOfEveryCard) {
    CardLoaderService loader(*store_);
    tsl::ordered_map<std::string, std::string> cards;
    cards["ok"] = cardText("ok", "Fine");
    cards["dear"] = cardText("dear", "Dear", {{"cost", 6}});
    cards["cheap"] = cardText("cheap", "Cheap", {{"cost", -1}});
    // Breaks two rules at once, to show that checking goes on after a card's first problem.
    cards["bare"] = cardText("bare", "Bare", {{"type", "unit"}, {"effects", Json::array()}});
    cards["arcana"] = cardText("arcana", "Arcana", {{"is_major_arcana", true}});
    // An empty name is readable, so the card is stored and the problem is left to validation.
    cards["nameless"] = cardText("nameless", "");
    // A castle is never paid for, so any cost from 0 up fits it; a token is never played, so it may have no
    // effect. Neither is spared the other rules.
    const Json castleStats = {{"hp", 25}, {"is_castle", true}};
    // Cost 10 passes because of is_castle in the stats, while the ordinary card above is refused
    // at 6.
    cards["keep"] = cardText("keep", "Keep", {{"type", "unit"}, {"cost", 10}, {"stats", castleStats}});
    cards["hut"] = cardText("hut", "Hut", {{"type", "unit"}, {"cost", 0}, {"stats", castleStats}});
    cards["moat"] = cardText("moat", "Moat", {{"type", "unit"}, {"cost", -2}, {"stats", castleStats}});
    cards["wall"] = cardText("wall", "Wall", {{"rarity", "token"}, {"effects", Json::array()}});
    cards["ruin"] = cardText("ruin", "Ruin", {{"type", "unit"}, {"stats", castleStats}, {"effects", Json::array()}});
    cards["pricey"] = cardText("pricey", "Pricey Token", {{"rarity", "token"}, {"cost", 7}});
    // Breaking a validation rule does not stop a card from being stored, so all of these reach the
    // table.
    loader.loadCardsFromJsonStrings(cards);
    lines_.clear();

    // Nine messages from eight cards, as bare has two. ok, keep, hut and wall are absent because
    // they pass. pricey shows that a token is freed from the effect rule but not from the cost
    // limit.
    EXPECT_EQ(loader.validateCards(), (std::vector<std::string>{
                                          "nameless: Missing name",  // cards come in name order
                                          "arcana: Major Arcana missing special condition",
                                          "bare: Unit missing stats",
                                          "bare: No effects defined",
                                          "cheap: Invalid cost -1",
                                          "dear: Invalid cost 6",
                                          "moat: Invalid cost -2",
                                          "pricey: Invalid cost 7",
                                          "ruin: No effects defined",
                                      }));
    EXPECT_TRUE(logged("[CardLoader] ✗ Found 9 validation errors"));
    EXPECT_TRUE(logged("[CardLoader]   - dear: Invalid cost 6"));

    // The sync replaces the whole table, so the faulty cards are gone and one valid card remains.
    loader.loadCardsFromJsonStrings({{"ok", cards["ok"]}});
    EXPECT_TRUE(loader.validateCards().empty());
    EXPECT_TRUE(logged("[CardLoader] ✓ All cards valid"));
}

TEST_F(CardLoaderTest, StatisticsCountCardsInNameOrder) {
    CardLoaderService loader(*store_);
    loader.loadAllCards();
    CardStatistics statistics = loader.getCardStatistics();
    EXPECT_EQ(statistics.totalCards, 4);
    EXPECT_EQ(printedMap(statistics.byRarity), "{token: 1, common: 3}");  // Spark comes first by name
    // Groups appear in the order they are first met: Spark is neutral, and the one white card, Two
    // of Wands, comes last by name.
    EXPECT_EQ(printedMap(statistics.byKarma), "{neutral: 3, white: 1}");
    // Three cards keep the default cost of 1; only wands_02 was written with 2.
    EXPECT_EQ(statistics.byCost.at(1), 3);
    EXPECT_EQ(statistics.byCost.at(2), 1);
}

// Reuses the four packaged cards and the log of the loader's fixture. The initializer's results
// are read through the shared DatabaseHelper::instance().
class DatabaseInitializerTest : public CardLoaderTest {};

TEST_F(DatabaseInitializerTest, FirstStartBuildsTheStoreAndASecondStartStoresNothing) {
    DatabaseInitializer().initialize();
    // Only the presence of these lines is checked, not their order.
    for (const char* line :
         {"[DatabaseInitializer] Creating new database...", "[DatabaseInitializer] Creating default local player...",
          "[DatabaseInitializer] No cards found, loading all cards...", "[DatabaseInitializer] Loaded 4 new cards",
          "[DatabaseInitializer]   Total: 4", "[DatabaseInitializer]   By Type: {spell: 4}",
          "[DatabaseInitializer]   Version: 5", "[DatabaseInitializer] Initialization complete!"})
        EXPECT_TRUE(logged(line)) << line;
    EXPECT_TRUE(linesStartingWith("[DatabaseInitializer] WARNING").empty());
    auto player = DatabaseHelper::instance().getLocalPlayer().value();
    EXPECT_EQ(player["player_id"], "local_player_001");
    EXPECT_EQ(player["player_name"], "Player");
    EXPECT_EQ(player["practice_losses"], 0);
    // The preferences are stored as one JSON text, so key order and spacing count in this
    // comparison.
    EXPECT_EQ(player["preferences"],
              R"({"theme":"dark","sound_enabled":true,"music_enabled":true,"animations_enabled":true})");

    // The next start of the program.
    DatabaseHelper::resetForTests();
    lines_.clear();
    DatabaseInitializer().initialize();
    for (const char* line :
         {"[DatabaseInitializer] Database already exists", "[DatabaseInitializer] Local player exists: Player",
          "[DatabaseInitializer] Found 4 cards in database, checking for new cards...",
          "[DatabaseInitializer] All cards up to date", "[DatabaseInitializer]   Cards: 4",
          "[DatabaseInitializer]   Players: 1"})
        EXPECT_TRUE(logged(line)) << line;
    // With no card added the statistics are not printed again, and a database already at the
    // current version runs no migration.
    EXPECT_TRUE(linesStartingWith("[DatabaseInitializer] Card Statistics").empty());
    EXPECT_TRUE(linesStartingWith("[DatabaseHelper] Running migration").empty());
}

TEST_F(DatabaseInitializerTest, AFailureIsPrintedAndPassedOn) {
    // Replaces the first migration with SQL that cannot be parsed, so building the database fails
    // at its first step.
    writeAsset(DatabaseHelper::migrationAssets()[0], "CREATE TABLE nope (;\n");
    // The initializer logs the failure and then lets the exception through, so the caller learns
    // of it as well.
    EXPECT_THROW(DatabaseInitializer().initialize(), DatabaseError);
    EXPECT_TRUE(logged("[DatabaseInitializer] ERROR: Failed to initialize database"));
    EXPECT_EQ(linesStartingWith("[DatabaseInitializer] Error: Migration 1 failed: ").size(), 1u);
}

}  // namespace
}  // namespace quorvane
