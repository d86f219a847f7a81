#pragma once

#include <optional>
#include <string>

#include "presentation/vfx_color.h"

namespace quorvane {

// The icon of a buff or debuff badge: a code point of the icon font and its colour (white when none).
struct BuffIconEntry {
    char16_t icon = 0;
    std::optional<Argb> color;
};

// The badge icons by icon id, with one icon per buff and debuff category to fall back on.
class BuffIconRegistry {
public:
    // The icon id's entry, else the category's, else none (the badge then shows its plain arrow).
    static std::optional<BuffIconEntry> getIconOrCategoryFallback(const std::optional<std::string>& iconId,
                                                                  const std::optional<std::string>& category);
};

}  // namespace quorvane
