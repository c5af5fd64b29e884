/*
 * Registers ProcedureInstall for reflection and scripts, exposing its public state and the four
 * methods that request, check and extract the package.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabind/ContainerConvert.h"
#include "src/hotupdate/update/ProcedureInstall.h"

namespace vornel::game {

// Looks the class up by its C++ type, so it depends on ReflectProcedureInstall having run.
const TypeInfo* ProcedureInstall::Type() const { return TypeRegistry::Instance().Find<ProcedureInstall>(); }

void ReflectProcedureInstall() {
    using P = ProcedureInstall;
    // The strings are the names scripts use, unusual spellings included, so changing one breaks
    // the scripts that use it. The private steps, such as StartDownload and Finish, are not
    // registered.
    TypeBuilder<P>("ProcedureInstall")
        .Base<ProcedureBase>()
        .Constructor<>()
        .Field("downloadID", &P::downloadID)
        .Field("PackageVersion", &P::PackageVersion)
        .Field("isDownPackage", &P::isDownPackage)
        .Field("IsInstallCompelte", &P::IsInstallCompelte)
        .Field("DownloadUrl", &P::DownloadUrl)
        .Field("InstallPackagePath", &P::InstallPackagePath)
        .Field("InstallPackageInfoName", &P::InstallPackageInfoName)
        .Field("InstallKey", &P::InstallKey)
        .Field("IsInstallPackage", &P::IsInstallPackage)
        .Field("PackageName", &P::PackageName)
        .Field("PackageLen", &P::PackageLen)
        .Field("PackageMD5", &P::PackageMD5)
        .Field("zipgo", &P::zipgo, false)
        .Method("RequetInstallInfo", &P::RequetInstallInfo)
        .Method("CheckInstallPackage", &P::CheckInstallPackage)
        .Method("StartUnZIP", &P::StartUnZIP)
        .Method("UnZIP", &P::UnZIP);
}

}  // namespace vornel::game
