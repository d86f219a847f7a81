#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// A packaged asset that is not in the manifest or cannot be read.
class AssetMissingError : public std::runtime_error {
public:
    explicit AssetMissingError(const std::string& key);
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

// The packaged content, addressed by keys such as "assets/maps/default_pvp.json". The keys are listed by a
// manifest written at build time; a bundle made over a plain folder (tests, tools) lists the folder instead.
class AssetBundle {
public:
    // `root` is the folder that holds "assets/". With an empty manifest path the folder is scanned.
    explicit AssetBundle(std::filesystem::path root, const std::filesystem::path& manifest = {});

    // The bundle of the running program: an "assets" folder next to the executable (installed), else the
    // source tree's with the build's manifest (development).
    static AssetBundle& instance();
    // Replaces the process-wide bundle (tests); returns the previous one.
    static std::shared_ptr<AssetBundle> setInstance(std::shared_ptr<AssetBundle> bundle);

    const std::filesystem::path& root() const { return root_; }

    // Every key, sorted.
    const std::vector<std::string>& keys() const { return keys_; }
    // The keys that start with `prefix` ("assets/cards/"), sorted.
    std::vector<std::string> list(std::string_view prefix) const;
    bool contains(std::string_view key) const;

    std::string readText(std::string_view key) const;
    std::vector<std::byte> readBytes(std::string_view key) const;
    // The file behind a key, for loaders that open files themselves (images, sounds).
    std::filesystem::path filePath(std::string_view key) const;

private:
    std::filesystem::path root_;
    std::vector<std::string> keys_;
};

}  // namespace quorvane
