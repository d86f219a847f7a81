#pragma once

#include <cstddef>

class QLineEdit;

namespace quorvane {

// Keeps a name field within `maxCharacters` characters as a player sees them (graphemes, as cleanName
// counts them): a text that goes past the limit, typed or pasted, is cut where every name is cut
// (cleanName), never inside a flag, an emoji with its skin tone or a letter with its marks. Typed text is
// cut as the same text pasted at once: what a keyboard commits as keys of their own after a refused
// character (its skin tone, a vowel sign, a virama, a mark) is refused with it, never stacked on the last
// character kept. The cursor stays where it was, or at the end of what is left.
void limitNameField(QLineEdit& field, std::size_t maxCharacters);

}  // namespace quorvane
