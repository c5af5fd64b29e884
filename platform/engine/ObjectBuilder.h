#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ObjectDescription.h"

namespace vornel {

class Object;
class SceneObject;

// Builds objects from descriptions. The tree is made suspended, without lifecycle hooks; the caller links it
// into the world and lifts the suspension (SceneObject::SetSuspended(false)), after which Awake and OnEnable
// run with every member set.
class ObjectBuilder {
public:
    explicit ObjectBuilder(std::string source) : source_(std::move(source)) {}

    // A detached, suspended object tree. Throws ContentError when a member cannot be set.
    std::shared_ptr<SceneObject> Build(const ObjectDescription& description);

private:
    std::shared_ptr<SceneObject> BuildNode(const ObjectDescription& d, const std::string& path);
    void ApplyFields(const std::shared_ptr<SceneObject>& root);
    void SetField(Object& target, const TypeInfo& type, const FieldDescription& f,
                  const std::shared_ptr<SceneObject>& root, const std::string& path);

    struct Pending {
        std::shared_ptr<Object> target;
        const TypeInfo* type;
        const std::vector<FieldDescription>* fields;
        std::string path;
    };
    std::string source_;
    std::vector<Pending> pending_;
};

}  // namespace vornel
