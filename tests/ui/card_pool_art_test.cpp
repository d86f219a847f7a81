// The packaged pool's pictures: every card's art record names a packaged picture that decodes at the size
// the art generator (tools/card_art) draws, no two cards share one, and no picture lies unused.

#include <map>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include "foundation/asset_bundle.h"
#include "model/builtin_cards.h"
#include "support/packaged_card_pool.h"
#include "ui/card_art_cache.h"

namespace quorvane {
namespace {

constexpr QSize kDrawnSize(200, 240);

QByteArray packagedBytes(const std::string& key) {
    QFile file(QString::fromStdString(AssetBundle::instance().filePath(key).string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(CardPoolArt, EveryCardShowsAPictureOfItsOwnAtTheNamedPath) {
    const auto& pool = testing::PackagedCardPool::instance();
    ASSERT_TRUE(pool.readErrors.empty());
    ASSERT_FALSE(pool.cards.empty());
    std::map<QByteArray, std::string> owners;
    for (const testing::PackagedCard& entry : pool.cards) {
        const CardModel& card = *entry.card;
        if (!card.art)
            continue;
        const std::string& path = card.art->imagePath;
        ASSERT_TRUE(AssetBundle::instance().contains(path)) << card.id << " names " << path;
        const QByteArray bytes = packagedBytes(path);
        const std::optional<QImage> image = CardArtCache::decode(bytes);
        ASSERT_TRUE(image.has_value()) << path;
        EXPECT_EQ(image->size(), kDrawnSize) << path;
        const auto [owner, added] = owners.emplace(bytes, card.id);
        EXPECT_TRUE(added) << card.id << " shows the same picture as " << owner->second;
    }
}

TEST(CardPoolArt, EveryPackagedCardPictureBelongsToACard) {
    // The board's starting wall shows its picture even when its card file names none.
    std::set<std::string> named{kWallArtPath};
    for (const testing::PackagedCard& entry : testing::PackagedCardPool::instance().cards)
        if (entry.card->art)
            named.insert(entry.card->art->imagePath);
    for (const std::string& key : AssetBundle::instance().list("assets/card_art/"))
        EXPECT_TRUE(named.contains(key)) << key << " is packaged but no card shows it";
}

}  // namespace
}  // namespace quorvane
