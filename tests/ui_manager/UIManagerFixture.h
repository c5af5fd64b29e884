/*
 * Gives the UI tests a running manager together with two ways to watch it: a form logic that
 * writes its hooks to a journal, and event handlers that turn each event into a line of text.
 * Set-up registers the types, builds the components and writes the form templates; a test then
 * opens forms and steps the engine until they appear. The journal, the updates and the reaction
 * are static and shared by all logics in the process, so they are reset for each test. The event
 * log belongs to the single test object.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/ui/CloseUIFormCompleteEventArgs.h"
#include "platform/framework/ui/OpenUIFormFailureEventArgs.h"
#include "platform/framework/ui/OpenUIFormSuccessEventArgs.h"
#include "platform/framework/ui/UIComponent.h"
#include "platform/framework/ui/UIForm.h"
#include "platform/framework/ui/UIFormLogic.h"
#include "platform/framework/ui/UIGroup.h"
#include "platform/framework/ui/UITypes.h"
#include "tests/resource/ResourceFixture.h"

namespace vornel::fw::test {

// A form logic that writes every hook it hears into one shared journal ("A.OnOpen", "A.OnDepthChanged(50,2)"),
// and can run a reaction inside any hook.
class RecordingLogic : public UIFormLogic {
public:
    // One OnUpdate call. Updates come every frame, so they are kept apart from the journal, where
    // they would drown the other hooks.
    struct Update {
        std::string form;
        float elapse;
        float realElapse;
    };
    // One list for all forms, so the order of hooks between different forms is kept as well.
    static inline std::vector<std::string> journal;
    static inline std::vector<Update> updates;
    // Called inside every hook after the base hook, with the logic and the hook's name.
    static inline std::function<void(RecordingLogic&, const std::string&)> reaction;

    static void Reflect() {
        // Set-up runs before each test but the type must be registered only once per process.
        static bool done = false;
        if (done) return;
        done = true;
        TypeBuilder<RecordingLogic>("RecordingLogic").Base<UIFormLogic>().Constructor<>();
    }
    // Relies on Reflect having registered the type first.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<RecordingLogic>(); }

    // The data of the latest hook that carries any: OnInit, OnOpen, OnClose or OnRefocus, each
    // overwriting the one before.
    Any lastUserData;

protected:
    void OnInit(const Any& userData) override {
        UIFormLogic::OnInit(userData);
        lastUserData = userData;
        Record("OnInit");
    }
    void OnRecycle() override {
        UIFormLogic::OnRecycle();
        Record("OnRecycle");
    }
    void OnOpen(const Any& userData) override {
        UIFormLogic::OnOpen(userData);
        lastUserData = userData;
        Record("OnOpen");
    }
    void OnClose(bool isShutdown, const Any& userData) override {
        UIFormLogic::OnClose(isShutdown, userData);
        lastUserData = userData;
        Record(isShutdown ? "OnClose(shutdown)" : "OnClose");
    }
    void OnPause() override {
        UIFormLogic::OnPause();
        Record("OnPause");
    }
    void OnResume() override {
        UIFormLogic::OnResume();
        Record("OnResume");
    }
    void OnCover() override {
        UIFormLogic::OnCover();
        Record("OnCover");
    }
    void OnReveal() override {
        UIFormLogic::OnReveal();
        Record("OnReveal");
    }
    void OnRefocus(const Any& userData) override {
        UIFormLogic::OnRefocus(userData);
        lastUserData = userData;
        Record("OnRefocus");
    }
    // Does not go through Record, so an update never triggers the reaction.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override {
        UIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
        updates.push_back({Name(), elapseSeconds, realElapseSeconds});
    }
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override {
        UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
        Record("OnDepthChanged(" + std::to_string(uiGroupDepth) + "," + std::to_string(depthInUIGroup) + ")");
    }

private:
    // The entry is written before the reaction runs. A hook whose reaction throws is therefore
    // still in the journal, and hooks caused by the reaction follow it. The reaction gets the text
    // without the form name but with any arguments: a shutdown close is "OnClose(shutdown)" and
    // does not match "OnClose".
    void Record(const std::string& hook) {
        journal.push_back(Name() + "." + hook);
        if (reaction) reaction(*this, hook);
    }
};

// What the UI manager's events said, one line per event.
struct UIEventLog {
    // Every event adds one entry here and one to userData, so these two always share an index.
    std::vector<std::string> lines;
    // Filled by success events only, like durations; its indexes drift from those of lines once
    // another kind of event is logged.
    std::vector<std::shared_ptr<UIForm>> openedForms;
    std::vector<Any> userData;
    std::vector<float> durations;
};

// A resource manager in editor mode over a temporary content folder, an event component and a UI manager with
// the groups "UI" (50) and "Box" (200). Form templates A, B and C carry a RecordingLogic.
class UIManagerFixture : public ResourceFixture {
protected:
    void SetUp() override {
        RegisterUITypes();
        RecordingLogic::Reflect();
        ResourceFixture::SetUp();
        // The statics outlive the previous test and may still hold what its forms wrote while
        // being torn down.
        RecordingLogic::journal.clear();
        RecordingLogic::updates.clear();
        RecordingLogic::reaction = nullptr;
        events = root->AddComponent<EventComponent>();
        ui = root->AddComponent<UIComponent>();
        ui->AddUIGroup("UI", 50);
        ui->AddUIGroup("Box", 200);
        for (const char* name : {"A", "B", "C"}) WriteForm(name);
        Subscribe();
    }
    void TearDown() override {
        // Must come first: the reaction may capture the test or its locals, and hooks that run
        // while the base tears down would still call it.
        RecordingLogic::reaction = nullptr;
        ResourceFixture::TearDown();
    }

    static std::string Asset(const std::string& name) { return "Assets/UI/" + name + ".tpl"; }

    void WriteForm(const std::string& name) {
        // For "A" this writes {"name": "A", "components": [{"type": "RecordingLogic"}]}. The type
        // must match the name given in Reflect, and the template's name is what prefixes the
        // journal entries.
        Write(Asset(name), R"({"name": ")" + name + R"(", "components": [{"type": "RecordingLogic"}]})");
    }

    // Opens and steps until the form is open.
    std::int32_t OpenNow(const std::string& name, const std::string& group = "UI", bool pauseCovered = false,
                         const Any& userData = {}) {
        std::int32_t serialId = ui->OpenUIForm(Asset(name), group, 0, pauseCovered, userData);
        // Not a fatal assertion, because those are allowed only in functions returning void. The
        // id is returned even when the form never opened. The success event may still be queued at
        // this point, so step a frame before clearing the log.
        EXPECT_TRUE(StepUntil([&] { return ui->HasUIForm(serialId); })) << name << " never opened";
        return serialId;
    }

    std::shared_ptr<RecordingLogic> LogicOf(std::int32_t serialId) {
        auto form = ui->GetUIForm(serialId);
        // Null both when no form is open under the id and when its logic is of another type.
        return form ? std::dynamic_pointer_cast<RecordingLogic>(form->Logic()) : nullptr;
    }

    // The journal since the last call.
    std::vector<std::string> TakeJournal() { return std::exchange(RecordingLogic::journal, {}); }

    // Steps a few frames so that queued events and recycling happen.
    void Settle(int frames = 3) {
        for (int i = 0; i < frames; ++i) engine->Step(0.02f);
    }

    std::shared_ptr<EventComponent> events;
    std::shared_ptr<UIComponent> ui;
    UIEventLog eventLog;

private:
    void Subscribe() {
        // The id is read from the form on delivery, not copied when it opened; a form recycled by
        // then would show 0.
        events->Subscribe(OpenUIFormSuccessEventArgs::EventId(), [this](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs> e) {
            auto s = std::static_pointer_cast<OpenUIFormSuccessEventArgs>(e);
            eventLog.lines.push_back("success " + std::to_string(s->UIForm->SerialId()) + " " + s->UIForm->UIFormAssetName());
            eventLog.openedForms.push_back(s->UIForm);
            eventLog.userData.push_back(s->UserData);
            eventLog.durations.push_back(s->Duration);
        });
        // A failed open has no form to point to, so the record itself carries the id, asset and
        // group names.
        events->Subscribe(OpenUIFormFailureEventArgs::EventId(), [this](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs> e) {
            auto f = std::static_pointer_cast<OpenUIFormFailureEventArgs>(e);
            eventLog.lines.push_back("failure " + std::to_string(f->SerialId) + " " + f->UIFormAssetName + " " +
                                     f->UIGroupName + " " + (f->PauseCoveredUIForm ? "pause" : "nopause") + " " +
                                     f->ErrorMessage);
            eventLog.userData.push_back(f->UserData);
        });
        // Carries its own copy of the id and asset name, since recycling resets the form's serial
        // id to 0. A record without a group prints "-".
        events->Subscribe(CloseUIFormCompleteEventArgs::EventId(), [this](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs> e) {
            auto c = std::static_pointer_cast<CloseUIFormCompleteEventArgs>(e);
            eventLog.lines.push_back("close " + std::to_string(c->SerialId) + " " + c->UIFormAssetName + " " +
                                     (c->UIGroup ? c->UIGroup->Name() : std::string("-")));
            eventLog.userData.push_back(c->UserData);
        });
    }
};

}  // namespace vornel::fw::test
