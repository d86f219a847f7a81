/*
 * Turns JSON values into bound SQL arguments and result rows back into JSON, and checks the names
 * that cannot be bound. A statement goes through run(), which converts each argument with
 * toSqlValue(), and its live query can then go to readRows(), which converts each cell with
 * fromSqlValue(). Failures surface as DatabaseError. The two name checks are separate: run() does
 * not call them, so code that builds a statement from a table or column name has to do so first.
 */
#include "content/database_sql.h"

#include <algorithm>
#include <array>

#include <QSqlError>
#include <QSqlRecord>
#include <nlohmann/json.hpp>

namespace quorvane::sql {

// The match is exact and case-sensitive, so "Local_Decks" is refused. A table added to the store
// must be added here too, or requireStoreTable() rejects it.
bool isStoreTable(std::string_view table) {
    static constexpr std::array<std::string_view, 8> tables = {
        "local_card_definitions", "local_decks",    "local_player",        "story_state",
        "story_achievements",     "story_progress", "local_match_history", "card_collection"};
    return std::find(tables.begin(), tables.end(), table) != tables.end();
}

void requireStoreTable(std::string_view table) {
    if (!isStoreTable(table))
        throw DatabaseError("Not a table of the local store: " + std::string(table));
}

// Accepts ASCII letters, digits and underscores, with no digit first: "player_id" passes, while
// "2nd", "a b" and an empty name throw. The empty test must stay first, since front() on an empty
// view is undefined.
void requireColumnName(std::string_view column) {
    auto isWordStart = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    auto isWord = [&](char c) { return isWordStart(c) || (c >= '0' && c <= '9'); };
    if (column.empty() || !isWordStart(column.front()) || !std::all_of(column.begin(), column.end(), isWord))
        throw DatabaseError("Not a column name: \"" + std::string(column) + "\"");
}

// Booleans become 1 or 0, so they read back as integers. Arrays and objects throw; a caller must
// turn them into text first.
QVariant toSqlValue(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return QVariant();
        case Json::value_t::boolean:
            return QVariant(qlonglong(value.get<bool>() ? 1 : 0));
        case Json::value_t::number_integer:
            return QVariant(qlonglong(value.get<std::int64_t>()));
        case Json::value_t::number_unsigned: {
            auto number = value.get<std::uint64_t>();
            // SQLite integers are signed 64-bit, so a larger value is bound as a double and may
            // lose its last digits: 9223372036854775809 becomes 9223372036854775808.
            if (number > std::uint64_t(INT64_MAX))
                return QVariant(value.get<double>());
            return QVariant(qlonglong(number));
        }
        case Json::value_t::number_float:
            return QVariant(value.get<double>());
        case Json::value_t::string:
            return QVariant(QString::fromStdString(value.get<std::string>()));
        default:
            throw DatabaseError("A store value must be a number, text, boolean or null, not " + jsonKindName(value));
    }
}

Json fromSqlValue(const QVariant& value) {
    // Tested before the type, because a null can still carry a column type and would otherwise
    // turn into 0 or an empty text.
    if (value.isNull())
        return nullptr;
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return value.toLongLong();
        case QMetaType::Double:
            return value.toDouble();
        case QMetaType::Bool:
            return value.toBool() ? 1 : 0;
        case QMetaType::QByteArray:
            return value.toByteArray().toStdString();
        default:
            return value.toString().toStdString();
    }
}

QSqlQuery run(const QSqlDatabase& db, std::string_view statement) {
    return run(db, statement, {});
}

// Arguments fill the "?" placeholders by position, so their order must match the statement. The
// returned query is already executed and stands before its first row.
QSqlQuery run(const QSqlDatabase& db, std::string_view statement, const std::vector<Json>& arguments) {
    QSqlQuery query(db);
    // Has to be set before prepare(). It spares Qt from caching rows, but the result can then be
    // walked only once, from first to last.
    query.setForwardOnly(true);
    QString text = QString::fromUtf8(statement.data(), qsizetype(statement.size()));
    bool ok = query.prepare(text);
    if (ok) {
        for (const Json& argument : arguments)
            query.addBindValue(toSqlValue(argument));
        ok = query.exec();
    }
    if (!ok) {
        // Covers a failed prepare as well as a failed exec. The statement is quoted with its
        // placeholders, not with the argument values.
        throw DatabaseError(query.lastError().text().toStdString() + " (in: " + std::string(statement) + ")");
    }
    return query;
}

// Uses up the query. No rows gives an empty vector, and two result columns of the same name share
// one key, where the later one wins, so joins need aliases.
std::vector<DbRow> readRows(QSqlQuery& query) {
    std::vector<DbRow> rows;
    QSqlRecord record = query.record();
    std::vector<std::string> names;
    names.reserve(std::size_t(record.count()));
    for (int i = 0; i < record.count(); ++i)
        names.push_back(record.fieldName(i).toStdString());
    while (query.next()) {
        DbRow row = Json::object();
        for (int i = 0; i < int(names.size()); ++i)
            row[names[std::size_t(i)]] = fromSqlValue(query.value(i));
        rows.push_back(std::move(row));
    }
    // A step that failed (a damaged page met part way) ends the rows as the last row would: not a result.
    if (query.lastError().isValid())
        throw DatabaseError(query.lastError().text().toStdString());
    return rows;
}

}  // namespace quorvane::sql
