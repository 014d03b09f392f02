// SystemService: debug facilities and the install timestamp.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/App.h"
#include "engine/core/SceneObject.h"
#include "kit/DebugMenuBase.h"
#include "kit/FpsView.h"
#include "kit/SystemService.h"

namespace kit {
namespace {

// Creation time in whole seconds since 1970; file systems without a birth time give the older of the
// change and modification times. 0 when the directory is missing or unreadable.
int64_t DirectoryCreateTimestamp(const std::filesystem::path& dir) {
    engine::Log::Info("GetDirectoryCreateTimestamp : " + dir.string());
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing, so an
    // unreadable directory ends here as 0.
    if (dir.empty() || !std::filesystem::is_directory(dir, error)) return 0;
#ifdef STATX_BTIME
    struct statx info {};
    if (statx(AT_FDCWD, dir.c_str(), 0, STATX_BTIME | STATX_CTIME | STATX_MTIME, &info) != 0) {
        engine::Log::Exception("statx failed for " + dir.string(), "kit::SystemService::GetInstallTimestamp");
        return 0;
    }
    // stx_mask tells which fields the file system really filled in, so the birth time is used only
    // when its bit is set. Otherwise the older of the two other times is the closest bound.
    int64_t seconds = (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec
                                                    : std::min(info.stx_ctime.tv_sec, info.stx_mtime.tv_sec);
#else
    // No statx (the browser's file system): no birth time either.
    struct stat info {};
    if (stat(dir.c_str(), &info) != 0) {
        engine::Log::Exception("stat failed for " + dir.string(), "kit::SystemService::GetInstallTimestamp");
        return 0;
    }
    int64_t seconds = std::min<int64_t>(info.st_ctime, info.st_mtime);
#endif
    if (seconds <= 0) return 0;
    // Seconds become microseconds in 64 bits: 1700000000 gives 1700000000000000.
    int64_t value = seconds * 1000000;
    engine::Log::Info("\t" + UtcText(static_cast<std::time_t>(seconds)) + " -> " + std::to_string(value));
    return value;
}

}  // namespace

// Takes the smallest positive creation time among the data and streaming folders and their
// parents; a folder that yields 0 is skipped. With no usable folder the result is the int64_t
// maximum, not 0, so a caller has to allow for that value.
int64_t SystemService::GetInstallTimestamp() {
    int64_t smallest = std::numeric_limits<int64_t>::max();
    try {
        std::filesystem::path data = engine::App::DataDirectory();
        // Without the hook the path is empty, and so is its parent; both then count as 0 in the
        // loop.
        std::filesystem::path streaming =
            KitPlatform::streamingAssetsPath ? KitPlatform::streamingAssetsPath() : std::filesystem::path();
        for (const auto& dir : {data.parent_path(), streaming.parent_path(), data, streaming}) {
            int64_t value = DirectoryCreateTimestamp(dir);
            if (value > 0 && value < smallest) smallest = value;
        }
    } catch (const std::exception& e) {
        // An exception ends the scan, but the smallest time found before it is still returned.
        engine::Log::Exception(e.what(), "kit::SystemService::GetInstallTimestamp");
    }
    return smallest;
}

DebugMenuBase* SystemService::DebugMenu() const { return debugMenu_.Get(); }
FpsView* SystemService::GetFpsView() const { return fpsView_.Get(); }

// Builds the menu from its template on the first call and reuses it afterwards. A failed build
// leaves debugMenu_ unset, so the next call tries again.
void SystemService::ShowDebugMenu() {
    if (!debugMenu_) {
        engine::SceneObject* object = nullptr;
        if (KitPlatform::instantiateTemplate && !debugMenuTemplate.empty())
            object = KitPlatform::instantiateTemplate(debugMenuTemplate, canvasTransform.Get());
        auto* menu = object ? object->GetComponentInChildren<DebugMenuBase>(true) : nullptr;
        if (!menu) {
            engine::Log::Error("SystemService.ShowDebugMenu: the debug menu template '" + debugMenuTemplate +
                               "' has no DebugMenuBase; set debugMenuTemplate");
            return;
        }
        // Stored before ManualStart, so DebugMenu() already returns the menu while it is starting.
        debugMenu_ = menu;
        menu->ManualStart(*this);
    }
    debugMenu_->Show();
}

// Replaces the whole record with defaults and draws new A/B groups. The entries of an earlier
// set-up are needed for the draw, so without them nothing is touched.
void SystemService::ResetSaveData() {
    if (!haveAbTestEntries_) {
        engine::Log::Error("No AB TestEntries Set. ResetSaveData() is ignored.");
        return;
    }
    // Save() is refused after a reset. The flag is cleared first so that InitializeAbTests can
    // store the fresh record, even on a second reset in the same run, and is set again at the end
    // so later saves cannot overwrite that record before the restart.
    onceSaveDataReseted_ = false;
    saveData_ = SaveData(resolutionSettings.defaultUrpDpi, false);
    InitializeAbTests(lastSetAbTestEntries_);
    engine::Log::Warning("SaveData has been reseted. REBOOT APPLICATION.");
    onceSaveDataReseted_ = true;
}

// The view is built on the first enable and then only shown or hidden.
void SystemService::SetEnableFpsView(bool enabled) {
    if (enabled && !fpsView_) {
        engine::SceneObject* object =
            KitPlatform::instantiateTemplate
                ? KitPlatform::instantiateTemplate(FpsView::kTemplatePath, canvasTransform.Get())
                : nullptr;
        auto* view = object ? object->GetComponentInChildren<FpsView>(true) : nullptr;
        if (!view) {
            engine::Log::Error(std::string("SystemService.SetEnableFpsView: '") + FpsView::kTemplatePath +
                               "' could not be built or has no FpsView");
            return;
        }
        fpsView_ = view;
    }
    // Reached without a view only when disabling, since a failed build has already returned.
    if (!fpsView_) return;
    if (enabled)
        fpsView_->Show(*this);
    else
        fpsView_->Hide();
}

void SystemService::SetEnableLevelMoveDebug(bool enabled) {
    if (levelButtonsRoot) levelButtonsRoot->SetActive(enabled);
}

// Starts the store review directly, without the play-time condition of CoTryShowInterstitial; does
// nothing when the platform has no hook.
void SystemService::RequestInAppReviewForDebug() {
    if (KitPlatform::requestStoreReview) StartCoroutine(KitPlatform::requestStoreReview());
}

}  // namespace kit
