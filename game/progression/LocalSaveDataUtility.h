#pragma once
// LocalSaveDataUtility: small scrambled record files in the app's private data directory.
//
// File layout: a 4-byte little-endian random salt, then the UTF-8 JSON text of the record XOR-ed with
// the per-file key (the record key, byte i XOR-ed with salt byte i mod 4). Records are engine records
// (engine/assets/Record.h): compact JSON, members in declared order, missing members keep their value.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Record.h"

namespace engine {
class FileSystem;
}

namespace game {

class LocalSaveDataUtility {
  public:
    /// Data directory + "/" + fileName.
    static std::filesystem::path FilePath(std::string_view fileName);

    /// Writes `data` scrambled with `key` (write-temp, fsync, rename: a failed save keeps the old file).
    /// Errors are logged as exceptions and swallowed; returns whether the file was written.
    template <engine::Record T>
    static bool Save(const T& data, std::string_view fileName, std::span<const uint8_t> key) {
        return SaveText(engine::RecordToJson(data), fileName, key);
    }
    /// Reads and unscrambles the file. Missing file, short or unreadable content, or bad JSON: `data` is
    /// left default and the result is false (errors other than a missing file are logged).
    template <engine::Record T>
    static bool TryLoad(std::string_view fileName, std::span<const uint8_t> key, T& data) {
        data = T{};
        std::optional<std::string> text = TryLoadText(fileName, key);
        if (!text) return false;
        T loaded{};
        if (std::string error = engine::RecordFromJson(*text, loaded); !error.empty()) {
            ReportBadRecord(fileName, error);
            return false;
        }
        data = std::move(loaded);
        return true;
    }

    /// What Read found.
    enum class ReadStatus {
        Loaded,      ///< the record was read (some members may have kept their initial value)
        Missing,     ///< there is no file
        Unreadable,  ///< the file exists but could not be opened or read; it may still be good
        Corrupt,     ///< the bytes are there but hold no record (short, too big, bad JSON)
    };
    template <engine::Record T>
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        T data{};
        std::string error;                    ///< why it is unreadable or corrupt
        std::vector<std::string> badMembers;  ///< members that kept their initial value, with the reason
    };
    /// Reads the file telling apart a file that is not there, one that cannot be read now and one whose
    /// content is bad, so the caller never replaces a file it merely failed to read. A member of the
    /// wrong type keeps its initial value and the other members are still read. Logs nothing.
    template <engine::Record T>
    static ReadResult<T> Read(std::string_view fileName, std::span<const uint8_t> key) {
        ReadResult<T> out;
        RawRead raw = ReadText(fileName, key);
        out.status = raw.status;
        out.error = std::move(raw.error);
        if (out.status != ReadStatus::Loaded) return out;
        if (std::string error = engine::RecordFromJsonKeepingGoodMembers(raw.text, out.data, out.badMembers);
            !error.empty()) {
            out.status = ReadStatus::Corrupt;
            out.error = "'" + FilePath(fileName).string() + "': " + error;
            out.data = T{};
        }
        return out;
    }
    /// Progress files are tiny; anything larger is refused unread, like a corrupt file.
    static constexpr uintmax_t kMaxFileBytes = 1024 * 1024;

    /// Moves the file aside to "<fileName><suffix>" (replacing an older copy) so its bytes survive the
    /// fresh record written next; false (logged) when that failed.
    static bool SetAside(std::string_view fileName, std::string_view suffix = ".corrupt");

    static bool Exists(std::string_view fileName);
    static void Delete(std::string_view fileName);
    /// Where the file points when it is a symbolic link; nothing when it is not one.
    static std::optional<std::filesystem::path> LinkTarget(std::string_view fileName);

    /// A new array of data's length: byte i = data[i] XOR key[i mod key length]; empty for empty data
    /// or an empty key.
    static std::vector<uint8_t> XOR(std::span<const uint8_t> data, std::span<const uint8_t> key);

    /// The file bytes for `text` under `key` with the given salt.
    static std::vector<uint8_t> Encode(std::string_view text, std::span<const uint8_t> key, int32_t salt);
    /// The text inside file bytes, or none when shorter than the salt.
    static std::optional<std::string> Decode(std::span<const uint8_t> bytes, std::span<const uint8_t> key);
    /// A salt drawn uniformly from -2147483648 up to but excluding 2147483647.
    static int32_t DrawSalt();

    static bool SaveText(std::string_view text, std::string_view fileName, std::span<const uint8_t> key);
    /// Saves go through `fs` (null: the real file system); tests fail steps with it, the fuzz target
    /// leaves out the disk flushes.
    static void SetFileSystem(engine::FileSystem* fs);
    /// The unscrambled text of the file; none when missing or unreadable (errors logged).
    static std::optional<std::string> TryLoadText(std::string_view fileName, std::span<const uint8_t> key);

  private:
    struct RawRead {
        ReadStatus status = ReadStatus::Missing;
        std::string text;
        std::string error;
    };
    static RawRead ReadText(std::string_view fileName, std::span<const uint8_t> key);
    static void ReportBadRecord(std::string_view fileName, const std::string& error);
};

}  // namespace game
