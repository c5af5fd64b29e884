/*
 * Prepares the screen, language, loading form and manager groups, then passes a gate of two flags
 * to reach the next procedure. OnEnter clears both flags, OnUpdate sets IsUIOpen and calls SDKInit
 * once a loading screen exists, and the end of the SDK step sets IsInit. With both set, OnUpdate
 * picks the next procedure by resource mode. SDKInit returns after opening a dialog and starts
 * from the top once it is answered, passing over the conditions already met.
 */
#include "src/app/boot/launch/ProcedureLaunch.h"

#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/PlayerPreferences.h"
#include "platform/engine/Screen.h"
#include "platform/framework/BaseComponent.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/SettingComponent.h"
#include "platform/framework/entity/EntityComponent.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/sound/SoundComponent.h"
#include "platform/framework/ui/UIComponent.h"
#include "platform/uikit/UiEnums.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiRoot.h"
#include "src/app/ClientApp.h"
#include "src/app/SafeArea.h"
#include "src/app/boot/launch/ProcedureEditorMode.h"
#include "src/app/boot/launch/ProcedurePackageMode.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/hotupdate/loading/LoadingUILogic.h"
#include "src/hotupdate/update/ProcedureRequestVersionInfo.h"
#include "src/lua/Lang.h"
#include "src/sdk/QuillSdkHelper.h"
#include "src/sdk/SDKComponent.h"
#include "src/ui/UINativeComponent.h"

namespace vornel::game {

float ProcedureLaunch::x = 0;
float ProcedureLaunch::y = 0;
float ProcedureLaunch::height = 0;
float ProcedureLaunch::width = 0;
bool ProcedureLaunch::is_init_screen = true;

void ProcedureLaunch::OnEnter() {
    ProcedureBase::OnEnter();
    ui::UiRoot::Instance()->SetContentScaleFactor(kDesignWidth, kDesignHeight,
                                                   ui::ScreenMatchMode::MatchWidthOrHeight);
    // Has to come before SetBranch, which dereferences systemLanguage.
    ChooseLanguage();
    ui::UiPackage::SetBranch(*ClientApp::systemLanguage);
    Lang::Load();
    FitSafeArea();
    if (auto native = ClientApp::UINative.Lock()) {
        // OnUpdate does not rely on the form being there after this call; it waits for
        // LoadingUILogic::Instance().
        native->OpenUIForm(AssetUtility::GetNativeUIPath(kLoadingForm));
    } else {
        fw::FrameworkLog::Error("The native UI component is missing; the loading screen cannot open.");
    }
    CreateGroups();
    IsInit = false;
    // A launch entered again starts its SDK step again once the loading screen is there.
    IsUIOpen = false;
    SDKComponent::Track("GAME_CLIENT_LAUNCH");
}

// A stored setting wins; otherwise the base language is used and saved, so the next launch takes
// the first branch. Without a setting component the language is still chosen, just not stored.
void ProcedureLaunch::ChooseLanguage() {
    auto setting = ClientApp::Setting.Lock();
    if (setting && setting->HasSetting(kLanguageSetting)) {
        ClientApp::systemLanguage = setting->GetString(kLanguageSetting);
        fw::FrameworkLog::Info("1 Current Language is : " + *ClientApp::systemLanguage);
        return;
    }
    ClientApp::systemLanguage = ClientApp::baseLanguage;
    fw::FrameworkLog::Info("2 Current Language is : " + *ClientApp::systemLanguage);
    if (setting) {
        setting->SetString(kLanguageSetting, *ClientApp::systemLanguage);
        setting->Save();
    }
}

void ProcedureLaunch::FitSafeArea() {
    auto safeArea = ClientApp::SafeArea.Lock();
    if (!safeArea || !safeArea->renderSafeArea) return;
    Rect area = Screen::SafeArea();
    const RuntimePlatform platform = Application::Platform();
    // In the editor an inset is simulated by cutting safeArea->height off the screen height; the
    // reported origin stays in use.
    if (platform == RuntimePlatform::WindowsEditor || platform == RuntimePlatform::OSXEditor) {
        area.height = static_cast<float>(Screen::Height()) - safeArea->height;
        area.width = static_cast<float>(Screen::Width());
    }
    auto root = ui::UiRoot::Instance();
    // The sums below start from these first values. Starting from the root's current ones would
    // shrink it further each time the launch is entered.
    if (is_init_screen) {
        x = root->X();
        y = root->Y();
        height = root->Height();
        width = root->Width();
        is_init_screen = false;
    }
    const std::int32_t screenHeight = Screen::Height();
    const float inset = static_cast<float>(screenHeight) - area.height;
    // On a screen 2000 high, an area from 0 to 1900 has centre 950 and inset 100, so Y moves by
    // 1000 - 950 + 50 = 100. An area from 100 to 2000 has centre 1050, and Y stays at its recorded
    // value.
    root->SetY(static_cast<float>(screenHeight / 2) - area.center().y + inset * 0.5f + y);
    // Shrinks by the inset's share of the screen: a recorded height of 1600 with inset 100 of 2000
    // becomes 1600 - 1600 * 0.05 = 1520.
    root->SetHeight(height - height * (inset / static_cast<float>(screenHeight)));
}

// Each manager is looked up on its own, so a missing one costs only its own groups.
void ProcedureLaunch::CreateGroups() {
    if (auto uiManager = ClientApp::UI.Lock()) {
        for (const auto& group : kUIGroups) uiManager->AddUIGroup(group.name, group.depth);
    } else {
        fw::FrameworkLog::Error("The UI manager is missing; no UI group is created.");
    }
    if (auto entities = ClientApp::Entity.Lock()) {
        for (const auto& group : kEntityGroups)
            entities->AddEntityGroup(group.name, kEntityAutoReleaseInterval, group.capacity, kEntityExpireTime,
                                     kEntityPriority);
    } else {
        fw::FrameworkLog::Error("The entity manager is missing; no entity group is created.");
    }
    if (auto sound = ClientApp::Sound.Lock()) {
        sound->AddSoundGroup(kSoundGroup, true, false, kSoundGroupVolume, kSoundAgentCount);
    } else {
        fw::FrameworkLog::Error("The sound manager is missing; the sound group is not created.");
    }
}

void ProcedureLaunch::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ProcedureBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (LoadingUILogic::Instance() && !IsUIOpen) {
        // Set before the call, because SDKInit may put it back to false to be started again on a
        // later frame.
        IsUIOpen = true;
        SDKInit();
    }
    // If SDKInit finished without waiting, IsInit is already true here and the change happens in
    // this same frame.
    if (!IsUIOpen || !IsInit) return;
    auto base = ClientApp::Base.Lock();
    auto resource = ClientApp::Resource.Lock();
    // Editor mode is the framework's setting (the base component's) or the resource manager's own.
    const bool editor = (base && base->EditorResourceMode()) || (resource && resource->EditorResourceMode());
    // Tested first, so editor mode wins over whatever mode the resource manager reports.
    if (editor) {
        ChangeState<ProcedureEditorMode>();
        return;
    }
    // Without a resource manager the mode matches neither branch below, and the check repeats on
    // the next frame.
    const fw::ResourceMode mode = resource ? resource->GetResourceMode() : fw::ResourceMode::Unspecified;
    if (mode == fw::ResourceMode::Updatable) {
        ChangeState<ProcedureRequestVersionInfo>();
    } else if (mode == fw::ResourceMode::Package) {
        ChangeState<ProcedurePackageMode>();
    }
}

