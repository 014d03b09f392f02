#pragma once
// AtomicFile: replaces a file so that a crash or a failed step never leaves half a file. The data goes
// to "<file>.tmp", which is flushed to disk, closed, renamed over the file, and then the folder is
// flushed so the rename itself survives power loss. A step that fails stops the sequence: the temp
// file is removed, no rename happens, and the previous file stays as it was.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// What a path names, as FileSystem::Status sees it.
enum class FileType { Missing, Regular, Directory, Link, Other };

struct FileStatus {
    FileType type = FileType::Missing;
    uintmax_t size = 0;  // of a regular file
};

/// How FileSystem::ReadAll ended.
enum class ReadOutcome { Read, CannotOpen, TooLarge, Failed };

/// The file operations the stores need: AtomicFile's steps and the reads. The base class is the real
/// POSIX file system; tests derive from it to fail single steps, and MemoryFileSystem keeps everything
/// in memory. Each call returns false with `error` set when it fails.
class FileSystem {
  public:
    virtual ~FileSystem() = default;
    /// The process-wide real file system.
    static FileSystem& Default();

    /// What is at `path`; through a link when `followLinks` (else a link reads as FileType::Link). A
    /// path that is not there is FileType::Missing, not an error.
    virtual bool Status(const std::filesystem::path& path, bool followLinks, FileStatus& status,
                        std::string& error);
    /// The whole file at `path` into `data`: TooLarge when it holds more than `limit` bytes.
    virtual ReadOutcome ReadAll(const std::filesystem::path& path, size_t limit, std::string& data,
                                std::string& error);
    /// Where the link at `path` points.
    virtual bool ReadLink(const std::filesystem::path& path, std::filesystem::path& target,
                          std::string& error);

    virtual bool CreateDirectories(const std::filesystem::path& dir, std::string& error);
    /// Creates `path` afresh for writing: a file or link already there is removed first, and the open
    /// never follows a link nor reuses an existing file. Returns a descriptor, or -1.
    virtual int OpenForWrite(const std::filesystem::path& path, std::string& error);
    /// Writes all of `data` (retrying short writes).
    virtual bool Write(int fd, std::string_view data, std::string& error);
    virtual bool Sync(int fd, std::string& error);
    virtual bool Close(int fd, std::string& error);
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string& error);
    virtual bool SyncDirectory(const std::filesystem::path& dir, std::string& error);
    /// Removes the file at `path`; one that is not there is no error.
    virtual bool Remove(const std::filesystem::path& path, std::string& error);
};

/// The outcome of a write; look at it.
struct [[nodiscard]] WriteResult {
    std::string error;  // empty on success
    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

class AtomicFile {
  public:
    /// Replaces `path` with `data` (creating its folder when needed). On failure the previous file, if
    /// any, is intact, and the error says which step failed and why.
    static WriteResult Write(const std::filesystem::path& path, std::string_view data,
                             FileSystem& fs = FileSystem::Default());
    /// The temp file Write uses for `path`.
    static std::filesystem::path TempPathFor(const std::filesystem::path& path);
};

}  // namespace engine
