/*
 * Fixes the order, names and icons of the avatar slots in one place, so the sidebar's tiles and
 * the inventory's chips agree. Those widgets loop over avatarSlotsInOrder() to build one child per
 * slot, then ask the other two functions for what to show. Both of these are plain switches over
 * the enum and keep no state. A new slot needs an entry in all three functions.
 */
#include "ui/avatar_builder/avatar_slot_texts.h"

namespace quorvane {

// The array is built on the first call and lives until the program ends, so callers may keep the
// reference. Its length is part of the type: a list with fewer than 17 entries would still compile
// and fill the rest with the enum's zero value, so the number and the list have to change
// together.
const std::array<AvatarSlot, 17>& avatarSlotsInOrder() {
    static const std::array<AvatarSlot, 17> slots = {
        AvatarSlot::background, AvatarSlot::tail,       AvatarSlot::wings,      AvatarSlot::back,
        AvatarSlot::bottom,     AvatarSlot::shoes,      AvatarSlot::top,        AvatarSlot::gloves,
        AvatarSlot::face,       AvatarSlot::eyes,       AvatarSlot::mouth,      AvatarSlot::hair,
        AvatarSlot::hat,        AvatarSlot::foreground, AvatarSlot::accessory1, AvatarSlot::accessory2,
        AvatarSlot::accessory3};
    return slots;
}

QString avatarSlotLabel(AvatarSlot slot) {
    switch (slot) {
        case AvatarSlot::background:
            return QStringLiteral("Background");
        case AvatarSlot::tail:
            return QStringLiteral("Tail");
        case AvatarSlot::wings:
            return QStringLiteral("Wings");
        case AvatarSlot::back:
            return QStringLiteral("Back");
        case AvatarSlot::bottom:
            return QStringLiteral("Bottom");
        case AvatarSlot::shoes:
            return QStringLiteral("Shoes");
        case AvatarSlot::top:
            return QStringLiteral("Top");
        case AvatarSlot::gloves:
            return QStringLiteral("Gloves");
        case AvatarSlot::face:
            return QStringLiteral("Face");
        case AvatarSlot::eyes:
            return QStringLiteral("Eyes");
        case AvatarSlot::mouth:
            return QStringLiteral("Mouth");
        case AvatarSlot::hair:
            return QStringLiteral("Hair");
        case AvatarSlot::hat:
            return QStringLiteral("Hat");
        case AvatarSlot::foreground:
            return QStringLiteral("Foreground");
        case AvatarSlot::accessory1:
            return QStringLiteral("Accessory 1");
        case AvatarSlot::accessory2:
            return QStringLiteral("Accessory 2");
        case AvatarSlot::accessory3:
            return QStringLiteral("Accessory 3");
    }
    // Reached only for a value that matches no case. With no default label, the compiler can warn
    // about a slot forgotten above.
    return QString();
}

char16_t avatarSlotIcon(AvatarSlot slot) {
    switch (slot) {
        case AvatarSlot::background:
            return 0xe3f4;  // image
        case AvatarSlot::tail:
            return 0xe91d;  // pets
        case AvatarSlot::wings:
            return 0xe539;  // flight
        case AvatarSlot::back:
            return 0xe8f9;  // work (a pack)
        case AvatarSlot::bottom:
            return 0xe566;  // directions_walk
        case AvatarSlot::shoes:
            return 0xe52f;  // directions_run
        case AvatarSlot::top:
            return 0xe8d1;  // store (a shirt stands in)
        case AvatarSlot::gloves:
            return 0xe744;  // pan_tool
        case AvatarSlot::face:
            return 0xe87c;  // face
        case AvatarSlot::eyes:
            return 0xe8f4;  // visibility
        case AvatarSlot::mouth:
            return 0xe7f2;  // mood
        case AvatarSlot::hair:
            return 0xe3ae;  // brush
        case AvatarSlot::hat:
            return 0xea3c;  // a crown-like hat
        case AvatarSlot::foreground:
            return 0xe3b7;  // filter_frames
        case AvatarSlot::accessory1:
        case AvatarSlot::accessory2:
        case AvatarSlot::accessory3:
            return 0xe8d0;  // stars
    }
    // The fallback for a value that matches no case, so a caller still has a character to draw.
    return 0xe835;
}

}  // namespace quorvane
