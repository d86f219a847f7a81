#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "content/database_helper.h"

// Small helpers shared by the store's source files: binding, running and reading statements.
namespace quorvane::sql {

// The store's tables; generic operations accept no other table name.
bool isStoreTable(std::string_view table);
void requireStoreTable(std::string_view table);
// A plain column name ([A-Za-z_][A-Za-z0-9_]*); anything else throws.
void requireColumnName(std::string_view column);

QVariant toSqlValue(const Json& value);
Json fromSqlValue(const QVariant& value);

// Prepares `statement`, binds `arguments` in order and runs it; throws DatabaseError naming the statement.
QSqlQuery run(const QSqlDatabase& db, std::string_view statement, const std::vector<Json>& arguments);
// (An overload, not a default argument: clang would need the whole JSON header for that here.)
QSqlQuery run(const QSqlDatabase& db, std::string_view statement);
// Every remaining row of an executed query; throws DatabaseError when a step fails part way.
std::vector<DbRow> readRows(QSqlQuery& query);

}  // namespace quorvane::sql
