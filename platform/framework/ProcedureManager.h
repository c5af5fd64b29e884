#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/framework/ProcedureBase.h"

namespace vornel::fw {

// The procedure state machine: registered procedures by type, exactly one current at a time.
// A change requested from a procedure hook takes effect at once: the old procedure leaves and
// the new one enters before the request returns.
class ProcedureManager {
public:
    ProcedureManager() = default;
    ProcedureManager(const ProcedureManager&) = delete;
    ProcedureManager& operator=(const ProcedureManager&) = delete;
    ~ProcedureManager();

    // Registers the procedure under its dynamic type and calls its OnInit. Throws
    // FrameworkException for null, a procedure owned elsewhere, or a type already registered.
    void AddProcedure(std::shared_ptr<ProcedureBase> procedure);

    template <class T>
    bool HasProcedure() const {
        return GetProcedure(typeid(T)) != nullptr;
    }
    bool HasProcedure(std::type_index type) const { return GetProcedure(type) != nullptr; }

    template <class T>
    std::shared_ptr<T> GetProcedure() const {
        return std::static_pointer_cast<T>(GetProcedure(typeid(T)));
    }
    std::shared_ptr<ProcedureBase> GetProcedure(std::type_index type) const;
    // By reflected type name.
    std::shared_ptr<ProcedureBase> GetProcedure(const std::string& typeName) const;
    int ProcedureCount() const { return static_cast<int>(procedures_.size()); }

    // Enters the first procedure. Throws FrameworkException when one is current already or the
    // type is not registered.
    template <class T>
    void StartProcedure() {
        StartProcedure(typeid(T));
    }
    void StartProcedure(std::type_index type);
    void StartProcedure(const std::string& typeName);

    std::shared_ptr<ProcedureBase> CurrentProcedure() const { return current_; }
    bool IsRunning() const { return current_ != nullptr; }

    void Update(float elapseSeconds, float realElapseSeconds);

    // Leaves the current procedure (isShutdown true), destroys every procedure in registration
    // order and forgets them.
    void Shutdown();

private:
    friend class ProcedureBase;
    void ChangeFrom(const ProcedureBase& requester, std::type_index type);
    void Enter(std::shared_ptr<ProcedureBase> next);
    void LeaveCurrent(bool isShutdown);
    static std::string NameOf(std::type_index type);

    std::vector<std::shared_ptr<ProcedureBase>> procedures_;
    std::shared_ptr<ProcedureBase> current_;
    bool leaving_ = false;
};

}  // namespace vornel::fw
