#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace vornel {
class SceneObject;
}

namespace vornel::fw {

class UIForm;

// A named layer of forms with a depth (a larger depth draws above a smaller one). Its open forms are kept in a
// stack: the last opened, or the last refocused, is on top. The UI manager owns the groups and changes the
// stack; everyone else reads it. Main thread only.
//
// After every change the group refreshes, walking its forms from the top down:
//   - each form hears OnDepthChanged(group depth, place) when either value changed (the top form's place is
//     the form count, the bottom one's 1);
//   - while nothing above pauses (the group's Pause is off and no form above has PauseCoveredUIForm): a
//     paused form hears OnResume; the top form hears OnReveal when it was covered, the others OnCover when
//     they were not;
//   - below a form with PauseCoveredUIForm (or everywhere when Pause is on): OnCover, then OnPause, for each
//     form not covered or paused yet.
// A new form starts covered and paused, so an open into a group runs OnInit (first open of the instance),
// OnOpen, OnDepthChanged, OnResume, OnReveal on the new form, then OnCover (and OnPause under a pausing
// form) on the one it covers. A closing form hears OnCover and OnPause (those it has not heard yet) before
// OnClose; then the group refreshes, so the new top form hears OnResume (when it was paused) and OnReveal.
// A hook that opens, closes or refocuses forms of the group ends the refresh it runs in: the nested change
// refreshes the group itself.
class UIGroup final : public Object {
public:
    UIGroup(std::string name, int depth, std::shared_ptr<SceneObject> holder);
    const TypeInfo* Type() const override;

    const std::string& Name() const { return name_; }
    int Depth() const { return depth_; }
    // Sets the depth and refreshes, so every form hears the new depth.
    void SetDepth(int depth);
    // A paused group pauses all its forms.
    bool Pause() const { return pause_; }
    void SetPause(bool pause);

    int UIFormCount() const { return static_cast<int>(entries_.size()); }
    // The top form; null for an empty group.
    std::shared_ptr<UIForm> CurrentUIForm() const;
    bool HasUIForm(std::int32_t serialId) const;
    bool HasUIForm(const std::string& uiFormAssetName) const;
    std::shared_ptr<UIForm> GetUIForm(std::int32_t serialId) const;
    // The topmost form of the asset; null when none is open.
    std::shared_ptr<UIForm> GetUIForm(const std::string& uiFormAssetName) const;
    std::vector<std::shared_ptr<UIForm>> GetUIForms(const std::string& uiFormAssetName) const;
    // From the top down.
    std::vector<std::shared_ptr<UIForm>> GetAllUIForms() const;

    // The object the group's open instances are placed below.
    std::shared_ptr<SceneObject> Holder() const;

private:
    friend class UIComponent;

    struct Entry {
        std::shared_ptr<UIForm> form;
        bool paused = true;
        bool covered = true;
        bool removed = false;
    };

    bool Contains(const UIForm& form) const;
    // Puts the form on top.
    void AddUIForm(const std::shared_ptr<UIForm>& form);
    // Takes the form out (OnCover and OnPause when it has not heard them).
    void RemoveUIForm(const std::shared_ptr<UIForm>& form);
    // Moves the form to the top.
    void RefocusUIForm(const std::shared_ptr<UIForm>& form);
    void Refresh();
    // OnUpdate for the forms from the top down to the first paused one.
    void Update(float elapseSeconds, float realElapseSeconds);
    // Drops forms whose objects were destroyed without a close; true when there were any.
    bool DropDestroyed();
    // Forgets every form without hooks (the manager shut down).
    void Clear();

    std::string name_;
    int depth_;
    bool pause_ = false;
    Ref<SceneObject> holder_;
    std::vector<std::shared_ptr<Entry>> entries_;  // the top first
    std::uint64_t version_ = 0;                    // counts changes, so a refresh sees nested ones
};

}  // namespace vornel::fw
