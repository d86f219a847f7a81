// Card pictures (the image paths of the cards' art records): decoded by the card-art cache, which refuses
// files and pictures beyond its bounds before decoding them.
#include <QByteArray>

#include "fuzz_support.h"
#include "ui/card_art_cache.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<QImage> image = CardArtCache::decode(bytes))
        (void)image->pixel(image->width() - 1, image->height() - 1);
    return 0;
}
