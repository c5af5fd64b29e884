/*
 * Keeps the last known state of each touch and of the pointer, and answers position queries from
 * it. SetTouch, SetPointer and ForgetTouch write that state, and the getters only read it, so
 * answers are as fresh as the last recorded input.
 */
#include "platform/uikit/Stage.h"

#include "platform/core/Type.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/uikit/UiRoot.h"

namespace vornel::ui {

Stage::Stage(std::string name) : DisplayContainer(std::move(name)) {}

const TypeInfo* Stage::Type() const { return TypeRegistry::Instance().Find<Stage>(); }

std::shared_ptr<Stage> Stage::Instance() {
    static const auto stage = std::make_shared<Stage>("Stage");
    return stage;
}

std::shared_ptr<SceneObject> Stage::MakeHost() {
    auto host = SceneObject::Create(Name());
    // Without a running engine the host is still made, just not marked to survive scene loads.
    if (Engine::Current()) SceneObject::KeepAcrossScenes(host);
    return host;
}

std::shared_ptr<SceneObject> Stage::Camera() {
    // Tested on each call, so a camera object that has become null is made anew.
    if (!IsNull(camera_)) return camera_;
    auto host = GameObject();
    camera_ = SceneObject::Create("Stage Camera", host ? host->GetTransform() : nullptr);
    return camera_;
}

Vector2 Stage::GetTouchPosition(int touchId) const {
    auto it = touches_.find(touchId);
    return it == touches_.end() ? pointer_ : it->second.position;
}

bool Stage::IsTouchDown(int touchId) const {
    auto it = touches_.find(touchId);
    return it != touches_.end() && it->second.down;
}

int Stage::TouchCount() const {
    int n = 0;
    // A lifted touch stays in the map until ForgetTouch, so the map's size would count too many.
    for (const auto& [id, t] : touches_) n += t.down ? 1 : 0;
    return n;
}

bool Stage::IsTouchOnUI() const { return UiRoot::Instance()->TouchTarget() != nullptr; }

Vector2 Stage::FromScreen(const Vector2& screen) {
    // With a height of 1080, y 200 becomes 880; ToScreen applies the same flip and so undoes it.
    return {screen.x, static_cast<float>(Screen::Height()) - screen.y};
}

Vector2 Stage::ToScreen(const Vector2& stage) {
    return {stage.x, static_cast<float>(Screen::Height()) - stage.y};
}

void Stage::SetTouch(int touchId, const Vector2& position, bool down) {
    auto& t = touches_[touchId];
    t.position = position;
    t.down = down;
}

void Stage::ForgetTouch(int touchId) { touches_.erase(touchId); }

void Stage::ClearTouches() {
    touches_.clear();
    pointer_ = Vector2::zero;
}

}  // namespace vornel::ui
