/*
 * Fills a platform's settings object from its JSON asset; LoadOnce in the header keeps the object
 * only when Load returns true.
 */
#include "src/hotupdate/update/BaseResourceUpdateSetting.h"

#include "platform/core/FileUtil.h"
#include "platform/core/JsonFields.h"
#include "platform/core/Type.h"
#include "platform/engine/Application.h"
#include "platform/framework/FrameworkLog.h"

namespace vornel::game {

void BaseResourceUpdateSetting::Read(const std::string& json) {
    JsonFields j(json, Type() ? Type()->Name() : "BaseResourceUpdateSetting", true);
    j.Read("HistortyUrl", HistortyUrl);
    j.Read("UpdateUrl", UpdateUrl);
    j.Read("AppUpdateUrl", AppUpdateUrl);
    j.Read("ForceUpdateApp", ForceUpdateApp);
}

bool BaseResourceUpdateSetting::Load(const char* assetName, BaseResourceUpdateSetting& settings) {
    const std::string path = Application::ContentFile(assetName);
    // A missing file is a normal case and is not logged, unlike one that can't be read or parsed.
    if (!FileUtil::IsFile(path)) return false;
    auto text = FileUtil::ReadAllText(path);
    if (!text) {
        fw::FrameworkLog::Error(std::string("Update settings ") + assetName + " cannot be read.");
        return false;
    }
    try {
        // Fields are read in turn, so an exception may leave the object partly filled. LoadOnce
        // then drops it, and the next call reads the file again.
        settings.Read(*text);
    } catch (const std::exception& e) {
        fw::FrameworkLog::Error(std::string("Update settings ") + assetName + ": " + e.what());
        return false;
    }
    return true;
}

}  // namespace vornel::game
