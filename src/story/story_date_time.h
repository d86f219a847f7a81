#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// A moment as microseconds since the Unix epoch; story progress shows and stores it in local time.
using StoryDateTime = std::int64_t;

// The current moment on the process clock (virtual in tests).
StoryDateTime storyNow();

// Local ISO-8601 without a zone: "2026-01-01T09:30:05.123", with three more digits when the microseconds
// are not zero ("2026-01-01T09:30:05.123456").
std::string formatStoryDateTime(StoryDateTime moment);

// Any ISO-8601 date-time: date alone or with a time, "T" or a space between, any fraction of a second,
// and "Z" or an offset (without one the text is local time). Throws std::invalid_argument otherwise.
StoryDateTime parseStoryDateTime(std::string_view text);

}  // namespace quorvane
