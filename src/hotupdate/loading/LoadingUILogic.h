#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/framework/EventHandlerId.h"
#include "platform/framework/GameEventArgs.h"
#include "src/ui/UINativeLogic.h"

namespace vornel::ui {
class UiButton;
class UiComponent;
class UiController;
class UiGraph;
class UiLoader;
class UiMovieClip;
class UiProgressBar;
class UiTextField;
struct ScreenModel;
}  // namespace vornel::ui

namespace vornel::game {

class UILogic;

// The loading screen: the native form of the UI package "loading_1000" through which every boot and update step
// talks to the user, before any script runs. It shows a progress bar with a title, a version line, a download
// speed line, a waiting indicator, a message box with Yes and No or OK, and the user-agreement box; the boxes do
// not wait, their callbacks run on the click. It closes itself once the game's first form of the UI group "UI" has
// opened. While it is open, presenters read it through a screen describer.
class LoadingUILogic : public UINativeLogic {
public:
    static constexpr const char* kPackageName = "loading_1000";
    static constexpr const char* kCloseGroup = "UI";

    using BoolCallback = std::function<void(bool)>;
    using Callback = std::function<void()>;

    const TypeInfo* Type() const override;

    // The open loading screen, or null.
    static std::shared_ptr<LoadingUILogic> Instance();

    std::int32_t currentLen = 0;
    std::int32_t allLen = -1;
    std::shared_ptr<ui::UiTextField> tilte;
    std::shared_ptr<ui::UiProgressBar> loadProgress;
    std::int32_t state = 0;
    std::shared_ptr<ui::UiLoader> image;
    // Page of the screen: 0 progress only, 1 message box, 2 user-agreement box.
    std::shared_ptr<ui::UiController> controller;
    // Page of the message box: 0 Yes and No, 1 OK.
    std::shared_ptr<ui::UiController> Boxcontroller;
    std::shared_ptr<ui::UiMovieClip> wiatuiMovieClip;
    std::shared_ptr<ui::UiTextField> boxTilte;
    std::shared_ptr<ui::UiButton> YesBtn;
    std::shared_ptr<ui::UiButton> NOBtn;
    std::shared_ptr<ui::UiButton> OKBtn;
    std::shared_ptr<ui::UiTextField> verLable;
    std::shared_ptr<ui::UiTextField> speedLable;
    std::shared_ptr<ui::UiLoader> videoLoader;
    std::shared_ptr<ui::UiGraph> fxLoader;
    std::shared_ptr<ui::UiComponent> wiatui;
    std::string sb;
    std::shared_ptr<UILogic> loadfx;
    std::shared_ptr<ui::UiButton> btnAgree;
    std::shared_ptr<ui::UiButton> btnRefuse;
    std::shared_ptr<ui::UiButton> btnUrl;
    bool IsShowSpeed = false;

    // Title text, the bar's title type (0 percentage), then its value, then its maximum.
    void SetProgress(const std::string& title, std::int64_t value, std::int64_t max, std::int32_t titleType);
    void SetVer(const std::string& ver);
    // Shows or hides the waiting indicator and sets its animation playing.
    void ShowWait(bool isShow);
    // The message box with Yes and No; a click goes back to the progress page, then calls back with the answer.
    void YesNOBox(const std::string& title, BoolCallback callback);
    // The message box with OK.
    void OKBox(const std::string& title, Callback callback);
    // The user-agreement box.
    void AuthorizationBox(Callback AgreeCallback, Callback refuseCallback);

    // The speed line for a download speed: kilobytes per second, rounded down, followed by "KB" ("153KB").
    static std::string SpeedText(float bytesPerSecond);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindLayout();
    void OnOpenUIFormSuccess(const std::shared_ptr<fw::GameEventArgs>& e);
    void Close();
    void Unsubscribe();
    void OpenAgreement() const;
    bool Describe(ui::ScreenModel& model) const;
    // A box button's click: back to the progress page, then the callback.
    void Answer(const Callback& callback);

    static Ref<LoadingUILogic> _instance;

    std::shared_ptr<ui::UiComponent> agreementBox_;
    fw::EventHandlerId subscription_;
    int describer_ = 0;
    std::uint64_t boxSerial_ = 0;
};

}  // namespace vornel::game
