/*
 * Runs the loading screen from its event subscription to its teardown. Awake subscribes to form
 * openings, Start binds the layout's children, fills in the first texts and publishes the screen,
 * and Update refreshes the speed line. The box methods switch controller pages and set click
 * listeners that end in Answer, which returns to page 0 before it runs the caller's callback.
 * Close and OnDestroy both go through Unsubscribe, which may run more than once. A child the
 * package lacks stays null, so the code tests each one before use.
 */
#include "src/hotupdate/loading/LoadingUILogic.h"

#include <cmath>
#include <initializer_list>
#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/download/DownloadComponent.h"
#include "platform/framework/ui/OpenUIFormSuccessEventArgs.h"
#include "platform/framework/ui/UIForm.h"
#include "platform/framework/ui/UIGroup.h"
#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiController.h"
#include "platform/uikit/UiGraph.h"
#include "platform/uikit/UiLoader.h"
#include "platform/uikit/UiMovieClip.h"
#include "platform/uikit/UiProgressBar.h"
#include "platform/uikit/UiTextField.h"
#include "platform/uikit/present/ScreenDescribers.h"
#include "src/app/ClientApp.h"
#include "src/app/RuntimeConfig.h"
#include "src/lua/Lang.h"
#include "src/ui/UILogic.h"
#include "src/ui/UINativeComponent.h"

