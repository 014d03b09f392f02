// The progress file (user_data.txt): whatever the file holds, loading gives a record or none, and a
// record that loads is saved and read back unchanged. The first input byte picks what the rest is:
// even, the record text (scrambled here with the salt in bytes 1-4, so mutations reach the parser);
// odd, the raw file bytes.

#include "engine/assets/MemoryFileSystem.h"
#include "engine/core/App.h"
#include "game/progression/LocalSaveDataUtility.h"
#include "game/progression/UserData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// Any 8-character key: the fuzzer checks the format, not the shipped key.
constexpr uint8_t kKey[] = {'F', 'u', 'z', 'z', 'K', 'e', 'y', '1'};
// Every read and write of the store goes here: no disk, so each input costs microseconds.
engine::MemoryFileSystem files;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::App::SetDataDirectory(fuzz::kDataDirectory);
    game::LocalSaveDataUtility::SetFileSystem(&files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using game::LocalSaveDataUtility;
    if (size < 1) return 0;
    std::vector<uint8_t> file;
    if (data[0] & 1) {
        file.assign(data + 1, data + size);
    } else {
        if (size < 5) return 0;
        int32_t salt = static_cast<int32_t>(data[1] | data[2] << 8 | data[3] << 16 | uint32_t(data[4]) << 24);
        std::string_view text = fuzz::Text(data + 5, size - 5);
        file = LocalSaveDataUtility::Encode(text, kKey, salt);
        auto back = LocalSaveDataUtility::Decode(file, kKey);
        FUZZ_CHECK(back && *back == text, "scrambling round-trips");
    }
    files.Clear();
    files.Put(LocalSaveDataUtility::FilePath(game::UserData::_fileName),
              std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));

    game::UserData loaded;
    if (!LocalSaveDataUtility::TryLoad(game::UserData::_fileName, kKey, loaded)) {
        FUZZ_CHECK(loaded == game::UserData{}, "a file that does not load gives the default record");
        return 0;
    }
    FUZZ_CHECK(LocalSaveDataUtility::Save(loaded, game::UserData::_fileName, kKey), "the record saves");
    game::UserData again;
    FUZZ_CHECK(LocalSaveDataUtility::TryLoad(game::UserData::_fileName, kKey, again), "a saved record loads");
    FUZZ_CHECK(again == loaded, "a loaded record saves and loads unchanged");
    return 0;
}
