/*
 * Parses hex colours and applies them to what a scene object shows, as particle start colours or
 * as a timed tint on renderers. ParticleColor and PlayColor both parse through HexToColor before
 * they change anything, so text that makes it throw leaves the object as it was. The tint is
 * undone by a timer callback that runs after PlayColor has returned.
 */
#include "src/util/ColorUtility.h"

#include <stdexcept>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ParticleSystemMainModule.h"
#include "platform/engine/render/Renderer.h"
#include "src/app/ClientApp.h"
#include "src/app/TimerComponent.h"
#include "src/util/MaterialPropertyWrapper.h"

namespace vornel::game {

namespace {

// Gives -1 for a character that is not a hex digit; HexToColor tests for that before it calculates
// with the result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string WithoutPrefixes(std::string text) {
    for (const char* prefix : {"0x", "#"}) {
        const std::string p(prefix);
        // The search resumes where the text was just cut, so prefixes in a row are removed too:
        // "##FF8000" becomes "FF8000".
        for (std::size_t at = text.find(p); at != std::string::npos; at = text.find(p, at)) text.erase(at, p.size());
    }
    return text;
}

}  // namespace

Color ColorUtility::HexToColor(const std::string& hex) {
    const std::string digits = WithoutPrefixes(hex);
    if (digits.size() < 6) throw std::invalid_argument("not a colour: \"" + hex + "\" (fewer than six hex digits)");
    for (char c : digits)
        if (HexDigit(c) < 0) throw std::invalid_argument("not a colour: \"" + hex + "\" (not a hex digit)");
    auto channel = [&](std::size_t at) {
        // For "#FF8000" the digits are "FF8000", and channel(2) reads '8' and '0': 8 * 16 + 0 =
        // 128, and 128 / 255 is about 0.502 for green.
        return static_cast<float>(HexDigit(digits[at]) * 16 + HexDigit(digits[at + 1])) / 255.0f;
    };
    return Color(channel(0), channel(2), channel(4), digits.size() == 8 ? channel(6) : 1.0f);
}

void ColorUtility::ParticleColor(const std::shared_ptr<SceneObject>& object, const std::string& hex) {
    // A null object returns before the text is parsed, so a bad colour does not throw in that
    // case; PlayColor keeps the same order.
    if (IsNull(object)) return;
    const Color color = HexToColor(hex);
    for (const auto& system : object->GetComponentsInChildren<ParticleSystem>(false))
        if (const auto& main = system->Main()) main->startColor = color;
}

std::int32_t ColorUtility::PlayColor(const std::shared_ptr<SceneObject>& object, const std::string& hex, float value,
                                     std::int32_t delayMs) {
    if (IsNull(object)) return 0;
    const Color color = HexToColor(hex);
    // Weak references, so the pending timer does not keep renderers alive; those destroyed during
    // the delay are skipped when it fires.
    std::vector<std::weak_ptr<Renderer>> renderers;
    for (const auto& renderer : object->GetComponentsInChildren<Renderer>(false)) {
        MaterialPropertyWrapper wrapper(renderer);
        wrapper.SetFloat("_Value", value);
        wrapper.SetColor("_Hitcolor", color);
        renderers.push_back(renderer);
    }
    const auto timer = ClientApp::Timer.Lock();
    if (!timer) {
        EngineLog::LogWarning("PlayColor: no timer component; the tint is not reset");
        return 0;
    }
    // The list is moved into the callback because the locals here are gone when the timer fires.
    // Only "_Value" is put back; "_Hitcolor" keeps the last colour.
    return timer->Add(delayMs, 0, [renderers = std::move(renderers)](std::int32_t) {
        for (const auto& weak : renderers)
            if (auto renderer = weak.lock(); !IsNull(renderer)) MaterialPropertyWrapper(renderer).SetFloat("_Value", 0);
        return false;
    });
}

}  // namespace vornel::game
