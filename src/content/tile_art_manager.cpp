/*
 * Indexes the bundle's tile pictures by folder and picks one for a board cell. initialize()
 * filters and groups the paths once, then sorts each group; the lookups only read that index.
 * Terrain and upgrade lookups differ in how they form the folder name and meet in pickVariant(),
 * which uses the cell's position instead of a random number. Without initialize() the index is
 * empty and the lookups return none.
 */
#include "content/tile_art_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>

#include "foundation/asset_bundle.h"
#include "foundation/log.h"

namespace quorvane {
namespace {

constexpr std::string_view kPrefix = "assets/tile_art/";
constexpr std::string_view kTileArtManager = "TileArtManager";

// Compares a lower-case copy, so "A.PNG" also counts. The unsigned char parameter matters because
// std::tolower is undefined for negative values other than EOF.
bool isPicture(std::string_view path) {
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view extension : {".png", ".jpg", ".jpeg", ".webp"})
        if (lower.ends_with(extension))
            return true;
    return false;
}

// "assets/tile_art/<folder>/...": the folder, or none when the path has fewer than four parts.
std::optional<std::string> folderOf(std::string_view path) {
    // "assets/tile_art/stone_floor/a.png" splits into four parts and gives "stone_floor";
    // "assets/tile_art/a.png" has only three and gives none.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    if (parts.size() < 4)
        return std::nullopt;
    // Deeper files count for the same folder, since the third part is taken however many follow.
    return std::string(parts[2]);
}

}  // namespace

TileArtManager& TileArtManager::instance() {
    static TileArtManager manager;
    return manager;
}

void TileArtManager::initialize() {
    if (initialized_)
        return;
    initialize(AssetBundle::instance());
}

void TileArtManager::initialize(const AssetBundle& bundle) {
    if (initialized_)
        return;
    try {
        std::size_t total = 0;
        for (const std::string& path : bundle.list(kPrefix)) {
            if (!path.starts_with(kPrefix) || !isPicture(path))
                continue;
            auto folder = folderOf(path);
            if (!folder)
                continue;
            // The entry is created with its first picture, so a folder without pictures never
            // appears in the index.
            artVariants_[*folder].push_back(path);
            ++total;
        }
        // Sorting makes a cell's variant independent of the order in which the bundle lists its
        // files. The map's iterators expose the value as const through ->second, hence value().
        for (auto it = artVariants_.begin(); it != artVariants_.end(); ++it)
            std::sort(it.value().begin(), it.value().end());
        initialized_ = true;
        Log::line(kTileArtManager, "Initialized: " + std::to_string(artVariants_.size()) + " tile types, " +
                                       std::to_string(total) + " total variants");
    } catch (const std::exception& error) {
        Log::line(kTileArtManager, std::string("Warning: Failed to initialize tile art: ") + error.what());
        initialized_ = true;
    }
}

void TileArtManager::reset() {
    artVariants_.clear();
    initialized_ = false;
}

std::string_view TileArtManager::folderFor(TileType type) {
    // Folders are named like the terrains in board maps, looked up by the terrain's declaration index.
    return tileTypeMapName(type);
}

int TileArtManager::deterministicIndex(int row, int col, int count) {
    if (count <= 0)
        return 0;
    // Row 2, column 3 with 4 variants: 62 + 51 = 113, and 113 % 4 = 1. The 64-bit sum cannot
    // overflow for int coordinates.
    std::int64_t seed = static_cast<std::int64_t>(row) * 31 + static_cast<std::int64_t>(col) * 17;
    std::int64_t index = seed % count;
    // The remainder takes the sign of the seed: row -1, column 0, count 4 gives -31 % 4 = -3,
    // which becomes 1.
    return static_cast<int>(index < 0 ? index + count : index);
}

std::optional<std::string> TileArtManager::pickVariant(const std::string& folder, Position position) const {
    auto found = artVariants_.find(folder);
    if (found == artVariants_.end() || found->second.empty())
        return std::nullopt;
    const auto& variants = found->second;
    return variants[deterministicIndex(position.row, position.col, static_cast<int>(variants.size()))];
}

std::optional<std::string> TileArtManager::getBaseArtPath(TileType type, Position position,
                                                          std::optional<std::string_view> preferredFileName) const {
    const std::string folder(folderFor(type));
    auto found = artVariants_.find(folder);
    if (found == artVariants_.end() || found->second.empty())
        return std::nullopt;
    if (preferredFileName) {
        // Matched as a whole path and case-sensitively; a name that is not in the index falls
        // through to the cell's own variant.
        std::string preferred = std::string(kPrefix) + folder + "/" + std::string(*preferredFileName);
        const auto& variants = found->second;
        if (std::find(variants.begin(), variants.end(), preferred) != variants.end())
            return preferred;
    }
    return pickVariant(folder, position);
}

std::optional<std::string> TileArtManager::getUpgradeArtPath(const TileUpgrade& upgrade, Position position) const {
    return pickVariant("upgrade_" + upgrade.type, position);
}

}  // namespace quorvane
