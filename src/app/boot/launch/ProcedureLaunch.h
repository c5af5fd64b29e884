#pragma once

#include <array>
#include <cstdint>

#include "src/app/boot/ProcedureBase.h"

namespace vornel::game {

// The launch step after the splash. On enter, in order: the UI root's content scale, the language (from the
// setting "systemLanguage", else ClientApp.baseLanguage, which is then stored), the UI packages' language
// branch, the localized texts, the safe-area fit of the UI root, the native loading screen, the UI groups,
// the entity groups, the sound group "EffectMusic" and the funnel event "GAME_CLIENT_LAUNCH".
//
// Once the loading screen exists, the SDK step runs (SDKInit): the user agreement until it is stored in the
// player preferences, then a notice for as long as the device has no network, then the SDK's initialisation
// with its two funnel events. When that has reported back, the per-frame hook changes by resource mode:
// editor mode to ProcedureEditorMode, Updatable to ProcedureRequestVersionInfo, Package to
// ProcedurePackageMode; any other mode stays here.
class ProcedureLaunch : public ProcedureBase {
public:
    static constexpr const char* kAgreementKey = "AgreeVornelAuthorization";
    static constexpr const char* kLanguageSetting = "systemLanguage";
    static constexpr const char* kLoadingForm = "loading_1000";
    static constexpr std::int32_t kNoNetworkText = 1000;
    // The UI toolkit's design resolution.
    static constexpr std::int32_t kDesignWidth = 720;
    static constexpr std::int32_t kDesignHeight = 1600;

    struct UIGroupSetting {
        const char* name;
        std::int32_t depth;
    };
    static constexpr std::array<UIGroupSetting, 11> kUIGroups{{{"Package", -1},
                                                               {"UI", 50},
                                                               {"Main", 100},
                                                               {"Box", 200},
                                                               {"WaitBox", 300},
                                                               {"HeadBar", -10000},
                                                               {"Border", 400},
                                                               {"Broadcast", 500},
                                                               {"Tips", 550},
                                                               {"Guide", 580},
                                                               {"Cloud", 600}}};

    // Every entity group releases unused instances every 60 s, after 60 s unused, with priority 100; the
    // number is the pool's instance capacity. In creation order.
    struct EntityGroupSetting {
        const char* name;
        std::int32_t capacity;
    };
    static constexpr float kEntityAutoReleaseInterval = 60;
    static constexpr float kEntityExpireTime = 60;
    static constexpr std::int32_t kEntityPriority = 100;
    static constexpr std::array<EntityGroupSetting, 17> kEntityGroups{{{"ShowActor2", 1},
                                                                       {"ShowActor", 5},
                                                                       {"Player", 3},
                                                                       {"Camera", 3},
                                                                       {"Monster", 20},
                                                                       {"Equip", 1},
                                                                       {"Effect", 150},
                                                                       {"UIEffect", 50},
                                                                       {"Actor", 5},
                                                                       {"Monster2D", 5},
                                                                       {"Pet", 5},
                                                                       {"TDPet", 10},
                                                                       {"TDMonster", 20},
                                                                       {"Friends", 0},
                                                                       {"Light", 1},
                                                                       {"MainCamera", 1},
                                                                       {"loadingModel", 1}}};

    static constexpr const char* kSoundGroup = "EffectMusic";
    static constexpr float kSoundGroupVolume = 0.3f;
    static constexpr std::int32_t kSoundAgentCount = 10;

    const TypeInfo* Type() const override;
    bool UseNative() const override { return true; }

    void OnEnter() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // The SDK step; it runs again after each dialog is answered.
    void SDKInit();

    // The UI root's position and size as first seen (recorded by the first safe-area fit), and whether they
    // are still to be recorded. They live for the process: entering again keeps the first values.
    static float x;
    static float y;
    static float height;
    static float width;
    static bool is_init_screen;

    // SDK initialisation reported back.
    bool IsInit = false;
    // The SDK step has started.
    bool IsUIOpen = false;

private:
    void ChooseLanguage();
    void FitSafeArea();
    void CreateGroups();
    void OnSdkInitialised();
};

}  // namespace vornel::game
