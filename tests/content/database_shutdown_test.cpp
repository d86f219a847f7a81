/*
 * Checks that a process which still has the shared store open when it exits ends normally with
 * code 0. The parent test starts its own executable again as a child, hands it a temporary folder
 * through an environment variable and selects the disabled test by name. The child builds a bundle
 * there, saves one deck and returns without closing the store; the parent then judges the exit
 * status, the exit code and the printed summary.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "build_paths.h"
#include "content/database_helper.h"
#include "foundation/app_paths.h"
#include "foundation/asset_bundle.h"

namespace quorvane {
namespace {

constexpr const char* kRootVariable = "QUORVANE_SHUTDOWN_TEST_ROOT";

// Run only as the child process of the test below: opens the shared store, saves into it and leaves it
// open, so that the process ends the way the client does (the application object first, then statics).
TEST(DatabaseShutdownTest, DISABLED_SharedStoreLeftOpenUntilExit) {
    const char* root = std::getenv(kRootVariable);
    // A run without the variable stops here, before any folder is created or any path redirected.
    ASSERT_NE(root, nullptr);
    const std::filesystem::path folder(root);
    const std::filesystem::path bundle = folder / "bundle";
    std::filesystem::create_directories(bundle / "assets" / "migrations");
    for (const auto& asset : DatabaseHelper::migrationAssets())
        std::filesystem::copy_file(std::filesystem::path(QUORVANE_SOURCE_ROOT) / asset, bundle / asset);
    AssetBundle::setInstance(std::make_shared<AssetBundle>(bundle));
    AppPaths::setLocalAppDataOverride(folder / "appdata");

    DatabaseHelper::initializeDatabaseFactory();
    DatabaseHelper::instance().saveDeck({{"a", 60}}, std::nullopt, "Kept at exit", "hero", std::nullopt, {});
}

TEST(DatabaseShutdownTest, SharedStoreClosesCleanlyWhenTheClientQuits) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromUtf8(kRootVariable), folder.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DatabaseShutdownTest.DISABLED_SharedStoreLeftOpenUntilExit"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    // A child that hangs while closing fails here after two minutes instead of blocking the whole
    // run.
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    // Exit code 0 can also come from a filter that matches no test, so the summary has to show
    // that one test really ran.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace quorvane
