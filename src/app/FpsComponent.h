/*
 * Declares the component that ties a frame counter to an on-screen label. Showing and counting
 * share one switch, so the counter stands still while the label is hidden.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/SettingComponent.h"
#include "src/app/Fps.h"

namespace vornel::game {

// On-screen frame-rate label, shown when "IsShowFPS" is set.
class FpsComponent : public fw::FrameworkComponent {
public:
    const TypeInfo* Type() const override;

    bool IsShowFPS() const { return m_ShowFps; }
    // Changes the running state without writing the "IsShowFPS" setting back.
    void SetIsShowFPS(bool show) { m_ShowFps = show; }

    // The label text and colour for a rate.
    static Color LabelColor(float fps);
    static std::string LabelText(float fps);

    // Null until Start has found the setting component; the component keeps ownership.
    const Fps* Counter() const { return m_Fps.get(); }

    bool m_ShowFps = false;
    // Optional: without a skin the label starts from a default style.
    std::shared_ptr<GuiSkin> m_Skin;

protected:
    void Start() override;
    void Update() override;
    void OnImmediateGui() override;

private:
    std::unique_ptr<Fps> m_Fps;
    Ref<fw::SettingComponent> settingComponent;
};

}  // namespace vornel::game
