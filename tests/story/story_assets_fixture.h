/*
 * Gives story tests a private asset folder and points the process-wide AssetBundle at it for the
 * length of one test. The episode and manifest helpers go through writeAsset, which writes the
 * file and installs a new bundle over the same folder, so assets can change midway through a test.
 * Set-up and tear-down both reset the loader service.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "foundation/asset_bundle.h"
#include "story/story_loader_service.h"
#include "story_log_capture.h"

namespace quorvane::testing {

// A temporary asset folder installed as the process-wide bundle, a fresh story loader, captured log lines.
class StoryAssetsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        root_ = std::filesystem::path(temp_.path().toStdString());
        std::filesystem::create_directories(root_ / "assets" / "story" / "episodes");
        // Only this call keeps the bundle that setInstance returns, so previousBundle_ still names
        // the one from before the test after later writes.
        previousBundle_ = AssetBundle::setInstance(std::make_shared<AssetBundle>(root_));
        StoryLoaderService::resetForTests();
    }

    void TearDown() override {
        StoryLoaderService::resetForTests();
        AssetBundle::setInstance(std::move(previousBundle_));
    }

    void writeAsset(const std::string& key, const std::string& text) {
        auto file = root_ / key;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        AssetBundle::setInstance(std::make_shared<AssetBundle>(root_));
    }

    void removeAsset(const std::string& key) {
        std::filesystem::remove(root_ / key);
        AssetBundle::setInstance(std::make_shared<AssetBundle>(root_));
    }

    void writeEpisode(const std::string& id, int chapter, int order, const std::string& title = {}) {
        writeAsset(StoryLoaderService::episodeKey(id),
                   R"({"id": ")" + id + R"(", "title": ")" + (title.empty() ? id : title) + R"(", "chapter": )" +
                       std::to_string(chapter) + R"(, "order": )" + std::to_string(order) + "}");
    }

    // The text becomes the inside of a JSON array, so the quotes belong to it: "a", "b" gives
    // {"episodes": ["a", "b"]}.
    void writeManifest(const std::string& ids) {
        writeAsset(std::string(StoryLoaderService::kManifestKey), R"({"episodes": [)" + ids + "]}");
    }

    QTemporaryDir temp_;
    std::filesystem::path root_;
    LogCapture log_;

private:
    std::shared_ptr<AssetBundle> previousBundle_;
};

}  // namespace quorvane::testing
