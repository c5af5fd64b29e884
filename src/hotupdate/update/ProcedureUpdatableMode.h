#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/framework/EventHandlerId.h"
#include "src/app/boot/ProcedureBase.h"
#include "src/hotupdate/update/LoadingDialog.h"
#include "src/hotupdate/update/UpdateLengthData.h"

namespace vornel::fw {
class GameEventArgs;
class ResourceComponent;
}  // namespace vornel::fw

namespace vornel::game {

class ResourceVersionInfo;

// The hot-update path's resource update: brings the read-write resources up to the version answer's patch
// through the resource manager, then changes to ProcedurePreLoad in the first frame after m_UpdateAllComplete.
//
// Version step: the update prefix address becomes the next entry of the answer's updateUrlList (m_ServerInfoUrl,
// the resourceServerUrls setting, when the answer names none), the version line is shown, and a list whose
// patch differs from patchNo is downloaded (funnel events "GAME_CLIENT_UPDATE_START_DOWN_LIST", "..._END_..." and
// "..._ERROR_DOWN_LIST"); a refused list shows text 1006 and OK runs the version step again, on the next address.
// Resource step: the next address again, then the resource check. Files to fetch are downloaded at once, or, on a
// carrier network when they inflate to 11534336 bytes or more, after question 1009 (No quits). The per-file
// events keep one UpdateLengthData per file and refresh the progress (text 1007); at 50 percent the funnel hears
// "GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_50_Percent". A download that did not complete shows text 1005, and OK
// runs the resource step again (on the next address; files already in place are not fetched again).
// Without a version answer the local list is checked as it is.
class ProcedureUpdatableMode : public ProcedureBase {
public:
    // Downloads of at least this many inflated bytes ask first on a carrier network (11 MiB).
    static constexpr std::int64_t kCarrierQuestionBytes = 11534336;
    static constexpr std::int32_t kUpdateFailedText = 1005;
    static constexpr std::int32_t kVersionListFailedText = 1006;
    static constexpr std::int32_t kDownloadingText = 1007;
    static constexpr std::int32_t kCarrierQuestionText = 1009;

    const TypeInfo* Type() const override;
    bool UseNative() const override { return true; }

    void OnEnter() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(bool isShutdown) override;

    // One entry per file being downloaded, in the order their first start arrived.
    std::vector<std::shared_ptr<UpdateLengthData>> m_UpdateLengthData;
    std::int64_t m_UpdateTotalZipLength = 0;
    std::int32_t m_UpdateSuccessCount = 0;
    bool m_UpdateAllComplete = false;
    std::int32_t m_UpdateCount = 0;
    std::int32_t m_UpdateErrorCount = 0;
    // The configured patch and resource server bases (resourceServerUrls), read at enter.
    std::vector<std::string> m_ServerInfoUrl;
    // Attempts so far; each selects the next base address. They live as long as the procedure.
    std::int32_t m_CheckVersionCount = 0;
    std::int32_t m_CheckResourcesCount = 0;
    bool isUpdateResources = false;

    // The bytes counted over m_UpdateLengthData.
    std::int64_t CountedLength() const { return countedLength_; }

private:
    void VersionStep();
    void ResourceStep();
    void OnCheckResourcesComplete(bool needUpdateResources, std::int32_t removedCount, std::int32_t updateCount,
                                  std::int64_t updateTotalLength, std::int64_t updateTotalZipLength);
    void StartDownload();
    void OnUpdateResourcesComplete(bool result);
    // Sets the update prefix address to the next base address of the counter.
    void Rotate(std::int32_t& counter);
    void ShowRetry(std::int32_t text, void (ProcedureUpdatableMode::*step)());

    void OnFileStart(const std::shared_ptr<fw::GameEventArgs>& e);
    void OnFileChanged(const std::shared_ptr<fw::GameEventArgs>& e);
    void OnFileSuccess(const std::shared_ptr<fw::GameEventArgs>& e);
    void OnFileFailure(const std::shared_ptr<fw::GameEventArgs>& e);
    UpdateLengthData* Find(const std::string& name);
    void SetLength(UpdateLengthData& entry, std::int64_t length);
    void ClearFiles();
    void RefreshProgress();

    template <class F>
    auto WhileCurrent(F fn);

    LoadingDialog dialog_;
    std::shared_ptr<ResourceVersionInfo> info_;
    std::unordered_map<std::string, std::shared_ptr<UpdateLengthData>> byName_;
    std::int64_t countedLength_ = 0;
    // The user accepted the carrier download in this visit; a retry does not ask again.
    bool carrierAccepted_ = false;
    std::vector<std::pair<int, fw::EventHandlerId>> handlers_;
};

}  // namespace vornel::game
