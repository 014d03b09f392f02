// The preferences store's file: whatever it holds, reading never fails hard, and values set afterwards
// are saved and read back exactly.

#include <cmath>

#include "engine/assets/JsonRead.h"
#include "engine/assets/MemoryFileSystem.h"
#include "engine/assets/Preferences.h"
#include "engine/core/App.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// Every read and write of the store goes here: no disk, so each input costs microseconds.
engine::MemoryFileSystem files;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::App::SetDataDirectory(fuzz::kDataDirectory);
    engine::Preferences::SetFileSystem(&files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::Preferences;
    files.Clear();
    files.Put(Preferences::FilePath(), fuzz::Text(data, size));
    Preferences::Reload();
    for (const char* key : {"levelIndex", "killCount", "Tamzo.HyperCasual.SystemService.SaveData", "a", ""}) {
        (void)Preferences::GetString(key, "none");
        (void)Preferences::GetInt(key, -1);
        float f = Preferences::GetFloat(key, 0.5f);
        FUZZ_CHECK(std::isfinite(f), "floats read back finite");
    }
    Preferences::SetInt("fuzz.int", static_cast<int>(size));
    Preferences::SetFloat("fuzz.float", 0.1f * static_cast<float>(size));
    std::string_view text = fuzz::Text(data, std::min<size_t>(size, 64));
    Preferences::DeleteKey("fuzz.string");
    Preferences::SetString("fuzz.string", text);  // refused when it is not UTF-8
    FUZZ_CHECK(Preferences::Save(), "the store saves");
    FUZZ_CHECK(!Preferences::Dirty(), "a saved store is clean");
    Preferences::Reload();
    FUZZ_CHECK(Preferences::GetInt("fuzz.int") == static_cast<int>(size), "ints round-trip");
    FUZZ_CHECK(Preferences::GetFloat("fuzz.float") == 0.1f * static_cast<float>(size), "floats round-trip");
    FUZZ_CHECK(Preferences::GetString("fuzz.string", "refused") ==
                   (engine::json_read::IsUtf8(text) ? text : "refused"),
               "text round-trips; what is not text is refused");
    return 0;
}
