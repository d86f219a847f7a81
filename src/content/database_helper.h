#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>
#include <QString>
#include <nlohmann/json_fwd.hpp>

#include "content/database_file_lock.h"
#include "foundation/json.h"

class QSqlDatabase;

namespace quorvane {

// A failure of the local store: it could not be opened or migrated, or a statement failed.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One row of the store: a JSON object from column name to value (integer, real, text or null).
using DbRow = Json;

// Card id to quantity, in the order the deck builder listed them.
using DeckCardCounts = tsl::ordered_map<std::string, int>;

// The most copies of one card a stored deck may hold: far above any card's copy limit, and small enough
// that no deck's total can overflow. A stored quantity outside 0 to this is a malformed deck row.
inline constexpr int kMaxStoredCardQuantity = 1000;

// A saved deck as read back from `local_decks`.
struct StoredDeck {
    std::int64_t deckId = 0;
    std::string deckName;
    std::string kingCardId;
    std::optional<std::string> castleCardId;  // none when the row holds null or an empty text
    std::optional<std::string> relicCardIds;  // the stored text, not decoded; none when null or empty
    DeckCardCounts cardCounts;
    std::optional<std::vector<std::string>> socketSlots;  // none when the row holds null or an empty text
    int totalCards = 0;
    bool isValid = false;
    std::string createdAt;
    std::string updatedAt;

    // Reads one row of `local_decks`. Throws JsonFormatError for deck contents or socket slots that are
    // not well-formed lists.
    static StoredDeck fromRow(const DbRow& row);
};

// Optional parts of a generic query. `where` and `orderBy` are program text with "?" placeholders; every
// outside value goes into `whereArgs` and is bound, never spliced into the SQL.
struct DbQuery {
    std::string where;
    std::vector<Json> whereArgs;
    std::string orderBy;
    std::optional<int> limit;
};

// Counts and size of the store, for the start-up summary.
struct DatabaseStats {
    std::string databaseName;
    int databaseVersion = 0;
    std::int64_t databaseSizeBytes = 0;
    std::string databaseSizeMb;  // two decimals
    std::int64_t playerCount = 0;
    std::int64_t deckCount = 0;
    std::int64_t cardCount = 0;
    std::int64_t matchCount = 0;
    std::int64_t storyChapterCount = 0;
};

// The parts of the store that fail apart from each other: a damaged page or a missing table of one leaves
// the others readable and writable.
enum class StorePart { decks, cards, story };

// The current local time as ISO-8601 text with microseconds and no zone ("2025-03-01T18:04:05.123456").
std::string localIsoTimestamp();

// The single access point to the local SQLite store ("quorvane.db", schema version 5, built and upgraded by
// five numbered migration scripts). The store is opened on first use and stays open for the process.
// When another running copy of the client holds the store, this run works on its own fallback file
// "quorvane_<pid>.db" instead; a later run that gets the store removes fallback files nobody uses.
//
// All calls are synchronous and run on the calling (user-interface) thread: the store is a local file and
// its queries are small. Failures throw `DatabaseError` (or `JsonFormatError` for a malformed deck row).
class DatabaseHelper {
public:
    static constexpr int kSchemaVersion = 5;
    static constexpr std::string_view kDatabaseFileName = "quorvane.db";

    // Migration scripts in the order they run: migration N is entry N - 1.
    static const std::vector<std::string>& migrationAssets();

    // The process-wide store, over the folder set up by `initializeDatabaseFactory`. It is closed when the
    // Qt application object is destroyed.
    static DatabaseHelper& instance();
    // Tests: closes the process-wide store and forgets the factory set-up, so the next test starts clean.
    static void resetForTests();

    // Once per process: checks the SQLite driver and fixes the databases folder
    // (<local app data>/Quorvane/databases). Later calls do nothing.
    static void initializeDatabaseFactory();
    // The folder fixed by `initializeDatabaseFactory`; throws when the factory is not set up.
    static std::filesystem::path factoryDatabasesFolder();

    // A store over the factory's folder (`instance()` is one), or over `databasesFolder` (tests, tools).
    DatabaseHelper();
    explicit DatabaseHelper(std::filesystem::path databasesFolder);
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper&) = delete;
    DatabaseHelper& operator=(const DatabaseHelper&) = delete;

