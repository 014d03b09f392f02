#pragma once
// Preferences: the key/value store of small settings (string, int or float per key), kept in memory
// and written to "prefs.json" in App::DataDirectory() by Save(). A store that cannot be read or parsed
// is logged, set aside as "prefs.json.corrupt", and replaced by an empty one.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class FileSystem;

class Preferences {
  public:
    /// The value under `key`, or `defaultValue` when the key is absent or holds another type.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Int keys read as floats too.
    static float GetFloat(std::string_view key, float defaultValue = 0);

    /// Sets `key` (replacing a value of any type); kept in memory until Save().
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    /// NaN and infinities are refused (logged): JSON cannot hold them.
    static void SetFloat(std::string_view key, float value);

    /// True when `key` holds a value of any type.
    static bool HasKey(std::string_view key);
    /// Removes `key` (nothing happens when it is absent); like Set, only in memory until Save().
    static void DeleteKey(std::string_view key);
    /// Removes every key; only in memory until Save().
    static void DeleteAll();

    /// Writes the store atomically. False (and logged) when the write fails; the previous file stays.
    [[nodiscard]] static bool Save();
    /// True when something changed since the last load or successful Save.
    static bool Dirty();

    /// The store's file in the current data directory.
    static std::filesystem::path FilePath();
    /// Forgets unsaved changes and reads the file again (a new data directory, tests).
    static void Reload();
    /// Writes go through `fs` (null: the real file system). Tests inject failures with it.
    static void SetFileSystem(FileSystem* fs);
};

}  // namespace engine
