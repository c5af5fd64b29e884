#pragma once

namespace vornel::fw {

// A record the reference pool can hand out again: Clear() resets it to its just-made state.
class IReference {
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;
};

}  // namespace vornel::fw
