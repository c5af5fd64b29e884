#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/uikit/UiEventListener.h"

namespace vornel::ui {

class UiComponent;

// A named set of pages of a component; one page is selected at a time. Children bound to the controller's pages
// (UiObject::SetDisplayPages) show only while one of their pages is selected. Selecting another page applies the
// bindings of the parent's children, then calls the onChanged listeners (sender none; data the new index).
class UiController : public Object {
public:
    explicit UiController(std::string name = {});
    const TypeInfo* Type() const override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::shared_ptr<UiComponent> Parent() const { return parent_.lock(); }

    // -1 when the controller has no pages. An index out of range is ignored with a warning; selecting the page
    // already selected changes nothing and calls no listener.
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index);
    // The selected page's name; empty when none. Selecting a name that no page has is ignored with a warning.
    std::string SelectedPage() const;
    void SetSelectedPage(const std::string& name);
    // The page selected before the last change; -1 at first.
    int PreviousIndex() const { return previousIndex_; }
    std::string PreviousPage() const;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    // The first page added becomes the selected one.
    void AddPage(const std::string& name = {});
    // Empty when the index is out of range.
    std::string GetPageName(int index) const;
    // -1 when no page has the name.
    int GetPageIndex(const std::string& name) const;
    bool HasPage(const std::string& name) const { return GetPageIndex(name) >= 0; }
    void ClearPages();

    UiEventListener& OnChanged();
    std::shared_ptr<UiEventListener> OnChangedPtr();

    // Drops the listeners and the link to the parent.
    void Dispose();

private:
    friend class UiComponent;

    std::string name_;
    std::vector<std::string> pages_;
    int selectedIndex_ = -1;
    int previousIndex_ = -1;
    std::weak_ptr<UiComponent> parent_;
    std::shared_ptr<UiEventListener> onChanged_;
};

}  // namespace vornel::ui
