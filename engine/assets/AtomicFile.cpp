/*
 * Implements the POSIX file steps and the sequence that replaces a file through a temp file beside
 * it. AtomicFile::Write calls the steps only through the FileSystem it is given, so a derived
 * class can make one fail. The order matters: the data is flushed before the rename, so the final
 * name never points at unflushed content, and the folder is flushed last.
 */
#include "engine/assets/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {
// Reads errno, so it has to be called right after the failing step, before another call can change
// it.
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

// write may accept only part of the data, so the loop drops what was taken and continues: if 4 of
// 10 bytes go out, the next call offers 6. An interrupted call is repeated.
bool FileSystem::Write(int fd, std::string_view data, std::string& error) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as failure too; otherwise the loop could spin forever.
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

// A bare file name has an empty parent path, which here means the current folder.
bool FileSystem::SyncDirectory(const std::filesystem::path& dir, std::string& error) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Why("cannot open folder", dir);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    if (!ok) error = Why("cannot flush folder", dir);
    ::close(fd);
    return ok;
}

void FileSystem::Remove(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// Appending to the full path keeps the temp file in the target's folder, so the rename stays
// within one directory.
std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& path) {
    return path.string() + ".tmp";
}

WriteResult AtomicFile::Write(const std::filesystem::path& path, std::string_view data, FileSystem& fs) {
    const std::filesystem::path dir = path.parent_path();
    const std::filesystem::path temp = TempPathFor(path);
    std::string error;
    if (!dir.empty() && !fs.CreateDirectories(dir, error)) return {error};
    int fd = fs.OpenForWrite(temp, error);
    if (fd < 0) return {error};
    bool ok = fs.Write(fd, data, error) && fs.Sync(fd, error);
    // The descriptor is closed even after a failed write or flush; the separate string keeps a
    // close error from overwriting the first one.
    std::string closeError;
    bool closed = fs.Close(fd, closeError);
    if (ok && !closed) {
        ok = false;
        error = closeError;
    }
    if (!ok) {
        fs.Remove(temp);
        return {temp.string() + ": " + error};
    }
    if (!fs.Rename(temp, path, error)) {
        fs.Remove(temp);
        return {error};
    }
    // The temp name is gone after the rename, so nothing is left to remove, but the caller still
    // gets an error.
    if (!fs.SyncDirectory(dir, error))
        return {path.string() + " was replaced, but the change may not survive a power loss: " + error};
    return {};
}

}  // namespace engine
