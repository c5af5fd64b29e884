/*
 * Describes UiController to the reflection system for scripts. Property writes go through the C++
 * setters, so the range check, the parent update and the listener calls apply to scripts as well.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiController.h"

namespace vornel::ui {

void ReflectUiController() {
    using C = UiController;
    auto b = TypeBuilder<C>("UiController");
    // Properties without a setter, such as parent and pageCount, change only through other calls.
    b.Constructor<>()
        .Constructor<std::string>()
        .Property("name", &C::Name, &C::SetName)
        .Property("parent", &C::Parent)
        .Property("selectedIndex", &C::SelectedIndex, &C::SetSelectedIndex)
        .Property("selectedPage", &C::SelectedPage, &C::SetSelectedPage)
        .Property("previousIndex", &C::PreviousIndex)
        .Property("previousPage", &C::PreviousPage)
        .Property("pageCount", &C::PageCount)
        .Method("AddPage", &C::AddPage)
        .Method("GetPageName", &C::GetPageName)
        .Method("GetPageIndex", &C::GetPageIndex)
        .Method("HasPage", &C::HasPage)
        .Method("ClearPages", &C::ClearPages);
    // Reading onChanged creates the list if needed, so a script can add a listener straight away.
    reflection::ReadOnly<C, std::shared_ptr<UiEventListener>>(b.Info(), "onChanged",
                                                              [](C& c) { return c.OnChangedPtr(); });
}

}  // namespace vornel::ui
