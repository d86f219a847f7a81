#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <QByteArray>
#include <QImage>

namespace quorvane {

class AssetBundle;

// The pictures of the cards ("art" records' image paths), decoded once per path from the asset bundle.
// A path whose picture is missing, too large or not decodable is reported once and is answered with the
// packaged placeholder ("assets/placeholder.png") from then on: views may ask on every paint.
// A picture larger than any view shows a card's art (kMaxShownSide on its longer side) is decoded at that
// size. The decoded pictures kept take at most kMaxKeptBytes: past it, the pictures asked for longest ago
// are dropped (and decoded again when asked for). A picture handed out stays valid until the next
// picture is asked for.
class CardArtCache {
public:
    static constexpr std::int64_t kMaxFileBytes = 8 * 1024 * 1024;
    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxShownSide = 512;
    static constexpr std::int64_t kMaxKeptBytes = 8 * 1024 * 1024;
    static constexpr std::string_view kPlaceholderPath = "assets/placeholder.png";

    // Reads from the program's asset bundle as it is at each first read of a path.
    CardArtCache() = default;
    // Reads from `bundle`, which must outlive the cache.
    explicit CardArtCache(const AssetBundle& bundle);

    // The process-wide cache over the program's asset bundle.
    static CardArtCache& instance();

    // The picture at `imagePath`, or the placeholder when it cannot be had.
    const QImage& picture(std::string_view imagePath);
    // Whether `imagePath` has a picture of its own (views that draw their own fallback ask this).
    bool hasPicture(std::string_view imagePath);
    // The packaged placeholder; a plain dark card-shaped picture when even that cannot be had.
    const QImage& placeholder();

    // Decodes a picture file's bytes: none when they are not a picture, or one larger than kMaxSide on a
    // side, which is refused from its header before any pixel is decoded. A picture whose longer side is
    // above `largestSide` is decoded scaled down to it.
    static std::optional<QImage> decode(const QByteArray& bytes, int largestSide = kMaxSide);

    // The bytes of the decoded pictures kept now.
    std::int64_t keptBytes() const { return keptBytes_; }

    // Forgets every picture, every path found without one and the placeholder: the next read of each comes
    // from the asset bundle as it is then (tests that change the bundle).
    void clear();

private:
    struct Entry {
        QImage image;
        bool found = false;
        std::list<std::string>::iterator use;  // its place in uses_
    };

    const Entry& entry(std::string_view imagePath);
    // The picture at `path`, or the reason why there is none.
    std::optional<QImage> load(const std::string& path, std::string& reason) const;

    const AssetBundle& bundle() const;

    const AssetBundle* bundle_ = nullptr;
    void dropOldestBeyondBound();

    std::unordered_map<std::string, Entry> entries_;
    // The paths kept, the most recently asked for first.
    std::list<std::string> uses_;
    std::int64_t keptBytes_ = 0;
    // The paths without a picture that were reported (once each, even when dropped and asked again).
    std::unordered_set<std::string> reported_;
    std::optional<QImage> placeholder_;
};

}  // namespace quorvane
