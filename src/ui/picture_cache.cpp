/*
 * Looks an asset path up in one shared map, decodes the file on the first request and hands out a
 * pointer into the map.
 */
#include "ui/picture_cache.h"

#include <QString>

#include "foundation/asset_bundle.h"

namespace quorvane {

PictureCache& PictureCache::instance() {
    static PictureCache cache;
    return cache;
}

const QImage* PictureCache::picture(const std::string& assetPath) {
    auto found = pictures_.find(assetPath);
    if (found == pictures_.end()) {
        QImage image;
        const std::filesystem::path file = AssetBundle::instance().contains(assetPath)
                                               ? AssetBundle::instance().filePath(assetPath)
                                               : std::filesystem::path();
        if (!file.empty())
            image.load(QString::fromStdString(file.string()));
        found = pictures_.emplace(assetPath, std::move(image)).first;
    }
    // The pointer stays valid while other pictures are added, as unordered_map does not move its
    // elements, but ends with clear().
    return found->second.isNull() ? nullptr : &found->second;
}

}  // namespace quorvane
