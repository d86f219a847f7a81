/*
 * Keeps the client's local SQLite store: opens and migrates the file on first use and offers
 * generic row access, with the card queries built on it. Data calls go through database(), which
 * hands out the Qt connection registered under the helper's own name. Opening locks the file, then
 * migrates it or, for a newer schema, reopens it read-only; a file that is taken sends the run to
 * a fallback file of its own. Helpers without their own folder need initializeDatabaseFactory()
 * first, and writers check requireWritable() once the store is open.
 */
#include "content/database_helper.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <system_error>

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <nlohmann/json.hpp>

#include "content/database_sql.h"
#include "content/database_statement_splitter.h"
#include "foundation/app_paths.h"
#include "foundation/asset_bundle.h"
#include "foundation/log.h"

namespace quorvane {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDatabaseHelper = "DatabaseHelper";
constexpr std::string_view kFallbackPrefix = "quorvane_";
constexpr std::string_view kFallbackSuffix = ".db";

// The folder has meaning only while initialized is true; factoryDatabasesFolder() refuses to
// return it before.
struct FactoryState {
    bool initialized = false;
    fs::path folder;
};

FactoryState& factory() {
    static FactoryState state;
    return state;
}

std::unique_ptr<DatabaseHelper>& sharedHelper() {
    static std::unique_ptr<DatabaseHelper> helper;
    return helper;
}

// The shared store is closed while Qt's connection registry and SQL drivers still exist: when the
// application object goes (a normal quit). Left to the static's destructor it would close after them.
void closeSharedHelper() {
    sharedHelper().reset();
}

// Qt replaces a connection when a second one is added under the same name, so each helper gets its
// own: "quorvane_store_1", then "quorvane_store_2".
QString nextConnectionName() {
    static int counter = 0;
    return QStringLiteral("quorvane_store_%1").arg(++counter);
}

// Only names the store gives its own fallback files: "quorvane_" + digits + ".db".
bool isFallbackFileName(std::string_view name) {
    if (!name.starts_with(kFallbackPrefix) || !name.ends_with(kFallbackSuffix))
        return false;
    // The prefix ends in "_" and the suffix starts with ".", so the two cannot overlap and
    // remove_suffix always has enough text. "quorvane_4711.db" leaves "4711" and is accepted;
    // "quorvane_.db" leaves nothing and is refused.
    std::string_view digits = name.substr(kFallbackPrefix.size());
    digits.remove_suffix(kFallbackSuffix.size());
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id keeps copies running at the same time on separate files. The name must stay
// within what isFallbackFileName accepts, or the clean-up will not find the file.
std::string fallbackFileName() {
    qint64 pid = QCoreApplication::applicationPid();
    if (pid <= 0)
        pid = QDateTime::currentMSecsSinceEpoch() % 100000;
    return std::string(kFallbackPrefix) + std::to_string(pid) + std::string(kFallbackSuffix);
}

// The errors that mean "someone else has the store" (or it cannot be opened at all): this run then works on
// its own fallback file.
bool isLockedError(std::string_view text) {
    // Code 14 is SQLite's "cannot open" result. lockStoreFile words its "in use" error with the
    // first of these texts on purpose, so changing either side stops open() from switching to the
    // fallback.
    return text.find("unable to open database file") != std::string_view::npos ||
           text.find("code 14") != std::string_view::npos;
}

std::string sqlErrorText(const QSqlError& error) {
    return error.text().toStdString();
}

// A new or empty file reports 0, which migrate() takes as "create everything". The query is
// finished so that no statement stays active when a transaction or a close follows.
int schemaVersion(QSqlDatabase& db) {
    QSqlQuery query = sql::run(db, "PRAGMA user_version");
    const int version = query.next() ? query.value(0).toInt() : 0;
    query.finish();
    return version;
}

// The store files this process holds locked. A second helper of this process on the same file shares the
// lock: only other processes count as "another running copy".
std::map<fs::path, std::weak_ptr<DatabaseFileLock>>& heldLocks() {
    // Weak pointers let the last helper using a file release its lock; the map alone does not keep
    // it held.
    static std::map<fs::path, std::weak_ptr<DatabaseFileLock>> locks;
    return locks;
}

std::shared_ptr<DatabaseFileLock> lockStoreFile(const fs::path& file) {
    std::error_code error;
    // Different spellings of one path must give the same key. Otherwise a second helper would try
    // a second flock, which conflicts even within one process, and would see its own process as
    // another copy.
    fs::path key = fs::weakly_canonical(file, error);
    if (error)
        key = file;
    auto& locks = heldLocks();
    if (auto it = locks.find(key); it != locks.end()) {
        if (auto shared = it->second.lock())
            return shared;
        // The entry outlived its lock, so the file has to be locked afresh.
        locks.erase(it);
    }
    std::optional<DatabaseFileLock> lock;
    switch (DatabaseFileLock::tryAcquire(file, lock)) {
        case DatabaseFileLock::Outcome::heldElsewhere:
            throw DatabaseError("unable to open database file: " + file.string() +
                                " is in use by another running copy of the client");
        case DatabaseFileLock::Outcome::unavailable:
            return nullptr;  // SQLite reports the actual problem
        case DatabaseFileLock::Outcome::acquired:
            break;
    }
    auto shared = std::make_shared<DatabaseFileLock>(std::move(*lock));
    locks[key] = shared;
    return shared;
}

}  // namespace

std::string localIsoTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now().time_since_epoch();
    auto micros = duration_cast<microseconds>(now).count();
    // Seconds and fraction come from the same clock reading, so they cannot disagree around a
    // change of second. A remainder of 45 microseconds is printed as ".000045", which keeps the
    // text at a fixed width.
    QDateTime local = QDateTime::fromMSecsSinceEpoch(micros / 1000);
    char fraction[24];
    std::snprintf(fraction, sizeof fraction, ".%06lld", static_cast<long long>(micros % 1000000));
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString() + fraction;
}

