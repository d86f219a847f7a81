#pragma once

#include <string>
#include <unordered_map>

#include <QImage>

namespace quorvane {

// Pictures of the packaged assets, decoded once per asset path and kept; a path that cannot be read is
// remembered as missing, so that no paint ever touches the file system twice for it.
class PictureCache {
public:
    static PictureCache& instance();

    // The picture of an asset path ("assets/..."), or null when it cannot be read.
    const QImage* picture(const std::string& assetPath);
    void clear() { pictures_.clear(); }

private:
    std::unordered_map<std::string, QImage> pictures_;  // a null image: missing
};

}  // namespace quorvane
