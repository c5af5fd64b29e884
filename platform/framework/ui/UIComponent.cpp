/*
 * Opens, closes and recycles UI forms by passing them through shared state: loading_ while a
 * template is on its way, a group in groups_ while the form is open, recycleQueue_ after a close,
 * and pool_, which tracks the instances. A pool hit and a finished load meet in OpenInstance, and
 * failed opens end in FireOpenFailure. A late load callback learns from a missing entry in
 * loading_ that its request was cancelled. Update drives the deferred work, which is recycling and
 * the timed release of unused instances. Shutdown empties all of this state for good.
 */
#include "platform/framework/ui/UIComponent.h"

#include <cmath>
#include <exception>
#include <utility>

#include "platform/core/Type.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/ui/CloseUIFormCompleteEventArgs.h"
#include "platform/framework/ui/OpenUIFormFailureEventArgs.h"
#include "platform/framework/ui/OpenUIFormSuccessEventArgs.h"
#include "platform/framework/ui/UIForm.h"
#include "platform/framework/ui/UIFormLogic.h"
#include "platform/framework/ui/UIGroup.h"

namespace vornel::fw {

namespace {

const char* StatusName(LoadResourceStatus status) {
    switch (status) {
        case LoadResourceStatus::NotExist: return "NotExist";
        case LoadResourceStatus::NotReady: return "NotReady";
        case LoadResourceStatus::DependencyError: return "DependencyError";
        case LoadResourceStatus::TypeError: return "TypeError";
        case LoadResourceStatus::AssetError: return "AssetError";
    }
    // Reached when status matches none of the cases above, so the failure message still gets a
    // text.
    return "?";
}

// The resource manager is held weakly by the load callbacks, so a template that arrives after the
// manager has gone is simply let go. A null asset is skipped too, which lets callers pass on
// whatever the load delivered.
void Unload(const std::weak_ptr<ResourceComponent>& resource, const std::shared_ptr<Object>& asset) {
    auto r = resource.lock();
    if (!IsNull(r) && asset) r->UnloadAsset(asset);
}

void CheckSetting(float value, const char* name) {
    // The isfinite test is needed beside the sign test because NaN < 0 is false: NaN would pass,
    // and the comparison with the interval in Update would then never be true. 0 is accepted; -0.5
    // and infinity are not.
    if (!std::isfinite(value) || value < 0)
        throw FrameworkException(std::string("UIComponent: ") + name + " must be a finite number of 0 or more.");
}

// Runs a hook and keeps its exception for later, so the manager's bookkeeping is finished first.
template <class F>
void Guarded(std::exception_ptr& error, F&& call) {
    try {
        call();
    } catch (...) {
        // Keeps the first exception only: when OnClose and then the group refresh both throw
        // during one close, the caller gets the one from OnClose.
        if (!error) error = std::current_exception();
    }
}

}  // namespace

UIComponent::UIComponent() {
    pool_.SetCapacity(kDefaultInstanceCapacity);
    pool_.SetExpireTime(kDefaultInstanceExpireTime);
}

UIComponent::~UIComponent() = default;

const TypeInfo* UIComponent::Type() const { return TypeRegistry::Instance().Find<UIComponent>(); }

void UIComponent::SetInstanceAutoReleaseInterval(float seconds) {
    CheckSetting(seconds, "InstanceAutoReleaseInterval");
    // The time already counted is kept, so a shorter interval can take effect in the next Update:
    // with 40 seconds accumulated, going from 60 to 30 triggers a release there.
    instanceAutoReleaseInterval_ = seconds;
}

void UIComponent::SetInstanceCapacity(int capacity) {
    if (capacity < 0) throw FrameworkException("UIComponent: InstanceCapacity must be 0 or more.");
    pool_.SetCapacity(capacity);
    // Passes the same clock that Recycle reads for Unspawn, so the two times can be compared.
    pool_.Release(Time::RealtimeSinceStartup());
}

void UIComponent::SetInstanceExpireTime(float seconds) {
    CheckSetting(seconds, "InstanceExpireTime");
    pool_.SetExpireTime(seconds);
    pool_.Release(Time::RealtimeSinceStartup());
}

bool UIComponent::HasUIGroup(const std::string& uiGroupName) const { return GetUIGroup(uiGroupName) != nullptr; }

std::shared_ptr<UIGroup> UIComponent::GetUIGroup(const std::string& uiGroupName) const {
    for (const auto& g : groups_)
        if (g->Name() == uiGroupName) return g;
    return nullptr;
}

std::vector<std::shared_ptr<UIGroup>> UIComponent::GetAllUIGroups() const { return groups_; }

bool UIComponent::AddUIGroup(const std::string& uiGroupName, int uiGroupDepth) {
    // The shutDown_ test also protects Shutdown itself: an OnClose hook that tries to add a group
    // there cannot change groups_ while it is being iterated.
    if (uiGroupName.empty() || HasUIGroup(uiGroupName) || shutDown_) return false;
    auto holder = SceneObject::Create("UI Group - " + uiGroupName, InstanceRoot()->GetTransform());
    groups_.push_back(std::make_shared<UIGroup>(uiGroupName, uiGroupDepth, std::move(holder)));
    return true;
}

std::int32_t UIComponent::OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName) {
    return OpenUIForm(uiFormAssetName, uiGroupName, 0, false, Any());
}

