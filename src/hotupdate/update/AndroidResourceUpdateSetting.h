#pragma once

#include <memory>

#include "src/hotupdate/update/BaseResourceUpdateSetting.h"

namespace vornel::game {

// The update settings of the Android build.
class AndroidResourceUpdateSetting final : public BaseResourceUpdateSetting {
public:
    static constexpr const char* kAssetName = "Assets/Game/Configs/AndroidResourceUpdateSetting.asset";

    const TypeInfo* Type() const override;

    // The settings loaded from kAssetName, or null when there is none.
    static std::shared_ptr<AndroidResourceUpdateSetting> Instance() { return LoadOnce(kAssetName, loaded_); }
    // Forgets the loaded settings; the next Instance reads the asset again.
    static void Unload() { loaded_.reset(); }

private:
    static inline std::shared_ptr<AndroidResourceUpdateSetting> loaded_;
};

}  // namespace vornel::game
