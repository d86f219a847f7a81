#pragma once

#include <array>

#include <QString>

#include "content/avatar_enums.h"

namespace quorvane {

// The avatar slots in declaration order, from the background to the third accessory.
const std::array<AvatarSlot, 17>& avatarSlotsInOrder();
// "Background", "Accessory 1", ...
QString avatarSlotLabel(AvatarSlot slot);
// The slot's icon (the three accessory slots share one).
char16_t avatarSlotIcon(AvatarSlot slot);

}  // namespace quorvane
