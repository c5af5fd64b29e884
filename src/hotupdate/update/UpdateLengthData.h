#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Object.h"

namespace vornel::game {

// One file of a running resource download: its name as the resource manager reports it and the bytes of it
// counted so far.
class UpdateLengthData final : public Object {
public:
    UpdateLengthData() = default;
    explicit UpdateLengthData(std::string name) : m_Name(std::move(name)) {}
    const TypeInfo* Type() const override;

    std::string Name() const { return m_Name; }

    std::int64_t Length = 0;

private:
    std::string m_Name;
};

}  // namespace vornel::game
