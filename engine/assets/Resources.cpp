/*
 * Turns a resource path and a C++ type into a shared, cached asset read from below the resource
 * root. A synchronous load asks the cache, then finds the type's loader and the file, runs the
 * loader and caches the result. An async load goes to a background thread or waits for the main
 * thread; both ways meet in PollAsync, which fills the cache and calls back. Shared state sits in
 * one State object where just the list of finished results has a lock, so the rest belongs to the
 * main thread. Loaders must be registered before use.
 */
#include "engine/assets/Resources.h"

#include <cxxabi.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Suggest.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

#ifdef FISTFUL_SOURCE_ASSETS
const char* const kDefaultRoot = FISTFUL_SOURCE_ASSETS;
#else
const char* const kDefaultRoot = "assets";
#endif

struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::Loader loader;
    bool threadSafe = false;
};

using Done = std::function<void(std::shared_ptr<const void>)>;

/// One async request on its way back to the main thread.
struct AsyncResult {
    std::type_index type;
    std::string path;
    std::shared_ptr<const void> asset;
    std::vector<LogEntry> logs;  // what the loader said on the worker, replayed on the main thread
    Done done;
    bool loadOnMainThread = false;  // the loader is not thread-safe: PollAsync runs it
    uint64_t rootGeneration = 0;    // a result read under an older root is delivered but not cached
};

/// One background thread for LoadAsync; jobs run in request order.
class Worker {
  public:
    // Lets the job that is running finish, drops the ones still queued, and joins. Without a join,
    // destroying a running std::thread would terminate the program.
    ~Worker() {
        {
            // Setting the flag under the mutex closes the gap between the worker's check of its
            // wait condition and its going to sleep; a notify in that gap would be missed and the
            // join would hang.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            if (!noThread_) {
                jobs_.push_back(std::move(job));
                if (!thread_.joinable()) {
                    try {
                        thread_ = std::thread([this] { Run(); });
                    } catch (const std::system_error&) {
                        // A build without threads (the browser page outside cross-origin isolation):
                        // the jobs run on the caller, their results still wait for PollAsync.
                        noThread_ = true;
                        // The job was moved into the queue above and no thread will fetch it, so
                        // it is taken back to run here.
                        job = std::move(jobs_.back());
                        jobs_.pop_back();
                    }
                }
            }
        }
        if (noThread_) {
            job();
            return;
        }
        wake_.notify_one();
    }

  private:
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (stop_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    bool noThread_ = false;
    std::thread thread_;
};

struct State {
    fs::path root = kDefaultRoot;
    // Counts SetRoot calls. A request remembers the value it started with, and a mismatch on
    // delivery shows the root has changed since.
    uint64_t rootGeneration = 0;
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
    std::vector<AsyncResult> mainThreadQueue;  // touched by the main thread only
    std::mutex finishedMutex;
    std::vector<AsyncResult> finished;  // filled by the worker
    size_t pending = 0;
    // Last member: destroyed first, so the thread stops before the queues it writes to go away.
    Worker worker;
};

// Built on the first call, so code that registers loaders during static initialisation finds it
// ready.
State& S() {
    static State state;
    return state;
}

// Gives the short name for messages: "engine::TextAsset" is cut after the last "::" to
// "TextAsset". If demangling fails, the raw mangled name is used.
std::string TypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

/// True when `file` lies strictly below `root`, compared part by part (so "assets2" is not inside "assets").
bool IsBelow(const fs::path& root, const fs::path& file) {
    auto r = root.begin();
    auto f = file.begin();
    for (; r != root.end(); ++r, ++f) {
        // "assets/" iterates as "assets" and then an empty part. Without this break the empty part
        // would be compared with the file's next part and everything below the root would be
        // refused.
        if (r->empty() && std::next(r) == root.end()) break;  // a trailing separator on the root
        if (f == file.end() || *r != *f) return false;
    }
    return f != file.end();
}

void LogRefused(const char* where, std::string_view path, const std::string& why) {
    Log::Error(std::string(where) + ": refused path '" + Resources::Printable(path) + "': " + why);
}

/// The existing regular file for `relative` below the root, after following links; `why` says what
/// is wrong otherwise (empty when the file simply does not exist).
std::optional<fs::path> FileBelowRoot(const std::string& relative, std::string& why) {
    std::error_code ec;
    fs::path file = S().root / relative;
    // Follows links, and gives false for folders as well as missing files; both count as "not
    // there", with `why` left empty.
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    fs::path realRoot = fs::weakly_canonical(S().root, ec);
    if (ec) return std::nullopt;
    fs::path realFile = fs::canonical(file, ec);
    if (ec) return std::nullopt;
    // CheckPath sees just the text. A link inside the root can still point elsewhere, and
    // comparing the real paths shows it.
    if (!IsBelow(realRoot, realFile)) {
        why = "it resolves outside the resource root";
        return std::nullopt;
    }
    return file;
}

