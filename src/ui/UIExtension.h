#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Any.h"

namespace vornel::fw {
class FrameworkComponent;
class UIComponent;
}  // namespace vornel::fw

namespace vornel::game {

class UILuaData;

// The UI stack and the operations scripts use on the UI manager (the registry's UI entry; Lua calls them as its
// methods).
//
// Stacks: the serial ids of the open forms of the groups "UI", "Box" and "Guide", in order of last opening (the
// last is the top; an id is in a stack at most once). A form pushes itself when it opens and pops itself when it
// closes (UILogic). Escape goes to the top of "Box", else of "UI"; while any "Guide" form is up escape does
// nothing. Forms of every other group are never stacked, so never escaped. A form the UI manager dropped without
// a close leaves its id behind; escape removes such a stale id the first time it reaches the top.
//
// Main thread only.
class UIExtension {
public:
    static constexpr const char* kUIGroup = "UI";
    static constexpr const char* kBoxGroup = "Box";
    static constexpr const char* kGuideGroup = "Guide";
    static constexpr const char* kPackageGroup = "Package";

    static std::vector<std::int32_t> s_UIGroupList;
    static std::vector<std::int32_t> s_BoxGroupList;
    static std::vector<std::int32_t> s_GuideGroupList;

    // Moves the id to the top of its group's stack; other groups do nothing.
    static void AddUIToList(std::int32_t id, const std::string& groupName);
    // Removes the id from the first stack that holds it ("Guide", "Box", then "UI").
    static void DelUIFromList(std::int32_t id);
    // The id escape goes to; -1 when there is none or a "Guide" form is up.
    static std::int32_t GetTopUIFromList();

    // Hands the escape key to the top form (its OnEscape); a stale top id is removed instead.
    static void EscapeUI(const std::shared_ptr<fw::UIComponent>& ui);
    // Opens the form of asset name (a name below the UI folder, AssetUtility.GetUIPath) into the group with the
    // request as user data, and fires OpenUIFormStartEventArgs. Returns the serial id at once, also when the form
    // loads in a later frame; -1 without a UI manager.
    static std::int32_t OpenUI(const std::shared_ptr<fw::UIComponent>& ui, const std::string& assetName,
                               const std::string& groupName, const std::shared_ptr<UILuaData>& luaData);
    // Closes the form only when the UI manager has it open or is loading it.
    static void SafeCloseUIForm(const std::shared_ptr<fw::UIComponent>& ui, std::int32_t id);
    // Closes every open form except those of the group "Package"; loading forms are left alone.
    static void CloseAllUI(const std::shared_ptr<fw::UIComponent>& ui);
    // Closes every open form of the group; an unknown group does nothing.
    static void CloseGroupUI(const std::shared_ptr<fw::UIComponent>& ui, const std::string& groupName);
    // Closes every open form of the group whose asset's file name (without extension) is none of the kept names
    // (compared with their text form).
    static void CloseGroupUIEx(const std::shared_ptr<fw::UIComponent>& ui, const std::string& groupName,
                               std::span<const Any> keep);

    // Empties the stacks (tests and a second run in one process).
    static void ClearLists();
    // The escape handler the application entry calls (ClientApp::SetEscapeHandler).
    static void EscapeFromApp(const std::shared_ptr<fw::FrameworkComponent>& ui);
};

}  // namespace vornel::game
