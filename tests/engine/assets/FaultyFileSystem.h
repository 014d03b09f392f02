/*
 * Overrides log their step before doing anything else, so a step that fails shows up in the log
 * too. Calls not chosen to fail go on to the base class and touch the disk. A test sets the fault
 * and reads or clears the log directly, and the fault stays on until it is changed.
 */
#pragma once
// A real file system that fails one chosen step, and records the steps it was asked for.

#include <string>
#include <vector>

#include "engine/assets/AtomicFile.h"

namespace engine::test {

class FaultyFileSystem : public FileSystem {
  public:
    enum class Fault { None, Open, Write, DiskFull, Sync, Close, Rename, SyncDirectory };
    Fault fault = Fault::None;
    std::vector<std::string> steps;

    int OpenForWrite(const std::filesystem::path& path, std::string& error) override {
        steps.push_back("open");
        // The comma discards the false that Fail returns, and the caller gets -1 as the
        // descriptor.
        if (fault == Fault::Open) return Fail(error, "cannot open: Permission denied"), -1;
        return FileSystem::OpenForWrite(path, error);
    }
    bool Write(int fd, std::string_view data, std::string& error) override {
        steps.push_back("write");
        if (fault == Fault::Write) return Fail(error, "cannot write: Input/output error");
        // With "replacement" (11 bytes), 11 / 2 = 5 bytes reach the temp file before the error. If
        // even that half fails, the base class's own error is passed on.
        if (fault == Fault::DiskFull) {
            // Part of the data lands before the disk fills up.
            if (!FileSystem::Write(fd, data.substr(0, data.size() / 2), error)) return false;
            return Fail(error, "cannot write: No space left on device");
        }
        return FileSystem::Write(fd, data, error);
    }
    bool Sync(int fd, std::string& error) override {
        steps.push_back("sync");
        if (fault == Fault::Sync) return Fail(error, "cannot flush to disk: Input/output error");
        return FileSystem::Sync(fd, error);
    }
    bool Close(int fd, std::string& error) override {
        steps.push_back("close");
        bool closed = FileSystem::Close(fd, error);  // always release the descriptor
        // The descriptor is already released here, so this fault changes only what the caller is
        // told.
        if (fault == Fault::Close) return Fail(error, "cannot close: Input/output error");
        return closed;
    }
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& error) override {
        steps.push_back("rename");
        if (fault == Fault::Rename) return Fail(error, "cannot rename: Read-only file system");
        return FileSystem::Rename(from, to, error);
    }
    bool SyncDirectory(const std::filesystem::path& dir, std::string& error) override {
        steps.push_back("syncdir");
        if (fault == Fault::SyncDirectory) return Fail(error, "cannot flush folder: Input/output error");
        return FileSystem::SyncDirectory(dir, error);
    }

  private:
    // Returns false so that an override can set the message and report failure in one statement.
    static bool Fail(std::string& error, const char* why) {
        error = why;
        return false;
    }
};

}  // namespace engine::test
