/*
 * Loads one JSON map from an asset bundle, proves that a board can be built from it and keeps the
 * decoded document for later readers. Both initialize() overloads share the loaded_ flag, which
 * records an attempt and not a success: it can be true while mapData_ is null.
 */
#include "content/map_loader.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "foundation/asset_bundle.h"
#include "foundation/log.h"
#include "model/board_layout.h"

namespace quorvane {
namespace {
constexpr std::string_view kMapLoader = "MapLoader";
}  // namespace

MapLoader::MapLoader() = default;
MapLoader::~MapLoader() = default;

MapLoader& MapLoader::instance() {
    static MapLoader loader;
    return loader;
}

std::string MapLoader::assetPath() {
    return "assets/maps/" + std::string(kMapName) + ".json";
}

void MapLoader::initialize() {
    if (loaded_)
        return;
    initialize(AssetBundle::instance());
}

void MapLoader::initialize(const AssetBundle& bundle) {
    if (loaded_)
        return;
    // Set before reading, so a failed load is not tried again until reset() clears the flag.
    loaded_ = true;
    try {
        const std::string path = assetPath();
        Json document = json::parse(bundle.readText(path), path);
        if (!document.is_object())
            throw JsonFormatError("", "the map must be a JSON object, not " + jsonKindName(document));
        // Build the board once here: a broken record would otherwise stop every match from starting.
        createBoardTilesFromMap(document);
        auto tiles = document.find("tiles");
        // Counted before the document is moved away below; a map without "tiles" counts as 0.
        const std::size_t count = tiles == document.end() ? 0 : tiles->size();
        mapData_ = std::make_unique<Json>(std::move(document));
        Log::line(kMapLoader, "Loaded map: " + std::string(kMapName) + " (" + std::to_string(count) + " tiles)");
    } catch (const std::exception& error) {
        // Leaves null as the one sign of failure that readers have to check.
        mapData_.reset();
        Log::line(kMapLoader, "Warning: Failed to load map \"" + std::string(kMapName) + "\": " + error.what());
        Log::line(kMapLoader, "Falling back to hardcoded board layout");
    }
}

void MapLoader::reset() {
    mapData_.reset();
    loaded_ = false;
}

}  // namespace quorvane
