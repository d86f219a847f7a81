#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

// The longest text, in bytes, that outsideText() returns.
inline constexpr std::size_t kMaxOutsideTextBytes = 4096;

// Text that came from outside the program (a peer, a server, the development log service), made safe to
// show and to log: control characters become escapes ("\n", "\t", "\x1b", "\u{85}", and "\u{2028}" for the
// line and paragraph separators, "\u{202e}" for the bidirectional controls that would reorder the text
// shown around them), bytes that are not UTF-8 become "\xNN", and a result longer than
// kMaxOutsideTextBytes is cut at a character boundary and ends in "…". Nothing from outside can begin a new
// log line.
std::string outsideText(std::string_view text);

// The first `count` characters (code points) of a UTF-8 text; bytes that are not UTF-8 count as one each.
std::string firstCharacters(std::string_view text, std::size_t count);

}  // namespace quorvane
