#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// Where an avatar item is worn. The order is the declaration order of the paper doll's slots.
enum class AvatarSlot {
    background,
    tail,
    wings,
    back,
    bottom,
    shoes,
    top,
    gloves,
    face,
    eyes,
    mouth,
    hair,
    hat,
    foreground,
    accessory1,
    accessory2,
    accessory3,
};

template <>
struct EnumTraits<AvatarSlot> {
    static constexpr std::string_view typeName = "AvatarSlot";
    static constexpr std::array values{
        std::pair{AvatarSlot::background, std::string_view("background")},
        std::pair{AvatarSlot::tail, std::string_view("tail")},
        std::pair{AvatarSlot::wings, std::string_view("wings")},
        std::pair{AvatarSlot::back, std::string_view("back")},
        std::pair{AvatarSlot::bottom, std::string_view("bottom")},
        std::pair{AvatarSlot::shoes, std::string_view("shoes")},
        std::pair{AvatarSlot::top, std::string_view("top")},
        std::pair{AvatarSlot::gloves, std::string_view("gloves")},
        std::pair{AvatarSlot::face, std::string_view("face")},
        std::pair{AvatarSlot::eyes, std::string_view("eyes")},
        std::pair{AvatarSlot::mouth, std::string_view("mouth")},
        std::pair{AvatarSlot::hair, std::string_view("hair")},
        std::pair{AvatarSlot::hat, std::string_view("hat")},
        std::pair{AvatarSlot::foreground, std::string_view("foreground")},
        std::pair{AvatarSlot::accessory1, std::string_view("accessory1")},
        std::pair{AvatarSlot::accessory2, std::string_view("accessory2")},
        std::pair{AvatarSlot::accessory3, std::string_view("accessory3")},
    };
};

enum class AvatarBodyType { male, female };

template <>
struct EnumTraits<AvatarBodyType> {
    static constexpr std::string_view typeName = "AvatarBodyType";
    static constexpr std::array values{std::pair{AvatarBodyType::male, std::string_view("male")},
                                       std::pair{AvatarBodyType::female, std::string_view("female")}};
};

// How much of the canvas an avatar view shows: all of it, the portrait band at the top, or the loadout's
// own crop.
enum class AvatarDisplayMode { fullBody, portrait, customCrop };

template <>
struct EnumTraits<AvatarDisplayMode> {
    static constexpr std::string_view typeName = "AvatarDisplayMode";
    static constexpr std::array values{std::pair{AvatarDisplayMode::fullBody, std::string_view("fullBody")},
                                       std::pair{AvatarDisplayMode::portrait, std::string_view("portrait")},
                                       std::pair{AvatarDisplayMode::customCrop, std::string_view("customCrop")}};
};

// Readers of stored names: a name that is not known takes the enumeration's fallback, never an error, so
// that content made for a newer client still loads.
inline AvatarSlot avatarSlotFromName(std::string_view name) {
    return enumFromName<AvatarSlot>(name).value_or(AvatarSlot::accessory1);
}
inline AvatarBodyType avatarBodyTypeFromName(std::string_view name) {
    return enumFromName<AvatarBodyType>(name).value_or(AvatarBodyType::male);
}
inline AvatarDisplayMode avatarDisplayModeFromName(std::string_view name) {
    return enumFromName<AvatarDisplayMode>(name).value_or(AvatarDisplayMode::portrait);
}

}  // namespace quorvane
