#include "platform/core/TypeBuilder.h"
#include "platform/engine/Transform.h"
#include "platform/framework/entity/Entity.h"
#include "platform/framework/entity/EntityLogic.h"

namespace vornel::fw {

// "EntityLogic" is the name of the game's Lua-driven logic, which derives from this base.
void ReflectEntityLogic() {
    using L = EntityLogic;
    TypeBuilder<L>("EntityLogicBase")
        .Base<Component>()
        .Property("Entity", &L::GetEntity)
        .Property("Name", &L::Name)
        .Property("Available", &L::Available)
        .Property("Visible", &L::Visible, &L::SetVisible)
        .Property("CachedTransform", &L::CachedTransform);
}

}  // namespace vornel::fw
