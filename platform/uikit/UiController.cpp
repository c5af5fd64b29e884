/*
 * Keeps a controller's page list and its current and previous selection, and tells the parent
 * component and the listeners when the selection changes. Selecting by name resolves to an index
 * and then takes the index path, so both follow the same checks and order.
 */
#include "platform/uikit/UiController.h"

#include "platform/core/Type.h"
#include "platform/engine/EngineLog.h"
#include "platform/uikit/UiComponent.h"

namespace vornel::ui {

UiController::UiController(std::string name) : name_(std::move(name)) {}

const TypeInfo* UiController::Type() const { return TypeRegistry::Instance().Find<UiController>(); }

void UiController::SetSelectedIndex(int index) {
    // With three pages, 0 to 2 pass while -1 and 3 are refused; -1 passes only when there are no
    // pages.
    if (index < -1 || index >= PageCount() || (index == -1 && PageCount() > 0)) {
        EngineLog::LogWarning("controller \"" + name_ + "\": no page " + std::to_string(index) + " (it has " +
                              std::to_string(PageCount()) + ")");
        return;
    }
    if (index == selectedIndex_) return;
    // Saved before the overwrite: going from page 0 to page 2 leaves previous 0 and selected 2.
    previousIndex_ = selectedIndex_;
    selectedIndex_ = index;
    // The parent goes first, so listeners run after the page bindings have been applied.
    if (auto parent = Parent()) parent->ApplyController(this);
    if (onChanged_ && !onChanged_->IsEmpty()) onChanged_->Call(Any(index));
}

std::string UiController::SelectedPage() const { return GetPageName(selectedIndex_); }

void UiController::SetSelectedPage(const std::string& name) {
    int index = GetPageIndex(name);
    if (index < 0) {
        EngineLog::LogWarning("controller \"" + name_ + "\": no page named \"" + name + "\"");
        return;
    }
    SetSelectedIndex(index);
}

std::string UiController::PreviousPage() const { return GetPageName(previousIndex_); }

void UiController::AddPage(const std::string& name) {
    pages_.push_back(name);
    // Only an empty selection is filled. This updates the parent but calls no listener and leaves
    // previousIndex_ alone.
    if (selectedIndex_ < 0) {
        selectedIndex_ = 0;
        if (auto parent = Parent()) parent->ApplyController(this);
    }
}

std::string UiController::GetPageName(int index) const {
    if (index < 0 || index >= PageCount()) return {};
    return pages_[static_cast<std::size_t>(index)];
}

// When names repeat, the lowest index wins.
int UiController::GetPageIndex(const std::string& name) const {
    for (int i = 0; i < PageCount(); ++i)
        if (pages_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

// Clearing with page 2 selected leaves previous 2 and selected -1; PreviousPage is then empty, as
// no page has that index. Listeners are not called.
void UiController::ClearPages() {
    pages_.clear();
    previousIndex_ = selectedIndex_;
    selectedIndex_ = -1;
    if (auto parent = Parent()) parent->ApplyController(this);
}

UiEventListener& UiController::OnChanged() { return *OnChangedPtr(); }

// Created on first request, so a controller nobody listens to carries no list.
std::shared_ptr<UiEventListener> UiController::OnChangedPtr() {
    if (!onChanged_) onChanged_ = std::make_shared<UiEventListener>("onChanged");
    return onChanged_;
}

void UiController::Dispose() {
    // The list is emptied rather than just released, because others may still hold it through
    // OnChangedPtr.
    if (onChanged_) onChanged_->Clear();
    parent_.reset();
}

}  // namespace vornel::ui
