/*
 * Reads and changes the display state of the current engine, or of a fallback when there is none.
 * The accessors go through Current() on each call, so they follow a change of engine, and values
 * set on the fallback are not carried over to an engine.
 */
#include "platform/engine/Screen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace vornel {

ScreenState& Screen::Current() {
    if (Engine* e = Engine::Current()) return e->Screen();
    static ScreenState idle;
    return idle;
}

std::int32_t Screen::Width() { return Current().width; }
std::int32_t Screen::Height() { return Current().height; }
bool Screen::FullScreen() { return Current().fullScreen; }

// Keeps the present full-screen flag and passes request as false, so the request count stays as it
// was.
void Screen::SetResolution(std::int32_t width, std::int32_t height) {
    SetResolution(width, height, Current().fullScreen, false);
}

void Screen::SetFullScreenResolution(std::int32_t width, std::int32_t height) {
    SetResolution(width, height, true, true);
}

void Screen::SetResolution(std::int32_t width, std::int32_t height, bool fullScreen, bool request) {
    // A refused size is logged and leaves the state untouched: 0 x 600 changes neither the
    // resolution nor the last request.
    if (width <= 0 || height <= 0) {
        EngineLog::LogError("resolution " + std::to_string(width) + " x " + std::to_string(height) + " refused");
        return;
    }
    ScreenState& s = Current();
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
    if (!request) return;
    s.lastRequest = {width, height, fullScreen};
    ++s.requestCount;
}

Resolution Screen::LastResolutionRequest() { return Current().lastRequest; }
std::int32_t Screen::ResolutionRequestCount() { return Current().requestCount; }

Rect Screen::SafeArea() {
    const ScreenState& s = Current();
    // Without an override the area is computed from the present size, so it follows later
    // resolution changes.
    if (s.safeAreaSet) return s.safeArea;
    return Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetSafeArea(const Rect& area) {
    Current().safeArea = area;
    Current().safeAreaSet = true;
}

void Screen::ClearSafeArea() { Current().safeAreaSet = false; }
float Screen::Dpi() { return Current().dpi; }
void Screen::SetDpi(float dpi) { Current().dpi = dpi; }

}  // namespace vornel
