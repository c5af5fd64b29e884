/*
 * Measures the frame rate and draws it as a coloured label in the top-left corner. Start creates
 * the counter, Update feeds it with unscaled time so that game speed does not distort the rate,
 * and OnImmediateGui draws the latest average.
 */
#include "src/app/FpsComponent.h"

#include <vector>

#include "platform/core/Color32.h"
#include "platform/core/Format.h"
#include "platform/core/Rect.h"
#include "platform/engine/Time.h"
#include "platform/framework/ComponentRegistry.h"

namespace vornel::game {

void FpsComponent::Start() {
    auto settings = fw::ComponentRegistry::Get<fw::SettingComponent>();
    // Without the setting component no counter is created, which is why the other methods test
    // m_Fps.
    if (!settings) return;
    settingComponent = settings;
    m_Fps = std::make_unique<Fps>();
    if (settings->HasSetting("IsShowFPS")) m_ShowFps = settings->GetBool("IsShowFPS");
}

void FpsComponent::Update() {
    if (m_ShowFps && m_Fps) m_Fps->Update(Time::UnscaledDeltaTime());
}

Color FpsComponent::LabelColor(float fps) {
    // 25 is green, 20 is yellow, and exactly 15 is already red.
    if (fps >= 25) return Color::green;
    if (fps > 15) return Color::yellow;
    return Color::red;
}

std::string FpsComponent::LabelText(float fps) {
    const Color32 c = Color32::FromColor(LabelColor(fps));
    // The order matches the placeholders: four colour bytes as two hex digits each, then the rate
    // with two decimals.
    const std::vector<Any> args{c.r, c.g, c.b, c.a, fps};
    return FormatComposite("<color=#{0:x2}{1:x2}{2:x2}{3:x2}><b>FPS: {4:F2}</b></color>", args);
}

void FpsComponent::OnImmediateGui() {
    if (!m_ShowFps || !m_Fps) return;
    // Works on a copy, so the size and colour set below do not alter the shared skin.
    GuiStyle style = m_Skin ? m_Skin->label : GuiStyle{};
    style.fontSize = 22;
    style.textColor = LabelColor(m_Fps->CurrentFps());
    ImmediateGui::Label(Rect{0, 0, 140, 80}, LabelText(m_Fps->CurrentFps()), style);
}

}  // namespace vornel::game
