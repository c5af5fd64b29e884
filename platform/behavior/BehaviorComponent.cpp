/*
 * Runs one behaviour tree for a scene object: binding an asset clones its variables and builds the
 * tasks, and a run then moves between Stopped, Running and Paused. Tick() runs the root and goes
 * to Complete() when it ends, while a full stop goes through StopRun(). A stop or rebind asked for
 * while ticking_ is set is only recorded, and ApplyPending() carries it out after the root
 * returns. Callbacks may re-enter, so state is set before calling out and trees and handler lists
 * are held in local copies.
 */
#include "platform/behavior/BehaviorComponent.h"

#include <utility>

#include "platform/behavior/BehaviorManager.h"
#include "platform/behavior/Task.h"
#include "platform/behavior/TaskTree.h"
#include "platform/behavior/TreeAsset.h"
#include "platform/core/Type.h"

namespace vornel::bt {

namespace {

const std::vector<std::shared_ptr<Task>> kNoTasks;

// Same argument count and equal callbacks.
template <class Variant>
bool Same(const Variant& a, const Variant& b) {
    // std::get below throws on a different alternative, so the index, which equals the argument
    // count, is compared first.
    if (a.index() != b.index()) return false;
    return std::visit(
        [&b](const auto& x) {
            using H = std::decay_t<decltype(x)>;
            return x == std::get<H>(b);
        },
        a);
}

// Clears a flag on every way out of a scope, exceptions included.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

BehaviorComponent::BehaviorComponent() = default;

BehaviorComponent::~BehaviorComponent() {
    // The manager was given a plain reference to this component, so it must be removed before the
    // memory goes.
    Unschedule();
    if (tree_) tree_->Detach();
}

const TypeInfo* BehaviorComponent::Type() const {
    auto& registry = TypeRegistry::Instance();
    if (const TypeInfo* t = registry.Find(typeid(*this))) return t;
    return registry.Find<BehaviorComponent>();
}

void BehaviorComponent::SetAsset(std::shared_ptr<TreeAsset> asset) {
    if (ticking_) {
        pendingAsset_ = std::move(asset);
        assetPending_ = true;
        stopPending_ = true;
        stopPendingIsPause_ = false;
        return;
    }
    if (asset == asset_) return;
    // A paused run counts here too, so rebinding a paused component leaves the new tree running.
    bool wasRunning = state_ != State::Stopped;
    StopRun(false);
    asset_ = std::move(asset);
    Rebuild();
    if (wasRunning || (startWhenEnabled_ && activeAndEnabled_)) EnableBehavior();
}

void BehaviorComponent::Rebuild() {
    ResetTasks();
    if (tree_) tree_->Detach();
    tree_.reset();
    variables_.Clear();
    if (!asset_) return;
    for (const auto& prototype : asset_->Variables()) variables_.Add(prototype->Clone());
    tree_ = TaskTree::Build(*asset_, *this, variables_);
}

void BehaviorComponent::EnableBehavior() {
    if (IsDestroyed() || !tree_) return;
    if (ticking_) {
        // Called from this tree's own tick: it cancels a stop asked for earlier in the same tick.
        if (!assetPending_) stopPending_ = false;
        return;
    }
    if (state_ == State::Paused) {
        state_ = State::Running;
        return;
    }
    if (state_ == State::Running) return;
    StartRun();
}

void BehaviorComponent::StartRun() {
    if (!tree_->Awoken()) {
        // Marked before the callbacks, so an OnAwake that calls EnableBehavior() does not wake the
        // tasks a second time.
        tree_->SetAwoken();
        auto tree = tree_;
        for (const auto& t : tree->Tasks()) t->OnAwake();
        // An OnAwake may have rebound the asset or already started the run; going on would start
        // it twice.
        if (tree != tree_ || state_ != State::Stopped) return;
    }
    state_ = State::Running;
    status_ = TaskStatus::Running;
    Schedule();
}

void BehaviorComponent::DisableBehavior(bool pause) {
    if (ticking_) {
        stopPending_ = true;
        // The flag rests at true, so a full stop wins over a pause in either order: true && false
        // gives false, and false && true stays false.
        stopPendingIsPause_ = stopPendingIsPause_ && pause;
        return;
    }
    if (pause) {
        if (state_ == State::Running) state_ = State::Paused;
        return;
    }
    StopRun(true);
}

void BehaviorComponent::StopRun(bool reset) {
    if (state_ == State::Stopped) return;
    // Set first, so a StopRun() re-entered from Abort() or an end handler returns at once.
    state_ = State::Stopped;
    status_ = TaskStatus::Failure;
    Unschedule();
    if (auto tree = tree_)
        if (Task* root = tree->Root()) root->Abort();
    if (reset) ResetTasks();
    NotifyEnd();
}

void BehaviorComponent::ResetTasks() {
    auto tree = tree_;
    if (!tree) return;
    for (const auto& t : tree->Tasks()) {
        for (TaskVariableSlot* slot : t->Variables()) slot->Restore();
        t->OnReset();
    }
}

void BehaviorComponent::Tick() {
    if (state_ != State::Running || !activeAndEnabled_ || !tree_) return;
    auto tree = tree_;
    // A tree without a root keeps this value and completes on its first tick.
    TaskStatus s = TaskStatus::Success;
    {
        // Covers only the root's tick: ApplyPending() needs ticking_ false again, or its
        // SetAsset() and DisableBehavior() would just record the request once more.
        FlagScope scope(ticking_);
        if (Task* root = tree->Root()) s = root->Tick();
    }
    if (stopPending_) {
        ApplyPending(s);
        return;
    }
    if (s != TaskStatus::Running) Complete(s);
}

void BehaviorComponent::ApplyPending(TaskStatus status) {
    bool pause = stopPendingIsPause_;
    stopPending_ = false;
    stopPendingIsPause_ = true;
    if (assetPending_) {
        assetPending_ = false;
        SetAsset(std::move(pendingAsset_));
        pendingAsset_.reset();
        return;
    }
    // A pause asked for by a tree that completed in the same tick lets the completion stand.
    if (pause && status != TaskStatus::Running) {
        Complete(status);
        return;
    }
    // A full stop overrides even a finished root: if it returned Success, StopRun() still sets
    // Failure and OnBehaviorComplete is not called.
    DisableBehavior(pause);
}

void BehaviorComponent::Complete(TaskStatus status) {
    // Completion does not reset the tasks, so a restarted run begins without the Restore() and
    // OnReset() calls that a stop makes.
    state_ = State::Stopped;
    status_ = status;
    Unschedule();
    if (auto tree = tree_)
        for (const auto& t : tree->Tasks()) t->OnBehaviorComplete();
    NotifyEnd();
    // An end handler may already have started a new run, hence the second look at state_.
    if (restartWhenComplete_ && state_ == State::Stopped) EnableBehavior();
}

void BehaviorComponent::NotifyEnd() {
    if (endHandlers_.empty()) return;
    auto self = SharedAs<BehaviorComponent>();
    // Iterating a copy lets handlers add or remove others: one added now waits for the next end,
    // and one removed is skipped through its live flag.
    auto snapshot = endHandlers_;
    for (const auto& e : snapshot)
        if (e->live) e->handler(self);
}

void BehaviorComponent::Schedule() {
    auto manager = BehaviorManager::Instance();
    if (manager) manager->Add(*this);
}

void BehaviorComponent::Unschedule() {
    if (auto manager = manager_.lock()) manager->Remove(*this);
    manager_.reset();
}

bool BehaviorComponent::SetVariable(const std::string& name, const std::shared_ptr<SharedVariable>& variable) {
    return variables_.Set(name, variable.get());
}

bool BehaviorComponent::SetVariableValue(const std::string& name, const Any& value) {
    return variables_.SetValue(name, value);
}

bool BehaviorComponent::Register(const std::string& name, AnyHandler handler) {
    auto& list = events_[name];
    for (const auto& e : list)
        if (Same(e->handler, handler)) return false;
    list.push_back(std::make_shared<HandlerEntry>(HandlerEntry{std::move(handler)}));
    return true;
}

bool BehaviorComponent::Unregister(const std::string& name, const AnyHandler& handler) {
    auto it = events_.find(name);
    if (it == events_.end()) return false;
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end(); ++e) {
        if (!Same((*e)->handler, handler)) continue;
        (*e)->live = false;
        // A Dispatch() in progress may still hold this entry in its snapshot, where the cleared
        // live flag keeps it from being called.
        list.erase(e);
        if (list.empty()) events_.erase(it);
        return true;
    }
    return false;
}

// N is both the argument count and the variant index: SendEvent(name, a) gives N = 1, so a
// two-argument handler under the same name is passed over.
template <std::size_t N, class... A>
void BehaviorComponent::Dispatch(const std::string& name, const A&... args) {
    auto it = events_.find(name);
    if (it == events_.end()) return;
    auto self = SharedAs<BehaviorComponent>();  // a handler may destroy this component
    auto snapshot = it->second;
    for (const auto& e : snapshot)
        if (e->live && e->handler.index() == N) std::get<N>(e->handler)(args...);
}

void BehaviorComponent::SendEvent(const std::string& name) { Dispatch<0>(name); }
void BehaviorComponent::SendEvent(const std::string& name, const Any& a) { Dispatch<1>(name, a); }
void BehaviorComponent::SendEvent(const std::string& name, const Any& a, const Any& b) { Dispatch<2>(name, a, b); }
void BehaviorComponent::SendEvent(const std::string& name, const Any& a, const Any& b, const Any& c) {
    Dispatch<3>(name, a, b, c);
}

std::size_t BehaviorComponent::EventHandlerCount(const std::string& name) const {
    auto it = events_.find(name);
    return it == events_.end() ? 0 : it->second.size();
}

bool BehaviorComponent::AddOnBehaviorEnd(EndHandler handler) {
    for (const auto& e : endHandlers_)
        if (e->handler == handler) return false;
    endHandlers_.push_back(std::make_shared<EndEntry>(EndEntry{std::move(handler)}));
    return true;
}

bool BehaviorComponent::RemoveOnBehaviorEnd(const EndHandler& handler) {
    for (auto e = endHandlers_.begin(); e != endHandlers_.end(); ++e) {
        if (!((*e)->handler == handler)) continue;
        (*e)->live = false;
        endHandlers_.erase(e);
        return true;
    }
    return false;
}

// The reference belongs to the current tree, so callers must not keep it across a rebind; kNoTasks
// gives an unbound component something lasting to refer to.
const std::vector<std::shared_ptr<Task>>& BehaviorComponent::Tasks() const { return tree_ ? tree_->Tasks() : kNoTasks; }

Task* BehaviorComponent::RootTask() const { return tree_ ? tree_->Root() : nullptr; }

Task* BehaviorComponent::FindTask(const std::string& name) const {
    for (const auto& t : Tasks())
        if (t->Name() == name) return t.get();
    return nullptr;
}

void BehaviorComponent::OnEnable() {
    activeAndEnabled_ = true;
    // A paused run stays paused when the component is enabled again, until EnableBehavior()
    // resumes it.
    if (startWhenEnabled_ && state_ == State::Stopped) EnableBehavior();
}

// The run is not stopped: Tick() returns early until OnEnable(), and the tasks keep their place.
void BehaviorComponent::OnDisable() { activeAndEnabled_ = false; }

void BehaviorComponent::OnDestroy() {
    // StopRun() returns early for a stopped component, so the reset is a separate call made either
    // way. The handler lists are cleared last because StopRun() still notifies them.
    StopRun(false);
    ResetTasks();
    events_.clear();
    endHandlers_.clear();
}

}  // namespace vornel::bt
