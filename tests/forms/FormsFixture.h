#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/framework/entity/EntityComponent.h"
#include "platform/framework/ui/UIComponent.h"
#include "platform/framework/ui/UIForm.h"
#include "platform/tween/TweenManager.h"
#include "platform/uikit/UiConfig.h"
#include "platform/uikit/UiObjectFactory.h"
#include "platform/uikit/UiPackage.h"
#include "src/ui/LoaderExtension.h"
#include "src/ui/UIEntityHooks.h"
#include "src/ui/UIExtension.h"
#include "src/ui/UILogic.h"
#include "src/ui/UILuaData.h"
#include "src/ui/UIPackageManager.h"
#include "src/ui/UiTypes.h"
#include "tests/support/GameFixture.h"

namespace vornel::game::test {

// The package most form tests use: a "Main" window with a frame holding a title, a close button, children with
// the automatic-injection prefixes, a graph for models and a loader for videos; "Other" is a second window.
constexpr const char* kFormsPackage = R"(package forms
component Btn size=100,40 extension=button
  child title text size=100,40
component Frame size=300,200
  child title text text="Title"
  child ok button item=Btn pos=10,100
component Main size=720,1600
  child frame component item=Frame pos=10,10
  child _CloseUIButton button item=Btn pos=600,20
  child mx_label text text=auto
  child mx text text=short
  child ef_spark graph pos=0,400 size=50,50
  child model graph pos=100,300 size=200,200
  child movie loader pos=100,600 size=320,180
component Other size=100,100
  child mx_inner text text=x
)";

// A stepped engine (screen 720 x 1600) whose framework object carries the event pool, the resource manager
// (editor mode on a temporary content folder), the timers, the Lua host, the UI and entity managers and the UI
// package manager, with the registry filled, the UI groups of the launch step ("Package" -1, "UI" 50, "Main" 100,
// "Box" 200, "Tips" 550, "Guide" 580), the entity groups "Effect" and "UIEffect", a captured log and the Lua
// global Record(text), which appends to the global list `journal`.
class FormsFixture : public GameFixture {
protected:
    static constexpr const char* kPrefabs = "Assets/Game/BuildResources/UI/Prefabs/";
    void SetUp() override {
        RegisterUiTypes();
        UIExtension::ClearLists();
        UIEntityHooks::Install({}, {});
        UIEntityHooks::ResetIds();
        StartEngine("forms", 720, 1600);
        if (HasFatalFailure()) return;
        AddFrameworkObject();
        uiManager = framework->AddComponent<fw::UIComponent>();
        entities = framework->AddComponent<fw::EntityComponent>();
        packages = framework->AddComponent<UIPackageManager>();
        ClientApp::FillRegistry();
        LoaderExtension::Install();
        StartLua();
        if (HasFatalFailure()) return;
        for (auto [name, depth] : std::vector<std::pair<const char*, int>>{
                 {"Package", -1}, {"UI", 50}, {"Main", 100}, {"Box", 200}, {"Tips", 550}, {"Guide", 580}})
            uiManager->AddUIGroup(name, depth);
        for (const char* group : {"Effect", "UIEffect"}) entities->AddEntityGroup(group, 60, 16, 60, 100);
        WritePackage("forms", kFormsPackage);
    }
    void ResetLibraries() override {
        ui::UiPackage::RemoveAllPackages();
        ui::UiObjectFactory::Clear();
        ui::UiConfig::Reset();
        tween::TweenManager::Instance().KillAll();
        UIExtension::ClearLists();
        UIEntityHooks::Install({}, {});
    }
    void WritePackage(const std::string& name, const std::string& description) {
        WriteContent(std::string(kPrefabs) + name + "_fui.bytes", description);
    }
    // A form template of the package carrying a UILogic with these template fields (a JSON object).
    void WriteForm(const std::string& name, const std::string& package = "forms",
                   const std::string& logicFields = "{}") {
        WriteContent(std::string(kPrefabs) + name + ".tpl", R"({"name": ")" + name + R"(", "components": [
            {"type": "UIAssets", "fields": {"PackageName": ")" + package +
                                                                R"(", "Depends": [{"asset": ")" + package +
                                                                R"(_fui.bytes"}]}},
            {"type": "UILogic", "fields": )" + logicFields + "}]}");
    }
    // An entity template (an object with a child) under the models folder.
    void WriteEntity(const std::string& assetName) {
        WriteContent(assetName, R"({"name": "Model", "children": [{"name": "Body"}]})");
    }

    // Opens the form with a UILuaData of the module and waits until it is open; the serial id.
    std::int32_t Open(const std::string& asset, const std::string& group, const std::string& fn,
                      const Any& userData = {}) {
        const std::int32_t id = UIExtension::OpenUI(uiManager, asset, group, std::make_shared<UILuaData>(fn, userData));
        EXPECT_TRUE(StepUntil([&] { return uiManager->HasUIForm(id); })) << asset << " did not open";
        return id;
    }
    bool IsOpen(std::int32_t id) const { return uiManager->HasUIForm(id); }
    std::shared_ptr<UILogic> Logic(std::int32_t id) const {
        auto form = uiManager->GetUIForm(id);
        return form ? std::dynamic_pointer_cast<UILogic>(form->Logic()) : nullptr;
    }
    void Escape() { UIExtension::EscapeUI(uiManager); }

    // The journal the scripts wrote with Record, joined with " ".
    std::string Journal() { return GameFixture::Journal(" "); }
    // A variable of a form's script environment.
    static Any EnvVar(const std::shared_ptr<UILogic>& logic, const std::string& name) {
        return logic->scriptEnv.Table().RawGet(name);
    }

    std::shared_ptr<fw::UIComponent> uiManager;
    std::shared_ptr<fw::EntityComponent> entities;
    std::shared_ptr<UIPackageManager> packages;
};

}  // namespace vornel::game::test
