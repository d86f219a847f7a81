/*
 * Works out a sound's play length by walking the chunks of a RIFF/WAVE file, remembering the byte
 * rate from the format chunk until the data chunk is reached.
 */
#include "presentation/wav_reader.h"

#include <algorithm>
#include <cstring>

namespace quorvane {
namespace {

constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kByteRateOffset = 8;  // within the format chunk's body
constexpr std::size_t kMinFormatBytes = 16;

// The caller has checked that four bytes are there.
std::uint32_t readLe32(std::span<const std::byte> bytes, std::size_t at) {
    // Starts at the highest byte: 10 27 00 00 (hex) gives 0x2710, or 10000.
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = (value << 8) | std::to_integer<std::uint32_t>(bytes[at + i]);
    return value;
}

bool tagAt(std::span<const std::byte> bytes, std::size_t at, const char* tag) {
    // The order matters: the subtraction is unsigned and would wrap if `at` lay past the end.
    return at <= bytes.size() && bytes.size() - at >= 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

}  // namespace

std::optional<std::int64_t> readWavLengthMs(std::span<const std::byte> bytes) {
    if (bytes.size() < 12 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE"))
        return std::nullopt;
    std::uint32_t byteRate = 0;
    std::size_t at = 12;
    // `at` never passes the end, so this subtraction cannot wrap.
    while (bytes.size() - at >= kChunkHeaderBytes) {
        const std::uint32_t size = readLe32(bytes, at + 4);
        const std::size_t body = at + kChunkHeaderBytes;
        const std::size_t available = bytes.size() - body;  // of this chunk's body, what the file holds
        if (tagAt(bytes, at, "fmt ") && size >= kMinFormatBytes && available >= kMinFormatBytes)
            byteRate = readLe32(bytes, body + kByteRateOffset);
        if (tagAt(bytes, at, "data")) {
            if (byteRate == 0)
                return std::nullopt;
            const std::uint64_t held = std::min<std::uint64_t>(size, available);
            // 88,200 bytes at 176,400 per second give 500 ms. `held` fits in 32 bits, so the
            // product cannot overflow.
            return static_cast<std::int64_t>(held * 1000 / byteRate);
        }
        // Summed in 64 bits, as a size of 0xFFFFFFFF plus its padding byte would wrap to 0 in 32.
        const std::uint64_t next = std::uint64_t(size) + (size & 1);  // chunks are padded to an even length
        if (next >= available)
            break;
        at = body + static_cast<std::size_t>(next);
    }
    return std::nullopt;
}

}  // namespace quorvane
