#pragma once

#include "platform/core/Object.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/IReference.h"

namespace vornel::fw {

// Base of every event record. A record kind gives its id from its type:
//   static int EventId() { return EventIdOf<MyEventArgs>(); }
//   int Id() const override { return EventId(); }
// Records come from the reference pool and go back to it after dispatch (Clear is called then).
class GameEventArgs : public Object, public IReference {
public:
    virtual int Id() const = 0;
    const TypeInfo* Type() const override;
};

}  // namespace vornel::fw
