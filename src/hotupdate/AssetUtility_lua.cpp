/*
 * Exposes the static functions of AssetUtility to the reflection registry under their C++ names.
 * No instance is involved, so neither a constructor nor a base is described.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerConvert.h"
#include "src/hotupdate/AssetUtility.h"

namespace vornel::game {

void ReflectAssetUtility() {
    using A = AssetUtility;
    // The quoted names are what lookups by name depend on, so they must stay put even if a C++
    // method is renamed. A function added to the class stays unknown to the registry until it gets
    // an entry here.
    TypeBuilder<A>("AssetUtility")
        .Static("GetModelsPath", &A::GetModelsPath)
        .Static("GetQModelsPath", &A::GetQModelsPath)
        .Static("GetSkeletalPath", &A::GetSkeletalPath)
        .Static("GetEffectPath", &A::GetEffectPath)
        .Static("GetLuaScriptsPath", &A::GetLuaScriptsPath)
        .Static("GetUIPath", &A::GetUIPath)
        .Static("GetScenePath", &A::GetScenePath)
        .Static("GetNativeUIPath", &A::GetNativeUIPath)
        .Static("GetDictionaryPath", &A::GetDictionaryPath)
        .Static("GetSoundPath", &A::GetSoundPath)
        .Static("GetCameraPath", &A::GetCameraPath)
        .Static("GetLightPath", &A::GetLightPath)
        .Static("GetBehaviorPath", &A::GetBehaviorPath)
        .Static("GetPreloadFileListPath", &A::GetPreloadFileListPath)
        .Static("GetVideoPath", &A::GetVideoPath)
        .Static("GetDeVideoPath", &A::GetDeVideoPath)
        .Static("GetTexturePath", &A::GetTexturePath)
        .Static("GetLive2DPath", &A::GetLive2DPath)
        .Static("CleanUTF8Bom", &A::CleanUTF8Bom)
        .Static("SaveFile", &A::SaveFile)
        .Static("CalcAngle", &A::CalcAngle)
        .Static("GetSurpluslList", &A::GetSurpluslList);
}

}  // namespace vornel::game
