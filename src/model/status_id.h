#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// Statuses with a fixed meaning in a unit's status list. The table's text is the status as the list
// holds it ("Stealthed", "waterlogged"); `displayForm` gives "StatusId.waterlogged". The list also holds
// the ids of the card's passive effects (`EffectId`), which are not repeated here.
enum class StatusId {
    stealthed,     // revealed by positive damage
    invisible,     // revealed by positive damage
    berserk,       // acts on its own in the battle phase
    feral,         // berserk, and gives its owner no vision
    hostileToAll,  // gives its owner no vision
    flying,        // free of the waterlogged cap
    hover,         // free of the waterlogged cap
    waterlogged,   // move capped at 1
    immobilized,   // set by the immobilize action
    autoNova,      // casts the automatic fire nova in the battle phase
    grassLurker    // read by the berserk behaviour
};

template <>
struct EnumTraits<StatusId> {
    static constexpr std::string_view typeName = "StatusId";
    static constexpr std::array values{std::pair{StatusId::stealthed, std::string_view("Stealthed")},
                                       std::pair{StatusId::invisible, std::string_view("Invisible")},
                                       std::pair{StatusId::berserk, std::string_view("berserk")},
                                       std::pair{StatusId::feral, std::string_view("feral")},
                                       std::pair{StatusId::hostileToAll, std::string_view("hostile_to_all")},
                                       std::pair{StatusId::flying, std::string_view("flying")},
                                       std::pair{StatusId::hover, std::string_view("hover")},
                                       std::pair{StatusId::waterlogged, std::string_view("waterlogged")},
                                       std::pair{StatusId::immobilized, std::string_view("immobilized")},
                                       std::pair{StatusId::autoNova, std::string_view("auto_nova")},
                                       std::pair{StatusId::grassLurker, std::string_view("grass_lurker")}};
};

}  // namespace quorvane
