/*
 * Turns record text into salted, XOR-ed bytes on disk and back. SaveText draws a salt, lets Encode
 * build the bytes and hands them to an atomic write. ReadText checks name, key, file type and size
 * before it reads, then Decode reverses the scrambling; its failures come back as a status, which
 * TryLoadText reduces to text or nothing. File access goes through Files(), so one replaced file
 * system serves saving, loading, renaming and deleting alike.
 */
#include "game/progression/LocalSaveDataUtility.h"

#include <iterator>
#include <stdexcept>

#include "engine/assets/AtomicFile.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {
namespace {

constexpr const char* kWhere = "LocalSaveDataUtility";
engine::FileSystem* fileSystem = nullptr;

// Looked up on each use, so SetFileSystem takes effect from the next operation. The pointer is not
// owned: its object has to outlive its use here.
engine::FileSystem& Files() { return fileSystem ? *fileSystem : engine::FileSystem::Default(); }

// Lowest byte first whatever the host's byte order: 1 gives 01 00 00 00 and -2 gives FE FF FF FF.
// Shifting the unsigned copy avoids sign extension.
std::array<uint8_t, 4> SaltBytes(int32_t salt) {
    auto u = static_cast<uint32_t>(salt);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

// A file name, not a path: the data directory is the only place these files live.
bool IsPlainFileName(std::string_view name) {
    // Both separators are refused on every platform, so "a/b" and "a\b" fail alike. A NUL is
    // refused because C file calls would end the name there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

std::filesystem::path LocalSaveDataUtility::FilePath(std::string_view fileName) {
    return engine::App::DataDirectory() / std::string(fileName);
}

std::vector<uint8_t> LocalSaveDataUtility::XOR(std::span<const uint8_t> data, std::span<const uint8_t> key) {
    // Without this check the modulo below would divide by zero.
    if (key.empty()) return {};
    std::vector<uint8_t> out(data.size());
    // XOR undoes itself under the same key, which is why Decode can call this function for both of
    // its steps.
    for (size_t i = 0; i < data.size(); ++i) out[i] = data[i] ^ key[i % key.size()];
    return out;
}

std::vector<uint8_t> LocalSaveDataUtility::Encode(std::string_view text, std::span<const uint8_t> key,
                                                  int32_t salt) {
    if (key.empty()) return {};
    std::array<uint8_t, 4> saltBytes = SaltBytes(salt);
    // The file key is as long as the record key. With key 0x41 and salt 1 it is 0x40, so the text
    // "B" (0x42) is stored as 01 00 00 00 02.
    std::vector<uint8_t> fileKey = XOR(key, saltBytes);
    std::vector<uint8_t> bytes(saltBytes.size() + text.size());
    for (size_t i = 0; i < saltBytes.size(); ++i) bytes[i] = saltBytes[i];
    for (size_t j = 0; j < text.size(); ++j)
        bytes[saltBytes.size() + j] = static_cast<uint8_t>(text[j]) ^ fileKey[j % fileKey.size()];
    return bytes;
}

std::optional<std::string> LocalSaveDataUtility::Decode(std::span<const uint8_t> bytes,
                                                        std::span<const uint8_t> key) {
    // Four bytes exactly are a valid file with empty text; three are not. Nothing here detects a
    // wrong key: it yields other text, which is left to the JSON reader to refuse.
    if (bytes.size() < 4) return std::nullopt;
    std::vector<uint8_t> fileKey = XOR(key, bytes.first(4));
    std::vector<uint8_t> text = XOR(bytes.subspan(4), fileKey);
    return std::string(text.begin(), text.end());
}

int32_t LocalSaveDataUtility::DrawSalt() {
    // 2^32 - 1 outcomes: the upper end, 2147483647, is excluded.
    uint64_t draw = engine::Random::Next() % 0xFFFFFFFFull;
    // The sum is done in 64 bits so it cannot overflow: draw 0 gives -2147483648 and the highest
    // draw, 4294967294, gives 2147483646.
    return static_cast<int32_t>(static_cast<int64_t>(draw) + INT32_MIN);
}

bool LocalSaveDataUtility::SaveText(std::string_view text, std::string_view fileName,
                                    std::span<const uint8_t> key) {
    // Bad arguments are thrown too, so they end in the same log line and false result as a failed
    // write.
    try {
        if (!IsPlainFileName(fileName))
            throw std::invalid_argument("not a plain file name: '" + std::string(fileName) + "'");
        if (key.empty()) throw std::invalid_argument("empty scramble key");
        std::vector<uint8_t> bytes = Encode(text, key, DrawSalt());
        // The length is passed explicitly because scrambled bytes may contain zeros.
        engine::WriteResult written = engine::AtomicFile::Write(
            FilePath(fileName), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            Files());
        if (!written) throw std::runtime_error(written.error);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string("LocalSaveDataUtility.Save: ") + e.what(), kWhere);
        return false;
    }
}

void LocalSaveDataUtility::SetFileSystem(engine::FileSystem* fs) { fileSystem = fs; }

LocalSaveDataUtility::RawRead LocalSaveDataUtility::ReadText(std::string_view fileName,
                                                             std::span<const uint8_t> key) {
    RawRead out;
    auto fail = [&](ReadStatus status, std::string error) {
        out.status = status;
        out.error = std::move(error);
        return out;
    };
    if (!IsPlainFileName(fileName))
        return fail(ReadStatus::Unreadable, "not a plain file name: '" + std::string(fileName) + "'");
    if (key.empty()) return fail(ReadStatus::Unreadable, "empty scramble key");
    const std::filesystem::path path = FilePath(fileName);
    engine::FileSystem& files = Files();
    engine::FileStatus status;
    std::string error;
    if (!files.Status(path, true, status, error)) return fail(ReadStatus::Unreadable, error);
    if (status.type == engine::FileType::Missing) return fail(ReadStatus::Missing, "");
    if (status.type != engine::FileType::Regular)
        return fail(ReadStatus::Unreadable, "'" + path.string() + "' is not a regular file");
    // The limit itself is accepted: 1048576 bytes are read, 1048577 are reported as corrupt.
    if (status.size > kMaxFileBytes)
        return fail(ReadStatus::Corrupt, "'" + path.string() + "' is " + std::to_string(status.size) +
                                             " bytes, more than a progress file can be (" +
                                             std::to_string(kMaxFileBytes) + ")");
    std::string raw;
    switch (files.ReadAll(path, kMaxFileBytes, raw, error)) {
        case engine::ReadOutcome::Read:
            break;
        // It was sized just now: more than the limit means it grew while it was read.
        case engine::ReadOutcome::TooLarge:
            return fail(ReadStatus::Unreadable, "'" + path.string() + "' grew while it was read");
        // A failed read says nothing about the content, so it is not called Corrupt.
        // UserData::Load relies on this: it moves a corrupt file aside but leaves an unreadable
        // one in place.
        case engine::ReadOutcome::CannotOpen:
        case engine::ReadOutcome::Failed:
            return fail(ReadStatus::Unreadable, error);
    }
    // The span only borrows from raw; Decode copies the text out before raw goes away.
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
    std::optional<std::string> text = Decode(bytes, key);
    if (!text) return fail(ReadStatus::Corrupt, "'" + path.string() + "' is shorter than its salt");
    out.status = ReadStatus::Loaded;
    out.text = std::move(*text);
    return out;
}

std::optional<std::string> LocalSaveDataUtility::TryLoadText(std::string_view fileName,
                                                             std::span<const uint8_t> key) {
    RawRead raw = ReadText(fileName, key);
    if (raw.status == ReadStatus::Loaded) return std::move(raw.text);
    // A missing file is normal on a first start, so it is not logged.
    if (raw.status != ReadStatus::Missing)
        engine::Log::Exception("LocalSaveDataUtility.TryLoad: " + raw.error, kWhere);
    return std::nullopt;
}

bool LocalSaveDataUtility::SetAside(std::string_view fileName, std::string_view suffix) {
    // A bad name fails without a log line; only a failed rename is logged. Callers need the result
    // to know whether the old bytes are out of the way before they write.
    if (!IsPlainFileName(fileName)) return false;
    const std::filesystem::path path = FilePath(fileName);
    const std::filesystem::path aside = path.string() + std::string(suffix);
    std::string error;
    if (!Files().Rename(path, aside, error)) {
        engine::Log::Error("LocalSaveDataUtility: cannot keep '" + path.string() + "' as '" + aside.string() +
                           "': " + error);
        return false;
    }
    return true;
}

void LocalSaveDataUtility::ReportBadRecord(std::string_view fileName, const std::string& error) {
    engine::Log::Exception("LocalSaveDataUtility.TryLoad: '" + FilePath(fileName).string() + "': " + error,
                           kWhere);
}

bool LocalSaveDataUtility::Exists(std::string_view fileName) {
    engine::FileStatus status;
    std::string error;
    // A status query that fails also gives false, so false does not prove that the file is absent.
    return IsPlainFileName(fileName) && Files().Status(FilePath(fileName), true, status, error) &&
           status.type != engine::FileType::Missing;
}

std::optional<std::filesystem::path> LocalSaveDataUtility::LinkTarget(std::string_view fileName) {
    if (!IsPlainFileName(fileName)) return std::nullopt;
    engine::FileStatus status;
    std::filesystem::path target;
    std::string error;
    // Status is asked with false here, where ReadText and Exists pass true, because the link
    // itself is wanted and not the file it leads to.
    if (!Files().Status(FilePath(fileName), false, status, error) || status.type != engine::FileType::Link)
        return std::nullopt;
    // An unreadable link still returns a value, the reason in parentheses, so the caller learns
    // that it is a link.
    if (!Files().ReadLink(FilePath(fileName), target, error)) target = "(" + error + ")";
    return target;
}

void LocalSaveDataUtility::Delete(std::string_view fileName) {
    if (!IsPlainFileName(fileName)) return;
    std::string error;
    if (!Files().Remove(FilePath(fileName), error))
        engine::Log::Error("LocalSaveDataUtility.Delete: cannot delete '" + FilePath(fileName).string() +
                           "': " + error);
}

}  // namespace game
