/*
 * Serves packaged files by key from one root folder. The constructor fills a sorted key list, from
 * a manifest or a folder scan, and all lookups and reads are decided by that list before the disk
 * is touched. A single process-wide bundle is located on first use and can be swapped.
 */
#include "foundation/asset_bundle.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <QCoreApplication>
#include <nlohmann/json.hpp>

#include "build_paths.h"
#include "foundation/json.h"
#include "foundation/log.h"

namespace quorvane {
namespace fs = std::filesystem;

AssetMissingError::AssetMissingError(const std::string& key)
    : std::runtime_error("Unable to load asset: \"" + key + "\""), key_(key) {}

namespace {

// Keys are taken relative to root, not to the assets folder, so they begin with "assets/" and use
// forward slashes on every platform.
std::vector<std::string> scanFolder(const fs::path& root) {
    std::vector<std::string> keys;
    std::error_code error;
    fs::path assets = root / "assets";
    if (!fs::is_directory(assets, error))
        return keys;
    // Stepping by hand with an error code avoids the exceptions a range-for could throw. A failed
    // step ends the scan and keeps the keys found so far.
    for (auto it = fs::recursive_directory_iterator(assets, error); !error && it != fs::end(it); it.increment(error)) {
        if (it->is_regular_file(error))
            keys.push_back(fs::relative(it->path(), root, error).generic_string());
    }
    return keys;
}

std::vector<std::string> readManifest(const fs::path& manifest) {
    std::ifstream in(manifest);
    if (!in)
        return {};
    // A manifest that fails to parse is logged and gives an empty list, so the bundle still gets
    // built but each later read throws AssetMissingError.
    try {
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return json::asStringList(json::parse(text, manifest.string()), manifest.string());
    } catch (const std::exception& error) {
        Log::line("AssetBundle", "Unreadable manifest " + manifest.string() + ": " + error.what());
        return {};
    }
}

std::shared_ptr<AssetBundle>& sharedInstance() {
    static std::shared_ptr<AssetBundle> bundle;
    return bundle;
}

std::shared_ptr<AssetBundle> locateProgramBundle() {
    fs::path exeDir;
    // Qt can only tell the executable's folder once an application object exists. Without one,
    // exeDir stays empty and the build's paths are used.
    if (QCoreApplication::instance())
        exeDir = QCoreApplication::applicationDirPath().toStdString();
    std::error_code error;
    if (!exeDir.empty() && fs::is_directory(exeDir / "assets", error)) {
        fs::path manifest = exeDir / "asset_manifest.json";
        // An empty path stands for a missing manifest and makes the constructor scan the folder.
        return std::make_shared<AssetBundle>(exeDir, fs::exists(manifest, error) ? manifest : fs::path());
    }
    fs::path manifest = QUORVANE_BUILD_ASSET_MANIFEST;
    return std::make_shared<AssetBundle>(QUORVANE_SOURCE_ROOT, fs::exists(manifest, error) ? manifest : fs::path());
}

}  // namespace

AssetBundle::AssetBundle(fs::path root, const fs::path& manifest) : root_(std::move(root)) {
    keys_ = manifest.empty() ? scanFolder(root_) : readManifest(manifest);
    // The binary searches in list and contains need sorted keys, and unique only drops duplicates
    // that are adjacent, so the sort must come first.
    std::sort(keys_.begin(), keys_.end());
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
}

AssetBundle& AssetBundle::instance() {
    auto& bundle = sharedInstance();
    // Also runs again after setInstance was given null. The returned reference lasts only as long
    // as something still holds that bundle.
    if (!bundle)
        bundle = locateProgramBundle();
    return *bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::setInstance(std::shared_ptr<AssetBundle> bundle) {
    auto previous = std::move(sharedInstance());
    sharedInstance() = std::move(bundle);
    return previous;
}

std::vector<std::string> AssetBundle::list(std::string_view prefix) const {
    std::vector<std::string> result;
    // In sorted order the keys sharing a prefix are adjacent, so the walk starts at the first key
    // not below the prefix and stops at the first mismatch. An empty prefix yields every key.
    auto first = std::lower_bound(keys_.begin(), keys_.end(), prefix);
    for (auto it = first; it != keys_.end() && std::string_view(*it).substr(0, prefix.size()) == prefix; ++it)
        result.push_back(*it);
    return result;
}

bool AssetBundle::contains(std::string_view key) const {
    return std::binary_search(keys_.begin(), keys_.end(), key);
}

fs::path AssetBundle::filePath(std::string_view key) const {
    // A file that exists on disk but is not in the key list counts as missing.
    if (!contains(key))
        throw AssetMissingError(std::string(key));
    return root_ / fs::path(std::string(key));
}

std::string AssetBundle::readText(std::string_view key) const {
    // Binary mode keeps line endings untouched, which readBytes relies on to return the file's
    // exact bytes.
    std::ifstream in(filePath(key), std::ios::binary);
    if (!in)
        throw AssetMissingError(std::string(key));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::byte> AssetBundle::readBytes(std::string_view key) const {
    std::string text = readText(key);
    std::vector<std::byte> bytes(text.size());
    std::transform(text.begin(), text.end(), bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

}  // namespace quorvane
