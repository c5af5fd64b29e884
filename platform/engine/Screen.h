#pragma once

#include <cstdint>

#include "platform/core/Rect.h"

namespace vornel {

struct Resolution {
    using IsValueType = void;

    std::int32_t width = 0;
    std::int32_t height = 0;
    bool fullScreen = false;

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

// The display of one engine run (headless: values set by tests and the runner).
struct ScreenState {
    std::int32_t width = 1920;
    std::int32_t height = 1080;
    float dpi = 96;
    bool fullScreen = true;
    bool safeAreaSet = false;
    Rect safeArea;
    Resolution lastRequest;
    std::int32_t requestCount = 0;
};

class Screen {
public:
    static std::int32_t Width();
    static std::int32_t Height();
    static bool FullScreen();
    // Sets the current resolution (the display changed); no request is recorded.
    static void SetResolution(std::int32_t width, std::int32_t height);
    // A request by the application: recorded, and the resolution changes to it.
    static void SetFullScreenResolution(std::int32_t width, std::int32_t height);
    static void SetResolution(std::int32_t width, std::int32_t height, bool fullScreen, bool request);
    static Resolution LastResolutionRequest();
    static std::int32_t ResolutionRequestCount();
    // In pixels, origin at the bottom left; the whole screen unless set.
    static Rect SafeArea();
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();
    static float Dpi();
    static void SetDpi(float dpi);

    // The running engine's screen, or a process-wide one when none runs.
    static ScreenState& Current();
};

}  // namespace vornel
