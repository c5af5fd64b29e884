#pragma once

#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Color.h"

namespace vornel {
class Object;
class TimelineDirector;
class SceneObject;
}  // namespace vornel

namespace vornel::game {

// Helpers scripts and the runtime call on scene objects. "Under an object" is the object and its descendants,
// active ones only unless a helper says otherwise. A missing or destroyed object makes a helper do nothing (and
// return its "none" value).
class EngineExtension {
public:
    // Destroys a scene object or component: at once when immediate, else at the end of the frame.
    static void Release(const std::shared_ptr<Object>& object, bool immediate);
    // Sets the layer by name on the object and, with all, on every active object under it. An unknown layer
    // name is an error in the engine log and changes nothing.
    static void ChangeLayer(const std::shared_ptr<SceneObject>& object, const std::string& layerName, bool all);
    // Switches a shader pass on the shared material of every skinned mesh renderer under the object (every
    // user of those materials sees it).
    static void EnableShaderPass(const std::shared_ptr<SceneObject>& object, const std::string& passName,
                                 bool enabled);
    // The first object named `name`, depth first from the object itself, inactive ones included; null if none.
    static std::shared_ptr<SceneObject> FindName(const std::shared_ptr<SceneObject>& object, const std::string& name);
    // Destroys every direct child at the end of the frame.
    static void RemoveAllChild(const std::shared_ptr<SceneObject>& object);
    // True for none and for a destroyed engine object (scene object, transform, component, asset).
    static bool IsNull(const Any& object);
    // Plays the state on layer 0 from its start on every animator under the object that has a controller and is
    // active and enabled on an active object. Always returns false.
    static bool PlayAnimation(const std::shared_ptr<SceneObject>& object, const std::string& stateName);
    // The length in seconds of the first clip of that name among the controllers of the animators under the
    // object; -1 when there is none.
    static float GetAnimationLength(const std::shared_ptr<SceneObject>& object, const std::string& clipName);
    // Whether the animator on the object itself has a controller and is in the named state on layer 0.
    static bool isPlayAnimation(const std::shared_ptr<SceneObject>& object, const std::string& stateName);
    // Binds `value` to the first output of the director's timeline with that stream name; logs "没找到: " and
    // the name when there is none.
    static void SetBindValue(const std::shared_ptr<TimelineDirector>& director, const std::string& streamName,
                             const std::shared_ptr<Object>& value);
    static void SetLightIntensity(const std::shared_ptr<SceneObject>& object, float intensity);
    // 0 without a light on the object.
    static float GetLightIntensity(const std::shared_ptr<SceneObject>& object);
    // Sets the toon shader's values that each shared material of every skinned mesh renderer under the object,
    // inactive ones included, has; "_OutlineWidth" is 0 on materials named "ren6".
    static void SetToonShaderParam(const std::shared_ptr<SceneObject>& object, const Color& color,
                                   float shadowThreshold, float rimThreshold, float rimPower, float specularScale,
                                   float edgeSmoothness, float outlineWidth);
};

}  // namespace vornel::game