// The position is the version: entry 0 is migration 1. New scripts go at the end, together with a
// higher kSchemaVersion, since stored files remember how many they have run.
const std::vector<std::string>& DatabaseHelper::migrationAssets() {
    static const std::vector<std::string> assets = {
        "assets/migrations/001_initial_schema.sql",   "assets/migrations/002_add_socket_slots.sql",
        "assets/migrations/003_story_state.sql",      "assets/migrations/004_fix_deck_schema.sql",
        "assets/migrations/005_add_relic_column.sql",
    };
    return assets;
}

// ---- process-wide service ---------------------------------------------------------------------------

DatabaseHelper& DatabaseHelper::instance() {
    auto& helper = sharedHelper();
    if (!helper) {
        helper = std::make_unique<DatabaseHelper>();
        if (QCoreApplication::instance()) {
            // Removing before adding keeps the routine registered once when the helper is built
            // again after a reset.
            qRemovePostRoutine(closeSharedHelper);
            qAddPostRoutine(closeSharedHelper);
        }
    }
    return *helper;
}

// The helper goes first, closing its connection. Afterwards the factory must be initialised again
// before a helper without its own folder can open.
void DatabaseHelper::resetForTests() {
    sharedHelper().reset();
    factory() = FactoryState{};
}

void DatabaseHelper::initializeDatabaseFactory() {
    auto& state = factory();
    if (state.initialized)
        return;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw DatabaseError("The Qt SQLite driver (QSQLITE) is not installed");
    state.folder = AppPaths::localAppDataDir() / "Quorvane" / "databases";
    // Set only after the driver check and the folder lookup, so a call that threw can be repeated.
    state.initialized = true;
    Log::line(kDatabaseHelper, "Database factory: Qt SQL with the QSQLITE driver");
    Log::line(kDatabaseHelper, "Database directory: " + state.folder.string());
}

fs::path DatabaseHelper::factoryDatabasesFolder() {
    if (!factory().initialized)
        throw DatabaseError("The database factory is not set up: call DatabaseHelper::initializeDatabaseFactory()");
    return factory().folder;
}

// Touches neither folder nor file, so a helper may be created before the factory is initialised;
// the folder is asked for at the first access.
DatabaseHelper::DatabaseHelper() : connectionName_(nextConnectionName()) {}

DatabaseHelper::DatabaseHelper(fs::path databasesFolder)
    : folder_(std::move(databasesFolder)), connectionName_(nextConnectionName()) {}

DatabaseHelper::~DatabaseHelper() {
    closeConnection();
}