// Has three outcomes: `file` set, `refused` set, or neither, which means not found, with `tried`
// listing the candidates for the message.
struct Resolved {
    std::optional<fs::path> file;
    std::string refused;  // the path is unsafe: never open it
    std::vector<std::string> tried;
};

Resolved Resolve(std::type_index type, std::string_view path) {
    Resolved out;
    out.refused = Resources::CheckPath(path);
    if (!out.refused.empty()) return out;
    auto it = S().loaders.find(type);
    if (it == S().loaders.end()) return out;
    // The first extension that has a file wins: "Sounds/Hit" with ".wav" and ".ogg" gives
    // "Sounds/Hit.wav" when both exist.
    for (const std::string& ext : it->second.extensions) {
        std::string relative = std::string(path) + ext;
        out.tried.push_back(relative);
        std::string why;
        out.file = FileBelowRoot(relative, why);
        // One candidate that leads outside ends the search, even if a later extension would match
        // a proper file.
        if (!why.empty()) {
            out.refused = why;
            out.file.reset();
            return out;
        }
        if (out.file) return out;
    }
    return out;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string s;
    for (auto& p : parts) s += (s.empty() ? "" : ", ") + p;
    return s;
}

}  // namespace

// Cache keys hold type and path but not the root, so entries from the old root would answer for
// the new one. Holders keep their assets. Requests waiting in the main-thread queue will load from
// the new root; jobs already given to the worker read the old file, and the raised generation
// keeps their result out of the cache.
void Resources::SetRoot(fs::path root) {
    S().root = std::move(root);
    ++S().rootGeneration;
    S().cache.clear();
}

const fs::path& Resources::Root() { return S().root; }

std::string Resources::CheckPath(std::string_view path) {
    if (path.empty()) return "it is empty";
    if (path.size() > kMaxPathLength)
        return "it is longer than " + std::to_string(kMaxPathLength) + " characters";
    for (char c : path) {
        if (c == '\0') return "it contains a NUL character";
        if (c == '\\') return "it contains a backslash; resource paths use '/'";
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // wrongly count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "it contains a control character";
    }
    if (path.front() == '/') return "it is absolute; resource paths are relative to the resource root";
    if (path.size() >= 2 && path[1] == ':') return "it is absolute (a drive letter)";
    if (path.back() == '/') return "it ends with '/'";
    size_t start = 0;
    // "a/b" gives the parts 0..1 "a" and 2..3 "b"; then start is 4, past the size of 3, and the
    // loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty()) return "it has an empty part ('//')";
        if (part == ".") return "it has a '.' part";
        if (part == "..") return "it has a '..' part";
        start = end + 1;
    }
    return {};
}

// Cuts to 80 bytes before escaping, and an escape takes four characters (a tab becomes \x09), so
// the result can be longer than 80.
std::string Resources::Printable(std::string_view path) {
    std::string out;
    for (char c : path.substr(0, 80)) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    if (path.size() > 80) out += "... (" + std::to_string(path.size()) + " characters)";
    return out;
}

// The size is asked for first so that an oversized file is refused before any memory is taken for
// it. A file of exactly `maxBytes` passes, and an empty one gives an empty string, not null.
std::optional<std::string> Resources::ReadFile(const fs::path& file, size_t maxBytes, std::string& error) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.string() + ": " + ec.message();
        return std::nullopt;
    }
    if (size > maxBytes) {
        error = file.filename().string() + " is " + std::to_string(size) + " bytes, over the limit of " +
                std::to_string(maxBytes);
        return std::nullopt;
    }
    // Binary mode keeps the byte count equal to the file size; text mode on Windows would shrink
    // line ends and fail the check below.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return std::nullopt;
    }
    std::string text(size, '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (static_cast<size_t>(in.gcount()) != size) {
        error = "cannot read all of " + file.string();
        return std::nullopt;
    }
    return text;
}