std::int32_t UIComponent::OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName,
                                     const Any& userData) {
    return OpenUIForm(uiFormAssetName, uiGroupName, 0, false, userData);
}

std::int32_t UIComponent::OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName,
                                     std::int32_t /*priority*/, bool pauseCoveredUIForm, const Any& userData) {
    // These checks come before any change of state, so a throw here uses up no serial id and
    // leaves no entry in loading_.
    if (shutDown_ || IsDestroyed()) throw FrameworkException("The UI manager is shut down.");
    if (uiFormAssetName.empty()) throw FrameworkException("UI form asset name is invalid.");
    auto group = GetUIGroup(uiGroupName);
    if (!group) throw FrameworkException("UI group '" + uiGroupName + "' does not exist.");

    // A pool hit reports a duration of 0. If a hook throws, OpenInstance fires the failure event
    // with the new id and the exception goes on to the caller, who then gets no id back.
    if (auto instance = pool_.Spawn(uiFormAssetName)) {
        std::int32_t serialId = ++serial_;
        OpenInstance(serialId, uiFormAssetName, group, instance, pauseCoveredUIForm, false, 0, userData);
        return serialId;
    }

    auto resource = ComponentRegistry::Get<ResourceComponent>();
    if (IsNull(resource))
        throw FrameworkException("UI form '" + uiFormAssetName + "' cannot be loaded: there is no resource manager.");
    std::int32_t serialId = ++serial_;
    // Must be stored before LoadAsset is called: the callbacks find their request by serialId, and
    // one that ran inside LoadAsset would otherwise take it for cancelled. The group is kept by
    // name and looked up again when the template arrives.
    loading_[serialId] = Loading{uiFormAssetName, uiGroupName, pauseCoveredUIForm, userData};
    // Weak references keep a pending load from prolonging the life of this component or of the
    // resource manager. With the component gone, the success callback can still give the template
    // back through source.
    std::weak_ptr<UIComponent> self = SharedAs<UIComponent>();
    std::weak_ptr<ResourceComponent> source = resource;
    resource->LoadAsset(
        uiFormAssetName,
        [self, source, serialId](const std::string&, std::shared_ptr<Object> asset, float duration, const Any&) {
            auto ui = self.lock();
            if (IsNull(ui)) {
                Unload(source, asset);
                return;
            }
            ui->LoadSucceeded(serialId, asset, duration, source);
        },
        [self, serialId](const std::string&, LoadResourceStatus status, const std::string& errorMessage, const Any&) {
            auto ui = self.lock();
            if (IsNull(ui)) return;
            // No entry means the request was cancelled; a failed load brings no asset, so there is
            // nothing to release. The message is built from the entry before LoadFailed moves it
            // out.
            auto it = ui->loading_.find(serialId);
            if (it == ui->loading_.end()) return;
            ui->LoadFailed(serialId, "Load UI form failure, asset name '" + it->second.uiFormAssetName + "', status '" +
                                         StatusName(status) + "', error message '" + errorMessage + "'.");
        });
    return serialId;
}