std::optional<std::string> DatabaseHelper::fallbackNotice() const {
    if (!usesFallback_)
        return std::nullopt;
    return std::string(kFallbackNotice);
}

fs::path DatabaseHelper::databasesFolder() const {
    return folder_ ? *folder_ : factoryDatabasesFolder();
}

// ---- opening ----------------------------------------------------------------------------------------

QSqlDatabase DatabaseHelper::database() {
    if (!open_) {
        databasesFolder();  // without a databases folder nothing is read: that failure is no damage
        try {
            open();
        } catch (const std::exception&) {
            // The store could be neither opened nor migrated: whatever is in the file is left as it is.
            unreadable_ = true;
            throw;
        }
    }
    // The false tells Qt not to open the connection by itself; opening belongs to open(), which
    // also locks and migrates.
    return QSqlDatabase::database(connectionName_, false);
}

// Tries the primary file and moves to this process's fallback only for the errors isLockedError
// knows. Others, such as a failed migration script, reach the caller, so a damaged store is not
// quietly swapped for an empty one.
void DatabaseHelper::open() {
    fs::path folder = databasesFolder();
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        fs::create_directories(folder, error);
        if (error)
            throw DatabaseError("Cannot create the database folder " + folder.string() + ": " + error.message());
        Log::line(kDatabaseHelper, "Created database directory: " + folder.string());
    }
    fs::path primary = folder / kDatabaseFileName;
    Log::line(kDatabaseHelper, "Initializing database at: " + primary.string());
    try {
        openFile(primary);
        usesFallback_ = false;
    } catch (const DatabaseError& failure) {
        if (!isLockedError(failure.what()))
            throw;
        fs::path fallback = folder / fallbackFileName();
        Log::line(kDatabaseHelper, "Primary database locked, using fallback: " + fallback.string());
        openFile(fallback);
        usesFallback_ = true;
        return;
    }
    // Reached only when the primary file opened, so this run is not working on a fallback itself.
    // Fallback files are deleted without copying their rows into the primary store.
    removeUnusedFallbackFiles(folder);
}

void DatabaseHelper::openFile(const fs::path& file) {
    // Taken before SQLite touches the file, and held by this local until everything below has
    // worked, so a failure releases it. Locking creates a missing file, which SQLite then treats
    // as an empty database of version 0. A null lock means opening goes on without one.
    std::shared_ptr<DatabaseFileLock> lock = lockStoreFile(file);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(QString::fromStdString(file.string()));
    try {
        if (!db.open())
            throw DatabaseError(sqlErrorText(db.lastError()));
        const int stored = schemaVersion(db);
        if (stored > kSchemaVersion) {
            // Written by a newer client: read as it is, never written, its version never lowered.
            db.close();
            // Connect options take effect only when a connection is opened, hence the close before
            // and the second open after.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!db.open())
                throw DatabaseError(sqlErrorText(db.lastError()));
            newerSchema_ = stored;
            Log::line(kDatabaseHelper, "Database version " + std::to_string(stored) + " is newer than this client's (" +
                                           std::to_string(kSchemaVersion) + "): opened read-only");
        } else {
            migrate(db);
        }
        Log::line(kDatabaseHelper, "Database opened");
        // SQLite keeps this setting per connection, so it is needed at every open. It comes after
        // migrate(), so the migration scripts run before it is switched on.
        sql::run(db, "PRAGMA foreign_keys = ON");
        QSqlQuery version = sql::run(db, "PRAGMA user_version");
        Log::line(kDatabaseHelper,
                  "Database version: " + std::to_string(version.next() ? version.value(0).toInt() : 0));
    } catch (...) {
        // Qt expects no handle to a connection to remain when it is removed, so this one is
        // emptied first. Removing the name lets a later attempt, such as the fallback file,
        // register it again.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
        throw;
    }
    // The members change only after every step has succeeded; a failed attempt leaves open_ false,
    // and the next database() call tries again.
    lock_ = std::move(lock);
    openedFile_ = file;
    open_ = true;
}

