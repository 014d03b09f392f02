#include "game/progression/LocalSaveDataUtility.h"

#include <cerrno>
#include <cstring>
#include <fstream>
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

std::array<uint8_t, 4> SaltBytes(int32_t salt) {
    auto u = static_cast<uint32_t>(salt);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

// A file name, not a path: the data directory is the only place these files live.
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

std::filesystem::path LocalSaveDataUtility::FilePath(std::string_view fileName) {
    return engine::App::DataDirectory() / std::string(fileName);
}

std::vector<uint8_t> LocalSaveDataUtility::XOR(std::span<const uint8_t> data, std::span<const uint8_t> key) {
    if (key.empty()) return {};
    std::vector<uint8_t> out(data.size());
    for (size_t i = 0; i < data.size(); ++i) out[i] = data[i] ^ key[i % key.size()];
    return out;
}

std::vector<uint8_t> LocalSaveDataUtility::Encode(std::string_view text, std::span<const uint8_t> key,
                                                  int32_t salt) {
    if (key.empty()) return {};
    std::array<uint8_t, 4> saltBytes = SaltBytes(salt);
    std::vector<uint8_t> fileKey = XOR(key, saltBytes);
    std::vector<uint8_t> bytes(saltBytes.size() + text.size());
    for (size_t i = 0; i < saltBytes.size(); ++i) bytes[i] = saltBytes[i];
    for (size_t j = 0; j < text.size(); ++j)
        bytes[saltBytes.size() + j] = static_cast<uint8_t>(text[j]) ^ fileKey[j % fileKey.size()];
    return bytes;
}

std::optional<std::string> LocalSaveDataUtility::Decode(std::span<const uint8_t> bytes,
                                                        std::span<const uint8_t> key) {
    if (bytes.size() < 4) return std::nullopt;
    std::vector<uint8_t> fileKey = XOR(key, bytes.first(4));
    std::vector<uint8_t> text = XOR(bytes.subspan(4), fileKey);
    return std::string(text.begin(), text.end());
}

int32_t LocalSaveDataUtility::DrawSalt() {
    // 2^32 - 1 outcomes: the upper end, 2147483647, is excluded.
    uint64_t draw = engine::Random::Next() % 0xFFFFFFFFull;
    return static_cast<int32_t>(static_cast<int64_t>(draw) + INT32_MIN);
}

bool LocalSaveDataUtility::SaveText(std::string_view text, std::string_view fileName,
                                    std::span<const uint8_t> key) {
    try {
        if (!IsPlainFileName(fileName))
            throw std::invalid_argument("not a plain file name: '" + std::string(fileName) + "'");
        if (key.empty()) throw std::invalid_argument("empty scramble key");
        std::vector<uint8_t> bytes = Encode(text, key, DrawSalt());
        engine::WriteResult written = engine::AtomicFile::Write(
            FilePath(fileName), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            fileSystem ? *fileSystem : engine::FileSystem::Default());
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
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return fail(ReadStatus::Missing, "");
    if (ec) return fail(ReadStatus::Unreadable, "cannot look at '" + path.string() + "': " + ec.message());
    if (!std::filesystem::is_regular_file(status))
        return fail(ReadStatus::Unreadable, "'" + path.string() + "' is not a regular file");
    uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return fail(ReadStatus::Unreadable, "cannot size '" + path.string() + "': " + ec.message());
    if (size > kMaxFileBytes)
        return fail(ReadStatus::Corrupt, "'" + path.string() + "' is " + std::to_string(size) +
                                             " bytes, more than a progress file can be (" +
                                             std::to_string(kMaxFileBytes) + ")");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(ReadStatus::Unreadable, "cannot open '" + path.string() + "': " + std::strerror(errno));
    // Read at most one byte past the size: the file may have grown since it was sized. (A buffer of the
    // limit's size cost a megabyte's allocation and page faults on every load.)
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (in.bad()) return fail(ReadStatus::Unreadable, "cannot read '" + path.string() + "'");
    size_t got = static_cast<size_t>(in.gcount());
    if (got > size) return fail(ReadStatus::Unreadable, "'" + path.string() + "' grew while it was read");
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(buffer.data()), got);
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
    if (raw.status != ReadStatus::Missing)
        engine::Log::Exception("LocalSaveDataUtility.TryLoad: " + raw.error, kWhere);
    return std::nullopt;
}

bool LocalSaveDataUtility::SetAside(std::string_view fileName, std::string_view suffix) {
    if (!IsPlainFileName(fileName)) return false;
    const std::filesystem::path path = FilePath(fileName);
    const std::filesystem::path aside = path.string() + std::string(suffix);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        engine::Log::Error("LocalSaveDataUtility: cannot keep '" + path.string() + "' as '" + aside.string() +
                           "': " + ec.message());
        return false;
    }
    return true;
}

void LocalSaveDataUtility::ReportBadRecord(std::string_view fileName, const std::string& error) {
    engine::Log::Exception("LocalSaveDataUtility.TryLoad: '" + FilePath(fileName).string() + "': " + error,
                           kWhere);
}

bool LocalSaveDataUtility::Exists(std::string_view fileName) {
    std::error_code ec;
    return IsPlainFileName(fileName) && std::filesystem::exists(FilePath(fileName), ec);
}

void LocalSaveDataUtility::Delete(std::string_view fileName) {
    if (!IsPlainFileName(fileName)) return;
    std::error_code ec;
    std::filesystem::remove(FilePath(fileName), ec);
    if (ec)
        engine::Log::Error("LocalSaveDataUtility.Delete: cannot delete '" + FilePath(fileName).string() +
                           "': " + ec.message());
}

}  // namespace game
