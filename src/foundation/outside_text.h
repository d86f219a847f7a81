#pragma once

#include <cstddef>
#include <cstdint>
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

// A name that came from outside (a peer, a server, the store) or from the player, made fit to show and to
// compare: the characters that show nothing are removed (controls, zero-width and other format characters,
// the bidirectional marks, embeddings, overrides and isolates, tag characters, variation selectors, the
// Hangul fillers: every default-ignorable code point), except the joiners and selectors that shape the
// text: a zero-width joiner or non-joiner between two letters of a script it shapes (Arabic, Persian, the
// Indic scripts, ...), a zero-width joiner between two emoji ("👩‍👩‍👧"), and one variation selector right
// after an emoji ("❤️", a keycap's digit), an ideograph or a Mongolian letter; a zero-width joiner after a
// virama (a Malayalam chillu at a word's end); the tags after a black flag that make it a subdivision's
// flag (England, Scotland, Wales), whole with their cancel tag. Bytes that are not UTF-8 are dropped, each
// run of white space (the Unicode spaces and line breaks, and the blank braille pattern) becomes one space,
// white space at either end goes, and at most `maxCharacters` characters are kept, counted as a player sees
// them: in graphemes (graphemes.h: a letter with its marks, a flag, an emoji with its skin tone, a family
// joined by zero-width joiners: each is one). A longer name is cut at the boundary between graphemes that
// leaves no more, never inside one, and what is left ends as a name ends (no space, no joiner without what
// it joins). However many marks its letters carry, a cut name takes at most 64 bytes for each character
// it may hold. Empty when nothing that shows is left (or the first grapheme alone takes more bytes than
// the name may): such a name is blank, and may not be used.
std::string cleanName(std::string_view text, std::size_t maxCharacters = SIZE_MAX);

}  // namespace quorvane
