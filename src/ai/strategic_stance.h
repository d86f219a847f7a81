/*
 * Pairs the three stances of a computer side with lower-case texts, in the same EnumTraits form
 * that ScoreTerm uses.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// How a computer side plays its units' moves this turn.
enum class StrategicStance { aggressive, advancing, defensive };

template <>
struct EnumTraits<StrategicStance> {
    static constexpr std::string_view typeName = "StrategicStance";
    // A new stance needs its own row, its text again as std::string_view.
    static constexpr std::array values{
        std::pair{StrategicStance::aggressive, std::string_view("aggressive")},
        std::pair{StrategicStance::advancing, std::string_view("advancing")},
        std::pair{StrategicStance::defensive, std::string_view("defensive")},
    };
};

}  // namespace quorvane
