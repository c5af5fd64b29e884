/*
 * Builds the screen model of the current frame from registered describers, or from the visible
 * object tree when none of them answers. Describe tries a copy of the registry from newest to
 * oldest and falls back to DescribeGeneric, which hands the root's children to the recursive Walk.
 * The registry is one shared static without a lock, so calls have to stay on one thread.
 */
#include "platform/uikit/present/ScreenDescribers.h"

#include <exception>
#include <set>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiLabel.h"
#include "platform/uikit/UiLoader.h"
#include "platform/uikit/UiProgressBar.h"
#include "platform/uikit/UiRoot.h"
#include "platform/uikit/UiTextField.h"

namespace vornel::ui {

namespace {

struct Entry {
    int id;
    ScreenDescribers::Describer describer;
};

struct Registry {
    std::vector<Entry> entries;
    int lastId = 0;
    std::set<int> failed;  // ids whose exception was logged
};

// A local static is built on first use, so describers can be added during static initialisation of
// other code.
Registry& Describers() {
    static Registry registry;
    return registry;
}

std::string Join(const std::string& path, const std::string& name) {
    if (path.empty()) return name;
    return path + "/" + name;
}

// Appends what `object` and its descendants show to `model`. `path` is the slash-joined names of
// the ancestors, so a text "tip" inside "panel" becomes the line "panel/tip". A hidden or fully
// transparent object cuts off its whole subtree.
void Walk(const std::shared_ptr<UiObject>& object, const std::string& path, ScreenModel& model, int depth) {
    // A loader's component may hold the loader again through a package cycle; the toolkit stops those, so does this.
    if (!object || depth > 64 || object->IsDisposed() || !object->FinalVisible() || object->Alpha() <= 0) return;
    const std::string here = Join(path, object->Name());

    if (const auto bar = std::dynamic_pointer_cast<UiProgressBar>(object)) {
        // The range is shifted to start at 0: a bar from 20 to 120 at 70 becomes 50 of 100. Later
        // bars are skipped, and the children of a bar are not walked.
        if (!model.progress) model.progress = ScreenProgress{bar->Value() - bar->Min(), bar->Max() - bar->Min(), bar->Title()};
        return;
    }
    if (const auto button = std::dynamic_pointer_cast<UiButton>(object)) {
        // The empty answer marks a button that answers no box, and key 0 leaves the choice of key
        // to the presenter.
        model.buttons.push_back({button->Title(), "", 0, Ref<UiObject>(object)});
        return;
    }
    if (const auto field = std::dynamic_pointer_cast<UiTextField>(object)) {
        model.SetLine(here, field->DisplayText());
        return;
    }
    // A label with a title object gets its text from that child in the walk below; reading it here
    // too would list it twice.
    if (const auto label = std::dynamic_pointer_cast<UiLabel>(object); label && !label->TitleObject())
        model.SetLine(here, label->Title());
    if (const auto loader = std::dynamic_pointer_cast<UiLoader>(object)) {
        Walk(loader->Component(), here, model, depth + 1);
        return;
    }
    if (const auto component = std::dynamic_pointer_cast<UiComponent>(object))
        for (const auto& child : component->ChildrenInDrawingOrder()) Walk(child, here, model, depth + 1);
}

}  // namespace

int ScreenDescribers::Add(Describer describer) {
    Registry& r = Describers();
    const int id = ++r.lastId;
    r.entries.push_back({id, std::move(describer)});
    return id;
}

bool ScreenDescribers::Remove(int id) {
    auto& entries = Describers().entries;
    const auto before = entries.size();
    std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    return entries.size() != before;
}

void ScreenDescribers::Clear() {
    Describers().entries.clear();
    // lastId is kept, so ids handed out before the clear are not given to new describers.
    Describers().failed.clear();
}

ScreenModel ScreenDescribers::Describe() {
    Registry& r = Describers();
    const std::vector<Entry> entries = r.entries;  // a describer may add or remove describers
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // A fresh model for each try, so what a describer filled in before it declined or threw
        // does not leak into the next one.
        ScreenModel model;
        try {
            if (it->describer(model)) return model;
        } catch (const std::exception& e) {
            // insert reports true only for an id not yet in the set, which limits the log to one
            // line per describer instead of one per frame.
            if (r.failed.insert(it->id).second) EngineLog::LogError(std::string("screen describer failed: ") + e.what());
        }
    }
    ScreenModel model;
    DescribeGeneric(UiRoot::Instance(), model);
    return model;
}

void ScreenDescribers::DescribeGeneric(const std::shared_ptr<UiObject>& root, ScreenModel& model) {
    if (!root || root->IsDisposed() || !root->FinalVisible()) return;
    // The root's own name stays out of the paths.
    if (const auto component = std::dynamic_pointer_cast<UiComponent>(root)) {
        for (const auto& child : component->ChildrenInDrawingOrder()) Walk(child, {}, model, 1);
        return;
    }
    Walk(root, {}, model, 1);
}

}  // namespace vornel::ui