void DatabaseHelper::closeConnection() {
    if (QSqlDatabase::contains(connectionName_)) {
        {
            // The inner block ends the handle's life before removeDatabase below, which needs the
            // connection to be unused.
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
    }
    // Released after the connection has closed, so another copy cannot take the file while SQLite
    // still has it open here.
    lock_.reset();
    open_ = false;
}

// Applies what the file lacks, in order: a file at version 3 gets migration 4 and those after it
// up to kSchemaVersion. One already at kSchemaVersion is left untouched.
void DatabaseHelper::migrate(QSqlDatabase& db) {
    const int oldVersion = schemaVersion(db);
    if (oldVersion == 0) {
        Log::line(kDatabaseHelper, "Creating database (version " + std::to_string(kSchemaVersion) + ")");
        for (int number = 1; number <= kSchemaVersion; ++number)
            runMigration(db, number);
        Log::line(kDatabaseHelper, "Database created successfully");
    } else if (oldVersion < kSchemaVersion) {
        Log::line(kDatabaseHelper,
                  "Upgrading database from v" + std::to_string(oldVersion) + " to v" + std::to_string(kSchemaVersion));
        for (int number = oldVersion + 1; number <= kSchemaVersion; ++number)
            runMigration(db, number);
        Log::line(kDatabaseHelper, "Database upgraded successfully");
    }
}

// Runs one script in a transaction of its own, so either all its statements and the new version
// number are stored or none of them. Every failure inside, including an unreadable asset, leaves
// as a DatabaseError that names the migration.
void DatabaseHelper::runMigration(QSqlDatabase& db, int number) {
    const std::string& asset = migrationAssets().at(std::size_t(number - 1));
    Log::line(kDatabaseHelper, "Running migration " + std::to_string(number) + ": " + asset);
    try {
        std::string script = AssetBundle::instance().readText(asset);
        if (!db.transaction())
            throw DatabaseError(sqlErrorText(db.lastError()));
        try {
            for (const std::string& statement : splitSqlStatements(script)) {
                auto first = statement.find_first_not_of(" \t\r\n");
                // The blank test must come first: with npos as the start position, compare would
                // throw.
                if (first == std::string::npos || statement.compare(first, 2, "--") == 0)
                    continue;
                sql::run(db, statement);
            }
            // The version moves with the migration, so a failed later step keeps the earlier ones.
            sql::run(db, "PRAGMA user_version = " + std::to_string(number));
            if (!db.commit())
                throw DatabaseError(sqlErrorText(db.lastError()));
        } catch (...) {
            db.rollback();
            throw;
        }
    } catch (const std::exception& error) {
        Log::line(kDatabaseHelper, "ERROR: Migration " + std::to_string(number) + " failed: " + error.what());
        throw DatabaseError("Migration " + std::to_string(number) + " failed: " + error.what());
    }
    Log::line(kDatabaseHelper, "Migration " + std::to_string(number) + " completed successfully");
}

void DatabaseHelper::removeUnusedFallbackFiles(const fs::path& folder) {
    try {
        // The throwing overloads are used because the surrounding catch turns a failure into a log
        // line; a failed clean-up must not stop a store that is already open.
        if (!fs::is_directory(folder))
            return;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || !isFallbackFileName(name))
                continue;
            // A fallback file that another running copy still works on stays.
            if (DatabaseFileLock::removeIfUnused(entry.path()))
                Log::line(kDatabaseHelper, "Cleaned up fallback database: " + name);
        }
    } catch (const std::exception& error) {
        Log::line(kDatabaseHelper, std::string("Fallback cleanup error (non-fatal): ") + error.what());
    }
}

// ---- transactions and generic rows ------------------------------------------------------------------

void DatabaseHelper::requireWritable() const {
    // newerSchema_ is set while the file is being opened, so this check says something only after
    // database() has been called; writers call the two in that order.
    if (newerSchema_)
        throw DatabaseError("The store was written by a newer client (schema version " + std::to_string(*newerSchema_) +
                            ") and is open read-only");
}

// Commits when work returns and rolls back when it throws, passing the exception on. Calls cannot
// be nested: SQLite refuses to begin a transaction inside another, so an inner call throws.
void DatabaseHelper::runInTransaction(const std::function<void()>& work) {
    QSqlDatabase db = database();
    requireWritable();
    if (!db.transaction())
        throw DatabaseError(sqlErrorText(db.lastError()));
    try {
        work();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        // Read before the rollback, which could replace the connection's last error.
        std::string text = sqlErrorText(db.lastError());
        db.rollback();
        throw DatabaseError(text);
    }
}

