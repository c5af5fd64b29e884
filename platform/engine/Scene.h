#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace vornel {

class SceneObject;

// A loaded scene: it owns its root objects. Once unloaded it reads as none.
class Scene final : public Object {
public:
    Scene(std::string name, std::string path);
    ~Scene() override;
    const TypeInfo* Type() const override;

    const std::string& Name() const { return name_; }
    // The asset name it was loaded from; empty for a scene made at run time.
    const std::string& Path() const { return path_; }
    bool IsLoaded() const { return loaded_; }
    bool IsValid() const { return loaded_ && !IsDestroyed(); }
    std::int32_t Handle() const { return handle_; }

    int RootCount() const { return static_cast<int>(roots_.size()); }
    const std::vector<std::shared_ptr<SceneObject>>& RootObjects() const { return roots_; }

private:
    friend class SceneManager;
    friend class SceneObject;
    friend class Transform;

    void Unload();

    std::string name_;
    std::string path_;
    std::int32_t handle_;
    bool loaded_ = true;
    std::vector<std::shared_ptr<SceneObject>> roots_;
};

}  // namespace vornel
