#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/behavior/SharedVariable.h"
#include "platform/behavior/TaskDescription.h"
#include "platform/core/Object.h"
#include "platform/engine/ContentError.h"

namespace vornel::bt {

// A loaded behaviour tree asset (".asset", JSON; see docs/formats.md): the behaviour name, the tree
// variables in declaration order with their initial values, and the task tree. Immutable once loaded;
// behaviour components build their own tasks and variables from it.
class TreeAsset final : public Object {
public:
    static constexpr const char* kExtension = ".asset";
    // The deepest nesting of tasks, and of lists and tables in a value, an asset may have.
    static constexpr int kMaxDepth = 1000;

    TreeAsset(std::string name, std::string source, std::string behaviorName,
              std::vector<std::shared_ptr<const SharedVariable>> variables, std::optional<TaskDescription> root);
    const TypeInfo* Type() const override;

    // From JSON text; `source` names it in messages. Task types and variable kinds must be registered.
    // Throws ContentError naming the source, the task and the field.
    static std::shared_ptr<TreeAsset> Parse(const std::string& json, const std::string& source);
    // From a file; `source` defaults to the file path. Throws ContentError.
    static std::shared_ptr<TreeAsset> LoadFile(const std::string& file, const std::string& source = {});
    // From the content root by asset name ("Assets/Game/BuildResources/behavior/Attack.asset"). Throws.
    static std::shared_ptr<TreeAsset> Load(const std::string& assetName);

    // The file name without folder and extension.
    const std::string& Name() const { return name_; }
    const std::string& Source() const { return source_; }
    const std::string& BehaviorName() const { return behaviorName_; }
    const std::vector<std::shared_ptr<const SharedVariable>>& Variables() const { return variables_; }
    std::vector<std::string> VariableNames() const;
    // Null for a tree without tasks (it completes with Success at its first tick).
    const TaskDescription* Root() const { return root_ ? &*root_ : nullptr; }
    int TaskCount() const;

private:
    std::string name_;
    std::string source_;
    std::string behaviorName_;
    std::vector<std::shared_ptr<const SharedVariable>> variables_;
    std::optional<TaskDescription> root_;
};

// The loader the resource manager and preload call for ".asset" files: TreeAsset::Load. Throws ContentError.
std::shared_ptr<TreeAsset> LoadTreeAsset(const std::string& assetName);

}  // namespace vornel::bt
