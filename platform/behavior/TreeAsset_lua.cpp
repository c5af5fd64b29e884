/*
 * Describes TreeAsset to the reflection layer, with its const getters as properties and its
 * loaders as static functions.
 */
#include "platform/behavior/TreeAsset.h"

#include "platform/core/TypeBuilder.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel::bt {

void ReflectTreeAsset() {
    using Ptr = std::shared_ptr<TreeAsset>;
    auto b = TypeBuilder<TreeAsset>("TreeAsset");
    b.Property("Name", &TreeAsset::Name)
        .Property("BehaviorName", &TreeAsset::BehaviorName)
        .Property("Source", &TreeAsset::Source)
        .Property("TaskCount", &TreeAsset::TaskCount)
        .Method("VariableNames", &TreeAsset::VariableNames);
    // The statics below go onto the same type record that the builder filled above.
    TypeInfo& info = b.Info();
    // Neither lambda catches anything, so a ContentError from Load or Parse passes on to the
    // caller.
    reflection::Static<Ptr, std::string>(info, "Load", [](const std::string& name) { return TreeAsset::Load(name); });
    reflection::Static<Ptr, std::string, std::string>(
        info, "Parse", [](const std::string& json, const std::string& source) { return TreeAsset::Parse(json, source); });
}

}  // namespace vornel::bt
