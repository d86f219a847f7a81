#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"
#include "presentation/vfx_color.h"

namespace quorvane {

// The kind of an action-log entry. The position of a value picks both its colour and the row icon of the
// action-log view, so the order is fixed; `turn` and `damage` hold positions that no entry is logged
// under.
enum class ActionCategory {
    turn,
    summon,
    movement,
    attack,
    damage,
    death,
    spell,
    effect,
    card,
    flow,
    socket,
    victory,
    other
};

template <>
struct EnumTraits<ActionCategory> {
    static constexpr std::string_view typeName = "ActionCategory";
    static constexpr std::array values{
        std::pair{ActionCategory::turn, std::string_view("turn")},
        std::pair{ActionCategory::summon, std::string_view("summon")},
        std::pair{ActionCategory::movement, std::string_view("movement")},
        std::pair{ActionCategory::attack, std::string_view("attack")},
        std::pair{ActionCategory::damage, std::string_view("damage")},
        std::pair{ActionCategory::death, std::string_view("death")},
        std::pair{ActionCategory::spell, std::string_view("spell")},
        std::pair{ActionCategory::effect, std::string_view("effect")},
        std::pair{ActionCategory::card, std::string_view("card")},
        std::pair{ActionCategory::flow, std::string_view("flow")},
        std::pair{ActionCategory::socket, std::string_view("socket")},
        std::pair{ActionCategory::victory, std::string_view("victory")},
        std::pair{ActionCategory::other, std::string_view("other")},
    };
};

// The colour of an action-log entry by the position of its category: summon green, movement blue,
// attack orange, death dark red, spell purple, effect amber, card teal, flow cyan, socket indigo,
// victory yellow; position 4 red; position 0, `other` and any later position grey.
Argb actionCategoryColorAt(std::size_t position);
inline Argb actionCategoryColor(ActionCategory category) {
    return actionCategoryColorAt(enumIndex(category));
}

}  // namespace quorvane
