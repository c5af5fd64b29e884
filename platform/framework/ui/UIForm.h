#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace vornel::fw {

class UIFormLogic;
class UIGroup;

// The component the UI manager puts on the root object of every form instance: who the form is while it is
// open (serial id, asset name, group, place in the group) and the logic it drives. The manager calls the
// hooks below, which forward to the logic; nobody else does.
class UIForm final : public Component {
public:
    const TypeInfo* Type() const override;

    // The serial id of the open that shows the instance now; 0 while pooled.
    std::int32_t SerialId() const { return serialId_; }
    const std::string& UIFormAssetName() const { return uiFormAssetName_; }
    // The group the form is open in; null while pooled.
    std::shared_ptr<UIGroup> GetUIGroup() const;
    // 1 for the bottom form of the group, the group's form count for the top one; 0 before the first refresh.
    int DepthInUIGroup() const { return depthInUIGroup_; }
    bool PauseCoveredUIForm() const { return pauseCoveredUIForm_; }
    std::shared_ptr<UIFormLogic> Logic() const;

private:
    friend class UIComponent;
    friend class UIGroup;

    // Takes the open's facts; at the instance's first open also finds the logic and runs its OnInit. False when
    // the object carries no UIFormLogic.
    bool OnInit(std::int32_t serialId, const std::string& uiFormAssetName, const std::shared_ptr<UIGroup>& uiGroup,
                bool pauseCoveredUIForm, bool isNewInstance, const Any& userData);
    void OnRecycle();
    void OnOpen(const Any& userData);
    void OnClose(bool isShutdown, const Any& userData);
    void OnPause();
    void OnResume();
    void OnCover();
    void OnReveal();
    void OnRefocus(const Any& userData);
    void OnUpdate(float elapseSeconds, float realElapseSeconds);
    // Forwards only when the group's depth or the place in the group differs from what the logic last heard.
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

    std::int32_t serialId_ = 0;
    std::string uiFormAssetName_;
    std::weak_ptr<UIGroup> uiGroup_;
    int depthInUIGroup_ = 0;
    int uiGroupDepth_ = 0;
    bool depthNotified_ = false;
    bool pauseCoveredUIForm_ = true;
    Ref<UIFormLogic> logic_;
};

}  // namespace vornel::fw
