#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace vornel::game {

// The editor-side update settings of one platform: where the update history and the resource and application
// updates are published, and whether the application update is mandatory. The data lives in a settings asset of
// the content source folder, a JSON object whose keys are the field names ("ForceUpdateApp" true or false; a
// missing key keeps the default). The update procedures do not read these settings.
class BaseResourceUpdateSetting : public Object {
public:
    const TypeInfo* Type() const override;

    std::string HistortyUrl;
    std::string UpdateUrl;
    std::string AppUpdateUrl;
    bool ForceUpdateApp = true;

    // Reads the fields from the JSON text; throws JsonFieldError for a text that is not such an object.
    void Read(const std::string& json);

protected:
    // The loaded settings of type T from the content source folder's asset, loaded at the first call that finds
    // the file and kept; null while there is none. A file that does not read is an error log naming it.
    template <class T>
    static std::shared_ptr<T> LoadOnce(const char* assetName, std::shared_ptr<T>& loaded) {
        if (!loaded) {
            auto settings = std::make_shared<T>();
            if (Load(assetName, *settings)) loaded = std::move(settings);
        }
        return loaded;
    }

private:
    static bool Load(const char* assetName, BaseResourceUpdateSetting& settings);
};

}  // namespace vornel::game
