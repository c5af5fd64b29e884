#pragma once

#include <typeindex>
#include <typeinfo>

#include "platform/core/Object.h"

namespace vornel::fw {

class ProcedureManager;

// One state of the procedure state machine. The manager calls OnInit when the procedure is
// added, OnEnter / OnUpdate / OnLeave while it is current, and OnDestroy when it shuts down.
class ProcedureBase : public Object {
public:
    virtual void OnInit() {}
    virtual void OnEnter() {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    // isShutdown is true when the manager shuts down rather than changing procedure.
    virtual void OnLeave(bool /*isShutdown*/) {}
    virtual void OnDestroy() {}

    // The manager this procedure was added to; null before and after.
    ProcedureManager* Owner() const { return owner_; }
    bool IsCurrent() const;

    const TypeInfo* Type() const override;

protected:
    // Leaves this procedure and enters the registered procedure of type T, right away. Only the
    // current procedure may change; a request from one that is not current is ignored with a warning.
    template <class T>
    void ChangeState() {
        ChangeState(typeid(T));
    }
    void ChangeState(std::type_index procedureType);

private:
    friend class ProcedureManager;
    ProcedureManager* owner_ = nullptr;
};

}  // namespace vornel::fw
