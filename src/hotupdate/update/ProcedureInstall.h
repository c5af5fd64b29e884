#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/framework/EventHandlerId.h"
#include "src/app/boot/ProcedureBase.h"
#include "src/hotupdate/update/LoadingDialog.h"

namespace vornel {
class SceneObject;
}

namespace vornel::fw {
class GameEventArgs;
}

namespace vornel::game {

class FileHashTask;
class ZipExtractor;

// The hot-update path's install package step, between the version check and the resource update. Switched on
// (IsInstallPackage, from the installPackage setting) and not yet installed for PackageVersion (the setting
// "IsInstall"), it reads the package description "installPackageInfo.info" from the first resource server
// ("flag#name#length#md5"; flag "0" or fewer pieces: no package), downloads the package into the resource
// manager's read-write folder (after notice 2012 on a carrier network), checks its MD5 off the main thread and
// extracts it there, entry by entry over frames (ZIPFileHelper on the object "zip"). The per-file resource update
// that follows then finds most files in place and fetches what is missing.
//
// Failures: a description that cannot be fetched or read, text 2013 and the request again on OK; a download that
// fails, question 2008 (Yes downloads again, No skips the package); an MD5 that differs, question 2009 (Yes
// deletes the file and downloads again, No skips). Every end of the step, a skip and an archive that cannot be
// read included, deletes the package file, stores "IsInstall" = PackageVersion and changes to
// ProcedureUpdatableMode in the next frame.
class ProcedureInstall : public ProcedureBase {
public:
    static constexpr std::int32_t kUnzipText = 2004;
    static constexpr std::int32_t kDownloadFailedText = 2008;
    static constexpr std::int32_t kHashFailedText = 2009;
    static constexpr std::int32_t kDownloadingText = 2010;
    static constexpr std::int32_t kCarrierNoticeText = 2012;
    static constexpr std::int32_t kInfoFailedText = 2013;

    ProcedureInstall();
    ~ProcedureInstall() override;
    const TypeInfo* Type() const override;
    bool UseNative() const override { return true; }

    void OnInit() override;
    void OnEnter() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(bool isShutdown) override;
    void OnDestroy() override;

    // Requests the package description from the first resource server.
    void RequetInstallInfo();
    // Checks the package file (deleting it first when isDelete): hashes a file that is there, else downloads it.
    void CheckInstallPackage(bool isDelete);
    // Extracts the checked package into the read-write folder with ZIPFileHelper, over frames.
    void StartUnZIP();
    // Extracts the package in one blocking call, firing UnZIPProgressEventArgs; errors pass on after the step is
    // marked complete.
    void UnZIP();

    std::int32_t downloadID = -1;
    std::string PackageVersion = "3";
    bool isDownPackage = false;
    bool IsInstallCompelte = false;
    std::vector<std::string> DownloadUrl;
    std::string InstallPackagePath;
    std::string InstallPackageInfoName = "installPackageInfo.info";
    std::string InstallKey = "IsInstall";
    bool IsInstallPackage = false;
    std::string PackageName;
    std::int32_t PackageLen = 0;
    std::string PackageMD5;
    std::shared_ptr<SceneObject> zipgo;

    // Whether text is a package file name the step accepts: a plain name of printable ASCII without blanks,
    // "/", "\", "?", "#" or "%", and not "." or "..".
    static bool IsPackageFileName(const std::string& text);

private:
    void OnInstallInfo(const Bytes& bytes);
    void OnPackageHashed(const FileHashTask& task);
    void StartDownload();
    void Complete();
    void Finish();
    void ShowDownloadProgress(std::int64_t currentLength);
    void AskAgain(std::int32_t text, bool deleteFirst);

    void OnDownloadStart(const std::shared_ptr<fw::GameEventArgs>& e);
    void OnDownloadUpdate(const std::shared_ptr<fw::GameEventArgs>& e);
    void OnDownloadSuccess(const std::shared_ptr<fw::GameEventArgs>& e);
    void OnDownloadFailure(const std::shared_ptr<fw::GameEventArgs>& e);
    void OnUnZIPProgress(const std::shared_ptr<fw::GameEventArgs>& e);

    template <class F>
    auto WhileCurrent(F fn);

    LoadingDialog dialog_;
    std::unique_ptr<FileHashTask> hash_;
    std::unique_ptr<ZipExtractor> m_zip;
    std::vector<std::pair<int, fw::EventHandlerId>> handlers_;
};

}  // namespace vornel::game
