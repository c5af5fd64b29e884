#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Any.h"

namespace vornel::game {

// How forms show the entities they put into UI graph elements, and hide them again. The entity helpers install
// their own show and hide here (Install); until they do, a form's entity is shown with UIModelLogic (a logic
// without a script) under an id generated here (-3, -4, ... as runtime ids go), and hiding hides an entity the
// entity manager shows or is still loading (which cancels the load) and ignores any other id.
class UIEntityHooks {
public:
    using ShowEmpty =
        std::function<std::int32_t(const std::string& assetName, const std::string& groupName, const Any& userData)>;
    using SafeHide = std::function<void(std::int32_t entityId)>;

    // Empty functions put the defaults back.
    static void Install(ShowEmpty show, SafeHide hide);

    // The new entity's id; -1 when there is no entity manager. The entity manager's errors (an unknown group)
    // reach the caller.
    static std::int32_t ShowEmptyEntity(const std::string& assetName, const std::string& groupName,
                                        const Any& userData);
    static void SafeHideEntity(std::int32_t entityId);

    // The default id counter; the first generated id is -3.
    static void ResetIds();
};

}  // namespace vornel::game