// Goes around loaders and the cache: the caller names the extension and each call reads the disk
// again.
std::optional<std::string> Resources::ReadText(std::string_view pathWithExtension) {
    if (std::string why = CheckPath(pathWithExtension); !why.empty()) {
        LogRefused("Resources.ReadText", pathWithExtension, why);
        return std::nullopt;
    }
    std::string why;
    auto file = FileBelowRoot(std::string(pathWithExtension), why);
    if (!why.empty()) {
        LogRefused("Resources.ReadText", pathWithExtension, why);
        return std::nullopt;
    }
    if (!file) {
        Log::Error("Resources.ReadText: no file '" + std::string(pathWithExtension) + "' under " +
                   S().root.string());
        return std::nullopt;
    }
    std::string error;
    auto text = ReadFile(*file, kMaxTextBytes, error);
    if (!text) Log::Error("Resources.ReadText: " + error);
    return text;
}

std::shared_ptr<const void> Resources::LoadErased(std::type_index type, std::string_view path,
                                                  bool logMissing) {
    State& s = S();
    auto key = std::make_pair(type, std::string(path));
    // A hit returns without a path check or disk access: a key gets in after its path was accepted
    // and its file loaded.
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        Log::Error("Resources.Load: no loader for " + TypeName(type) + " (register it at start-up)");
        return nullptr;
    }
    Resolved r = Resolve(type, path);
    if (!r.refused.empty()) {
        LogRefused("Resources.Load", path, r.refused);
        return nullptr;
    }
    if (!r.file) {
        // Just the missing-file message can be switched off; a refused path, a missing loader or a
        // failing one is logged for TryLoad too.
        if (logMissing)
            Log::Error("Resources.Load: no " + TypeName(type) + " at '" + std::string(path) +
                       "' (looked for " + Joined(r.tried) + " under " + s.root.string() + ")" +
                       SimilarPathErased(type, path));
        return nullptr;
    }
    std::shared_ptr<const void> asset;
    // Loaders check what they read; this is the last line that keeps a missed case from ending the game.
    try {
        asset = loader->second.loader(*r.file, std::string(path));
    } catch (const std::exception& e) {
        Log::Error("Resources.Load: " + TypeName(type) + " '" + std::string(path) + "' (" +
                   r.file->filename().string() + "): " + e.what());
        return nullptr;
    }
    // Failures are not cached, so the next load tries the file again.
    if (!asset) {
        Log::Error("Resources.Load: " + TypeName(type) + " '" + std::string(path) + "' could not be loaded");
        return nullptr;
    }
    s.cache.emplace(std::move(key), asset);
    return asset;
}

void Resources::LoadAsyncErased(std::type_index type, std::string_view path, Done done) {
    State& s = S();
    ++s.pending;
    AsyncResult request{type, std::string(path), nullptr, {}, std::move(done), false, s.rootGeneration};
    auto loader = s.loaders.find(type);
    // A cached asset goes through the main-thread queue as well; LoadErased then answers from the
    // cache, or reads the file if it was unloaded in between.
    bool cached = s.cache.count({type, request.path}) != 0;
    if (cached || loader == s.loaders.end() || !loader->second.threadSafe) {
        // Delivered from PollAsync all the same, so callers see one behaviour.
        request.loadOnMainThread = true;
        s.mainThreadQueue.push_back(std::move(request));
        return;
    }
    // Resolved here because the root and the loader table have no lock and the worker must not
    // read them.
    Resolved r = Resolve(type, path);
    if (!r.refused.empty() || !r.file) {
        // Refusals and missing files are reported by the ordinary load, on the main thread.
        request.loadOnMainThread = true;
        s.mainThreadQueue.push_back(std::move(request));
        return;
    }
    // The job gets its own copy of the loader, so registering the type again cannot pull it away
    // mid-load.
    Loader load = loader->second.loader;
    s.worker.Post([file = *r.file, load = std::move(load), request = std::move(request)]() mutable {
        Log::CollectOnThisThread(&request.logs);
        try {
            request.asset = load(file, request.path);
        } catch (const std::exception& e) {
            Log::Error("Resources.LoadAsync: " + request.path + ": " + e.what());
        }
        // Collection has to stop before `request` is moved away, since the log was writing into
        // its `logs`.
        Log::CollectOnThisThread(nullptr);
        std::lock_guard lock(S().finishedMutex);
        S().finished.push_back(std::move(request));
    });
}

