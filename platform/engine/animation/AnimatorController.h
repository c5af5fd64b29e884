#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/engine/animation/AnimationClip.h"

namespace vornel {

// The states an animator plays, as content describes them (docs/formats.md): one layer of named states, each
// playing a clip at a speed; the default state plays first. A state without a clip lasts one second.
class AnimatorController final : public Object {
public:
    static constexpr const char* kExtension = ".controller";

    struct State {
        std::string name;
        std::int32_t nameHash = 0;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1;
        std::string tag;

        float Length() const { return clip ? clip->length : 1.0f; }
        bool Loops() const { return clip && clip->isLooping; }
    };

    const TypeInfo* Type() const override;

    // Throws ContentError naming `source`.
    static std::shared_ptr<AnimatorController> Parse(const std::string& json, const std::string& source);
    // A controller as it is, or the controller a TextAsset describes (one per asset, shared by every user); none
    // gives null. Throws AnyError for other values and ContentError for a bad description.
    static std::shared_ptr<AnimatorController> FromAny(const Any& value);

    std::string name;

    void AddClip(const std::shared_ptr<AnimationClip>& clip);
    // Adds a state (a state of the same name is replaced); the first state added is the default until one is set.
    void AddState(const std::string& stateName, const std::shared_ptr<AnimationClip>& clip, float speed = 1,
                  const std::string& tag = {});
    // False when there is no state of that name.
    bool SetDefaultState(const std::string& stateName);

    // Null when there is none.
    const State* FindState(const std::string& stateName) const;
    const State* FindState(std::int32_t hash) const;
    const State* DefaultState() const;
    const std::vector<State>& States() const { return states_; }
    std::vector<std::string> StateNames() const;
    // Every clip of the controller, each once.
    const std::vector<std::shared_ptr<AnimationClip>>& AnimationClips() const { return clips_; }
    std::shared_ptr<AnimationClip> FindClip(const std::string& clipName) const;

private:
    std::vector<State> states_;
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    std::size_t default_ = 0;
};

}  // namespace vornel