void UIComponent::LoadSucceeded(std::int32_t serialId, const std::shared_ptr<Object>& asset, float duration,
                                const std::weak_ptr<ResourceComponent>& resource) {
    auto it = loading_.find(serialId);
    if (it == loading_.end()) {  // cancelled, or the manager shut down
        Unload(resource, asset);
        return;
    }
    // Moved out before the erase, which destroys the element, because name and the fail lambda go
    // on using the request. Erasing before the form opens also makes IsLoadingUIForm(serialId)
    // false by the time its hooks run.
    Loading loading = std::move(it->second);
    loading_.erase(it);
    const std::string& name = loading.uiFormAssetName;
    auto fail = [&](const std::string& message) {
        Unload(resource, asset);
        FireOpenFailure(serialId, loading, message);
    };

    auto formTemplate = std::dynamic_pointer_cast<ObjectTemplate>(asset);
    if (!formTemplate) return fail("UI form asset '" + name + "' is not an object template.");
    auto group = GetUIGroup(loading.uiGroupName);
    if (!group) return fail("UI group '" + loading.uiGroupName + "' does not exist.");
    std::shared_ptr<SceneObject> instance;
    try {
        instance = formTemplate->Instantiate(HolderOf(*group)->GetTransform());
    } catch (const std::exception& e) {
        return fail("UI form '" + name + "' cannot be created: " + e.what());
    }
    if (IsNull(instance)) return fail("UI form '" + name + "' cannot be created.");
    // Checked before the instance is registered, so an unsuitable one is destroyed here and cannot
    // be handed out by the pool for a later open of the same asset.
    if (!instance->GetComponent<UIFormLogic>()) {
        SceneObject::Destroy(instance);
        return fail("UI form '" + name + "' has no UIFormLogic on its root object.");
    }
    // From here the pool knows the instance with its template and resource manager, so a failure
    // in OpenInstance is handled by pool_.Release(*instance) and no longer by the fail lambda.
    pool_.Register(name, instance, asset, resource);
    OpenInstance(serialId, name, group, instance, loading.pauseCoveredUIForm, true, duration, loading.userData);
}

void UIComponent::LoadFailed(std::int32_t serialId, const std::string& errorMessage) {
    auto it = loading_.find(serialId);
    if (it == loading_.end()) return;
    Loading loading = std::move(it->second);
    loading_.erase(it);
    FireOpenFailure(serialId, loading, errorMessage);
}

void UIComponent::OpenInstance(std::int32_t serialId, const std::string& uiFormAssetName,
                               const std::shared_ptr<UIGroup>& group, const std::shared_ptr<SceneObject>& instance,
                               bool pauseCoveredUIForm, bool isNewInstance, float duration, const Any& userData) {
    auto form = instance->GetComponent<UIForm>();
    if (!form) form = instance->AddComponent<UIForm>();
    // Recycle left a pooled instance below the instance root, and its last group may have been a
    // different one. A new instance was already created below this holder.
    if (!isNewInstance) instance->GetTransform()->SetParent(HolderOf(*group)->GetTransform(), false);
    try {
        if (!form->OnInit(serialId, uiFormAssetName, group, pauseCoveredUIForm, isNewInstance, userData))
            throw FrameworkException("UI form '" + uiFormAssetName + "' has no UIFormLogic on its root object.");
        // The form joins its group before OnOpen, so that hook can already find it through
        // GetUIForm. This is also why the catch block has to take it out again.
        group->AddUIForm(form);
        form->OnOpen(userData);
    } catch (const std::exception& e) {
        // The instance is dropped as it is: no close hooks for a form that never finished opening.
        if (group->Contains(*form)) group->RemoveUIForm(form);
        pool_.Release(*instance);
        // Loading is rebuilt from the arguments, because a pool hit never had an entry and the
        // load path has already erased its own.
        FireOpenFailure(serialId, Loading{uiFormAssetName, group->Name(), pauseCoveredUIForm, userData},
                        "UI form '" + uiFormAssetName + "' failed to open: " + e.what());
        throw;
    }
    group->Refresh();
    if (auto events = Events())
        events->Fire(SharedAs<Object>(), ReferencePool::Acquire<OpenUIFormSuccessEventArgs>()->Fill(form, duration, userData));
}

