#pragma once

#include <filesystem>

namespace quorvane {

// Where the client keeps its local data.
class AppPaths {
public:
    // $LOCALAPPDATA when set and not empty, else $XDG_DATA_HOME, else ~/.local/share.
    static std::filesystem::path localAppDataDir();

    // Tests point the local data at a temporary folder; an empty path restores the default.
    static void setLocalAppDataOverride(const std::filesystem::path& folder);
};

}  // namespace quorvane
