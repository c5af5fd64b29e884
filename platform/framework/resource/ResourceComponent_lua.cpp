/*
 * Describes ResourceComponent to the reflection system by chaining its base, constructor,
 * properties and methods onto one TypeBuilder. RegisterResourceTypes calls the function here last,
 * after the types that these signatures use, such as ResourceMode, HasAssetResult and
 * LoadAssetCallbacks.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/luabind/Handler.h"

namespace vornel::fw {

void ReflectResourceComponent() {
    using R = ResourceComponent;
    using Name = const std::string&;
    // LoadAsset is overloaded, so each registration casts the member pointer to one exact
    // signature; a bare &R::LoadAsset would be ambiguous and not compile. Only the two overloads
    // taking LoadAssetCallbacks by reference are described, not those taking separate functions or
    // a shared_ptr. Properties given a getter alone, such as Version, have no setter to write
    // through.
    TypeBuilder<R>("ResourceComponent")
        .Base<FrameworkComponent>()
        .Constructor<>()
        .Property("EditorResourceMode", &R::EditorResourceMode, &R::SetEditorResourceMode)
        .Property("ResourceMode", &R::GetResourceMode, &R::SetResourceMode)
        .Property("ReadOnlyPath", &R::ReadOnlyPath, &R::SetReadOnlyPath)
        .Property("ReadWritePath", &R::ReadWritePath, &R::SetReadWritePath)
        .Property("LoadAgentCount", &R::LoadAgentCount, &R::SetLoadAgentCount)
        .Method("InitResources", &R::InitResources)
        .Property("InitResourcesError", &R::InitResourcesError)
        .Property("ResourcesReady", &R::ResourcesReady)
        .Method("LoadAsset", static_cast<void (R::*)(Name, const LoadAssetCallbacks&)>(&R::LoadAsset))
        .Method("LoadAsset", static_cast<void (R::*)(Name, const LoadAssetCallbacks&, const Any&)>(&R::LoadAsset))
        .Method("UnloadAsset", &R::UnloadAsset)
        .Method("HasAsset", &R::HasAsset)
        .Property("LoadingAssetCount", &R::LoadingAssetCount)
        .Property("LoadedAssetCount", &R::LoadedAssetCount)
        .Property("Version", &R::Version)
        .Property("UpdatePrefixUri", &R::UpdatePrefixUri, &R::SetUpdatePrefixUri)
        .Property("UpdateRetryCount", &R::UpdateRetryCount, &R::SetUpdateRetryCount)
        .Property("UpdateDownloadAgentCount", &R::UpdateDownloadAgentCount, &R::SetUpdateDownloadAgentCount)
        .Method("CheckVersionList", &R::CheckVersionList)
        .Method("UpdateVersionList", &R::UpdateVersionList)
        .Method("CheckResources", &R::CheckResources)
        .Method("UpdateResources", &R::UpdateResources)
        .Property("UpdateWaitingCount", &R::UpdateWaitingCount)
        .Property("UpdatingCount", &R::UpdatingCount)
        .Property("LastUpdateError", &R::LastUpdateError);
}

}  // namespace vornel::fw
