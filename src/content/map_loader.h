#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "foundation/json.h"

namespace quorvane {

class AssetBundle;

// The board map "assets/maps/default_pvp.json", read once at start-up. Every match built afterwards takes
// its board from this document, or from the built-in layout when no usable map was loaded.
class MapLoader {
public:
    static constexpr std::string_view kMapName = "default_pvp";

    MapLoader();
    ~MapLoader();
    MapLoader(const MapLoader&) = delete;
    MapLoader& operator=(const MapLoader&) = delete;

    // The process-wide registry.
    static MapLoader& instance();

    // "assets/maps/default_pvp.json"
    static std::string assetPath();

    // Reads and checks the map of the program's asset bundle. Runs once: later calls do nothing. A
    // missing, unreadable or malformed map is reported and leaves mapData() empty, so that matches use
    // the built-in board instead of failing to start.
    void initialize();
    void initialize(const AssetBundle& bundle);
    bool isLoaded() const { return loaded_; }

    // The decoded map document, or null when none was loaded.
    const Json* mapData() const { return mapData_.get(); }

    // Back to the unloaded state (tests).
    void reset();

private:
    std::unique_ptr<Json> mapData_;
    bool loaded_ = false;
};

}  // namespace quorvane