void ProcedureLaunch::SDKInit() {
    auto loading = LoadingUILogic::Instance();
    // Held weakly, so a callback kept by a dialog or the SDK does not keep the launch alive.
    std::weak_ptr<ProcedureLaunch> self = SharedAs<ProcedureLaunch>();
    // Each dialog's answer runs the step again while this launch is still the current procedure.
    auto again = [self] {
        if (auto me = self.lock(); me && me->IsCurrent()) me->SDKInit();
    };
    PlayerPreferences& preferences = PlayerPreferences::Current();
    if (!preferences.HasKey(kAgreementKey)) {
        if (!loading) {
            IsUIOpen = false;  // asks again once a loading screen is there
            return;
        }
        // IsUIOpen stays true while a dialog is open, which keeps OnUpdate from starting a second
        // one.
        loading->AuthorizationBox(
            [again] {
                fw::FrameworkLog::Info("同意");
                PlayerPreferences& prefs = PlayerPreferences::Current();
                // Written before again() runs, because the rerun looks for this key and would
                // otherwise open the same dialog.
                prefs.SetString(kAgreementKey, "Yes");
                prefs.Save();
                again();
            },
            [] {
                fw::FrameworkLog::Info("不同意");
                // Nothing is stored on refusal, so the next start asks again.
                ClientApp::Quit();
            });
        return;
    }
    if (Device::Reachability() == NetworkReachability::NotReachable) {
        if (!loading) {
            IsUIOpen = false;
            return;
        }
        loading->OKBox(Lang::GetLang(kNoNetworkText), again);
        return;
    }
    SDKComponent::Track("GAME_CLIENT_INIT_START");
    auto sdk = QuillSdkHelper::GetInstance();
    if (!sdk || !sdk->currentActivity) {
        // No SDK on this platform to answer: its initialisation has nothing to wait for.
        OnSdkInitialised();
        return;
    }
    // Any answer counts as finished, whatever its number.
    sdk->Init([self](std::int32_t) {
        if (auto me = self.lock()) me->OnSdkInitialised();
    });
}

// Just raises the flag; the change of procedure is left to OnUpdate, whenever the answer arrives.
void ProcedureLaunch::OnSdkInitialised() {
    IsInit = true;
    SDKComponent::Track("GAME_CLIENT_INIT_END");
}

}  // namespace vornel::game