void UIComponent::CloseUIForm(std::int32_t serialId) { CloseUIForm(serialId, Any()); }

void UIComponent::CloseUIForm(std::int32_t serialId, const Any& userData) {
    // erase returns the number of entries removed, so 1 means the form was still loading and the
    // close ends here, with userData unused. LoadSucceeded later finds no entry for the id and
    // unloads the template.
    if (loading_.erase(serialId) > 0) return;
    auto form = GetUIForm(serialId);
    if (!form) throw FrameworkException("Can not find UI form '" + std::to_string(serialId) + "'.");
    CloseUIForm(form, userData);
}

void UIComponent::CloseUIForm(const std::shared_ptr<UIForm>& uiForm) { CloseUIForm(uiForm, Any()); }

void UIComponent::CloseUIForm(const std::shared_ptr<UIForm>& uiForm, const Any& userData) {
    if (IsNull(uiForm)) throw FrameworkException("UI form is invalid.");
    auto group = uiForm->GetUIGroup();
    if (!group || !group->Contains(*uiForm))
        throw FrameworkException("UI form '" + uiForm->UIFormAssetName() + "' is not open.");
    // Copied before the hooks run, because the event is filled after them and must name the form
    // as it was when the close began.
    const std::int32_t serialId = uiForm->SerialId();
    const std::string assetName = uiForm->UIFormAssetName();
    std::exception_ptr error;
    // Leaving the group first means that a hook closing the same form again from OnClose gets an
    // exception instead of queuing it twice. Queuing and the event still happen when a hook
    // throws; the kept exception is rethrown last.
    Guarded(error, [&] { group->RemoveUIForm(uiForm); });
    Guarded(error, [&] { uiForm->OnClose(false, userData); });
    recycleQueue_.push_back(uiForm);
    Guarded(error, [&] { group->Refresh(); });
    if (auto events = Events())
        events->Fire(SharedAs<Object>(),
                     ReferencePool::Acquire<CloseUIFormCompleteEventArgs>()->Fill(serialId, assetName, group, userData));
    if (error) std::rethrow_exception(error);
}

void UIComponent::CloseAllLoadedUIForms() { CloseAllLoadedUIForms(Any()); }

void UIComponent::CloseAllLoadedUIForms(const Any& userData) {
    for (const auto& form : GetAllLoadedUIForms())
        if (IsValidUIForm(form)) CloseUIForm(form, userData);  // a hook may have closed it meanwhile
}

void UIComponent::CloseAllLoadingUIForms() { loading_.clear(); }

bool UIComponent::HasUIForm(std::int32_t serialId) const { return GetUIForm(serialId) != nullptr; }

bool UIComponent::HasUIForm(const std::string& uiFormAssetName) const { return GetUIForm(uiFormAssetName) != nullptr; }

std::shared_ptr<UIForm> UIComponent::GetUIForm(std::int32_t serialId) const {
    for (const auto& g : groups_)
        if (auto form = g->GetUIForm(serialId)) return form;
    return nullptr;
}

std::shared_ptr<UIForm> UIComponent::GetUIForm(const std::string& uiFormAssetName) const {
    for (const auto& g : groups_)
        if (auto form = g->GetUIForm(uiFormAssetName)) return form;
    return nullptr;
}

