// The store's table list, file size and counts.
#include <cstdio>
#include <system_error>

#include <QSqlQuery>
#include <nlohmann/json.hpp>

#include "content/database_helper.h"
#include "content/database_sql.h"

namespace quorvane {

std::vector<std::string> DatabaseHelper::listTables() {
    // sqlite_master also lists SQLite's internal tables, such as sqlite_sequence when it exists.
    QSqlQuery query = sql::run(database(), "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
    std::vector<std::string> names;
    while (query.next())
        names.push_back(query.value(0).toString().toStdString());
    return names;
}

std::int64_t DatabaseHelper::getDatabaseSize() {
    // With the error_code overload a missing or unreadable file gives 0 instead of an exception.
    std::error_code error;
    auto size = std::filesystem::file_size(databasesFolder() / kDatabaseFileName, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

bool DatabaseHelper::databaseExists() {
    std::error_code error;
    return std::filesystem::exists(databasesFolder() / kDatabaseFileName, error);
}

std::int64_t DatabaseHelper::countRows(std::string_view table) {
    // A table name cannot be bound as a statement argument, so it is joined into the text below;
    // this check has to come first.
    sql::requireStoreTable(table);
    QSqlQuery query = sql::run(database(), "SELECT COUNT(*) FROM " + std::string(table));
    return query.next() ? query.value(0).toLongLong() : 0;
}

DatabaseStats DatabaseHelper::getDatabaseStats() {
    DatabaseStats stats;
    stats.databaseName = std::string(kDatabaseFileName);
    stats.databaseVersion = kSchemaVersion;
    stats.databaseSizeBytes = getDatabaseSize();
    char megabytes[32];
    // 1048576 is 1024 * 1024, so 1572864 bytes become "1.50".
    std::snprintf(megabytes, sizeof megabytes, "%.2f", double(stats.databaseSizeBytes) / 1048576.0);
    stats.databaseSizeMb = megabytes;
    // Each count runs its own statement, and a failing one throws out of this method, so a caller
    // gets complete statistics or none.
    stats.playerCount = countRows("local_player");
    stats.deckCount = countRows("local_decks");
    stats.cardCount = countRows("local_card_definitions");
    stats.matchCount = countRows("local_match_history");
    stats.storyChapterCount = countRows("story_progress");
    return stats;
}

}  // namespace quorvane
