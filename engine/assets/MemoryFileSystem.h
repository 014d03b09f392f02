#pragma once
// MemoryFileSystem: the FileSystem of the stores with every file and folder in memory, for tests and the
// fuzz targets (tens of thousands of loads and saves a second, no disk). It keeps the rules of the real
// one that the stores rely on: a file opens for writing only in a folder that exists, a rename replaces
// a file but not a folder, and writes land only when their descriptor is closed and renamed into place.

#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/assets/AtomicFile.h"

namespace engine {

class MemoryFileSystem : public FileSystem {
  public:
    /// Places `data` at `path` (its folders made), as if another program had written it.
    void Put(const std::filesystem::path& path, std::string_view data);
    /// The bytes of the file at `path`, or nothing when no file is there.
    std::optional<std::string> Get(const std::filesystem::path& path) const;
    /// Something that is neither a file nor a folder (a pipe, a device) at `path`.
    void PutOther(const std::filesystem::path& path);
    /// The file at `path` stays but cannot be opened (no permission).
    void Deny(const std::filesystem::path& path);
    /// Forgets every file and folder.
    void Clear();

    bool Status(const std::filesystem::path& path, bool followLinks, FileStatus& status,
                std::string& error) override;
    ReadOutcome ReadAll(const std::filesystem::path& path, size_t limit, std::string& data,
                        std::string& error) override;
    bool ReadLink(const std::filesystem::path& path, std::filesystem::path& target,
                  std::string& error) override;
    bool CreateDirectories(const std::filesystem::path& dir, std::string& error) override;
    int OpenForWrite(const std::filesystem::path& path, std::string& error) override;
    bool Write(int fd, std::string_view data, std::string& error) override;
    bool Sync(int fd, std::string& error) override;
    bool Close(int fd, std::string& error) override;
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& error) override;
    bool SyncDirectory(const std::filesystem::path& dir, std::string& error) override;
    bool Remove(const std::filesystem::path& path, std::string& error) override;

  private:
    struct Node {
        FileType type = FileType::Regular;
        std::string data;
        bool denied = false;
    };
    struct Open {
        std::string path;
        std::string data;
    };
    static std::string Key(const std::filesystem::path& path);
    bool FolderExists(const std::string& key) const;
    void MakeFolders(const std::string& key);

    std::map<std::string, Node> nodes_;  // files and others; folders are in folders_
    std::set<std::string> folders_;
    std::map<int, Open> open_;
    int nextFd_ = 3;
};

}  // namespace engine