std::vector<std::shared_ptr<UIForm>> UIComponent::GetUIForms(const std::string& uiFormAssetName) const {
    std::vector<std::shared_ptr<UIForm>> forms;
    for (const auto& g : groups_)
        for (auto& form : g->GetUIForms(uiFormAssetName)) forms.push_back(std::move(form));
    return forms;
}

std::vector<std::shared_ptr<UIForm>> UIComponent::GetAllLoadedUIForms() const {
    std::vector<std::shared_ptr<UIForm>> forms;
    for (const auto& g : groups_)
        for (auto& form : g->GetAllUIForms()) forms.push_back(std::move(form));
    return forms;
}

std::vector<std::int32_t> UIComponent::GetAllLoadingUIFormSerialIds() const {
    std::vector<std::int32_t> ids;
    ids.reserve(loading_.size());
    // The ascending order comes from std::map, which iterates by key; an unordered container would
    // lose it.
    for (const auto& [id, loading] : loading_) ids.push_back(id);
    return ids;
}

bool UIComponent::IsLoadingUIForm(std::int32_t serialId) const { return loading_.contains(serialId); }

bool UIComponent::IsLoadingUIForm(const std::string& uiFormAssetName) const {
    for (const auto& [id, loading] : loading_)
        if (loading.uiFormAssetName == uiFormAssetName) return true;
    return false;
}

bool UIComponent::IsValidUIForm(const std::shared_ptr<UIForm>& uiForm) const {
    if (IsNull(uiForm)) return false;
    auto group = uiForm->GetUIGroup();
    // Membership decides, not the form's own group pointer alone, since a closed form waiting in
    // recycleQueue_ may still name its group.
    return group && group->Contains(*uiForm);
}

void UIComponent::RefocusUIForm(const std::shared_ptr<UIForm>& uiForm) { RefocusUIForm(uiForm, Any()); }

void UIComponent::RefocusUIForm(const std::shared_ptr<UIForm>& uiForm, const Any& userData) {
    if (!IsValidUIForm(uiForm))
        throw FrameworkException(IsNull(uiForm) ? std::string("UI form is invalid.")
                                                : "UI form '" + uiForm->UIFormAssetName() + "' is not open.");
    auto group = uiForm->GetUIGroup();
    group->RefocusUIForm(uiForm);
    group->Refresh();
    uiForm->OnRefocus(userData);
}

void UIComponent::Update() {
    if (shutDown_) return;
    // Runs first so that the timed release below already sees these instances as unused. Forms
    // closed by the group updates at the end of this call wait for the next one.
    Recycle();
    for (const auto& g : groups_)
        if (g->DropDestroyed()) g->Refresh();
    pool_.DropDestroyed();
    // With frames of 0.5 seconds and the default interval of 60, the 120th frame reaches 60 and
    // releases. The counter then restarts at 0 and any excess is dropped; an interval of 0
    // releases in each Update.
    autoReleaseTime_ += Time::UnscaledDeltaTime();
    if (autoReleaseTime_ >= instanceAutoReleaseInterval_) {
        autoReleaseTime_ = 0;
        pool_.Release(Time::RealtimeSinceStartup());
    }
    const float elapseSeconds = Time::DeltaTime();
    const float realElapseSeconds = Time::UnscaledDeltaTime();
    // Iterates over a copy because form hooks run in here and may add a group or shut the manager
    // down, and either changes groups_.
    for (const auto& g : std::vector(groups_)) g->Update(elapseSeconds, realElapseSeconds);
}

void UIComponent::OnShutdown(ShutdownType /*shutdownType*/) { Shutdown(); }

void UIComponent::OnDestroy() {
    // Does nothing when OnShutdown has already run, since Shutdown returns at once on a second
    // call.
    Shutdown();
    FrameworkComponent::OnDestroy();
}

