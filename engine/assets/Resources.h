#pragma once
// Resources: loads assets by resource path from the resource root (assets/ by default).
// A resource path is relative, uses '/', has no extension, no "..", no "." parts, no absolute part,
// no backslash or NUL; anything else is refused with an error naming it and nothing is opened.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

/// A text asset (.txt, also .json and other text files when loaded as text).
struct TextAsset {
    std::string name;  // file name without extension
    std::string path;  // resource path
    std::string text;
};

class Resources {
  public:
    /// The resource root; set once at start-up (--assets).
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    /// Empty when `path` is a valid resource path, else the reason it is refused.
    [[nodiscard]] static std::string CheckPath(std::string_view path);
    /// `path` made safe to print in a message (control characters escaped, long paths shortened).
    static std::string Printable(std::string_view path);
    /// Longest resource path accepted, in characters.
    static constexpr size_t kMaxPathLength = 512;
    /// Largest file ReadText and the text loaders read, in bytes.
    static constexpr size_t kMaxTextBytes = 64 * 1024 * 1024;

    /// Loads (cached) the asset of type T at `path`; null with an error log when missing or unreadable.
    /// Shared assets are immutable: callers copy before changing one.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path) {
        return std::static_pointer_cast<const T>(LoadErased(typeid(T), path, true));
    }
    /// Like Load, but a missing file is not an error (returns null quietly): for optional content.
    template <class T>
    static std::shared_ptr<const T> TryLoad(std::string_view path) {
        return std::static_pointer_cast<const T>(LoadErased(typeid(T), path, false));
    }
    /// Starts loading on a worker where the loader allows it; `done` runs on the main thread from
    /// PollAsync() (called once per frame by the loop) with the asset or null.
    template <class T>
    static void LoadAsync(std::string_view path, std::function<void(std::shared_ptr<const T>)> done) {
        LoadAsyncErased(typeid(T), path, [done = std::move(done)](std::shared_ptr<const void> a) {
            done(std::static_pointer_cast<const T>(a));
        });
    }
    /// Delivers finished async loads to their callbacks, on the calling (main) thread.
    static void PollAsync();
    /// Async loads requested and not yet delivered by PollAsync.
    static size_t PendingAsyncCount();

    /// Resource paths of every file of type T directly in `folder` ("Animations"), sorted.
    template <class T>
    static std::vector<std::string> List(std::string_view folder) {
        return ListErased(typeid(T), folder);
    }

    /// " (did you mean 'Templates/Barrel'?)" when the folder of `path` holds a resource of type T
    /// whose name is close to the missing one, else "" (for messages about a missing resource).
    template <class T>
    static std::string SimilarPath(std::string_view path) {
        return SimilarPathErased(typeid(T), path);
    }
    static std::string SimilarPathErased(std::type_index type, std::string_view path);

    /// Drops cached assets that nothing else references.
    static void UnloadUnused();
    /// Drops a cached asset (the next Load reads it again); holders keep their copy.
    static void Unload(std::string_view path);
    /// Assets held by the cache right now (tests check unloading with it).
    static size_t CachedCount();
    /// Drops every cached asset (a new root, tests); holders keep their copies.
    static void ClearCache();

    /// A loader turns a file into an asset. `extensions` are tried in order (".wav", ".ogg").
    /// `threadSafe` loaders may run on a worker for LoadAsync.
    using Loader = std::function<std::shared_ptr<const void>(const std::filesystem::path& file,
                                                             const std::string& resourcePath)>;
    template <class T>
    static void RegisterLoader(
        std::vector<std::string> extensions,
        std::function<std::shared_ptr<const T>(const std::filesystem::path&, const std::string&)> loader,
        bool threadSafe = false) {
        RegisterErased(
            typeid(T), std::move(extensions),
            [loader = std::move(loader)](const std::filesystem::path& f, const std::string& p) {
                return std::static_pointer_cast<const void>(loader(f, p));
            },
            threadSafe);
    }

    /// The file a resource path names for type T, if it exists (tools and tests).
    template <class T>
    static std::optional<std::filesystem::path> FileOf(std::string_view path) {
        return FileOfErased(typeid(T), path);
    }

    /// Reads a whole file below the root after checking `path` (with its extension); errors logged.
    static std::optional<std::string> ReadText(std::string_view pathWithExtension);
    /// Reads a whole file (up to `maxBytes`); loaders use it. Null with `error` set when it fails.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file, size_t maxBytes,
                                               std::string& error);

  private:
    static std::shared_ptr<const void> LoadErased(std::type_index type, std::string_view path,
                                                  bool logMissing);
    static void LoadAsyncErased(std::type_index type, std::string_view path,
                                std::function<void(std::shared_ptr<const void>)> done);
    static std::vector<std::string> ListErased(std::type_index type, std::string_view folder);
    static void RegisterErased(std::type_index type, std::vector<std::string> extensions, Loader loader,
                               bool threadSafe);
    static std::optional<std::filesystem::path> FileOfErased(std::type_index type, std::string_view path);
};

}  // namespace engine
