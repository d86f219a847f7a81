#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "build_paths.h"
#include "content/database_helper.h"
#include "content/database_statement_splitter.h"
#include "foundation/app_paths.h"
#include "foundation/asset_bundle.h"
#include "foundation/log.h"
#include "foundation/preference_store.h"

namespace quorvane::testing {

// Overwrites the first page of `table` in the store `file` (not open elsewhere) with bytes that are no
// page, as a failing disk might: reading the table then fails with "database disk image is malformed".
inline void damageTable(const std::filesystem::path& file, const std::string& table) {
    const QString name = QStringLiteral("store_fixture_damage");
    qint64 rootPage = 0;
    qint64 pageSize = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromStdString(file.string()));
        ASSERT_TRUE(db.open());
        QSqlQuery root(db);
        ASSERT_TRUE(root.exec(QString::fromStdString(
            "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'")));
        ASSERT_TRUE(root.next()) << table;
        rootPage = root.value(0).toLongLong();
        QSqlQuery size(db);
        ASSERT_TRUE(size.exec(QStringLiteral("PRAGMA page_size")) && size.next());
        pageSize = size.value(0).toLongLong();
        root.finish();
        size.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    std::fstream store(file, std::ios::in | std::ios::out | std::ios::binary);
    store.seekp((rootPage - 1) * pageSize);
    store << std::string(static_cast<std::size_t>(pageSize), '\xA5');
    ASSERT_TRUE(store.good());
}

// A temporary world for store tests: an asset folder holding the real migration scripts (and whatever a
// test adds), a local app-data folder, a preference file, and captured log lines.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        root_ = std::filesystem::path(temp_.path().toStdString());
        assetsRoot_ = root_ / "bundle";
        databasesFolder_ = root_ / "appdata" / "Quorvane" / "databases";
        std::filesystem::create_directories(assetsRoot_ / "assets" / "migrations");
        for (const auto& asset : DatabaseHelper::migrationAssets())
            std::filesystem::copy_file(std::filesystem::path(QUORVANE_SOURCE_ROOT) / asset, assetsRoot_ / asset);
        previousBundle_ = AssetBundle::setInstance(std::make_shared<AssetBundle>(assetsRoot_));
        AppPaths::setLocalAppDataOverride(root_ / "appdata");
        QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
        previousPreferences_ = PreferenceStore::setInstance(std::make_shared<MemoryPreferenceStore>());
        previousHook_ = Log::setCaptureHook([this](const std::string& line) { lines_.push_back(line); });
    }

    void TearDown() override {
        DatabaseHelper::resetForTests();
        Log::setCaptureHook(std::move(previousHook_));
        AssetBundle::setInstance(std::move(previousBundle_));
        AppPaths::setLocalAppDataOverride({});
        PreferenceStore::setInstance(std::move(previousPreferences_));
    }

    // Writes a file into the asset folder and rescans it.
    void writeAsset(const std::string& key, const std::string& text) {
        auto file = assetsRoot_ / key;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        reloadAssets();
    }

    void removeAsset(const std::string& key) {
        std::filesystem::remove(assetsRoot_ / key);
        reloadAssets();
    }

    void reloadAssets() { AssetBundle::setInstance(std::make_shared<AssetBundle>(assetsRoot_)); }

    std::filesystem::path primaryFile() const { return databasesFolder_ / "quorvane.db"; }

    // Runs an SQL script on `file` through a connection of its own (to build old stores, or to look inside).
    static void runScript(const std::filesystem::path& file, const std::string& script) {
        const QString name = QStringLiteral("store_fixture_script");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QString::fromStdString(file.string()));
            ASSERT_TRUE(db.open());
            for (const auto& statement : splitSqlStatements(script)) {
                QSqlQuery query(db);
                ASSERT_TRUE(query.exec(QString::fromStdString(statement)))
                    << query.lastError().text().toStdString() << " in " << statement;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // The first row of `statement` run on `file` through a connection of its own.
    static std::vector<QVariant> firstRow(const std::filesystem::path& file, const std::string& statement) {
        const QString name = QStringLiteral("store_fixture_probe");
        std::vector<QVariant> values;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QString::fromStdString(file.string()));
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(QString::fromStdString(statement))) << query.lastError().text().toStdString();
            if (query.next())
                for (int i = 0; i < query.record().count(); ++i)
                    values.push_back(query.value(i));
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return values;
    }

    static std::string readFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static int scalar(DatabaseHelper& store, const char* statement) {
        QSqlQuery query(store.database());
        EXPECT_TRUE(query.exec(QString::fromUtf8(statement))) << query.lastError().text().toStdString();
        return query.next() ? query.value(0).toInt() : -1;
    }

    bool logged(const std::string& line) const { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }

    std::vector<std::string> linesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& line : lines_)
            if (line.starts_with(prefix))
                found.push_back(line);
        return found;
    }

    QTemporaryDir temp_;
    std::filesystem::path root_;
    std::filesystem::path assetsRoot_;
    std::filesystem::path databasesFolder_;
    std::vector<std::string> lines_;

private:
    std::function<void(const std::string&)> previousHook_;
    std::shared_ptr<PreferenceStore> previousPreferences_;
    std::shared_ptr<AssetBundle> previousBundle_;
};

}  // namespace quorvane::testing
