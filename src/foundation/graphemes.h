#pragma once

#include <cstddef>
#include <string_view>

namespace quorvane {

// The characters of a text as a player sees them: its graphemes. A letter with its marks, a flag (two
// regional indicators, or a black flag with its tags), an emoji with its skin tone or its selector, emoji
// joined by zero-width joiners (a family), a keycap, a Hangul syllable of jamo, an Indic conjunct (consonants
// joined by a virama) are each one. The boundaries follow the extended grapheme clusters of Unicode, read
// from each character's kind alone, the same in every script and every text around them: a flag after a
// Hindi word is as whole as one after a Latin one.

// A character an emoji sequence is built on: the pictographs, the symbols and dingbats with an emoji
// form, the regional indicators and the skin tones.
bool isEmojiBase(char32_t c);

// The end (in bytes) of the grapheme that begins at text[start] of a UTF-8 text (start < text.size()). A
// byte that is not UTF-8 is a grapheme of its own, and ends the one before it.
std::size_t graphemeEnd(std::string_view text, std::size_t start);

// The graphemes of a UTF-8 text.
std::size_t graphemeCount(std::string_view text);

}  // namespace quorvane
