#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace quorvane {

// Every enumeration that is written by name specialises EnumTraits next to its declaration:
//
//   template <> struct EnumTraits<GamePhase> {
//       static constexpr std::string_view typeName = "GamePhase";
//       static constexpr std::array values{std::pair{GamePhase::mulligan, std::string_view("mulligan")}, ...};
//   };
//
// The order of `values` is the declaration order, which some rules read (a "lower" value wins a tie).
template <typename E>
struct EnumTraits;

// "mainPhase"
template <typename E>
constexpr std::string_view enumName(E value) {
    for (const auto& [candidate, name] : EnumTraits<E>::values)
        if (candidate == value)
            return name;
    return {};
}

// GamePhase::mainPhase from "mainPhase"; no value when the name is unknown.
template <typename E>
constexpr std::optional<E> enumFromName(std::string_view name) {
    for (const auto& [candidate, candidateName] : EnumTraits<E>::values)
        if (candidateName == name)
            return candidate;
    return std::nullopt;
}

// "GamePhase.mainPhase"
template <typename E>
std::string displayForm(E value) {
    std::string text(EnumTraits<E>::typeName);
    text += '.';
    text += enumName(value);
    return text;
}

// Position of the value in declaration order.
template <typename E>
constexpr std::size_t enumIndex(E value) {
    std::size_t index = 0;
    for (const auto& entry : EnumTraits<E>::values) {
        if (entry.first == value)
            return index;
        ++index;
    }
    return index;
}

template <typename E>
constexpr auto allEnumValues() {
    std::array<E, EnumTraits<E>::values.size()> result{};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = EnumTraits<E>::values[i].first;
    return result;
}

}  // namespace quorvane
