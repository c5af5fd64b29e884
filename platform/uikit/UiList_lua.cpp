/*
 * Describes the list class for reflection. Plain members go through the builder; methods with
 * default arguments are added afterwards as one overload per argument count, all on the same type
 * info. Writing numItems is more than a store: it adds or returns items and then runs the
 * renderer, so itemRenderer and defaultItem should be set first.
 */
#include <functional>

#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/Handler.h"
#include "platform/uikit/UiList.h"
#include "platform/uikit/UiObjectPool.h"

namespace vornel::ui {

// AddItemFromPoolAt stays C++ only: the game's toolkit helpers give scripts AddItemFromPoolAt(index).
void ReflectUiList() {
    using L = UiList;
    using Obj = std::shared_ptr<UiObject>;
    auto b = TypeBuilder<L>("UiList");
    b.Base<UiComponent>()
        .Constructor<>()
        .Constructor<std::string>()
        .Property("defaultItem", &L::DefaultItem, &L::SetDefaultItem)
        .Property("itemPool", &L::ItemPool)
        .Property("numItems", &L::NumItems, &L::SetNumItems)
        .Property("layout", &L::Layout, &L::SetLayout)
        .Property("lineGap", &L::LineGap, &L::SetLineGap)
        .Property("columnGap", &L::ColumnGap, &L::SetColumnGap)
        .Property("itemRenderer", &L::GetItemRenderer, &L::SetItemRenderer)
        .Method("ReturnToPool", &L::ReturnToPool)
        .Method("RemoveChildToPool", &L::RemoveChildToPool)
        .Method("RemoveChildToPoolAt", &L::RemoveChildToPoolAt);
    TypeInfo& info = b.Info();
    // A member pointer does not carry default arguments, so the call without an address needs its
    // own lambda, where the C++ default applies.
    reflection::Method<L, Obj>(info, "GetFromPool", [](L& l) { return l.GetFromPool(); });
    reflection::Method<L, Obj, std::string>(info, "GetFromPool",
                                            [](L& l, const std::string& u) { return l.GetFromPool(u); });
    reflection::Method<L, Obj>(info, "AddItemFromPool", [](L& l) { return l.AddItemFromPool(); });
    reflection::Method<L, Obj, std::string>(info, "AddItemFromPool",
                                            [](L& l, const std::string& u) { return l.AddItemFromPool(u); });
    // With no arguments the defaults 0 and -1 apply, which return all children to the pool.
    reflection::Method<L, void>(info, "RemoveChildrenToPool", [](L& l) { l.RemoveChildrenToPool(); });
    reflection::Method<L, void, int, int>(info, "RemoveChildrenToPool",
                                          [](L& l, int b, int e) { l.RemoveChildrenToPool(b, e); });
    // Reading this creates the listener on first access, and the shared pointer lets the reader
    // hold it independently of the list.
    reflection::ReadOnly<L, std::shared_ptr<UiEventListener>>(info, "onClickItem",
                                                              [](L& l) { return l.OnClickItemPtr(); });
}

}  // namespace vornel::ui
