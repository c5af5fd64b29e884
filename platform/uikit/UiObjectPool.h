#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace vornel::ui {

class UiObject;

// Objects made from package items, kept for reuse by item address. GetObject hands out a kept object of that item
// (the one returned last first) or makes a new one; ReturnObject keeps an object for the item it was made from
// (objects made by code are not kept).
class UiObjectPool : public Object {
public:
    UiObjectPool() = default;
    ~UiObjectPool() override;
    const TypeInfo* Type() const override;

    // None, with a warning, when the address names no item.
    std::shared_ptr<UiObject> GetObject(const std::string& url);
    // Removes the object from its parent and keeps it; false when it cannot be kept (made by code, disposed).
    bool ReturnObject(const std::shared_ptr<UiObject>& object);
    // Objects kept now.
    int Count() const;
    // Disposes every kept object.
    void Clear();

private:
    std::map<std::string, std::vector<std::shared_ptr<UiObject>>> pool_;
};

}  // namespace vornel::ui