void Resources::PollAsync() {
    State& s = S();
    // Both queues are emptied into a local list first. A callback may call LoadAsync, which adds
    // to the queue; the loop is not disturbed and the new request waits for the next poll.
    std::vector<AsyncResult> ready = std::move(s.mainThreadQueue);
    s.mainThreadQueue.clear();
    {
        std::lock_guard lock(s.finishedMutex);
        for (auto& r : s.finished) ready.push_back(std::move(r));
        s.finished.clear();
    }
    for (AsyncResult& r : ready) {
        --s.pending;
        if (r.loadOnMainThread) {
            r.asset = LoadErased(r.type, r.path, true);
        } else {
            Log::Replay(r.logs);
            auto key = std::make_pair(r.type, r.path);
            if (!r.asset) {
                Log::Error("Resources.LoadAsync: " + TypeName(r.type) + " '" + r.path +
                           "' could not be loaded");
            } else if (auto it = s.cache.find(key); it != s.cache.end()) {
                r.asset = it->second;  // a synchronous load got there first: keep one shared copy
            } else if (r.rootGeneration == s.rootGeneration) {
                s.cache.emplace(std::move(key), r.asset);
            }
        }
        if (r.done) r.done(r.asset);
    }
}

size_t Resources::PendingAsyncCount() { return S().pending; }

std::string Resources::SimilarPathErased(std::type_index type, std::string_view path) {
    if (!CheckPath(path).empty()) return {};
    auto loader = S().loaders.find(type);
    if (loader == S().loaders.end()) return {};
    size_t slash = path.rfind('/');
    // "Templates/Barel" splits into folder "Templates/" and name "Barel"; without a slash the
    // folder is empty and the root itself is searched.
    std::string folder(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1));
    std::string_view name = path.substr(folder.size());
    std::error_code ec;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(S().root / folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::string file = entry.path().filename().string();
        for (const std::string& ext : loader->second.extensions)
            if (file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0)
                names.push_back(file.substr(0, file.size() - ext.size()));
    }
    std::string closest = ClosestName(name, names);
    return closest.empty() ? std::string() : " (did you mean '" + folder + closest + "'?)";
}

std::vector<std::string> Resources::ListErased(std::type_index type, std::string_view folder) {
    std::vector<std::string> out;
    State& s = S();
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        Log::Error("Resources.List: no loader for " + TypeName(type) + " (register it at start-up)");
        return out;
    }
    fs::path dir = s.root;
    std::string prefix;
    if (!folder.empty()) {
        if (std::string why = CheckPath(folder); !why.empty()) {
            LogRefused("Resources.List", folder, why);
            return out;
        }
        dir /= std::string(folder);
        prefix = std::string(folder) + "/";
        std::error_code ec;
        fs::path realRoot = fs::weakly_canonical(s.root, ec);
        fs::path realDir = fs::weakly_canonical(dir, ec);
        if (!ec && !IsBelow(realRoot, realDir)) {
            LogRefused("Resources.List", folder, "it resolves outside the resource root");
            return out;
        }
    }
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        Log::Warning("Resources.List: no folder '" + std::string(folder) + "' under " + s.root.string());
        return out;
    }
    for (const fs::directory_entry& entry : it) {
        if (!entry.is_regular_file(ec)) continue;
        std::string name = entry.path().filename().string();
        for (const std::string& ext : loader->second.extensions) {
            if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
                continue;
            std::string stem = name.substr(0, name.size() - ext.size());
            // A resource name has no extension: "Walk.anim.json" is a clip, not a template "Walk.anim".
            if (stem.find('.') != std::string::npos) continue;
            out.push_back(prefix + stem);
            break;
        }
    }
    std::sort(out.begin(), out.end());
    // "Hit.wav" and "Hit.ogg" both give "Hit"; unique removes neighbours, so it needs the sort
    // first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void Resources::UnloadUnused() {
    auto& cache = S().cache;
    // Assets may hold other assets: repeat until nothing more is released.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto it = cache.begin(); it != cache.end();) {
            // A count of 1 means the cache is the last holder. If A holds B and B comes first in
            // the map, B is at 2 and stays; erasing A drops it to 1, and the next pass takes it.
            if (it->second.use_count() == 1) {
                it = cache.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
}

void Resources::Unload(std::string_view path) {
    auto& cache = S().cache;
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->first.second == path)
            it = cache.erase(it);
        else
            ++it;
    }
}

size_t Resources::CachedCount() { return S().cache.size(); }

// Leaves the root generation alone: a worker load started earlier is still cached when it arrives.
void Resources::ClearCache() { S().cache.clear(); }

// Registering a type again replaces its extensions and loader; assets already cached stay.
void Resources::RegisterErased(std::type_index type, std::vector<std::string> extensions, Loader loader,
                               bool threadSafe) {
    S().loaders[type] = LoaderEntry{std::move(extensions), std::move(loader), threadSafe};
}

std::optional<fs::path> Resources::FileOfErased(std::type_index type, std::string_view path) {
    Resolved r = Resolve(type, path);
    if (!r.refused.empty()) return std::nullopt;
    return r.file;
}

}  // namespace engine
