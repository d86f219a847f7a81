#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvane {

// The characters of a text as a player sees them: its graphemes. A letter with its marks (a Kannada
// consonant with its vowel sign), a flag (two regional indicators, or a black flag with its tags), an emoji
// with its skin tone or its selector, emoji joined by zero-width joiners (a family), a keycap, a Hangul
// syllable of jamo, an Indic conjunct (consonants joined by a virama, with their vowel signs) are each one.
// The boundaries are Unicode's extended grapheme clusters as the system's ICU draws them, with the
// character data of the Unicode version it carries (ICU 72: Unicode 15.0, which knows U+0CF3 as a mark).

// A character an emoji sequence is built on: the pictographs (Unicode's Extended_Pictographic, the symbols
// and dingbats with an emoji form among them), the regional indicators and the skin tones.
bool isEmojiBase(char32_t c);

// The end (in bytes) of the grapheme that begins at text[start] of a UTF-8 text (start < text.size()). A
// byte that is not UTF-8 is a grapheme of its own, and ends the one before it.
std::size_t graphemeEnd(std::string_view text, std::size_t start);

// The graphemes of a UTF-8 text.
std::size_t graphemeCount(std::string_view text);

// The end (in bytes) of the longest start of a UTF-8 text that ends between two graphemes and holds at most
// `count` graphemes in at most `maxBytes` bytes.
std::size_t graphemesEnd(std::string_view text, std::size_t count, std::size_t maxBytes = SIZE_MAX);

}  // namespace quorvane
