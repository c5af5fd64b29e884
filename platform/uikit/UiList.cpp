/*
 * Fills a component with pooled items and lines them up in a column or a row. Items enter through
 * GetFromPool and AddChildAt and leave through RemoveChild and ReturnToPool, so they can be
 * reused. SetNumItems drives both directions and then runs the renderer over the result. Layout is
 * redone when the children, the direction or a gap changes.
 */
#include "platform/uikit/UiList.h"

#include <algorithm>

#include "platform/core/Type.h"
#include "platform/uikit/PropertySet.h"
#include "platform/uikit/UiObjectPool.h"

namespace vornel::ui {

UiList::UiList(std::string name) : UiComponent(std::move(name)), pool_(std::make_shared<UiObjectPool>()) {}

UiList::~UiList() = default;

const TypeInfo* UiList::Type() const { return TypeRegistry::Instance().Find<UiList>(); }

// An empty address falls back to defaultItem_; the result can be null, which callers must check.
std::shared_ptr<UiObject> UiList::GetFromPool(const std::string& url) {
    return pool_->GetObject(url.empty() ? defaultItem_ : url);
}

void UiList::ReturnToPool(const std::shared_ptr<UiObject>& object) { pool_->ReturnObject(object); }

std::shared_ptr<UiObject> UiList::AddItemFromPool(const std::string& url) {
    return AddItemFromPoolAt(NumChildren(), url);
}

std::shared_ptr<UiObject> UiList::AddItemFromPoolAt(int index, const std::string& url) {
    if (IsDisposed()) return nullptr;
    auto item = GetFromPool(url);
    if (!item) return nullptr;
    return AddChildAt(item, index);
}

void UiList::RemoveChildToPool(const std::shared_ptr<UiObject>& child) {
    // Ignores null and children of another parent, so an object that is not in this list never
    // reaches its pool this way.
    if (!child || child->Parent().get() != this) return;
    RemoveChild(child);
    ReturnToPool(child);
}

void UiList::RemoveChildToPoolAt(int index) { RemoveChildToPool(GetChildAt(index)); }

void UiList::RemoveChildrenToPool(int beginIndex, int endIndex) {
    if (NumChildren() == 0) return;
    if (endIndex < 0 || endIndex >= NumChildren()) endIndex = NumChildren() - 1;
    beginIndex = std::max(beginIndex, 0);
    // Removes at beginIndex each time because later children move down. With five children and the
    // range 2 to 4, index 2 is removed three times, leaving children 0 and 1.
    for (int i = beginIndex; i <= endIndex && beginIndex < NumChildren(); ++i) RemoveChildToPoolAt(beginIndex);
}

void UiList::SetNumItems(int count) {
    count = std::max(count, 0);
    while (NumChildren() > count) RemoveChildToPoolAt(NumChildren() - 1);
    // Stops at the first item that cannot be made; without the break, an address that yields
    // nothing would loop forever.
    while (NumChildren() < count)
        if (!AddItemFromPool()) break;
    if (!itemRenderer_) return;
    // A copy: the renderer may change the list.
    auto renderer = itemRenderer_;
    const auto items = Children();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) renderer(i, items[static_cast<std::size_t>(i)]);
}

void UiList::SetLayout(ListLayoutType layout) {
    layout_ = layout;
    LayOut();
}

void UiList::SetLineGap(int gap) {
    lineGap_ = gap;
    LayOut();
}

void UiList::SetColumnGap(int gap) {
    columnGap_ = gap;
    LayOut();
}

// Each item starts where the previous one ended plus the gap: in a column, heights 20 and 30 with
// a line gap of 5 give y positions 0 and 25. The other coordinate is set to 0, so positions set by
// hand do not last.
void UiList::LayOut() {
    float at = 0;
    for (const auto& c : Children()) {
        if (layout_ == ListLayoutType::SingleColumn) {
            c->SetPosition(0, at);
            at += c->Height() + static_cast<float>(lineGap_);
        } else {
            c->SetPosition(at, 0);
            at += c->Width() + static_cast<float>(columnGap_);
        }
    }
}

void UiList::HandleChildrenChanged() { LayOut(); }

UiEventListener& UiList::OnClickItem() { return *OnClickItemPtr(); }

// Made on first use, since SharedAs needs the list to be held by a shared pointer already, which
// is not so in the constructor.
std::shared_ptr<UiEventListener> UiList::OnClickItemPtr() {
    if (!onClickItem_) onClickItem_ = std::make_shared<UiEventListener>("onClickItem", SharedAs<UiObject>());
    return onClickItem_;
}

void UiList::RemoveEventListeners() {
    UiComponent::RemoveEventListeners();
    if (onClickItem_) onClickItem_->Clear();
}

void UiList::Dispose() {
    if (IsDisposed()) return;
    pool_->Clear();
    // Releases whatever the renderer captured, which could include the list itself and keep it
    // alive.
    itemRenderer_ = nullptr;
    UiComponent::Dispose();
}

void UiList::ApplyProperties(const PropertySet& props) {
    UiComponent::ApplyProperties(props);
    if (props.Has("defaultItem")) defaultItem_ = props.GetString("defaultItem");
    if (props.Has("layout")) layout_ = props.GetEnum("layout", ListLayoutType::SingleColumn);
    if (props.Has("lineGap")) lineGap_ = props.GetInt("lineGap");
    if (props.Has("columnGap")) columnGap_ = props.GetInt("columnGap");
    // Comes after defaultItem, so that new items are made from the new address. The layout fields
    // are written directly to leave the final arranging to the one LayOut call below.
    if (props.Has("items")) SetNumItems(props.GetInt("items"));
    LayOut();
}

}  // namespace vornel::ui
