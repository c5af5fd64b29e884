/*
 * Adds operations on toolkit objects that tolerate null: click listeners, child lookup, model
 * display, tweens and transitions. The model functions meet in the holder: SetNativeObjectEx
 * passes a display node's scene object to SetModelHolderTarget, which swaps the holder's target.
 * Both SetModelHolderTarget and RemoveDisplayObject detach the old target before giving it to
 * Release, which chooses between hiding, destroying and keeping it.
 */
#include "src/ui/UiKitExtension.h"

#include "platform/engine/SceneObject.h"
#include "platform/framework/entity/Entity.h"
#include "platform/framework/entity/EntityComponent.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/DisplayContainer.h"
#include "platform/uikit/ModelHolder.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiGraph.h"
#include "platform/uikit/UiList.h"
#include "platform/uikit/UiTransition.h"
#include "src/app/ClientApp.h"

namespace vornel::game {
namespace {

// A target a holder has let go: its entity is hidden when the entity manager shows it or is loading it; a plain
// object is destroyed when `destroyPlain` is set.
void Release(const std::shared_ptr<SceneObject>& target, bool destroyPlain) {
    if (IsNull(target)) return;
    // An object with an entity returns from this branch whatever the manager answers, so it is not
    // destroyed here even with `destroyPlain` set. When the manager is gone or does not know the
    // id, the entity is left as it is.
    if (auto entity = target->GetComponent<fw::Entity>()) {
        auto entities = ClientApp::Entity.Lock();
        const std::int32_t id = entity->Id();
        if (entities && (entities->HasEntity(id) || entities->IsLoadingEntity(id))) entities->HideEntity(id);
        return;
    }
    if (destroyPlain) SceneObject::Destroy(target);
}

void StopOne(const std::shared_ptr<ui::UiObject>& obj, const std::string& tname) {
    // Null and objects of other kinds both cast to null, so StopTransition can pass each child
    // without checking what it is.
    auto component = std::dynamic_pointer_cast<ui::UiComponent>(obj);
    if (IsNull(component)) return;
    if (auto transition = component->GetTransition(tname)) transition->Stop();
}

}  // namespace

void UiKitExtension::SetOnClick(const std::shared_ptr<ui::UiObject>& obj,
                                const ui::UiEventListener::Callback& callback) {
    if (IsNull(obj)) return;
    obj->SetOnlyClickListener(callback);
}

std::shared_ptr<ui::UiObject> UiKitExtension::FindChild(const std::shared_ptr<ui::UiComponent>& component,
                                                        const std::string& path) {
    std::shared_ptr<ui::UiObject> current = component;
    std::size_t start = 0;
    // Each turn resolves one name. For "a.b" the first dot is at 1, so "a" is looked up and start
    // becomes 2; no dot follows, so the rest, "b", is looked up and returned.
    while (true) {
        // Only an object that is still to be searched must be a component; the last one found may
        // be of another kind.
        auto owner = std::dynamic_pointer_cast<ui::UiComponent>(current);
        if (IsNull(owner)) return nullptr;
        const std::size_t dot = path.find('.', start);
        current = owner->GetChild(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (!current) return nullptr;
        if (dot == std::string::npos) return current;
        start = dot + 1;
    }
}

std::shared_ptr<ui::DisplayObject> UiKitExtension::RemoveDisplayObject(
    const std::shared_ptr<ui::UiComponent>& component) {
    if (IsNull(component)) return nullptr;
    auto container = component->Container();
    auto first = container ? container->GetChildAt(0) : nullptr;
    if (!first) return nullptr;
    if (auto holder = std::dynamic_pointer_cast<ui::ModelHolder>(first)) {
        if (auto target = holder->Target()) {
            // The holder is emptied before the entity is hidden, so it no longer refers to an
            // object that the manager is taking back.
            holder->SetTarget(nullptr);
            Release(target, false);
        }
    }
    // `first` is a shared reference, so the node outlives its removal and can be handed to the
    // caller.
    container->RemoveChild(first);
    return first;
}

void UiKitExtension::SetNativeObjectEx(const std::shared_ptr<ui::UiGraph>& graph,
                                       const std::shared_ptr<ui::DisplayObject>& displayObject) {
    // A null node is passed on as a null target, so the call clears the model the graph shows
    // instead of doing nothing.
    SetModelHolderTarget(graph, IsNull(displayObject) ? nullptr : displayObject->GameObject());
}

std::shared_ptr<ui::ModelHolder> UiKitExtension::SetModelHolderTarget(const std::shared_ptr<ui::UiGraph>& graph,
                                                                      const std::shared_ptr<SceneObject>& obj) {
    if (IsNull(graph)) return nullptr;
    auto current = graph->NativeObject();
    // Only a holder that has a target is reused. An empty holder, or a native object of another
    // kind, is replaced by a new holder; so passing null and then a model empties the holder on
    // the first call and replaces it on the second.
    auto holder = std::dynamic_pointer_cast<ui::ModelHolder>(current);
    if (holder) {
        if (auto old = holder->Target()) {
            // Setting the target it has keeps it: letting it go first would destroy what is being shown.
            if (old != obj) {
                // Release may destroy the old object, so the holder lets go of it first and takes
                // the new one only afterwards.
                holder->SetTarget(nullptr);
                Release(old, true);
                holder->SetTarget(obj);
            }
            return holder;
        }
    }
    auto made = ui::ModelHolder::Create(obj);
    // The new holder goes in before the old one is disposed, so the graph does not show a disposed
    // object in between. The IsDisposed test below covers a holder that the exchange has already
    // disposed.
    graph->SetNativeObject(made);
    // An empty holder of an earlier call has nothing to keep; its host would stay behind otherwise.
    if (holder && !holder->IsDisposed()) holder->Dispose();
    return made;
}

void UiKitExtension::SetDisplayObjectAnimation(const std::shared_ptr<ui::UiComponent>&, const std::string&) {}

std::shared_ptr<ui::UiObject> UiKitExtension::AddItemFromPoolAt(const std::shared_ptr<ui::UiList>& list, int index) {
    if (IsNull(list)) return nullptr;
    return list->AddItemFromPoolAt(index);
}

std::shared_ptr<tween::Tween> UiKitExtension::TweenMove(const std::shared_ptr<ui::UiObject>& obj, float x, float y,
                                                        float duration, const std::function<void()>& onComplete) {
    if (IsNull(obj)) return nullptr;
    auto tween = obj->TweenMove(x, y, duration);
    // An empty callback is not attached, since calling an empty std::function throws.
    if (tween && onComplete) tween->WhenCompleted(onComplete);
    return tween;
}

void UiKitExtension::StopTransition(const std::shared_ptr<ui::UiObject>& obj, const std::string& tname, bool isAll) {
    auto component = std::dynamic_pointer_cast<ui::UiComponent>(obj);
    if (IsNull(component)) return;
    StopOne(component, tname);
    if (!isAll) return;
    // A copy: a transition's stop may change the children.
    const auto children = component->Children();
    for (const auto& child : children) StopOne(child, tname);
}

}  // namespace vornel::game
