// Card pictures come from the asset bundle; a picture that is missing or does not decode shows the
// placeholder and is reported once for its path, however often the views ask for it.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "foundation/asset_bundle.h"
#include "ui/card_art_cache.h"
#include "ui_test_fixture.h"

namespace quorvane {
namespace {

// PNG loses nothing, so tests can compare a decoded pixel with the exact colour given here.
QByteArray pngOf(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The CRC-32 that PNG chunks carry: it starts with all bits set, takes the low bit first and is
// inverted at the end.
std::uint32_t crc32Of(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        // The cast keeps a byte of 0x80 or more from being sign-extended and flipping the upper 24
        // bits.
        crc ^= static_cast<std::uint8_t>(c);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header (with a valid checksum) claims `side` by `side` pixels.
QByteArray pngClaiming(std::uint32_t side) {
    QByteArray bytes = pngOf(QSize(4, 4), Qt::white);
    for (int i = 0; i < 4; ++i) {  // IHDR data starts after the signature, length and type (16 bytes)
        // PNG numbers are big-endian: a side of 100000 (0x000186A0) is written as 00 01 86 A0,
        // first as the width at byte 16, then as the height at byte 20.
        bytes[16 + i] = static_cast<char>(side >> (24 - 8 * i));
        bytes[20 + i] = static_cast<char>(side >> (24 - 8 * i));
    }
    // The checksum covers the chunk's type and data, 4 + 13 = 17 bytes from byte 12, and is stored
    // right after them at byte 29. It is computed after the sides are changed; a stale one would
    // get the picture refused for its checksum, not its size.
    const std::uint32_t crc = crc32Of(bytes.mid(12, 17));
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return bytes;
}

// Lays out an asset bundle in a temporary folder of its own, so each test decides exactly which
// pictures exist. Tests write their files before they make the cache.
class CardArtCacheTest : public testing::UiTest {
protected:
    void write(const std::string& key, const QByteArray& bytes) {
        const QString path = folder_.filePath(QString::fromStdString(key));
        // Keys contain folders, such as assets/card_art, which have to exist before the file can
        // be opened.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    AssetBundle bundle() const { return AssetBundle(folder_.path().toStdString()); }

    QTemporaryDir folder_;
};

TEST_F(CardArtCacheTest, APackagedPictureIsShownAsItIs) {
    write("assets/placeholder.png", pngOf(QSize(24, 34), Qt::red));
    write("assets/card_art/squire.png", pngOf(QSize(20, 24), Qt::blue));
    const AssetBundle assets = bundle();
    CardArtCache cache(assets);

    EXPECT_TRUE(cache.hasPicture("assets/card_art/squire.png"));
    const QImage& picture = cache.picture("assets/card_art/squire.png");
    EXPECT_EQ(picture.size(), QSize(20, 24));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(lines.empty());
}

TEST_F(CardArtCacheTest, UnusablePicturesShowThePlaceholderAndAreReportedOncePerPath) {
    QByteArray padded = pngOf(QSize(8, 8), Qt::green);  // decodes, but the file is too large to read
    // These zeros alone reach the file limit, so the file exceeds it by the length of the PNG in
    // front.
    padded.append(QByteArray(CardArtCache::kMaxFileBytes, '\0'));
    // The truncated file keeps 40 bytes. The signature and the header chunk take 8 + 25 = 33 of
    // them, so its size can be read but its pixels cannot.
    const std::array<std::pair<std::string, QByteArray>, 6> files{{
        {"assets/card_art/garbage.png", "not a picture at all"},
        {"assets/card_art/empty.png", QByteArray()},
        {"assets/card_art/truncated.png", pngOf(QSize(20, 24), Qt::blue).left(40)},
        {"assets/card_art/huge.png", pngClaiming(100000)},
        {"assets/card_art/padded.png", padded},
        {"assets/card_art/wrong_suffix.jpg", "\xff\xd8\xff\xe0 broken"},
    }};
    write("assets/placeholder.png", pngOf(QSize(24, 34), Qt::red));
    for (const auto& [key, bytes] : files)
        write(key, bytes);
    const AssetBundle assets = bundle();
    CardArtCache cache(assets);

    // No file is written for these two: one is simply absent, the other points out of the bundle's
    // folder.
    std::vector<std::string> paths{"assets/card_art/never_packaged.png", "../outside.png"};
    for (const auto& [key, bytes] : files)
        paths.push_back(key);
    // Five rounds ask for each of the eight paths again, but only eight reports may come of it.
    for (int paint = 0; paint < 5; ++paint) {
        for (const std::string& path : paths) {
            const QImage& picture = cache.picture(path);
            EXPECT_EQ(picture.size(), QSize(24, 34)) << path;
            EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::red)) << path;
            EXPECT_FALSE(cache.hasPicture(path)) << path;
        }
    }
    // An assertion, because the loop below indexes the lines; they come in the order in which the
    // paths were first asked for.
    ASSERT_EQ(lines.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_NE(lines[i].find("[CardArt]"), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("\"" + paths[i] + "\""), std::string::npos) << lines[i];
    }
}

TEST_F(CardArtCacheTest, WithoutThePlaceholderAPlainCardIsShownAndReportedOnce) {
    write("assets/card_art/garbage.png", "not a picture");
    const AssetBundle assets = bundle();
    CardArtCache cache(assets);

    for (int paint = 0; paint < 3; ++paint) {
        const QImage& picture = cache.picture("assets/card_art/garbage.png");
        EXPECT_FALSE(picture.isNull());
        EXPECT_GT(picture.height(), picture.width());
    }
    // One line for the broken picture, then one for the placeholder, with nothing added by the
    // later rounds.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("placeholder.png"), std::string::npos) << lines[1];
}

// Pictures beyond the bound drop those asked for longest ago; a dropped picture decodes again when asked,
// and a missing one is still reported only once.
TEST_F(CardArtCacheTest, KeepsItsPicturesWithinTheBoundDroppingTheOldest) {
    write("assets/placeholder.png", pngOf(QSize(24, 34), Qt::red));
    const QSize side(CardArtCache::kMaxShownSide, CardArtCache::kMaxShownSide);
    // Four bytes for each pixel of a decoded picture at the largest kept size.
    const std::int64_t each = static_cast<std::int64_t>(side.width()) * side.height() * 4;
    const int fitting = static_cast<int>(CardArtCache::kMaxKeptBytes / each);
    auto path = [](int index) { return "assets/card_art/card" + std::to_string(index) + ".png"; };
    // Writes fitting + 3 pictures, three more than the bound can hold, so some must be dropped.
    // Steps of 7 in hue tell neighbours apart: card 1 has hue 7, card 52 has 364 % 360 = 4.
    for (int index = 0; index <= fitting + 2; ++index)
        write(path(index), pngOf(side, QColor::fromHsv(index * 7 % 360, 200, 200)));
    const AssetBundle assets = bundle();
    CardArtCache cache(assets);

    EXPECT_FALSE(cache.hasPicture("assets/card_art/missing.png"));
    // The second round asks again for pictures dropped during the first, which must come back in
    // their own colours.
    for (int round = 0; round < 2; ++round) {
        for (int index = 0; index <= fitting + 2; ++index) {
            // The first picture is asked for all along and stays.
            EXPECT_EQ(cache.picture(path(0)).pixel(0, 0), QColor::fromHsv(0, 200, 200).rgb());
            EXPECT_EQ(cache.picture(path(index)).pixel(0, 0), QColor::fromHsv(index * 7 % 360, 200, 200).rgb());
            EXPECT_LE(cache.keptBytes(), CardArtCache::kMaxKeptBytes);
        }
        EXPECT_FALSE(cache.hasPicture("assets/card_art/missing.png"));
    }
    // A lower limit too: a cache that dropped far more than it had to would pass the checks above
    // but fail here.
    EXPECT_GT(cache.keptBytes(), CardArtCache::kMaxKeptBytes - 2 * each);
    EXPECT_EQ(lines.size(), 1u);
}

TEST(CardArtDecode, APictureLargerThanAnyViewShowsIsDecodedAtTheLargestShownSize) {
    const int largest = CardArtCache::kMaxShownSide;
    struct Case {
        QSize file, decoded;
    };
    // The longer side is brought down to the limit and the other follows in proportion: 300 by 4 *
    // largest shrinks to a quarter, so 300 becomes 75. A side exactly at the limit is left alone.
    for (const Case& c : {Case{QSize(200, 240), QSize(200, 240)}, Case{QSize(largest, 8), QSize(largest, 8)},
                          Case{QSize(2 * largest, largest), QSize(largest, largest / 2)},
                          Case{QSize(300, 4 * largest), QSize(75, largest)}}) {
        std::optional<QImage> image = CardArtCache::decode(pngOf(c.file, Qt::blue), largest);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->size(), c.decoded) << c.file.width() << "x" << c.file.height();
    }
}

TEST(CardArtDecode, RefusesAPictureLargerThanTheBoundBeforeDecodingIt) {
    // Claiming its true size of 4, the rewritten header still decodes, which shows that the
    // refusal below is due to the size and not to the rewriting.
    EXPECT_TRUE(CardArtCache::decode(pngClaiming(4)).has_value());
    EXPECT_TRUE(CardArtCache::decode(pngOf(QSize(CardArtCache::kMaxSide, 1), Qt::white)).has_value());
    EXPECT_FALSE(CardArtCache::decode(pngOf(QSize(CardArtCache::kMaxSide + 1, 1), Qt::white)).has_value());
    EXPECT_FALSE(CardArtCache::decode(pngOf(QSize(1, CardArtCache::kMaxSide + 1), Qt::white)).has_value());
    // The largest side a PNG header may state. At four bytes a pixel, the square would need more
    // bytes than a signed 64-bit number can count.
    EXPECT_FALSE(CardArtCache::decode(pngClaiming(0x7FFFFFFF)).has_value());
}

}  // namespace
}  // namespace quorvane
