#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiEnums.h"

namespace vornel::ui {

class UiObjectPool;

// A component whose children are items made from package items, laid out one after another (a column or a row,
// with gaps). Items come from and go back to the list's item pool; an empty address means `defaultItem`. Setting
// `numItems` adds or returns items until there are that many, then calls the item renderer (when set) with each
// item's index and the item. A click whose way up reaches the list through an item, without meeting click
// listeners first, calls the list's onClickItem listeners with the item as data.
class UiList : public UiComponent {
public:
    using ItemRenderer = std::function<void(int index, const std::shared_ptr<UiObject>& item)>;

    explicit UiList(std::string name = {});
    ~UiList() override;
    const TypeInfo* Type() const override;

    const std::string& DefaultItem() const { return defaultItem_; }
    void SetDefaultItem(const std::string& url) { defaultItem_ = url; }
    std::shared_ptr<UiObjectPool> ItemPool() const { return pool_; }

    std::shared_ptr<UiObject> GetFromPool(const std::string& url = {});
    void ReturnToPool(const std::shared_ptr<UiObject>& object);
    // An item from the pool added last; none (with a warning) when the address names no item.
    std::shared_ptr<UiObject> AddItemFromPool(const std::string& url = {});
    std::shared_ptr<UiObject> AddItemFromPoolAt(int index, const std::string& url = {});
    void RemoveChildToPool(const std::shared_ptr<UiObject>& child);
    void RemoveChildToPoolAt(int index);
    // Returns the children from `beginIndex` to `endIndex` inclusive (below 0 or past the last: the last) to the pool.
    void RemoveChildrenToPool(int beginIndex = 0, int endIndex = -1);

    int NumItems() const { return NumChildren(); }
    void SetNumItems(int count);
    const ItemRenderer& GetItemRenderer() const { return itemRenderer_; }
    void SetItemRenderer(ItemRenderer renderer) { itemRenderer_ = std::move(renderer); }

    ListLayoutType Layout() const { return layout_; }
    void SetLayout(ListLayoutType layout);
    int LineGap() const { return lineGap_; }
    void SetLineGap(int gap);
    int ColumnGap() const { return columnGap_; }
    void SetColumnGap(int gap);

    UiEventListener& OnClickItem();
    std::shared_ptr<UiEventListener> OnClickItemPtr();

    void RemoveEventListeners() override;
    void Dispose() override;

protected:
    void ApplyProperties(const PropertySet& props) override;
    void HandleChildrenChanged() override;

private:
    void LayOut();

    std::string defaultItem_;
    std::shared_ptr<UiObjectPool> pool_;
    ItemRenderer itemRenderer_;
    ListLayoutType layout_ = ListLayoutType::SingleColumn;
    int lineGap_ = 0;
    int columnGap_ = 0;
    std::shared_ptr<UiEventListener> onClickItem_;
};

}  // namespace vornel::ui
