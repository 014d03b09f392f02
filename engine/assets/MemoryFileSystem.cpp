/*
 * Models a small file system in maps keyed by normalised path text, with folders held apart from
 * files. Opening a file for writing puts an empty node at its path and a separate buffer under a
 * new descriptor; writes fill the buffer, closing moves it into the node, and renaming moves the
 * node to its final name. Error texts follow the POSIX wording, so callers see messages much like
 * those of the disk version.
 */
#include "engine/assets/MemoryFileSystem.h"

namespace engine {

// Gives each spelling of a path one map key: "a//b/./c/" becomes "a/b/c". The work is on text
// alone, so a relative path and its absolute form remain different keys. A name such as "/.x"
// merely takes the slower route.
std::string MemoryFileSystem::Key(const std::filesystem::path& path) {
    const std::string& plain = path.native();
    // Most paths are plain already; normalising every one cost the fuzz targets a fifth of their time.
    bool plainAlready = !plain.empty() && plain.find("//") == std::string::npos &&
                        plain.find("/.") == std::string::npos && plain[0] != '.' && plain.back() != '/';
    if (plainAlready) return plain;
    std::string key = path.lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

bool MemoryFileSystem::FolderExists(const std::string& key) const {
    // The root and the current folder exist without an entry in folders_, so files can be opened
    // there straight away.
    return key.empty() || key == "/" || key == "." || folders_.count(key) > 0;
}

void MemoryFileSystem::MakeFolders(const std::string& key) {
    // For "/a/b" this adds "/a/b" and then "/a". The root check ends the walk, because the parent
    // of "/" is "/" again.
    for (std::filesystem::path p = key; !p.empty() && p != p.root_path(); p = p.parent_path())
        folders_.insert(Key(p));
}

void MemoryFileSystem::Put(const std::filesystem::path& path, std::string_view data) {
    const std::string key = Key(path);
    MakeFolders(Key(std::filesystem::path(key).parent_path()));
    nodes_[key] = Node{FileType::Regular, std::string(data), false};
}

std::optional<std::string> MemoryFileSystem::Get(const std::filesystem::path& path) const {
    auto it = nodes_.find(Key(path));
    // The denied flag is not looked at, so the bytes of a file that ReadAll refuses can still be
    // inspected.
    if (it == nodes_.end() || it->second.type != FileType::Regular) return std::nullopt;
    return it->second.data;
}

void MemoryFileSystem::PutOther(const std::filesystem::path& path) {
    const std::string key = Key(path);
    MakeFolders(Key(std::filesystem::path(key).parent_path()));
    nodes_[key] = Node{FileType::Other, {}, false};
}

void MemoryFileSystem::Deny(const std::filesystem::path& path) {
    // Does nothing when no node is there, so the file has to be placed first. A later Put or
    // OpenForWrite at the path lifts the denial.
    if (auto it = nodes_.find(Key(path)); it != nodes_.end()) it->second.denied = true;
}

void MemoryFileSystem::Clear() {
    nodes_.clear();
    folders_.clear();
    // Descriptors handed out earlier now fail as bad ones. nextFd_ is not reset, so an old number
    // cannot match a file opened later.
    open_.clear();
}

bool MemoryFileSystem::Status(const std::filesystem::path& path, bool, FileStatus& status, std::string&) {
    // No links are made here, so following them or not is the same.
    const std::string key = Key(path);
    status = {};
    if (auto it = nodes_.find(key); it != nodes_.end()) {
        status.type = it->second.type;
        if (status.type == FileType::Regular) status.size = it->second.data.size();
    } else if (folders_.count(key)) {
        status.type = FileType::Directory;
    }
    return true;
}

ReadOutcome MemoryFileSystem::ReadAll(const std::filesystem::path& path, size_t limit, std::string& data,
                                      std::string& error) {
    data.clear();
    const std::string key = Key(path);
    auto it = nodes_.find(key);
    if (it == nodes_.end()) {
        error = "cannot open " + key + ": " +
                (folders_.count(key) ? "Is a directory" : "No such file or directory");
        // A folder gives Failed, not CannotOpen, as on POSIX, where a folder opens for reading and
        // only the read fails.
        return folders_.count(key) ? ReadOutcome::Failed : ReadOutcome::CannotOpen;
    }
    if (it->second.denied) {
        error = "cannot open " + key + ": Permission denied";
        return ReadOutcome::CannotOpen;
    }
    if (it->second.data.size() > limit) {
        error = key + " holds more than " + std::to_string(limit) + " bytes";
        return ReadOutcome::TooLarge;
    }
    data = it->second.data;
    return ReadOutcome::Read;
}

bool MemoryFileSystem::ReadLink(const std::filesystem::path& path, std::filesystem::path&,
                                std::string& error) {
    error = "cannot read the link " + Key(path) + ": Invalid argument";
    return false;
}

bool MemoryFileSystem::CreateDirectories(const std::filesystem::path& dir, std::string& error) {
    const std::string key = Key(dir);
    // Checks the folder and its parents before adding any, so a refusal changes nothing. With a
    // file at "a/b", asking for "a/b/c" fails on the second step.
    for (std::filesystem::path p = key; !p.empty() && p != p.root_path(); p = p.parent_path())
        if (nodes_.count(Key(p))) {
            error = "cannot create " + key + ": File exists";
            return false;
        }
    MakeFolders(key);
    return true;
}

int MemoryFileSystem::OpenForWrite(const std::filesystem::path& path, std::string& error) {
    const std::string key = Key(path);
    if (!FolderExists(Key(std::filesystem::path(key).parent_path()))) {
        error = "cannot open " + key + ": No such file or directory";
        return -1;
    }
    if (folders_.count(key)) {
        error = "cannot open " + key + ": Is a directory";
        return -1;
    }
    nodes_.erase(key);  // as the real one: whatever sits at the temp name is replaced, never reused
    // Until Close, readers of this path find an empty file.
    nodes_[key] = Node{};
    int fd = nextFd_++;
    open_[fd] = Open{key, {}};
    return fd;
}

bool MemoryFileSystem::Write(int fd, std::string_view data, std::string& error) {
    auto it = open_.find(fd);
    if (it == open_.end()) {
        error = "cannot write: Bad file descriptor";
        return false;
    }
    it->second.data.append(data);
    return true;
}

bool MemoryFileSystem::Sync(int fd, std::string& error) {
    // There is no disk to flush; the bytes stay in the buffer, and only Close makes them visible.
    if (open_.count(fd)) return true;
    error = "cannot flush to disk: Bad file descriptor";
    return false;
}

bool MemoryFileSystem::Close(int fd, std::string& error) {
    auto it = open_.find(fd);
    if (it == open_.end()) {
        error = "cannot close: Bad file descriptor";
        return false;
    }
    // The file may have been removed while open; then its bytes go with it.
    if (auto node = nodes_.find(it->second.path); node != nodes_.end())
        node->second.data = std::move(it->second.data);
    open_.erase(it);
    return true;
}

bool MemoryFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                              std::string& error) {
    const std::string source = Key(from), target = Key(to);
    auto it = nodes_.find(source);
    // The first matching reason wins. Only nodes move, so close a file before renaming it:
    // otherwise an empty node moves, and Close finds nothing at the old path and drops the bytes.
    const char* why = nullptr;
    if (it == nodes_.end())
        why = folders_.count(source) ? "Is a directory" : "No such file or directory";
    else if (folders_.count(target))
        why = "Is a directory";
    else if (!FolderExists(Key(std::filesystem::path(target).parent_path())))
        why = "No such file or directory";
    if (why) {
        error = "cannot rename " + source + ": " + why + " to " + target;
        return false;
    }
    if (source == target) return true;
    // Taken out before the erase, which destroys the node. The denied flag travels along, and a
    // node already at the target is overwritten.
    Node moved = std::move(it->second);
    nodes_.erase(it);
    nodes_[target] = std::move(moved);
    return true;
}

bool MemoryFileSystem::SyncDirectory(const std::filesystem::path& dir, std::string& error) {
    // An empty path passes, matching the disk version, which opens "." for it.
    if (FolderExists(Key(dir))) return true;
    error = "cannot open folder " + Key(dir) + ": No such file or directory";
    return false;
}

bool MemoryFileSystem::Remove(const std::filesystem::path& path, std::string& error) {
    const std::string key = Key(path);
    if (folders_.count(key)) {
        error = "cannot remove " + key + ": Is a directory";
        return false;
    }
    // Erasing a missing key is harmless, so an absent file counts as removed. An open descriptor
    // for the path stays valid.
    nodes_.erase(key);
    return true;
}

}  // namespace engine
