#pragma once
// Log: the platform log and its message stream. Every line goes to each subscriber and to the log file
// when one is open; stderr gets the lines at or above the terminal level (all of them by default).

#include <filesystem>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Levels in rising order of severity.
enum class LogType { Log, Warning, Error, Exception, Assert };

/// One log entry as subscribers see it. `stackText` is a readable call site ("file:line function").
struct LogEntry {
    LogType type = LogType::Log;
    std::string message;
    std::string stackText;
};

class Log {
  public:
    using Subscriber = std::function<void(const LogEntry&)>;

    /// Writes one line of the given level; `where` is captured at the call site for the stack text.
    static void Info(std::string_view message, std::source_location where = std::source_location::current());
    static void Warning(std::string_view message,
                        std::source_location where = std::source_location::current());
    static void Error(std::string_view message, std::source_location where = std::source_location::current());
    /// An exception caught at a callback boundary; `stackText` names where it was caught.
    static void Exception(std::string_view message, std::string_view stackText);
    static void Write(LogType type, std::string_view message, std::string_view stackText);

    /// Adds a subscriber to the log-message stream; returns an id for Unsubscribe.
    static int Subscribe(Subscriber subscriber);
    static void Unsubscribe(int id);

    /// Silences stderr output (subscribers still hear everything). Tests use it for noisy cases.
    static void SetEchoToStderr(bool echo);
    /// Keeps lines below `minimum` off stderr; the file and the subscribers still get them.
    static void SetTerminalLevel(LogType minimum);
    /// Also writes every line to `path` (its folder is created, an old file replaced); an empty path
    /// closes the file. Returns why the file cannot be opened, or "".
    [[nodiscard]] static std::string OpenFile(const std::filesystem::path& path);
    /// A result line of the run (the per-cycle report): always on stdout, and in the log file.
    static void Report(std::string_view line);

    /// Worker threads: while `sink` is set, this thread's entries are appended to it instead of being
    /// written, so the main thread can replay them (Replay) where subscribers expect them.
    static void CollectOnThisThread(std::vector<LogEntry>* sink);
    static void Replay(const std::vector<LogEntry>& entries);
};

/// Captures log entries for the lifetime of the object (tests assert on exact lines).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    /// True when some entry of `type` has exactly `message`.
    bool Has(LogType type, std::string_view message) const;
    /// True when some entry of `type` contains `fragment`.
    bool HasContaining(LogType type, std::string_view fragment) const;
    int Count(LogType type) const;
    void Clear() { entries_.clear(); }

  private:
    std::vector<LogEntry> entries_;
    int id_ = 0;
};

}  // namespace engine

/// Programmer bug: fatal in debug and sanitizer builds, logged as an error otherwise.
#define FISTFUL_ASSERT(cond, message)                                                    \
    do {                                                                                 \
        if (!(cond)) ::engine::detail::AssertFailed(#cond, message, __FILE__, __LINE__); \
    } while (0)

namespace engine::detail {
void AssertFailed(const char* cond, std::string_view message, const char* file, int line);
}
