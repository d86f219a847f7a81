#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace quorvane {

// A real in its shortest round-trip form, always with a fraction or exponent: 0.5, 1.0, 0.36.
inline std::string realText(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, end);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

}  // namespace quorvane
