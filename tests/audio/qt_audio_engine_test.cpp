/*
 * Tests two things about the Qt engine that need no sound output: reading a wave's length from its
 * bytes, and reporting a failed start. The wave data is built in memory by a helper whose
 * arguments set the byte rate, the data size and whether the format chunk is present.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <QAudioDevice>
#include <QMediaDevices>

#include "audio/qt_audio_engine.h"
#include "presentation/presentation_test_support.h"

namespace quorvane {
namespace {

// A RIFF/WAVE header with the given byte rate, an extra chunk before "data", and `dataBytes` of silence.
std::vector<std::byte> wave(std::uint32_t byteRate, std::uint32_t dataBytes, bool withFormat = true) {
    std::vector<std::byte> bytes;
    auto text = [&](const char* tag) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::byte>(tag[i]));
    };
    // Writes the lowest byte first, as RIFF requires: 22050 (0x5622) becomes 22 56 00 00.
    auto u32 = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
    };
    text("RIFF");
    u32(0);
    text("WAVE");
    if (withFormat) {
        text("fmt ");
        u32(16);
        u32(0x00010001);  // PCM, mono
        u32(byteRate / 2);
        u32(byteRate);
        u32(0x00100002);  // block align 2, 16 bits
    }
    text("LIST");
    // A reader that skipped just the 3 stated bytes would land on the padding byte and miss
    // "data".
    u32(3);  // odd: padded to 4
    bytes.insert(bytes.end(), 4, std::byte{0});
    text("data");
    u32(dataBytes);
    bytes.insert(bytes.end(), dataBytes, std::byte{0});
    return bytes;
}

TEST(QtAudioEngineTest, WaveLengthComesFromTheHeader) {
    // Length is data bytes over byte rate: 66150 / 22050 gives 3 s, and 11025 / 22050 gives 500
    // ms. Without a format chunk there is no rate to divide by.
    EXPECT_EQ(QtAudioEngine::wavLengthMs(wave(22050, 22050 * 3)), 3000);
    EXPECT_EQ(QtAudioEngine::wavLengthMs(wave(22050, 11025)), 500);
    EXPECT_EQ(QtAudioEngine::wavLengthMs(wave(22050, 100, false)), std::nullopt);
    std::vector<std::byte> notWave(64, std::byte{'x'});
    EXPECT_EQ(QtAudioEngine::wavLengthMs(notWave), std::nullopt);
    // A header that claims more data than the file holds counts what is there.
    auto truncated = wave(1000, 1000);
    // The header still claims 1000 bytes, but 500 remain, which at 1000 bytes a second is 500 ms.
    truncated.resize(truncated.size() - 500);
    EXPECT_EQ(QtAudioEngine::wavLengthMs(truncated), 500);
}

TEST(QtAudioEngineTest, StartFailsCleanlyWithoutAnOutputDevice) {
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has an audio output";
    QtAudioEngine engine;
    // The closure is kept in a named variable because the coroutine reaches engine through its
    // capture, so it must outlive the task. Only AudioEngineError counts as the expected failure.
    auto failedToStart = [&]() -> QCoro::Task<bool> {
        try {
            co_await engine.start();
        } catch (const AudioEngineError&) {
            co_return true;
        }
        co_return false;
    };
    EXPECT_TRUE(testing::runTask(failedToStart()));
}

}  // namespace
}  // namespace quorvane
