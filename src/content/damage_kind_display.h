#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// How a damage kind is shown: a name, an icon of the Material Design icon set (by icon name) and an
// opaque colour (0xFFRRGGBB). The kind is matched exactly, letter case included; kinds outside the table
// get their text with a capital first letter, "help_outline" and grey.
std::string getManifestDisplayName(std::string_view kind);
std::string_view getManifestIcon(std::string_view kind);
std::uint32_t getManifestColor(std::string_view kind);

}  // namespace quorvane
