#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "presentation/wav_reader.h"

namespace quorvane {
namespace {

class WaveBytes {
public:
    WaveBytes& text(const char* tag) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::byte>(tag[i]));
        return *this;
    }
    WaveBytes& u32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
        return *this;
    }
    WaveBytes& zeros(std::size_t count) {
        bytes.insert(bytes.end(), count, std::byte{0});
        return *this;
    }
    WaveBytes& format(std::uint32_t byteRate) {
        return text("fmt ").u32(16).u32(0x00010001).u32(byteRate / 2).u32(byteRate).u32(0x00100002);
    }

    std::vector<std::byte> bytes;
};

TEST(WavReaderTest, FileCutAnywhereIsReadOnlyUpToItsEnd) {
    // RIFF header (12), format chunk (24), an odd-sized chunk padded to 12, then 400 bytes of data.
    const std::uint32_t byteRate = 1000;
    WaveBytes wave;
    wave.text("RIFF").u32(0).text("WAVE").format(byteRate).text("LIST").u32(3).zeros(4).text("data").u32(400).zeros(
        400);
    const std::size_t dataBody = 12 + 24 + 12 + 8;
    ASSERT_EQ(wave.bytes.size(), dataBody + 400);

    for (std::size_t length = 0; length <= wave.bytes.size(); ++length) {
        SCOPED_TRACE(length);
        // A buffer of exactly the cut length, so that a read past its end is a read past the allocation.
        std::vector<std::byte> cut(wave.bytes.begin(), wave.bytes.begin() + static_cast<std::ptrdiff_t>(length));
        std::optional<std::int64_t> expected;
        if (length >= dataBody)
            expected = static_cast<std::int64_t>((length - dataBody) * 1000 / byteRate);
        EXPECT_EQ(readWavLengthMs(cut), expected);
    }
}

TEST(WavReaderTest, SizesThatLieAreNotFollowedOutOfTheFile) {
    struct Case {
        const char* name;
        std::vector<std::byte> bytes;
        std::optional<std::int64_t> length;
    };
    auto header = [] { return WaveBytes().text("RIFF").u32(0).text("WAVE"); };
    const Case cases[] = {
        {"data larger than the file", header().format(1000).text("data").u32(0xFFFFFFFF).zeros(250).bytes, 250},
        {"chunk larger than the file", header().format(1000).text("LIST").u32(0xFFFFFFFF).text("data").bytes,
         std::nullopt},
        {"chunk size one below the largest", header().format(1000).text("LIST").u32(0xFFFFFFFE).zeros(8).bytes,
         std::nullopt},
        // The byte rate is read from the format chunk only, never from the chunk after a short one.
        {"format chunk too short", header().text("fmt ").u32(4).u32(0x00010001).text("data").u32(4).u32(1000).bytes,
         std::nullopt},
        {"no format chunk", header().text("data").u32(8).zeros(8).bytes, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readWavLengthMs(c.bytes), c.length);
    }
}

}  // namespace
}  // namespace quorvane
