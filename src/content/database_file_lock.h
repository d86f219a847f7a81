#pragma once

#include <filesystem>
#include <optional>

namespace quorvane {

// An exclusive advisory lock (flock) on a store file, held for as long as the object lives. SQLite on Linux
// happily opens a file that another process is using, so each running copy of the client locks the store
// file it works on; another copy then sees the file as taken, and the fallback clean-up can tell a fallback
// file that a running copy still uses from a stale one.
class DatabaseFileLock {
public:
    enum class Outcome { acquired, heldElsewhere, unavailable };

    // Opens (creating when missing) and locks `file` without waiting. `heldElsewhere` when another open of
    // the file holds the lock; `unavailable` when the file cannot be opened for locking at all (a folder in
    // its place, no permission), in which case the caller lets the store report the problem.
    static Outcome tryAcquire(const std::filesystem::path& file, std::optional<DatabaseFileLock>& lock);

    // Deletes an existing `file` unless a running copy holds its lock (then it is left alone and the
    // result is false). The file is unlinked while locked, so a copy that opens it at the same moment
    // notices and makes a fresh file instead of working on the deleted one.
    static bool removeIfUnused(const std::filesystem::path& file);

    DatabaseFileLock(DatabaseFileLock&& other) noexcept;
    DatabaseFileLock& operator=(DatabaseFileLock&& other) noexcept;
    DatabaseFileLock(const DatabaseFileLock&) = delete;
    DatabaseFileLock& operator=(const DatabaseFileLock&) = delete;
    ~DatabaseFileLock();

private:
    explicit DatabaseFileLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

}  // namespace quorvane
