#include "engine/assets/Preferences.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/AtomicFile.h"
#include "engine/assets/JsonRead.h"
#include "engine/assets/Record.h"
#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr size_t kMaxStoreBytes = 16 * 1024 * 1024;

struct Store {
    std::filesystem::path loadedFrom;  // empty until the first access
    std::string loadedDir;             // the data directory loadedFrom is in
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    bool dirty = false;
    FileSystem* fs = nullptr;
    // What the last successful save wrote, and where: a save of the same text to a file that is still
    // there is skipped (start-up saved the same store several times, each write waiting on the disk).
    std::string savedText;
    std::filesystem::path savedPath;
    // The file is there but could not be read (permissions, a folder or a pipe in its place): it is
    // never replaced this run, and the store lives in memory only.
    std::string unreadable;
    bool unreadableSaveReported = false;
};

Store& S() {
    static Store store;
    return store;
}

FileSystem& Files() { return S().fs ? *S().fs : FileSystem::Default(); }

void SetAside(const std::filesystem::path& file) {
    std::string error;
    if (!Files().Rename(file, file.string() + ".corrupt", error))
        Log::Error("Preferences: cannot keep the damaged store aside: " + error);
}

/// Reads the store's file, which is there, into `text`. Returns why it cannot be read at all (such a file
/// is never replaced); `damage` says why what it holds is not a store.
std::string ReadStore(FileSystem& files, const std::filesystem::path& file, std::string& text,
                      std::string& damage) {
    FileStatus status;
    std::string error;
    if (!files.Status(file, true, status, error)) return error;
    if (status.type == FileType::Missing) return "it is a link to nothing";
    if (status.type == FileType::Directory) return "it is a folder";
    if (status.type != FileType::Regular) return "it is not a regular file";
    switch (files.ReadAll(file, kMaxStoreBytes, text, error)) {
        case ReadOutcome::Read:
            break;
        case ReadOutcome::CannotOpen:
            return error;
        case ReadOutcome::TooLarge:
            damage = file.filename().string() + " is over the limit of " + std::to_string(kMaxStoreBytes) +
                     " bytes";
            break;
        case ReadOutcome::Failed:
            damage = error;
            break;
    }
    return {};
}

void LoadFrom(const std::filesystem::path& file) {
    Store& s = S();
    s.loadedFrom = file;
    s.loadedDir = App::DataDirectory().native();
    s.values = nlohmann::ordered_json::object();
    s.dirty = false;
    s.savedText.clear();
    s.unreadable.clear();
    s.unreadableSaveReported = false;
    FileSystem& files = Files();
    FileStatus link;
    std::string error;
    if (files.Status(file, false, link, error) && link.type == FileType::Missing) return;
    std::string text;
    std::string why = error.empty() ? ReadStore(files, file, text, error) : error;
    if (!why.empty()) {
        s.unreadable = why;
        Log::Error("Preferences: " + file.string() + " cannot be read (" + why +
                   "); settings are kept in memory only this run and the file is left as it is. Check the "
                   "file's permissions and the storage.");
        return;
    }
    nlohmann::ordered_json parsed;
    if (error.empty()) {
        parsed = nlohmann::ordered_json::parse(text, nullptr, false);
        if (parsed.is_discarded())
            error = "not valid JSON";
        else if (!parsed.is_object())
            error = "not a JSON object";
    }
    if (!error.empty()) {
        Log::Error("Preferences: " + file.string() + " is damaged (" + error +
                   "); starting with an empty store, the old file is kept as prefs.json.corrupt");
        SetAside(file);
        return;
    }
    for (auto& [key, value] : parsed.items()) {
        if (value.is_string() || value.is_number_integer() || value.is_number_float())
            s.values[key] = value;
        else
            Log::Warning("Preferences: dropped key '" + key + "' of " + file.string() +
                         ": values are strings, whole numbers or numbers");
    }
}

/// The store for the current data directory, loaded on first use.
nlohmann::ordered_json& Values() {
    // Compared as text: building the file's path on every read was most of a read's cost.
    Store& s = S();
    if (s.loadedFrom.empty() || s.loadedDir != App::DataDirectory().native())
        LoadFrom(Preferences::FilePath());
    return s.values;
}

