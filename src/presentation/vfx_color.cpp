#include "presentation/vfx_color.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace quorvane {

Argb VfxColor::parseHexColor(std::string_view text) {
    std::string digits(text);
    if (auto hash = digits.find('#'); hash != std::string::npos)
        digits.erase(hash, 1);
    if (digits.size() == 6)
        digits.insert(0, "FF");
    // More than eight digits would not fit the colour; reading only the low bits would give a colour
    // the author never wrote, so such a text is refused like any other non-colour.
    if (digits.empty() || digits.size() > 8)
        throw JsonFormatError("", "not a hexadecimal colour: \"" + std::string(text) + "\"");
    Argb value = 0;
    for (char c : digits) {
        int nibble;
        if (c >= '0' && c <= '9')
            nibble = c - '0';
        else if (c >= 'a' && c <= 'f')
            nibble = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            nibble = c - 'A' + 10;
        else
            throw JsonFormatError("", "not a hexadecimal colour: \"" + std::string(text) + "\"");
        value = (value << 4) | static_cast<Argb>(nibble);
    }
    return value;
}

std::string VfxColor::formatHexColor(Argb color) {
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%08x", static_cast<unsigned>(color));
    return buffer;
}

VfxColor VfxColor::fromJson(const Json& object) {
    json::requireObject(object, "");
    VfxColor stop;
    if (auto it = object.find("color"); it != object.end()) {
        if (it->is_string()) {
            try {
                stop.color = parseHexColor(it->get_ref<const std::string&>());
            } catch (const JsonFormatError& error) {
                throw error.within("color");
            }
        } else if (it->is_number_integer()) {
            // The same bit layout as a colour text; only the low 32 bits make a colour.
            stop.color = static_cast<Argb>(it->get<std::uint64_t>() & 0xFFFFFFFFu);
        }
    }
    stop.position = json::readReal(object, "position", 0.0);
    return stop;
}

Json VfxColor::toJson() const {
    Json out = Json::object();
    out["color"] = formatHexColor(color);
    out["position"] = position;
    return out;
}

}  // namespace quorvane
