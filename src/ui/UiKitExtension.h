#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/UiEventListener.h"

namespace vornel {
class SceneObject;
}

namespace vornel::tween {
class Tween;
}

namespace vornel::ui {
class DisplayObject;
class ModelHolder;
class UiComponent;
class UiGraph;
class UiList;
class UiObject;
}  // namespace vornel::ui

namespace vornel::game {

// Helpers scripts call as methods of toolkit objects.
//
// Model targets: a graph shows a 3D object through a model holder. When a holder lets a target go, the target is
// an entity or a plain object: an entity that the entity manager shows or is loading is hidden (the manager owns
// it), a plain object is destroyed by SetModelHolderTarget (the holder was its only user) and kept by
// RemoveDisplayObject.
class UiKitExtension {
public:
    // The callback becomes the object's only click listener (an empty one removes them all).
    static void SetOnClick(const std::shared_ptr<ui::UiObject>& obj, const ui::UiEventListener::Callback& callback);
    // Walks down by child names separated by "."; none when a step is not a component or has no such child.
    static std::shared_ptr<ui::UiObject> FindChild(const std::shared_ptr<ui::UiComponent>& component,
                                                   const std::string& path);
    // Takes the first display node out of the component's container and returns it (none when it has none); a
    // model holder's target is let go first (an entity is hidden, a plain object kept).
    static std::shared_ptr<ui::DisplayObject> RemoveDisplayObject(const std::shared_ptr<ui::UiComponent>& component);
    // SetModelHolderTarget with the scene object that hosts the display node (none for none).
    static void SetNativeObjectEx(const std::shared_ptr<ui::UiGraph>& graph,
                                  const std::shared_ptr<ui::DisplayObject>& displayObject);
    // Gives the graph's model holder a new target, letting the old one go (an entity is hidden, a plain object
    // destroyed); a graph without a holder that has a target gets a new holder around `obj`. Returns the holder.
    static std::shared_ptr<ui::ModelHolder> SetModelHolderTarget(const std::shared_ptr<ui::UiGraph>& graph,
                                                                 const std::shared_ptr<SceneObject>& obj);
    // Plays the animation on the models the component's holders show.
    static void SetDisplayObjectAnimation(const std::shared_ptr<ui::UiComponent>& component,
                                          const std::string& aniname);
    // An item of the list's default item from its pool, inserted at `index`.
    static std::shared_ptr<ui::UiObject> AddItemFromPoolAt(const std::shared_ptr<ui::UiList>& list, int index);
    // Moves the object to (x, y) over `duration` seconds; `onComplete` (when given) runs at the end.
    static std::shared_ptr<tween::Tween> TweenMove(const std::shared_ptr<ui::UiObject>& obj, float x, float y,
                                                   float duration, const std::function<void()>& onComplete);
    // Stops the component's transition of that name; with `isAll` also that of each direct child component.
    static void StopTransition(const std::shared_ptr<ui::UiObject>& obj, const std::string& tname, bool isAll);
};

}  // namespace vornel::game
