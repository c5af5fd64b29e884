#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/core/Any.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/download/DownloadCheck.h"
#include "platform/framework/download/DownloadWorker.h"

namespace vornel::fw {

// The framework's download manager. Each AddDownload returns a new serial id at once; the file is
// fetched over http or https on the component's worker threads into "<path>.download" beside its
// target (missing folders are created), resumed with a range request when that file already exists,
// and renamed into place only when it is complete and passes its check. The component's Update
// hands the results back on the main thread as queued events of the framework's event pool, in the
// order they happened: DownloadStartEventArgs when the first transfer begins, DownloadUpdateEventArgs
// a few times a second while bytes arrive, then exactly one DownloadSuccessEventArgs or
// DownloadFailureEventArgs. A failed attempt is retried (resuming) up to Retries times before the
// failure is raised. A second download into a file that is being downloaded fails. The user data
// stays on the main thread and travels in every record. Without an event component downloads still
// run and nothing is raised (a warning is logged once). A removed download raises nothing after it is
// removed and leaves no file behind; shutting down or destroying the component aborts every transfer
// without events and keeps the ".download" files for a later resume.
class DownloadComponent : public FrameworkComponent {
public:
    static constexpr std::int32_t kDefaultAgentCount = 3;
    static constexpr std::int32_t kDefaultRetries = 3;
    static constexpr float kDefaultTimeout = 30.0f;
    // Appended to the target path to name the file a download writes into.
    static constexpr const char* kTempSuffix = DownloadWorker::kTempSuffix;

    DownloadComponent();
    ~DownloadComponent() override;
    const TypeInfo* Type() const override;

    std::int32_t AddDownload(const std::string& downloadPath, const std::string& downloadUri);
    std::int32_t AddDownload(const std::string& downloadPath, const std::string& downloadUri, const Any& userData);
    // With an expected result: the file is moved into place only when it matches the check.
    std::int32_t AddDownload(const std::string& downloadPath, const std::string& downloadUri,
                             const DownloadCheck& check);
    std::int32_t AddDownload(const std::string& downloadPath, const std::string& downloadUri,
                             const DownloadCheck& check, const Any& userData);

    // False when the download is unknown or has already finished. Its transfer is aborted and its
    // ".download" file deleted on the worker.
    bool RemoveDownload(std::int32_t serialId);
    void RemoveAllDownloads();
    bool HasDownload(std::int32_t serialId) const;

    // While paused no transfer starts and the running ones receive nothing; the timeout does not run.
    bool Paused() const { return paused_; }
    void SetPaused(bool paused);

    // Transfers that run at the same time; further downloads wait in the order added. Throws
    // FrameworkException for a value below 1.
    std::int32_t TotalAgentCount() const { return worker_.AgentCount(); }
    void SetTotalAgentCount(std::int32_t count);
    std::int32_t FreeAgentCount() const;
    // Downloads whose first transfer has begun and that have not finished (retries included).
    std::int32_t WorkingAgentCount() const;
    // Downloads added whose first transfer has not begun.
    std::int32_t WaitingTaskCount() const;

    // Further attempts after a failed one, each resuming where the last stopped; applies to downloads
    // added afterwards. Throws FrameworkException for a negative value.
    std::int32_t Retries() const { return retries_; }
    void SetRetries(std::int32_t retries);
    // Seconds without any received byte (connecting included) before an attempt fails; applies to
    // downloads added afterwards. Throws FrameworkException for a value that is not a positive number.
    float Timeout() const { return timeout_; }
    void SetTimeout(float seconds);

    // Bytes per second received over the last second, by every transfer together; 0 when idle.
    float CurrentSpeed() const;

    void Update() override;
    void OnShutdown(ShutdownType shutdownType) override;
    void OnDestroy() override;

private:
    struct Download {
        std::string path;
        std::string fileKey;  // the path in normal form, to find two downloads into one file
        std::string uri;
        Any userData;
        bool started = false;
    };

    std::int32_t Add(const std::string& path, const std::string& uri, const DownloadCheck& check, const Any& userData);
    void Abort();

    DownloadWorker worker_;
    std::unordered_map<std::int32_t, Download> downloads_;
    std::int32_t lastSerialId_ = 0;
    std::int32_t retries_ = kDefaultRetries;
    float timeout_ = kDefaultTimeout;
    bool paused_ = false;
    bool warnedNoEventComponent_ = false;
};

}  // namespace vornel::fw
