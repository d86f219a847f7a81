/*
 * Loads card pictures from the asset bundle, decodes them under size limits and keeps the recently
 * used ones in memory. A lookup goes through entry(), which answers from the map or loads the
 * file, records the result and then drops the least recently used entries beyond the byte bound.
 * Failures are recorded too, so a missing file isn't tried again on each paint. The map, the use
 * list and the byte count describe the same entries and must change together.
 */
#include "ui/card_art_cache.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImageReader>
#include <QString>

#include "foundation/asset_bundle.h"
#include "foundation/log.h"
#include "foundation/outside_text.h"
#include "ui/theme.h"

namespace quorvane {

// The bundle is kept by address and must outlive the cache.
CardArtCache::CardArtCache(const AssetBundle& bundle) : bundle_(&bundle) {}

CardArtCache& CardArtCache::instance() {
    static CardArtCache cache;
    return cache;
}

// References handed out by picture() or placeholder() don't survive this call.
void CardArtCache::clear() {
    entries_.clear();
    uses_.clear();
    keptBytes_ = 0;
    reported_.clear();
    placeholder_.reset();
}

const AssetBundle& CardArtCache::bundle() const {
    return bundle_ ? *bundle_ : AssetBundle::instance();
}

std::optional<QImage> CardArtCache::decode(const QByteArray& bytes, int largestSide) {
    if (bytes.isEmpty() || bytes.size() > kMaxFileBytes)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kMaxSide * kMaxSide * 4 / (1024 * 1024));  // megabytes of one 32-bit picture
    const QSize announced = reader.size();
    // Refuses an oversized picture from its header, before any pixels are decoded.
    if (announced.isValid() && (announced.width() > kMaxSide || announced.height() > kMaxSide))
        return std::nullopt;
    // Scaling while reading avoids keeping the full picture: with a largest side of 1000, one of
    // 2000 by 1000 comes out at 1000 by 500. Smaller pictures aren't enlarged.
    if (announced.isValid() && std::max(announced.width(), announced.height()) > largestSide)
        reader.setScaledSize(announced.scaled(largestSide, largestSide, Qt::KeepAspectRatio));
    QImage image;
    // The size is checked again because some formats don't announce it beforehand.
    if (!reader.read(&image) || image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide)
        return std::nullopt;
    return image;
}

std::optional<QImage> CardArtCache::load(const std::string& path, std::string& reason) const {
    const AssetBundle& assets = bundle();
    if (!assets.contains(path)) {
        reason = "not packaged";
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path file = assets.filePath(path);
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        reason = "unreadable";
        return std::nullopt;
    }
    if (size > static_cast<std::uintmax_t>(kMaxFileBytes)) {
        reason = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) {
        reason = "unreadable";
        return std::nullopt;
    }
    // Reads one byte past the limit, so a file that grew after the size check is refused by
    // decode() and not cut short.
    std::optional<QImage> image = decode(in.read(kMaxFileBytes + 1), kMaxShownSide);
    if (!image)
        reason = "not a picture, or larger than " + std::to_string(kMaxSide) + " pixels on a side";
    return image;
}

const CardArtCache::Entry& CardArtCache::entry(std::string_view imagePath) {
    std::string path(imagePath);
    if (auto found = entries_.find(path); found != entries_.end()) {
        // Moves the path to the front without copying it, so the iterator stored in the entry
        // stays valid.
        uses_.splice(uses_.begin(), uses_, found->second.use);
        return found->second;
    }
    Entry entry;
    std::string reason;
    if (std::optional<QImage> image = load(path, reason)) {
        entry.image = std::move(*image);
        // An entry without this mark holds a null image, which adds no bytes, and makes picture()
        // return the placeholder.
        entry.found = true;
    } else if (reported_.insert(path).second) {
        Log::line("CardArt", "No picture at \"" + outsideText(path) + "\" (" + reason + "); showing the placeholder");
    }
    keptBytes_ += entry.image.sizeInBytes();
    // The path is copied into the use list before the next line moves it into the map.
    entry.use = uses_.insert(uses_.begin(), path);
    const Entry& kept = entries_.emplace(std::move(path), std::move(entry)).first->second;
    dropOldestBeyondBound();
    return kept;
}

// The newest entry is never dropped.
void CardArtCache::dropOldestBeyondBound() {
    while (keptBytes_ > kMaxKeptBytes && uses_.size() > 1) {
        auto oldest = entries_.find(uses_.back());
        keptBytes_ -= oldest->second.image.sizeInBytes();
        entries_.erase(oldest);
        uses_.pop_back();
    }
}

// The reference may end with a later lookup that drops this entry, so callers shouldn't keep it.
const QImage& CardArtCache::picture(std::string_view imagePath) {
    const Entry& found = entry(imagePath);
    return found.found ? found.image : placeholder();
}

bool CardArtCache::hasPicture(std::string_view imagePath) {
    return entry(imagePath).found;
}

const QImage& CardArtCache::placeholder() {
    if (!placeholder_) {
        std::string reason;
        std::optional<QImage> image = load(std::string(kPlaceholderPath), reason);
        if (!image) {
            Log::line("CardArt", "No placeholder at \"" + std::string(kPlaceholderPath) + "\" (" + reason +
                                     "); showing a plain card");
            // The plain card is kept like a loaded placeholder, so the failed load isn't repeated.
            image = QImage(240, 336, QImage::Format_RGB32);
            image->fill(theme::argb(theme::colors::placeholderArt));
        }
        placeholder_ = std::move(image);
    }
    return *placeholder_;
}

}  // namespace quorvane
