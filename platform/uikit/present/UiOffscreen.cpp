/*
 * Keeps a process-wide table of the objects in painting mode, each with the bits of its requesters
 * and its latest texture. Entering sets bits and paints at once, leaving clears bits and removes
 * the entry at zero, and the queries read the entry through Find. The table has no lock, so all
 * calls must come from one thread. It holds objects weakly and does not keep them alive, while a
 * texture lives on for whoever still shares it.
 */
#include "platform/uikit/present/UiOffscreen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/engine/EngineLog.h"
#include "platform/engine/Texture2D.h"
#include "platform/uikit/UiObject.h"
#include "platform/uikit/present/ImageCanvas.h"
#include "platform/uikit/present/UiPainter.h"

namespace vornel::ui {

namespace {

struct PaintingState {
    std::weak_ptr<UiObject> object;
    std::int32_t requesters = 0;
    std::shared_ptr<Texture2D> texture;
};

// Keyed by address; an entry whose object is gone is dropped on the next lookup of that address.
std::map<const UiObject*, PaintingState>& States() {
    static std::map<const UiObject*, PaintingState> states;
    return states;
}

// The pointer leads into the map and holds until that entry is erased; adding other entries does
// not move it.
PaintingState* Find(const std::shared_ptr<UiObject>& object) {
    if (!object) return nullptr;
    auto& states = States();
    auto it = states.find(object.get());
    if (it == states.end()) return nullptr;
    // A new object can be allocated at the address of a destroyed one; comparing the locked
    // pointer keeps it from inheriting the old entry.
    if (it->second.object.lock() != object) {
        states.erase(it);
        return nullptr;
    }
    return &it->second;
}

std::shared_ptr<Texture2D> Paint(const std::shared_ptr<UiObject>& object, std::int32_t margin) {
    const Rect r = object->GlobalRect();
    // A width of 100.4 with a margin of 8 gives 100 + 16 = 116 pixels; an empty object still gets
    // one pixel.
    const int width = std::max(1, static_cast<int>(std::lround(r.width)) + 2 * margin);
    const int height = std::max(1, static_cast<int>(std::lround(r.height)) + 2 * margin);
    ImageCanvas canvas(width, height);
    canvas.Clear(Color(0, 0, 0, 0));
    // Moves the object's corner to (margin, margin): with x at 300 and a margin of 8 the shift is
    // -292.
    canvas.Translate(margin - r.x, margin - r.y);
    UiPainter(canvas).PaintSubtree(object);
    Bytes png;
    std::string error;
    // Created before encoding, so a failure is logged and the caller still gets a texture of the
    // right size, not null.
    auto texture = std::make_shared<Texture2D>(width, height);
    if (!canvas.EncodePng(png, error) || !texture->LoadImage(png)) {
        EngineLog::LogError("painting mode: cannot paint " + object->Name() + ": " + error);
        return texture;
    }
    texture->SetName(object->Name());
    return texture;
}

}  // namespace

bool UiOffscreen::EnterPaintingMode(const std::shared_ptr<UiObject>& object, std::int32_t requesterFlag,
                                    std::int32_t margin) {
    if (!object || object->IsDisposed() || requesterFlag == 0) return false;
    PaintingState* state = Find(object);
    if (!state) {
        state = &States()[object.get()];
        state->object = object;
    }
    // Bits are not counted: a requester that enters twice is gone after leaving once.
    state->requesters |= requesterFlag;
    state->texture = Paint(object, std::max(0, margin));
    return true;
}

void UiOffscreen::LeavePaintingMode(const std::shared_ptr<UiObject>& object, std::int32_t requesterFlag) {
    PaintingState* state = Find(object);
    if (!state) return;
    // With bits 1 and 4 held, leaving with 4 keeps 1 and the texture; a bit that was not held
    // changes nothing.
    state->requesters &= ~requesterFlag;
    if (state->requesters == 0) States().erase(object.get());
}

bool UiOffscreen::IsPaintingMode(const std::shared_ptr<UiObject>& object) { return Find(object) != nullptr; }

std::int32_t UiOffscreen::Requesters(const std::shared_ptr<UiObject>& object) {
    const PaintingState* state = Find(object);
    return state ? state->requesters : 0;
}

std::shared_ptr<Texture2D> UiOffscreen::PaintingTexture(const std::shared_ptr<UiObject>& object) {
    const PaintingState* state = Find(object);
    return state ? state->texture : nullptr;
}

void UiOffscreen::Clear() { States().clear(); }

}  // namespace vornel::ui
