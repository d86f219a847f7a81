#pragma once

#include <cstddef>

class QLineEdit;

namespace quorvane {

// Keeps a name field within `maxCharacters` characters as a player sees them (graphemes, as cleanName
// counts them): a text that goes past the limit, typed or pasted, is cut where every name is cut
// (cleanName), never inside a flag, an emoji with its skin tone or a letter with its marks. The cursor
// stays where it was, or at the end of what is left.
void limitNameField(QLineEdit& field, std::size_t maxCharacters);

}  // namespace quorvane
