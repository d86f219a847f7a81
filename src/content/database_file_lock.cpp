/*
 * Guards a store file with a non-blocking flock tied to an open descriptor, which the object owns
 * and closes. Because a file can be unlinked between open and lock, acquiring checks afterwards
 * that the path still leads to the locked file.
 */
#include "content/database_file_lock.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {
namespace {

// True when `descriptor` still refers to the file found at `file` (it was not deleted or replaced between
// our open and our lock).
bool stillLinked(int descriptor, const std::filesystem::path& file) {
    struct stat opened {};
    struct stat current {};
    if (::fstat(descriptor, &opened) != 0 || ::stat(file.c_str(), &current) != 0)
        return false;
    // Device and inode together identify a file, and the open descriptor keeps the old inode from
    // being reused, so a replacement file cannot match.
    return opened.st_dev == current.st_dev && opened.st_ino == current.st_ino;
}

}  // namespace

DatabaseFileLock::Outcome DatabaseFileLock::tryAcquire(const std::filesystem::path& file,
                                                       std::optional<DatabaseFileLock>& lock) {
    lock.reset();
    for (int attempt = 0; attempt < 3; ++attempt) {
        int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (descriptor < 0)
            return Outcome::unavailable;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            // Saved first because close() may overwrite errno.
            int error = errno;
            ::close(descriptor);
            return error == EWOULDBLOCK ? Outcome::heldElsewhere : Outcome::unavailable;
        }
        if (stillLinked(descriptor, file)) {
            // The temporary gives its descriptor away when moved and is left with -1, so its
            // destructor does not close the lock just taken.
            lock.emplace(DatabaseFileLock(descriptor));
            return Outcome::acquired;
        }
        ::close(descriptor);  // removed by a clean-up while we opened it: open the new file
    }
    return Outcome::unavailable;
}

bool DatabaseFileLock::removeIfUnused(const std::filesystem::path& file) {
    // Opened without O_CREAT, so a missing file is not created just to be deleted.
    int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bool removed = false;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        removed = ::unlink(file.c_str()) == 0;
    ::close(descriptor);
    return removed;
}

DatabaseFileLock::DatabaseFileLock(DatabaseFileLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

DatabaseFileLock& DatabaseFileLock::operator=(DatabaseFileLock&& other) noexcept {
    if (this != &other) {
        // Closing the old descriptor first releases the lock this object held until now.
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

DatabaseFileLock::~DatabaseFileLock() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

}  // namespace quorvane