const nlohmann::ordered_json* Find(std::string_view key) {
    auto& values = Values();
    auto it = values.find(std::string(key));
    return it == values.end() ? nullptr : &*it;
}

/// A value of another type than the caller reads is not lost silently: it reads as the default.
void ReportWrongType(std::string_view key, const nlohmann::ordered_json& value, const char* wanted) {
    Log::Warning("Preferences: the key '" + Resources::Printable(key) + "' of " + S().loadedFrom.string() +
                 " holds " + (value.is_string() ? "text" : "a number") + " where " + wanted +
                 " is read; it reads as the default, and a later save replaces it");
}

// The setters' common path. The key is checked here because dumping a string that isn't UTF-8
// throws, which would make the whole store unsavable.
void Set(std::string_view key, nlohmann::ordered_json value) {
    if (!json_read::IsUtf8(key)) {
        Log::Error("Preferences: refused the key '" + Resources::Printable(key) +
                   "': it is not UTF-8 text (the store's file could not hold it)");
        return;
    }
    Values()[std::string(key)] = std::move(value);
    S().dirty = true;
}

}  // namespace

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const auto* v = Find(key);
    if (v && !v->is_string()) ReportWrongType(key, *v, "text");
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const auto* v = Find(key);
    if (v && !v->is_number_integer()) ReportWrongType(key, *v, "a whole number");
    if (!v || !v->is_number_integer()) return defaultValue;
    auto n = v->get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(n);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const auto* v = Find(key);
    float f = 0;
    if (v && v->is_string()) ReportWrongType(key, *v, "a number");
    return v && json_read::Float(*v, f) ? f : defaultValue;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (!json_read::IsUtf8(value)) {
        Log::Error("Preferences.SetString: refused a value for '" + Resources::Printable(key) +
                   "' that is not UTF-8 text (the store's file could not hold it)");
        return;
    }
    Set(key, std::string(value));
}
void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }

// JSON has no NaN or infinity: the library would write null, which LoadFrom drops.
void Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("Preferences.SetFloat: refused a NaN or infinite value for '" + std::string(key) + "'");
        return;
    }
    Set(key, ShortestDouble(value));
}

bool Preferences::HasKey(std::string_view key) { return Find(key) != nullptr; }

void Preferences::DeleteKey(std::string_view key) {
    // Deleting an absent key changes nothing, so it doesn't mark the store dirty.
    if (Values().erase(std::string(key))) S().dirty = true;
}

void Preferences::DeleteAll() {
    Values() = nlohmann::ordered_json::object();
    S().dirty = true;
}

bool Preferences::Save() {
    std::string text;
    try {
        text = Values().dump();
    } catch (const std::exception& e) {  // keys are checked when set; this keeps the old file if one slips by
        Log::Error(std::string("Preferences.Save: the store cannot be written as JSON: ") + e.what());
        return false;
    }
    Store& s = S();
    const std::filesystem::path path = FilePath();
    if (!s.unreadable.empty()) {
        if (!s.unreadableSaveReported)
            Log::Warning("Preferences.Save: " + path.string() + " could not be read (" + s.unreadable +
                         "), so it is not replaced; the settings of this run are not saved");
        s.unreadableSaveReported = true;
        return false;
    }
    FileStatus status;
    std::string ignored;
    if (text == s.savedText && path == s.savedPath && Files().Status(path, true, status, ignored) &&
        status.type != FileType::Missing) {
        s.dirty = false;
        return true;
    }
    WriteResult result = AtomicFile::Write(path, text, Files());
    if (!result) {
        Log::Error("Preferences.Save: " + result.error);
        return false;
    }
    s.dirty = false;
    s.savedText = std::move(text);
    s.savedPath = path;
    return true;
}

bool Preferences::Dirty() { return S().dirty; }

std::filesystem::path Preferences::FilePath() { return App::DataDirectory() / "prefs.json"; }

// Loads even if the path is unchanged, so changes that were not saved are discarded.
void Preferences::Reload() { LoadFrom(FilePath()); }

// Null goes back to the real file system. `fs` is not owned and must outlive its use here.
// Clearing savedText stops the next Save from being skipped, so it really goes through the new
// one.
void Preferences::SetFileSystem(FileSystem* fs) {
    S().fs = fs;
    S().savedText.clear();
}

}  // namespace engine