namespace vornel::game {
namespace {

constexpr const char* kImageUrl = "ui://loading_1000/loading_image_0";
constexpr int kYesText = 2000;
constexpr int kNoText = 2001;
constexpr int kOkText = 2002;
constexpr int kHintText = 2003;
constexpr int kTitleText = 2004;

// An integer from [min, max); a range without numbers answers min.
int RandomRange(int min, int max) {
    // The distribution needs a lower bound that is not above its upper one, so an empty range has
    // to leave before max - 1 is used. It also leaves before the generator is seeded.
    if (max <= min) return min;
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(min, max - 1)(generator);
}

// Joins the steps with slashes for the warning in Child: {"n10", "Wait"} gives "n10/Wait".
std::string PathText(std::initializer_list<const char*> path) {
    std::string out;
    for (const char* step : path) out += (out.empty() ? "" : "/") + std::string(step);
    return out;
}

// The object at a path of child names below `from`, as T; none (with a warning naming the path) otherwise.
template <class T>
std::shared_ptr<T> Child(const std::shared_ptr<ui::UiComponent>& from, std::initializer_list<const char*> path) {
    std::shared_ptr<ui::UiObject> current = from;
    for (const char* name : path) {
        // A null start, or a step below something that is not a component, makes current null and
        // ends the walk. The cast after the loop then fails, so one warning covers a missing child
        // and a child of the wrong type alike.
        auto component = std::dynamic_pointer_cast<ui::UiComponent>(current);
        current = component ? component->GetChild(name) : nullptr;
        if (!current) break;
    }
    auto found = std::dynamic_pointer_cast<T>(current);
    if (!found) EngineLog::LogWarning("loading screen: the package has no fitting child \"" + PathText(path) + "\"");
    return found;
}

void SetText(const std::shared_ptr<ui::UiObject>& object, const std::string& text) {
    if (!IsNull(object)) object->SetText(text);
}

void SelectPage(const std::shared_ptr<ui::UiController>& controller, int page) {
    if (controller) controller->SetSelectedIndex(page);
}

}  // namespace

Ref<LoadingUILogic> LoadingUILogic::_instance;

std::shared_ptr<LoadingUILogic> LoadingUILogic::Instance() { return _instance.Lock(); }

std::string LoadingUILogic::SpeedText(float bytesPerSecond) {
    // For example 157000 / 1024 is 153.3, which floors to 153 and reads "153KB". Zero, negative,
    // infinite and NaN speeds give "0KB", which also keeps non-finite values away from the integer
    // cast, where they would be undefined behaviour.
    const double kilobytes =
        std::isfinite(bytesPerSecond) && bytesPerSecond > 0 ? std::floor(bytesPerSecond / 1024.0) : 0;
    return std::to_string(static_cast<std::int64_t>(kilobytes)) + "KB";
}

void LoadingUILogic::Awake() {
    UINativeLogic::Awake();
    auto events = ClientApp::Event.Lock();
    if (!events) {
        EngineLog::LogWarning("loading screen: no event component; it will not close by itself");
        return;
    }
    // The handler holds the screen weakly, so the subscription does not keep it alive. The
    // IsDestroyed test covers a screen that is destroyed while something still holds a pointer to
    // it.
    std::weak_ptr<LoadingUILogic> weak = SharedAs<LoadingUILogic>();
    subscription_ =
        events->Subscribe(fw::OpenUIFormSuccessEventArgs::EventId(),
                          [weak](const std::shared_ptr<Object>&, const std::shared_ptr<fw::GameEventArgs>& e) {
                              if (auto self = weak.lock(); self && !self->IsDestroyed()) self->OnOpenUIFormSuccess(e);
                          });
}

void LoadingUILogic::Start() {
    UINativeLogic::Start();
    // Has to come before the rest of Start, which reads the members it fills.
    BindLayout();
    SelectPage(controller, 0);
    SetText(verLable, "");
    SetText(speedLable, "");
    SetText(tilte, "");
    if (MainWin_) MainWin_->MakeFullScreen();
    // The range 1 to 1 is empty and answers 1, so the URL is kImageUrl followed by "1".
    if (image) image->SetUrl(kImageUrl + std::to_string(RandomRange(1, 1)));
    loadfx = GetComponent<UILogic>();
    if (!loadfx) loadfx = GetSceneObject()->AddComponent<UILogic>();
    if (loadProgress) loadProgress->SetValue(0);
    IsShowSpeed = false;
    SetText(YesBtn, Lang::GetLang(kYesText));
    SetText(NOBtn, Lang::GetLang(kNoText));
    SetText(OKBtn, Lang::GetLang(kOkText));
    if (MainWin_) SetText(Child<ui::UiObject>(MainWin_, {"n10", "n10", "n13"}), Lang::GetLang(kHintText));
    SetText(tilte, Lang::GetLang(kTitleText));
    if (btnUrl) {
        // A strong capture would close a cycle, from the screen to btnUrl to its listener and
        // back, and the screen would never be freed.
        std::weak_ptr<LoadingUILogic> weak = SharedAs<LoadingUILogic>();
        btnUrl->SetOnlyClickListener(ui::UiEventListener::Callback0([weak] {
            if (auto self = weak.lock()) self->OpenAgreement();
        }));
    }
    // Published only now, so whoever gets the screen from Instance finds the layout bound and the
    // first texts set.
    _instance = SharedAs<LoadingUILogic>();
    std::weak_ptr<const LoadingUILogic> weak = SharedAs<LoadingUILogic>();
    // The id is kept for Unsubscribe. Once the screen is gone or destroyed the describer answers
    // false and leaves the model alone.
    describer_ = ui::ScreenDescribers::Add([weak](ui::ScreenModel& model) {
        auto self = weak.lock();
        return self && !self->IsDestroyed() && self->Describe(model);
    });
}

void LoadingUILogic::BindLayout() {
    if (!MainWin_) return;
    const auto& w = MainWin_;
    auto screen = Child<ui::UiComponent>(w, {"n10"});
    controller = screen ? screen->GetController("c1") : nullptr;
    auto box = Child<ui::UiComponent>(w, {"n10", "n10"});
    Boxcontroller = box ? box->GetController("c1") : nullptr;
    // Warns only when the parent was found, because Child has already warned about a missing one.
    if (screen && !controller) EngineLog::LogWarning("loading screen: \"n10\" has no controller \"c1\"");
    if (box && !Boxcontroller) EngineLog::LogWarning("loading screen: \"n10/n10\" has no controller \"c1\"");
    boxTilte = Child<ui::UiTextField>(w, {"n10", "n10", "n17"});
    YesBtn = Child<ui::UiButton>(w, {"n10", "n10", "n15"});
    NOBtn = Child<ui::UiButton>(w, {"n10", "n10", "n16"});
    OKBtn = Child<ui::UiButton>(w, {"n10", "n10", "n18"});
    verLable = Child<ui::UiTextField>(w, {"n10", "n32_Ver"});
    wiatui = Child<ui::UiComponent>(w, {"n10", "Wait"});
    wiatuiMovieClip = Child<ui::UiMovieClip>(w, {"n10", "Wait", "n3"});
    speedLable = Child<ui::UiTextField>(w, {"n10", "n33_Download"});
    tilte = Child<ui::UiTextField>(w, {"n10", "n6"});
    loadProgress = Child<ui::UiProgressBar>(w, {"n10", "n9"});
    image = Child<ui::UiLoader>(w, {"n10", "n5"});
    agreementBox_ = Child<ui::UiComponent>(w, {"n10", "n31"});
    btnAgree = Child<ui::UiButton>(w, {"n10", "n31", "n33"});
    btnRefuse = Child<ui::UiButton>(w, {"n10", "n31", "n32"});
    btnUrl = Child<ui::UiButton>(w, {"n10", "n31", "n36"});
}

void LoadingUILogic::Update() {
    UINativeLogic::Update();
    if (!speedLable) return;
    // Cleared on every frame while the flag is off, so switching IsShowSpeed off takes effect at
    // the next Update. With the flag on and no download component the line reads "0KB".
    if (!IsShowSpeed) {
        speedLable->SetText("");
        return;
    }
    auto download = ClientApp::Download.Lock();
    sb = SpeedText(download ? download->CurrentSpeed() : 0.0f);
    speedLable->SetText(sb);
}

void LoadingUILogic::SetProgress(const std::string& title, std::int64_t value, std::int64_t max,
                                 std::int32_t titleType) {
    SetText(tilte, title);
    if (!loadProgress) return;
    loadProgress->SetTitleType(static_cast<ui::ProgressTitleType>(titleType));
    loadProgress->SetValue(static_cast<double>(value));
    loadProgress->SetMax(static_cast<double>(max));
}

void LoadingUILogic::SetVer(const std::string& ver) { SetText(verLable, ver); }

void LoadingUILogic::ShowWait(bool isShow) {
    if (wiatui) wiatui->SetVisible(isShow);
    if (wiatuiMovieClip) wiatuiMovieClip->SetPlaying(isShow);
}

void LoadingUILogic::Answer(const Callback& callback) {
    // The page goes back before the callback runs, so a callback may open the next box. In the
    // reverse order this call would hide that new box.
    SelectPage(controller, 0);
    if (callback) callback();
}

void LoadingUILogic::YesNOBox(const std::string& title, BoolCallback callback) {
    // Describe copies this number into the box it reports, so two boxes with the same text in a
    // row still differ.
    ++boxSerial_;
    SelectPage(controller, 1);
    SetText(boxTilte, title);
    SelectPage(Boxcontroller, 0);
    std::weak_ptr<LoadingUILogic> weak = SharedAs<LoadingUILogic>();
    // Builds one listener per button with its answer fixed at creation. The callback is captured
    // by copy because the click comes after this method has returned. An empty one is passed on as
    // an empty Callback, since a wrapper around it would look callable to Answer and then throw.
    auto answer = [weak, callback](bool yes) {
        return ui::UiEventListener::Callback0([weak, callback, yes] {
            if (auto self = weak.lock())
                self->Answer(callback ? Callback([callback, yes] { callback(yes); }) : Callback());
        });
    };
    if (YesBtn) YesBtn->SetOnlyClickListener(answer(true));
    if (NOBtn) NOBtn->SetOnlyClickListener(answer(false));
}

void LoadingUILogic::OKBox(const std::string& title, Callback callback) {
    ++boxSerial_;
    SelectPage(controller, 1);
    SetText(boxTilte, title);
    SelectPage(Boxcontroller, 1);
    std::weak_ptr<LoadingUILogic> weak = SharedAs<LoadingUILogic>();
    if (OKBtn)
        OKBtn->SetOnlyClickListener(ui::UiEventListener::Callback0([weak, callback] {
            if (auto self = weak.lock()) self->Answer(callback);
        }));
}

void LoadingUILogic::AuthorizationBox(Callback AgreeCallback, Callback refuseCallback) {
    ++boxSerial_;
    // Page 2 has its own buttons, so neither Boxcontroller nor boxTilte is touched.
    SelectPage(controller, 2);
    std::weak_ptr<LoadingUILogic> weak = SharedAs<LoadingUILogic>();
    // No wrapper is needed here as in YesNOBox: Answer itself tests for an empty callback, and
    // such a button just closes the box.
    auto answer = [weak](Callback callback) {
        return ui::UiEventListener::Callback0([weak, callback] {
            if (auto self = weak.lock()) self->Answer(callback);
        });
    };
    if (btnAgree) btnAgree->SetOnlyClickListener(answer(std::move(AgreeCallback)));
    if (btnRefuse) btnRefuse->SetOnlyClickListener(answer(std::move(refuseCallback)));
}

void LoadingUILogic::OpenAgreement() const {
    // Read at each click, so the address current at that moment is opened. The page does not
    // change, and the agreement box stays up for its answer.
    const std::string url = RuntimeConfig::Current().Get(RuntimeConfig::AgreementUrl);
    EngineLog::Log("Opening the user agreement: " + url);
    Application::OpenURL(url);
}

void LoadingUILogic::OnOpenUIFormSuccess(const std::shared_ptr<fw::GameEventArgs>& e) {
    auto opened = std::dynamic_pointer_cast<fw::OpenUIFormSuccessEventArgs>(e);
    if (!opened || IsNull(opened->UIForm)) return;
    auto group = opened->UIForm->GetUIGroup();
    // A form opened in another group, or in none, leaves the loading screen up.
    if (!group || group->Name() != kCloseGroup) return;
    Close();
}

void LoadingUILogic::Close() {
    // Done before the form is closed, so a further form opening cannot bring the handler back into
    // Close.
    Unsubscribe();
    if (auto native = ClientApp::UINative.Lock()) native->CloseUIForm(Id);
    // Cleared only when it still points here, so that a newer loading screen that has taken the
    // slot stays reachable.
    if (_instance.Lock().get() == this) _instance.Reset();
    // Nothing else holds the screen's assets: its template, package and textures go with the form.
}

void LoadingUILogic::Unsubscribe() {
    // Each half resets its handle after use, so OnDestroy following Close finds nothing left to
    // release. The handle is reset even when the event component has already gone.
    if (subscription_.IsValid()) {
        auto events = ClientApp::Event.Lock();
        const int id = fw::OpenUIFormSuccessEventArgs::EventId();
        if (events && events->Check(id, subscription_)) events->Unsubscribe(id, subscription_);
        subscription_ = fw::EventHandlerId();
    }
    if (describer_ != 0) {
        ui::ScreenDescribers::Remove(describer_);
        describer_ = 0;
    }
}

void LoadingUILogic::OnDestroy() {
    // Covers a screen destroyed without passing through Close.
    Unsubscribe();
    if (_instance.Lock().get() == this) _instance.Reset();
    UINativeLogic::OnDestroy();
}

bool LoadingUILogic::Describe(ui::ScreenModel& model) const {
    if (!MainWin_ || MainWin_->IsDisposed() || !MainWin_->Visible()) return false;
    if (tilte) model.title = tilte->Text();
    if (loadProgress)
        model.progress = ui::ScreenProgress{loadProgress->Value(), loadProgress->Max(), loadProgress->Title()};
    if (verLable) model.SetLine("version", verLable->Text());
    if (speedLable) model.SetLine("speed", speedLable->Text());
    model.waiting = wiatui && wiatui->Visible();
    // Dereferences the button, so each call below tests it for null first.
    auto button = [](const std::shared_ptr<ui::UiButton>& b, const char* answer, char key = 0) {
        return ui::ScreenButton{b->Title(), answer, key, Ref<ui::UiObject>(std::static_pointer_cast<ui::UiObject>(b))};
    };
    // Without a controller the screen counts as page 0 and is described with no box.
    const int page = controller ? controller->SelectedIndex() : 0;
    if (page == 1) {
        ui::ScreenBox box;
        box.text = boxTilte ? boxTilte->Text() : std::string();
        const int boxPage = Boxcontroller ? Boxcontroller->SelectedIndex() : 0;
        if (boxPage == 0) {
            if (YesBtn) box.buttons.push_back(button(YesBtn, ui::AnswerWord::Yes));
            if (NOBtn) box.buttons.push_back(button(NOBtn, ui::AnswerWord::No));
        } else if (OKBtn) {
            box.buttons.push_back(button(OKBtn, ui::AnswerWord::Ok));
        }
        box.serial = boxSerial_;
        model.box = std::move(box);
    } else if (page == 2) {
        ui::ScreenBox box;
        if (agreementBox_)
            for (const auto& child : agreementBox_->Children()) {
                auto text = std::dynamic_pointer_cast<ui::UiTextField>(child);
                // Only visible, non-empty text fields directly in the box count, joined by line
                // breaks: "A", "" and "B" give "A" and "B" on two lines.
                if (!text || !text->FinalVisible() || text->Text().empty()) continue;
                box.text += (box.text.empty() ? "" : "\n") + text->DisplayText();
            }
        if (btnAgree) box.buttons.push_back(button(btnAgree, ui::AnswerWord::Agree));
        if (btnRefuse) box.buttons.push_back(button(btnRefuse, ui::AnswerWord::Refuse));
        if (btnUrl) box.buttons.push_back(button(btnUrl, "", 'u'));  // its caption may have no Latin letter
        box.serial = boxSerial_;
        model.box = std::move(box);
    }
    return true;
}

}  // namespace vornel::game
