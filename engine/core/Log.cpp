/*
 * Sends log messages to stderr, an optional file and the subscribers, in that order. The level
 * functions and failed assertions all pass through Write. When the calling thread has a sink,
 * Write stores the entry there and does nothing else, and Replay can later send the stored entries
 * through Write again. The sink pointer is per thread while the rest of the state is shared by the
 * process, so a worker can collect messages without touching that state.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <system_error>

namespace engine {
namespace {

struct LogState {
    std::map<int, Log::Subscriber> subscribers;
    int nextId = 1;
    bool echo = true;
    LogType terminalLevel = LogType::Log;
    std::FILE* file = nullptr;
    int depth = 0;  // a subscriber that logs must not recurse forever
};

// Null means direct output. The vector belongs to the caller and must outlive the collecting.
thread_local std::vector<LogEntry>* threadSink = nullptr;

LogState& State() {
    // Built on first use, so logging also works from static initialisers in other source files.
    static LogState state;
    return state;
}

std::string StackText(const std::source_location& where) {
    std::string file = where.file_name();
    if (auto slash = file.find_last_of('/'); slash != std::string::npos) file = file.substr(slash + 1);
    return file + ":" + std::to_string(where.line()) + " " + where.function_name();
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Log:
            return "";
        case LogType::Warning:
            return "warning: ";
        case LogType::Error:
            return "error: ";
        case LogType::Exception:
            return "exception: ";
        case LogType::Assert:
            return "assert: ";
    }
    return "";
}

}  // namespace

void Log::Write(LogType type, std::string_view message, std::string_view stackText) {
    if (threadSink) {
        threadSink->push_back({type, std::string(message), std::string(stackText)});
        return;
    }
    LogState& state = State();
    // The level limits the terminal only; the file and the subscribers get lower types too. The
    // comparison relies on the order of the LogType enumerators.
    if (state.echo && type >= state.terminalLevel) {
        // A string_view need not end in a null character, so its length is passed along.
        std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
    }
    if (state.file)
        std::fprintf(state.file, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
    // Depths 0, 1 and 2 reach the subscribers; a message nested one level deeper stops here, after
    // the terminal and file output.
    if (state.depth > 2) return;
    ++state.depth;
    LogEntry entry{type, std::string(message), std::string(stackText)};
    // Copy: a subscriber may unsubscribe itself while we iterate.
    auto subscribers = state.subscribers;
    // Changes made during the loop count from the next message: a subscriber removed meanwhile may
    // still receive this one.
    for (auto& [id, subscriber] : subscribers) subscriber(entry);
    --state.depth;
}

void Log::Info(std::string_view message, std::source_location where) {
    Write(LogType::Log, message, StackText(where));
}
void Log::Warning(std::string_view message, std::source_location where) {
    Write(LogType::Warning, message, StackText(where));
}
void Log::Error(std::string_view message, std::source_location where) {
    Write(LogType::Error, message, StackText(where));
}
void Log::Exception(std::string_view message, std::string_view stackText) {
    Write(LogType::Exception, message, stackText);
}

int Log::Subscribe(Subscriber subscriber) {
    LogState& state = State();
    // Ids rise from 1 and are not handed out again, so a repeated Unsubscribe cannot remove
    // someone else.
    int id = state.nextId++;
    state.subscribers.emplace(id, std::move(subscriber));
    return id;
}

void Log::Unsubscribe(int id) { State().subscribers.erase(id); }

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

void Log::SetTerminalLevel(LogType minimum) { State().terminalLevel = minimum; }

std::string Log::OpenFile(const std::filesystem::path& path) {
    LogState& state = State();
    if (state.file) std::fclose(state.file);
    // Cleared before the early return, so an empty path simply closes the current file.
    state.file = nullptr;
    if (path.empty()) return {};
    std::error_code ec;
    // The error code keeps this from throwing; if the folder is still missing, fopen fails and
    // supplies the message.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Mode "w" empties an existing file.
    state.file = std::fopen(path.c_str(), "w");
    if (!state.file) return "cannot write the log file " + path.string() + ": " + std::strerror(errno);
    // Line-buffered: a crash loses at most the line being written.
    std::setvbuf(state.file, nullptr, _IOLBF, 0);
    return {};
}

void Log::Report(std::string_view line) {
    // Reports go out bare, with no prefix, level test, sink or subscribers; the flush makes them
    // visible at once even through a pipe.
    std::fprintf(stdout, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stdout);
    if (std::FILE* file = State().file)
        std::fprintf(file, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::CollectOnThisThread(std::vector<LogEntry>* sink) { threadSink = sink; }

void Log::Replay(const std::vector<LogEntry>& entries) {
    // Clear this thread's sink first, or Write puts the entries into it instead of sending them
    // out.
    for (auto& e : entries) Write(e.type, e.message, e.stackText);
}

LogCapture::LogCapture() {
    // The handler keeps a pointer to this object, so the destructor has to unsubscribe it. Entries
    // that go to a thread's sink arrive only when replayed.
    id_ = Log::Subscribe([this](const LogEntry& entry) { entries_.push_back(entry); });
}
LogCapture::~LogCapture() { Log::Unsubscribe(id_); }

bool LogCapture::Has(LogType type, std::string_view message) const {
    // The whole message must match, without the prefix that the terminal shows; HasContaining
    // accepts a part of it.
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.type == type && e.message == message; });
}
bool LogCapture::HasContaining(LogType type, std::string_view fragment) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.type == type && e.message.find(fragment) != std::string::npos;
    });
}
int LogCapture::Count(LogType type) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.type == type; }));
}

namespace detail {
void AssertFailed(const char* cond, std::string_view message, const char* file, int line) {
    // A failed n > 0 with the message "bad size" reads "assertion failed: n > 0: bad size".
    std::string text = std::string("assertion failed: ") + cond + ": " + std::string(message);
    Log::Write(LogType::Assert, text, std::string(file) + ":" + std::to_string(line));
#if !defined(NDEBUG) || defined(FISTFUL_SANITIZE_BUILD)
    // Comes after Write so the message is out before the process ends. With NDEBUG and no
    // sanitizer define, execution returns to the caller.
    std::abort();
#endif
}
}  // namespace detail

}  // namespace engine
