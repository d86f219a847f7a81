/*
 * Checks how DevCardSync, switched on by a marker file, loads card files from disk into a map from
 * card id to file text. The test fills a temporary tree with good, misplaced and malformed files,
 * then compares the cards kept and the lines logged.
 */
#include "content/dev_card_sync.h"

#include <fstream>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "foundation/log.h"

namespace quorvane {
namespace {

TEST(DevCardSync, ReadsDirectJsonFilesInFolderOrderAndSkipsTheRest) {
    QTemporaryDir dir;
    std::filesystem::path root = dir.path().toStdString();
    DevCardSync sync(root);
    EXPECT_FALSE(sync.enabled());
    std::ofstream(sync.markerFile()) << "";
    EXPECT_TRUE(sync.enabled());

    auto write = [&](const std::string& relative, const std::string& text) {
        auto file = root / "assets" / "cards" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    write("major_arcana/fool.json", R"({"id":"major_00_fool","name":"Fool"})");
    write("major_arcana/shared.json", R"({"id":"shared","from":"major"})");
    write("tokens/shared.json", R"({"id":"shared","from":"tokens"})");
    write("tokens/upper.JSON", R"({"id":"upper"})");
    write("tokens/nested/deep.json", R"({"id":"deep"})");
    write("minor_arcana/no_id.json", R"({"name":"nameless"})");
    write("minor_arcana/broken.json", R"({"id": )");

    std::vector<std::string> printed;
    // The hook refers to the local vector, so the previous hook is put back right after loading.
    auto previous = Log::setCaptureHook([&](const std::string& line) { printed.push_back(line); });
    auto cards = sync.loadCardJsonsFromDisk();
    Log::setCaptureHook(previous);

    // Seven files give two cards: upper.JSON, the nested file, the one without an id and the
    // broken one drop out, and the two shared files fall on one key.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards.at("shared"), R"({"id":"shared","from":"tokens"})");  // a later folder replaces the text
    EXPECT_TRUE(cards.contains("major_00_fool"));
    ASSERT_EQ(printed.size(), 1u);  // only the undecodable file is reported
    EXPECT_NE(printed[0].find("[DevSync] ERROR loading "), std::string::npos);
    EXPECT_NE(printed[0].find("broken.json"), std::string::npos);
}

}  // namespace
}  // namespace quorvane
