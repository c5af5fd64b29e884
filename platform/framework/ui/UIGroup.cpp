/*
 * Keeps the group's forms as a stack with the top at the front, and works out from it which forms
 * are covered or paused. AddUIForm, RemoveUIForm, RefocusUIForm and DropDestroyed change the stack
 * without refreshing, so their caller has to run Refresh afterwards; SetDepth and SetPause do it
 * themselves. Every change raises version_, by which a running Refresh notices that a hook has
 * changed the group. Entries are shared, so the flags set by a nested call are visible to the
 * outer loop's snapshot.
 */
#include "platform/framework/ui/UIGroup.h"

#include <algorithm>
#include <utility>

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/ui/UIForm.h"

namespace vornel::fw {

UIGroup::UIGroup(std::string name, int depth, std::shared_ptr<SceneObject> holder)
    : name_(std::move(name)), depth_(depth), holder_(holder) {}

const TypeInfo* UIGroup::Type() const { return TypeRegistry::Instance().Find<UIGroup>(); }

void UIGroup::SetDepth(int depth) {
    if (depth_ == depth) return;
    depth_ = depth;
    ++version_;
    Refresh();
}

void UIGroup::SetPause(bool pause) {
    if (pause_ == pause) return;
    pause_ = pause;
    ++version_;
    Refresh();
}

std::shared_ptr<UIForm> UIGroup::CurrentUIForm() const { return entries_.empty() ? nullptr : entries_.front()->form; }

bool UIGroup::HasUIForm(std::int32_t serialId) const { return GetUIForm(serialId) != nullptr; }

bool UIGroup::HasUIForm(const std::string& uiFormAssetName) const { return GetUIForm(uiFormAssetName) != nullptr; }

std::shared_ptr<UIForm> UIGroup::GetUIForm(std::int32_t serialId) const {
    for (const auto& e : entries_)
        if (!IsNull(e->form) && e->form->SerialId() == serialId) return e->form;
    return nullptr;
}

std::shared_ptr<UIForm> UIGroup::GetUIForm(const std::string& uiFormAssetName) const {
    for (const auto& e : entries_)
        if (!IsNull(e->form) && e->form->UIFormAssetName() == uiFormAssetName) return e->form;
    return nullptr;
}

std::vector<std::shared_ptr<UIForm>> UIGroup::GetUIForms(const std::string& uiFormAssetName) const {
    std::vector<std::shared_ptr<UIForm>> forms;
    for (const auto& e : entries_)
        if (!IsNull(e->form) && e->form->UIFormAssetName() == uiFormAssetName) forms.push_back(e->form);
    return forms;
}

std::vector<std::shared_ptr<UIForm>> UIGroup::GetAllUIForms() const {
    std::vector<std::shared_ptr<UIForm>> forms;
    forms.reserve(entries_.size());
    for (const auto& e : entries_)
        if (!IsNull(e->form)) forms.push_back(e->form);
    return forms;
}

std::shared_ptr<SceneObject> UIGroup::Holder() const { return holder_.Lock(); }

bool UIGroup::Contains(const UIForm& form) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->form.get() == &form; });
}

void UIGroup::AddUIForm(const std::shared_ptr<UIForm>& form) {
    auto entry = std::make_shared<Entry>();
    entry->form = form;
    // No hook runs here: the entry starts covered and paused, and the next Refresh turns that into
    // OnResume and OnReveal where they are due.
    entries_.insert(entries_.begin(), std::move(entry));
    ++version_;
}

void UIGroup::RemoveUIForm(const std::shared_ptr<UIForm>& form) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->form == form; });
    if (it == entries_.end()) return;
    // Keeps the entry alive after the erase, as its flags are still needed below.
    std::shared_ptr<Entry> entry = *it;
    entries_.erase(it);
    // An Update already walking its snapshot still holds this entry and skips it by this flag.
    entry->removed = true;
    ++version_;
    if (!entry->covered) {
        // Each flag is set before its hook, so a nested call does not send the same hook twice.
        entry->covered = true;
        form->OnCover();
    }
    if (!entry->paused) {
        entry->paused = true;
        form->OnPause();
    }
}

void UIGroup::RefocusUIForm(const std::shared_ptr<UIForm>& form) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->form == form; });
    if (it == entries_.end()) return;
    // Only the forms above it move down by one: with A, B, C from the top, refocusing C gives C,
    // A, B.
    std::rotate(entries_.begin(), it, it + 1);
    ++version_;
}

void UIGroup::Refresh() {
    // The hooks may change entries_, which would invalidate iterators over it, so the walk uses a
    // copy.
    const auto snapshot = entries_;
    const std::uint64_t version = version_;
    bool pause = pause_;
    bool cover = false;
    int depth = static_cast<int>(snapshot.size());
    for (const auto& entry : snapshot) {
        const auto form = entry->form;
        if (IsNull(form)) {
            // A destroyed form still uses up its place: with the middle one of three gone, the
            // others hear 3 and 1.
            --depth;
            continue;
        }
        form->OnDepthChanged(depth_, depth--);
        // The nested change has its own refresh, and going on would send places and states from
        // the old stack.
        if (version_ != version) return;
        if (pause) {
            if (!entry->covered) {
                entry->covered = true;
                form->OnCover();
                if (version_ != version) return;
            }
            if (!entry->paused) {
                entry->paused = true;
                form->OnPause();
                if (version_ != version) return;
            }
            // Once pause is set it stays set for the rest of the walk, so the forms further down
            // are paused as well.
            continue;
        }
        if (entry->paused) {
            entry->paused = false;
            form->OnResume();
            if (version_ != version) return;
        }
        // Takes effect from the next form down: when a pausing form A opens over B, A hears
        // OnResume and OnReveal, then B hears OnCover and OnPause.
        if (form->PauseCoveredUIForm()) pause = true;
        if (cover) {
            if (!entry->covered) {
                entry->covered = true;
                form->OnCover();
                if (version_ != version) return;
            }
        } else {
            if (entry->covered) {
                entry->covered = false;
                form->OnReveal();
                if (version_ != version) return;
            }
            // Set even when the top form was revealed earlier and no hook ran, since the forms
            // below are covered either way.
            cover = true;
        }
    }
}

void UIGroup::Update(float elapseSeconds, float realElapseSeconds) {
    // Forms opened by a hook during this walk are not in the copy and get their first OnUpdate in
    // a later call.
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        if (entry->removed) continue;
        // Refresh pauses a form together with all those below it, so the walk can stop at the
        // first paused one.
        if (entry->paused) break;
        if (!IsNull(entry->form)) entry->form->OnUpdate(elapseSeconds, realElapseSeconds);
    }
}

bool UIGroup::DropDestroyed() {
    // The stable version keeps the stack order of the living forms and leaves the dead entries
    // intact behind them, so they can still be flagged.
    auto dead = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) { return !IsNull(e->form); });
    if (dead == entries_.end()) return false;
    for (auto it = dead; it != entries_.end(); ++it) (*it)->removed = true;
    entries_.erase(dead, entries_.end());
    ++version_;
    return true;
}

void UIGroup::Clear() {
    // Stops an Update in progress from calling forms the group has forgotten.
    for (const auto& e : entries_) e->removed = true;
    entries_.clear();
    ++version_;
}

}  // namespace vornel::fw
