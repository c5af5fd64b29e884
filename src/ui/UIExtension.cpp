/*
 * Keeps three stacks of open form ids, one for each stacked group, and opens, closes and escapes
 * forms through the UI manager. AddUIToList and DelUIFromList maintain the stacks,
 * GetTopUIFromList picks the form that escape goes to, and EscapeUI acts on it. The bulk closers
 * first copy serial ids out of the manager's form lists and then close by id through
 * SafeCloseUIForm, so a form that has gone in the meantime is skipped.
 */
#include "src/ui/UIExtension.h"

#include <algorithm>

#include "platform/core/FileUtil.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/ui/UIComponent.h"
#include "platform/framework/ui/UIForm.h"
#include "platform/framework/ui/UIGroup.h"
#include "src/app/ClientApp.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/ui/OpenUIFormStartEventArgs.h"
#include "src/ui/UILogic.h"
#include "src/ui/UILuaData.h"

namespace vornel::game {

std::vector<std::int32_t> UIExtension::s_UIGroupList;
std::vector<std::int32_t> UIExtension::s_BoxGroupList;
std::vector<std::int32_t> UIExtension::s_GuideGroupList;

namespace {

// Null means that the group is not stacked, which AddUIToList takes as nothing to do.
std::vector<std::int32_t>* StackOf(const std::string& groupName) {
    if (groupName == UIExtension::kUIGroup) return &UIExtension::s_UIGroupList;
    if (groupName == UIExtension::kBoxGroup) return &UIExtension::s_BoxGroupList;
    if (groupName == UIExtension::kGuideGroup) return &UIExtension::s_GuideGroupList;
    return nullptr;
}

std::string FileNameWithoutExtension(const std::string& path) {
    std::string name = FileUtil::FileName(path);
    name.resize(name.size() - FileUtil::Extension(name).size());
    return name;
}

// Closing a form can run script code that opens or closes others, so the bulk closers loop over
// this copy of the ids and not over the forms themselves. Destroyed forms are left out.
std::vector<std::int32_t> SerialIds(const std::vector<std::shared_ptr<fw::UIForm>>& forms) {
    std::vector<std::int32_t> ids;
    ids.reserve(forms.size());
    for (const auto& form : forms)
        if (!IsNull(form)) ids.push_back(form->SerialId());
    return ids;
}

}  // namespace

void UIExtension::AddUIToList(std::int32_t id, const std::string& groupName) {
    auto* stack = StackOf(groupName);
    if (!stack) return;
    // Erasing before the push keeps the id unique and lifts a reopened form: with 7 added, [4, 7,
    // 9] becomes [4, 9, 7].
    std::erase(*stack, id);
    stack->push_back(id);
}

void UIExtension::DelUIFromList(std::int32_t id) {
    for (auto* stack : {&s_GuideGroupList, &s_BoxGroupList, &s_UIGroupList}) {
        auto it = std::find(stack->begin(), stack->end(), id);
        if (it == stack->end()) continue;
        stack->erase(it);
        return;
    }
}

std::int32_t UIExtension::GetTopUIFromList() {
    if (!s_GuideGroupList.empty()) return -1;
    if (!s_BoxGroupList.empty()) return s_BoxGroupList.back();
    if (!s_UIGroupList.empty()) return s_UIGroupList.back();
    return -1;
}

void UIExtension::EscapeUI(const std::shared_ptr<fw::UIComponent>& ui) {
    const std::int32_t id = GetTopUIFromList();
    if (id < 0 || IsNull(ui)) return;
    auto form = ui->GetUIForm(id);
    // Only Lua-driven forms answer escape; any other id at the top is stale.
    if (auto logic = form ? std::dynamic_pointer_cast<UILogic>(form->Logic()) : nullptr; logic && !IsNull(logic)) {
        // The id stays stacked here, because a form pops itself when it closes and its script may
        // answer escape without closing.
        logic->OnEscape();
        return;
    }
    DelUIFromList(id);
}

void UIExtension::EscapeFromApp(const std::shared_ptr<fw::FrameworkComponent>& ui) {
    EscapeUI(std::dynamic_pointer_cast<fw::UIComponent>(ui));
}

std::int32_t UIExtension::OpenUI(const std::shared_ptr<fw::UIComponent>& ui, const std::string& assetName,
                                 const std::string& groupName, const std::shared_ptr<UILuaData>& luaData) {
    if (IsNull(ui)) return -1;
    const std::string path = AssetUtility::GetUIPath(assetName);
    const std::int32_t serialId = ui->OpenUIForm(path, groupName, 0, false, Any(luaData));
    // The serial id exists once OpenUIForm has returned, so the start event comes after the
    // request, even where the form has opened during that call.
    if (auto events = ClientApp::Event.Lock())
        events->Fire(ui, fw::ReferencePool::Acquire<OpenUIFormStartEventArgs>()->Fill(serialId, path, Any(luaData)));
    return serialId;
}

void UIExtension::SafeCloseUIForm(const std::shared_ptr<fw::UIComponent>& ui, std::int32_t id) {
    if (IsNull(ui)) return;
    if (ui->HasUIForm(id) || ui->IsLoadingUIForm(id)) ui->CloseUIForm(id);
}

void UIExtension::CloseAllUI(const std::shared_ptr<fw::UIComponent>& ui) {
    if (IsNull(ui)) return;
    auto package = ui->GetUIGroup(kPackageGroup);
    for (const std::int32_t id : SerialIds(ui->GetAllLoadedUIForms())) {
        // Without a "Package" group no form is exempt.
        if (package && package->HasUIForm(id)) continue;
        SafeCloseUIForm(ui, id);
    }
}

void UIExtension::CloseGroupUI(const std::shared_ptr<fw::UIComponent>& ui, const std::string& groupName) {
    if (IsNull(ui)) return;
    auto group = ui->GetUIGroup(groupName);
    if (!group) return;
    for (const std::int32_t id : SerialIds(group->GetAllUIForms())) SafeCloseUIForm(ui, id);
}

void UIExtension::CloseGroupUIEx(const std::shared_ptr<fw::UIComponent>& ui, const std::string& groupName,
                                 std::span<const Any> keep) {
    if (IsNull(ui)) return;
    auto group = ui->GetUIGroup(groupName);
    if (!group) return;
    std::vector<std::string> kept;
    kept.reserve(keep.size());
    for (const Any& name : keep) kept.push_back(name.ToString());
    // Ids are gathered first and closed in a second pass for the reason given at SerialIds. Names
    // are compared whole, so keeping "Bag" does not keep "BagInfo".
    std::vector<std::int32_t> close;
    for (const auto& form : group->GetAllUIForms()) {
        if (IsNull(form)) continue;
        const std::string name = FileNameWithoutExtension(form->UIFormAssetName());
        if (std::find(kept.begin(), kept.end(), name) == kept.end()) close.push_back(form->SerialId());
    }
    for (const std::int32_t id : close) SafeCloseUIForm(ui, id);
}

// Forgets the ids without closing a form. One that is still open gets back into its stack the next
// time it opens.
void UIExtension::ClearLists() {
    s_UIGroupList.clear();
    s_BoxGroupList.clear();
    s_GuideGroupList.clear();
}

}  // namespace vornel::game
