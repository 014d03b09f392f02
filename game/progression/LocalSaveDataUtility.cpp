#include "game/progression/LocalSaveDataUtility.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {
namespace {

constexpr const char* kWhere = "LocalSaveDataUtility";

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

std::runtime_error SystemError(const std::string& what, const std::filesystem::path& path) {
    return std::runtime_error(what + " '" + path.string() + "': " + std::strerror(errno));
}

// Write-temp, fsync, rename, fsync the directory: a crash at any point leaves the old or the new file.
void WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::path temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw SystemError("cannot create", temp);
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            auto error = SystemError("cannot write", temp);
            ::close(fd);
            ::unlink(temp.c_str());
            throw error;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        auto error = SystemError("cannot flush", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        throw error;
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        auto error = SystemError("cannot replace", path);
        ::unlink(temp.c_str());
        throw error;
    }
    int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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
    std::array<uint8_t, 4> saltBytes = SaltBytes(salt);
    std::vector<uint8_t> fileKey = XOR(key, saltBytes);
    std::vector<uint8_t> body =
        XOR(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), fileKey);
    std::vector<uint8_t> bytes(saltBytes.begin(), saltBytes.end());
    bytes.insert(bytes.end(), body.begin(), body.end());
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
        WriteAtomically(FilePath(fileName), Encode(text, key, DrawSalt()));
        return true;
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string("LocalSaveDataUtility.Save: ") + e.what(), kWhere);
        return false;
    }
}

std::optional<nlohmann::json> LocalSaveDataUtility::TryLoadJson(std::string_view fileName,
                                                                std::span<const uint8_t> key) {
    try {
        if (!IsPlainFileName(fileName))
            throw std::invalid_argument("not a plain file name: '" + std::string(fileName) + "'");
        if (key.empty()) throw std::invalid_argument("empty scramble key");
        std::filesystem::path path = FilePath(fileName);
        if (!std::filesystem::exists(path)) return std::nullopt;
        std::ifstream in(path, std::ios::binary);
        if (!in) throw SystemError("cannot open", path);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::optional<std::string> text = Decode(bytes, key);
        if (!text) throw std::runtime_error("'" + path.string() + "' is shorter than its salt");
        return nlohmann::json::parse(*text);
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string("LocalSaveDataUtility.TryLoad: ") + e.what(), kWhere);
        return std::nullopt;
    }
}

void LocalSaveDataUtility::ReportBadRecord(std::string_view fileName) {
    engine::Log::Exception(
        "LocalSaveDataUtility.TryLoad: '" + FilePath(fileName).string() + "' does not hold a record object",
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