std::shared_ptr<SceneObject> UIComponent::InstanceRoot() {
    // Created on first use, and again when the earlier root no longer exists, so callers fetch it
    // here rather than reading instanceRoot_.
    if (!IsNull(instanceRoot_)) return instanceRoot_;
    instanceRoot_ = SceneObject::Create(kInstanceRootName);
    SceneObject::KeepAcrossScenes(instanceRoot_);
    return instanceRoot_;
}

std::shared_ptr<SceneObject> UIComponent::HolderOf(UIGroup& group) {
    auto holder = group.Holder();
    if (!holder) {  // destroyed by someone else
        holder = SceneObject::Create("UI Group - " + group.Name(), InstanceRoot()->GetTransform());
        // Stored back in the group so that the next call finds this holder instead of creating
        // another one.
        group.holder_ = holder;
    }
    return holder;
}

void UIComponent::FireOpenFailure(std::int32_t serialId, const Loading& loading, const std::string& errorMessage) {
    FrameworkLog::Warning("Open UI form failure, asset name '" + loading.uiFormAssetName + "', UI group name '" +
                          loading.uiGroupName + "', pause covered UI form '" +
                          (loading.pauseCoveredUIForm ? "True" : "False") + "', error message '" + errorMessage +
                          "'.");
    // The arguments are acquired from the reference pool only once an event component is found.
    // The warning above is logged either way.
    if (auto events = Events())
        events->Fire(SharedAs<Object>(),
                     ReferencePool::Acquire<OpenUIFormFailureEventArgs>()->Fill(
                         serialId, loading.uiFormAssetName, loading.uiGroupName, loading.pauseCoveredUIForm,
                         errorMessage, loading.userData));
}

std::shared_ptr<EventComponent> UIComponent::Events() {
    auto events = ComponentRegistry::Get<EventComponent>();
    if (IsNull(events)) {
        if (!warnedNoEventComponent_) {
            warnedNoEventComponent_ = true;
            FrameworkLog::Warning("UI form events are not raised: there is no event component.");
        }
        return nullptr;
    }
    return events;
}

void UIComponent::Recycle() {
    if (recycleQueue_.empty()) return;
    // Takes the queue over before any hook runs: a form closed from within OnRecycle lands in the
    // emptied recycleQueue_ and waits for the next Update, instead of growing the vector being
    // iterated.
    auto queue = std::exchange(recycleQueue_, {});
    const float now = Time::RealtimeSinceStartup();
    std::exception_ptr error;
    for (const auto& form : queue) {
        if (IsNull(form)) continue;  // its object was destroyed: the pool forgets it
        // Fetched before OnRecycle and tested after it, since the hook may destroy the object and
        // leave nothing to deactivate or unspawn.
        auto object = form->GetSceneObject();
        Guarded(error, [&] { form->OnRecycle(); });
        if (IsNull(object)) continue;
        object->SetActive(false);
        object->GetTransform()->SetParent(InstanceRoot()->GetTransform(), false);
        pool_.Unspawn(*object, now);
    }
    if (error) std::rethrow_exception(error);
}

void UIComponent::Shutdown() {
    if (shutDown_) return;
    // Set before any hook runs: an OnClose that calls OpenUIForm gets an exception, and one that
    // leads back here returns at the guard above.
    shutDown_ = true;
    for (const auto& g : groups_) {
        for (const auto& form : g->GetAllUIForms()) {
            try {
                form->OnClose(true, Any());
            } catch (const std::exception& e) {
                // Logged instead of rethrown, so the remaining forms still get their OnClose and
                // the cleanup below is reached.
                EngineLog::LogException(e);
            }
        }
        g->Clear();
    }
    groups_.clear();
    // Emptying the map is what cancels the pending loads, whose callbacks then find no entry.
    // Forms still waiting in recycleQueue_ are dropped without OnRecycle.
    loading_.clear();
    recycleQueue_.clear();
    pool_.ReleaseAll();
    if (!IsNull(instanceRoot_)) SceneObject::Destroy(instanceRoot_);
    instanceRoot_.reset();
}

}  // namespace vornel::fw
