#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/framework/FrameworkComponent.h"

namespace vornel {
class SceneObject;
}

namespace vornel::game {

// Native forms: forms that work before any content is downloaded (the loading screen). Their templates come from
// the application's built-in resources and are made below this component's object, outside the UI manager's
// groups and stack (the registry's UINative entry). Main thread only.
class UINativeComponent : public fw::FrameworkComponent {
public:
    const TypeInfo* Type() const override;

    // Open forms by id.
    std::map<std::int32_t, std::shared_ptr<SceneObject>> UIGroup;
    // The last id given.
    std::int32_t m_ID = 0;

    // Makes the built-in template at `uiAssetName` below this object, named as the template, and gives its
    // UINativeLogic the next id (1, 2, ...; never reused). A path the built-in resources do not hold is an error
    // log naming it; the result is 0 and nothing is recorded.
    std::int32_t OpenUIForm(const std::string& uiAssetName);
    // Destroys the form of that id; any other id does nothing.
    void CloseUIForm(std::int32_t id);
};

}  // namespace vornel::game
