#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json.h"
#include "model/unit_bonus.h"

namespace quorvane {

// Reads the numbers, texts, stat maps and lists that spell and item effects carry in their JSON values.
// Card files and peers may hold any number there; whatever they hold, a number comes out as a whole
// number within ±kValueLimit, so that the sums and differences the executors form cannot overflow.
class EffectValueReader {
public:
    static constexpr std::int64_t kValueLimit = 1'000'000'000;

    // Any JSON number, truncated toward zero and held within ±kValueLimit; none for other kinds and for
    // reals that are not finite.
    static std::optional<std::int64_t> number(const Json& value);
    // The number under the key of an object; none when the key is absent or not a number.
    static std::optional<std::int64_t> numberAt(const Json& object, std::string_view key);
    // A whole number held within ±kValueLimit.
    static std::int64_t bounded(std::int64_t value);
    // Negative amounts count as 0.
    static std::int64_t amount(std::optional<std::int64_t> value) { return value && *value > 0 ? bounded(*value) : 0; }

    // A text as it is, any other value in its JSON form ("3", "true").
    static std::string text(const Json& value);
    // The text form of the key's value; none when the key is absent or null.
    static std::optional<std::string> textAt(const Json& object, std::string_view key);

    // The entries of a map whose values are numbers, as (key, whole number); other entries and values
    // that are not maps give nothing.
    static StatMap statMap(const Json& value);
    // The text form of each entry of a list, in order; empty for anything but a list.
    static std::vector<std::string> stringList(const Json& value);

    // The key's value, or null when absent (or when `object` is not a map).
    static const Json& at(const Json& object, std::string_view key);
};

}  // namespace quorvane