    // The open connection; opens (creating or migrating) the store on first use.
    QSqlDatabase database();
    // The file this run works on: the primary file, or this run's fallback file. Empty before the open.
    const std::filesystem::path& openedFile() const { return openedFile_; }
    bool usesFallback() const { return usesFallback_; }
    // For the player while this run works on its fallback file: what it saves there is deleted by the next
    // run that gets the store. None while the store itself is in use.
    static constexpr std::string_view kFallbackNotice =
        "Another copy of Quorvane is using your saved data. Decks and progress saved in this window "
        "will not be kept after it closes.";
    std::optional<std::string> fallbackNotice() const;
    // For the player once saved data proved unreadable, or while the store is open read-only: what could
    // not be read (the whole file, or its saved decks, stored cards or story progress), where the file lies
    // and that it was left as it is, what cannot be saved and what still works. None while all reads fine.
    std::optional<std::string> storeNotice() const;
    // Callers hand over the failures of their reads and writes of one part. One that shows the part damaged
    // (a damaged page, a missing table or column, contents that do not read) is remembered for the notice;
    // one that shows the whole file unreadable (an open that fails other than on a lock always does) for
    // the whole store. Other failures (a full disk, say) are not remembered.
    void noteFailure(const std::exception& error, StorePart part);
    // Reads each part's tables whole (at start-up, once the store is open) and notes the parts that fail.
    void checkParts();
    // True once the part, or the whole store, proved unreadable.
    bool isDamaged(StorePart part) const;
    // A store written by a newer client (its schema version above kSchemaVersion) is opened read-only and
    // never written: its data may not mean to this client what it means to the newer one. Every write then
    // fails with a DatabaseError.
    bool isReadOnly() const { return newerSchema_.has_value(); }

    // Card rows (`local_card_definitions`).
    std::optional<DbRow> getCardById(std::string_view cardId);
    bool containsCard(std::string_view cardId);
    std::vector<DbRow> getAllCards();  // available rows by card name
    std::int64_t getCardCount();       // available rows
    int deleteAllCards();

    // Generic row operations. `table` must be one of the store's tables and the keys of `values` plain
    // column names; values are bound. `insert` replaces a row that conflicts with the new one.
    std::int64_t insert(std::string_view table, const DbRow& values);
    std::vector<DbRow> query(std::string_view table, const DbQuery& options);
    // (An overload, not a default argument: clang would need the whole JSON header for that here.)
    std::vector<DbRow> query(std::string_view table);
    // Updates the `local_player` rows whose player_id is `playerId`; returns the number changed.
    int update(const DbRow& values, std::string_view playerId);

    // Runs `work` in one transaction: committed when it returns, rolled back when it throws.
    void runInTransaction(const std::function<void()>& work);

    // Decks (`local_decks`). A deck is valid with 60 to 100 cards. Saving under an existing name overwrites
    // that deck, keeping its id and creation time.
    std::int64_t saveDeck(const DeckCardCounts& cardCounts, const std::optional<std::string>& castleCardId,
                          std::string_view deckName, std::string_view kingCardId,
                          const std::optional<std::string>& relicCardIds, const std::vector<std::string>& socketSlots);
    std::optional<StoredDeck> loadDeck(std::string_view deckName);
    std::optional<StoredDeck> loadDeckById(std::int64_t deckId);
    std::vector<DbRow> getAllDecks();  // unparsed rows, most recently changed first
    int deleteDeck(std::string_view deckName);

    // The local player row.
    void upsertLocalPlayer(const DbRow& values);
    std::optional<DbRow> getLocalPlayer();

    // The names of the store's tables, sorted.
    std::vector<std::string> listTables();
    // Size and existence of the primary file (also while this run uses a fallback file).
    std::int64_t getDatabaseSize();
    bool databaseExists();
    DatabaseStats getDatabaseStats();

private:
    std::filesystem::path databasesFolder() const;
    void open();
    void openFile(const std::filesystem::path& file);
    void closeConnection();
    void migrate(QSqlDatabase& db);
    void runMigration(QSqlDatabase& db, int number);
    void removeUnusedFallbackFiles(const std::filesystem::path& folder);
    std::int64_t countRows(std::string_view table);
    std::optional<StoredDeck> loadDeckWhere(const char* where, const Json& argument);
    void requireWritable() const;
    std::filesystem::path shownFile() const;

    std::optional<std::filesystem::path> folder_;  // none: the factory's folder
    QString connectionName_;
    std::filesystem::path openedFile_;
    bool usesFallback_ = false;
    bool unreadable_ = false;  // the whole file
    std::set<StorePart> damaged_;
    std::optional<int> newerSchema_;  // the stored schema version of a store opened read-only
    bool open_ = false;
    std::shared_ptr<DatabaseFileLock> lock_;  // shared by the helpers of this process on one file
};

}  // namespace quorvane
