#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Object.h"

namespace vornel::ui {
class UiPackage;
}

namespace vornel::game {

// A registered UI package and how many holders share it.
class RefPackage : public Object {
public:
    RefPackage() = default;
    RefPackage(std::shared_ptr<ui::UiPackage> package, std::int32_t refcount)
        : package(std::move(package)), refcount(refcount) {}
    const TypeInfo* Type() const override;

    std::shared_ptr<ui::UiPackage> package;
    std::int32_t refcount = 1;
};

}  // namespace vornel::game
