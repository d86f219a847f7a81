#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quorvane {

// The play length of a RIFF/WAVE file from its header, in whole milliseconds: the bytes of the "data"
// chunk that the file really holds, divided by the byte rate of the "fmt " chunk before it. None when the
// bytes are not such a file. Reads only inside `bytes`, however the file was cut or its sizes lie.
std::optional<std::int64_t> readWavLengthMs(std::span<const std::byte> bytes);

}  // namespace quorvane
