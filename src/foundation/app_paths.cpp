/*
 * Picks the base folder for local data: an override first, then three environment variables in
 * turn, then the system's temporary folder.
 */
#include "foundation/app_paths.h"

#include <cstdlib>

namespace quorvane {
namespace {
std::filesystem::path& overrideFolder() {
    static std::filesystem::path folder;
    return folder;
}

// A variable set to an empty string counts as unset, so the search moves on to the next candidate
// instead of returning an empty path.
const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}
}  // namespace

std::filesystem::path AppPaths::localAppDataDir() {
    if (!overrideFolder().empty())
        return overrideFolder();
    if (const char* local = nonEmptyEnv("LOCALAPPDATA"))
        return local;
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"))
        return xdg;
    if (const char* home = nonEmptyEnv("HOME"))
        return std::filesystem::path(home) / ".local" / "share";
    return std::filesystem::temp_directory_path();
}

void AppPaths::setLocalAppDataOverride(const std::filesystem::path& folder) {
    overrideFolder() = folder;
}

}  // namespace quorvane