// A row with the same key is replaced as a whole, so columns missing from values do not keep their
// old contents. Table and column names cannot be bound as parameters and become part of the SQL
// text, which is why both are checked first; the values are bound.
std::int64_t DatabaseHelper::insert(std::string_view table, const DbRow& values) {
    sql::requireStoreTable(table);
    if (!values.is_object() || values.empty())
        throw DatabaseError("An inserted row needs at least one column");
    database();
    requireWritable();
    std::string columns;
    std::string marks;
    std::vector<Json> arguments;
    arguments.reserve(values.size());
    for (const auto& [column, value] : values.items()) {
        sql::requireColumnName(column);
        if (!arguments.empty()) {
            columns += ", ";
            marks += ", ";
        }
        columns += column;
        marks += '?';
        arguments.push_back(value);
    }
    QSqlQuery query = sql::run(
        database(), "INSERT OR REPLACE INTO " + std::string(table) + " (" + columns + ") VALUES (" + marks + ")",
        arguments);
    return query.lastInsertId().toLongLong();
}

std::vector<DbRow> DatabaseHelper::query(std::string_view table) {
    return query(table, DbQuery{});
}

// The where and orderBy texts enter the statement unchecked, so they must be fixed text from the
// caller; variable values belong in whereArgs, in the order of the placeholders. Without a limit
// all matching rows are read into memory.
std::vector<DbRow> DatabaseHelper::query(std::string_view table, const DbQuery& options) {
    sql::requireStoreTable(table);
    std::string statement = "SELECT * FROM " + std::string(table);
    if (!options.where.empty())
        statement += " WHERE " + options.where;
    if (!options.orderBy.empty())
        statement += " ORDER BY " + options.orderBy;
    if (options.limit)
        statement += " LIMIT " + std::to_string(*options.limit);
    QSqlQuery query = sql::run(database(), statement, options.whereArgs);
    return sql::readRows(query);
}

// Writes only to local_player, whatever the row holds, and returns 0 when no player has that id.
int DatabaseHelper::update(const DbRow& values, std::string_view playerId) {
    if (!values.is_object() || values.empty())
        throw DatabaseError("An update needs at least one column");
    database();
    requireWritable();
    std::string assignments;
    std::vector<Json> arguments;
    for (const auto& [column, value] : values.items()) {
        sql::requireColumnName(column);
        if (!arguments.empty())
            assignments += ", ";
        assignments += column + " = ?";
        arguments.push_back(value);
    }
    // Added last because the WHERE placeholder follows those of the assignments.
    arguments.emplace_back(std::string(playerId));
    QSqlQuery query =
        sql::run(database(), "UPDATE local_player SET " + assignments + " WHERE player_id = ?", arguments);
    return query.numRowsAffected();
}

// ---- card rows --------------------------------------------------------------------------------------

std::optional<DbRow> DatabaseHelper::getCardById(std::string_view cardId) {
    // Looks at all stored cards, unlike getAllCards() and getCardCount(), which take only those
    // with is_available = 1. A card can therefore be found here and be missing from the list.
    auto rows = query("local_card_definitions", {"card_id = ?", {std::string(cardId)}, {}, 1});
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

// Asks for a constant and not the row, so an existence check does not read and convert all the
// card's columns. Unavailable cards count as present.
bool DatabaseHelper::containsCard(std::string_view cardId) {
    QSqlQuery query =
        sql::run(database(), "SELECT 1 FROM local_card_definitions WHERE card_id = ? LIMIT 1", {std::string(cardId)});
    return query.next();
}

std::vector<DbRow> DatabaseHelper::getAllCards() {
    return query("local_card_definitions", {"is_available = ?", {1}, "card_name ASC", std::nullopt});
}

std::int64_t DatabaseHelper::getCardCount() {
    QSqlQuery query = sql::run(database(), "SELECT COUNT(*) FROM local_card_definitions WHERE is_available = ?", {1});
    return query.next() ? query.value(0).toLongLong() : 0;
}

// Deletes unavailable cards too, so the result can be higher than getCardCount() gave just before.
int DatabaseHelper::deleteAllCards() {
    database();
    requireWritable();
    return sql::run(database(), "DELETE FROM local_card_definitions").numRowsAffected();
}

}  // namespace quorvane
