/*
 * Implements file access with POSIX calls and std::filesystem, and builds on it the replacement of
 * a whole file through a temp file beside it. AtomicFile::Write drives the steps through the
 * FileSystem it is given: make the folder, create the temp file, write, sync, close, rename, sync
 * the folder. The data must be flushed before the rename, or a crash could leave the final name on
 * incomplete contents. FileSystem itself keeps no state between calls.
 */
#include "engine/assets/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {
// Reads errno, so it has to run straight after the failed call, before another system call changes
// the value.
std::string Why(const char* step, const std::filesystem::path& path) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(errno);
}
}  // namespace

FileSystem& FileSystem::Default() {
    static FileSystem fs;
    return fs;
}

bool FileSystem::CreateDirectories(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) error = "cannot create " + dir.string() + ": " + ec.message();
    return !ec;
}

int FileSystem::OpenForWrite(const std::filesystem::path& path, std::string& error) {
    // The temp name is predictable, so whatever sits there (a stale temp file, or a link planted to
    // make the write land elsewhere) is removed, not followed; the exclusive create then fails rather
    // than reuse anything that reappears in between.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = Why("cannot remove the stale", path);
        return -1;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) error = Why("cannot open", path);
    return fd;
}

bool FileSystem::Write(int fd, std::string_view data, std::string& error) {
    while (!data.empty()) {
        // A short write moves the view on: if 4 of 10 bytes are taken, the next round offers the
        // last 6. A result of 0 counts as an error, since retrying it could loop forever.
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::string("cannot write: ") + (n < 0 ? std::strerror(errno) : "nothing written");
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool FileSystem::Sync(int fd, std::string& error) {
    if (::fsync(fd) == 0) return true;
    error = std::string("cannot flush to disk: ") + std::strerror(errno);
    return false;
}

bool FileSystem::Close(int fd, std::string& error) {
    // Not retried on failure: on Linux the descriptor is released even then, and its number may
    // already belong to another open file.
    if (::close(fd) == 0) return true;
    error = std::string("cannot close: ") + std::strerror(errno);
    return false;
}

bool FileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string& error) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = Why("cannot rename", from) + " to " + to.string();
    return false;
}

bool FileSystem::SyncDirectory(const std::filesystem::path& dir, std::string& error) {
    // A bare file name such as "prefs.json" has an empty parent path, which means the current
    // folder.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Why("cannot open folder", dir);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    // The text is built before the close below, which could overwrite errno.
    if (!ok) error = Why("cannot flush folder", dir);
    ::close(fd);
    return ok;
}

bool FileSystem::Status(const std::filesystem::path& path, bool followLinks, FileStatus& status,
                        std::string& error) {
    struct stat st {};
    status = {};
    if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
        // With followLinks, a link whose target is gone also ends here and reads as Missing;
        // without it, the same path reads as Link.
        if (errno == ENOENT) return true;
        error = Why("cannot look at", path);
        return false;
    }
    if (S_ISREG(st.st_mode)) {
        status.type = FileType::Regular;
        status.size = static_cast<uintmax_t>(st.st_size);
    } else if (S_ISDIR(st.st_mode)) {
        status.type = FileType::Directory;
    } else if (S_ISLNK(st.st_mode)) {
        status.type = FileType::Link;
    } else {
        status.type = FileType::Other;
    }
    return true;
}

ReadOutcome FileSystem::ReadAll(const std::filesystem::path& path, size_t limit, std::string& data,
                                std::string& error) {
    data.clear();
    // Non-blocking: a pipe put in the file's place must not hang the reader.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = Why("cannot open", path);
        return ReadOutcome::CannotOpen;
    }
    struct stat st {};
    // The size is only a hint for reserving memory. The loop enforces the limit itself, because a
    // file can grow while it is being read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uintmax_t>(st.st_size) <= limit)
        data.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    ReadOutcome outcome = ReadOutcome::Read;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Why("cannot read", path);
            outcome = ReadOutcome::Failed;
            break;
        }
        if (n == 0) break;
        // Exactly limit bytes still pass. With a limit of 20000 and full reads, the first 16384
        // bytes go in and the next 16384 would make 32768, so the result is TooLarge.
        if (data.size() + static_cast<size_t>(n) > limit) {
            error = path.string() + " holds more than " + std::to_string(limit) + " bytes";
            outcome = ReadOutcome::TooLarge;
            break;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (outcome != ReadOutcome::Read) data.clear();
    return outcome;
}

bool FileSystem::ReadLink(const std::filesystem::path& path, std::filesystem::path& target,
                          std::string& error) {
    std::error_code ec;
    target = std::filesystem::read_symlink(path, ec);
    if (ec) error = "cannot read the link " + path.string() + ": " + ec.message();
    return !ec;
}

bool FileSystem::Remove(const std::filesystem::path& path, std::string& error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = Why("cannot remove", path);
    return false;
}

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& path) {
    // Stays in the target's folder, because rename cannot move a file between file systems.
    return path.string() + ".tmp";
}

WriteResult AtomicFile::Write(const std::filesystem::path& path, std::string_view data, FileSystem& fs) {
    const std::filesystem::path dir = path.parent_path();
    const std::filesystem::path temp = TempPathFor(path);
    std::string error;
    // WriteResult takes an empty error for success, so a FileSystem that fails a step must fill in
    // the text.
    if (!dir.empty() && !fs.CreateDirectories(dir, error)) return {error};
    int fd = fs.OpenForWrite(temp, error);
    if (fd < 0) return {error};
    bool ok = fs.Write(fd, data, error) && fs.Sync(fd, error);
    std::string closeError;
    // Runs even after a failed write, so the descriptor is not leaked. Its error is kept apart and
    // used only when the earlier steps succeeded.
    bool closed = fs.Close(fd, closeError);
    if (ok && !closed) {
        ok = false;
        error = closeError;
    }
    if (!ok) {
        std::string ignored;  // the write's own error is the one to report
        fs.Remove(temp, ignored);
        return {temp.string() + ": " + error};
    }
    if (!fs.Rename(temp, path, error)) {
        std::string ignored;
        fs.Remove(temp, ignored);
        return {error};
    }
    // The new data is already in place, so this failure rolls nothing back and leaves no temp file
    // to remove.
    if (!fs.SyncDirectory(dir, error))
        return {path.string() + " was replaced, but the change may not survive a power loss: " + error};
    return {};
}

}  // namespace engine
