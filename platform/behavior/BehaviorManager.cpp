/*
 * Keeps the list of scheduled trees and ticks them from one component. Add appends an entry,
 * Remove only blanks it, and Compact closes the gaps outside the tick loop, so indices stay valid
 * while trees start and stop each other. Each tree stores its own slot number, which Compact must
 * keep up to date.
 */
#include "platform/behavior/BehaviorManager.h"

#include <exception>

#include "platform/behavior/BehaviorComponent.h"
#include "platform/core/Type.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"

namespace vornel::bt {

namespace {

struct ManagerState {
    std::weak_ptr<BehaviorManager> current;
    // Keeps the manager's object alive when no engine owns it (tests and tools that tick by hand).
    std::shared_ptr<SceneObject> unowned;
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

}  // namespace

std::shared_ptr<BehaviorManager> BehaviorManager::Instance() {
    Engine* engine = Engine::Current();
    // No new manager is made once the engine has shut down.
    if (engine && engine->IsShutDown()) return nullptr;
    ManagerState& state = State();
    // A manager made without an engine is not reused once an engine exists: unowned is then still
    // set, so the code drops it and builds a new one.
    if (auto m = state.current.lock(); m && !m->IsDestroyed() && (!engine || !state.unowned)) return m;
    state.unowned.reset();
    auto holder = SceneObject::Create("BehaviorManager");
    if (engine) {
        SceneObject::KeepAcrossScenes(holder);
    } else {
        state.unowned = holder;
    }
    auto manager = holder->AddComponent<BehaviorManager>();
    state.current = manager;
    return manager;
}

std::shared_ptr<BehaviorManager> BehaviorManager::Current() {
    auto m = State().current.lock();
    return IsNull(m) ? nullptr : m;
}

const TypeInfo* BehaviorManager::Type() const { return TypeRegistry::Instance().Find<BehaviorManager>(); }

std::vector<std::shared_ptr<BehaviorComponent>> BehaviorManager::Trees() const {
    std::vector<std::shared_ptr<BehaviorComponent>> trees;
    trees.reserve(entries_.size());
    for (const auto& e : entries_)
        if (e.raw)
            if (auto t = e.tree.lock()) trees.push_back(std::move(t));
    return trees;
}

std::size_t BehaviorManager::TreeCount() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.raw ? 1 : 0;
    return n;
}

void BehaviorManager::Tick() {
    if (holes_) Compact();
    ticking_ = true;
    // The count is fixed before the loop: with 3 entries, a tree added meanwhile gets index 3 and
    // waits. Indexing also survives a reallocation by push_back.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!entries_[i].raw) continue;
        // The locked pointer keeps the tree alive until its own tick returns.
        auto tree = entries_[i].tree.lock();
        if (!tree) continue;
        try {
            tree->Tick();
        } catch (const std::exception& e) {
            EngineLog::LogException(e);
        }
    }
    ticking_ = false;
    if (holes_) Compact();
}

void BehaviorManager::Add(BehaviorComponent& tree) {
    if (tree.manager_.lock().get() == this) return;
    tree.manager_ = SharedAs<BehaviorManager>();
    // The size before push_back is the index the new entry will get.
    tree.scheduleSlot_ = entries_.size();
    entries_.push_back(Entry{tree.SharedAs<BehaviorComponent>(), &tree});
}

void BehaviorManager::Remove(BehaviorComponent& tree) {
    std::size_t slot = tree.scheduleSlot_;
    // The slot may be out of date, so the entry must still point to this tree; a repeated Remove
    // does nothing.
    if (slot >= entries_.size() || entries_[slot].raw != &tree) return;
    entries_[slot] = Entry{};
    holes_ = true;
}

void BehaviorManager::Compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].raw) continue;
        // Order is kept: [A, blank, C] becomes [A, C] and C's slot changes from 2 to 1. The raw
        // pointer is dereferenced, so a tree must be removed before it dies.
        entries_[i].raw->scheduleSlot_ = out;
        if (out != i) entries_[out] = std::move(entries_[i]);
        ++out;
    }
    entries_.resize(out);
    holes_ = false;
}

}  // namespace vornel::bt
