#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/ProcedureManager.h"

namespace vornel::fw {

// The procedure state machine as a component. Procedures come from code (AddProcedure) or, as
// scene data, from reflected type names (AvailableProcedureTypeNames, made at Start). The
// entrance procedure is entered at the component's first Update, when every component of the
// scene has started; from the next frame on the current procedure's OnUpdate runs every frame
// with the engine's scaled and unscaled frame time.
class ProcedureComponent : public FrameworkComponent {
public:
    const TypeInfo* Type() const override;

    // Reflected type names separated by commas, spaces or line breaks; each type needs a
    // constructor without arguments.
    const std::string& AvailableProcedureTypeNames() const { return availableNames_; }
    void SetAvailableProcedureTypeNames(const std::string& names) { availableNames_ = names; }
    const std::string& EntranceProcedureTypeName() const { return entranceName_; }
    void SetEntranceProcedureTypeName(const std::string& name) { entranceName_ = name; }
    template <class T>
    void SetEntranceProcedure() {
        entranceType_ = std::type_index(typeid(T));
    }

    void AddProcedure(std::shared_ptr<ProcedureBase> procedure) { manager_.AddProcedure(std::move(procedure)); }
    template <class T>
    bool HasProcedure() const {
        return manager_.HasProcedure<T>();
    }
    template <class T>
    std::shared_ptr<T> GetProcedure() const {
        return manager_.GetProcedure<T>();
    }
    std::shared_ptr<ProcedureBase> GetProcedure(const std::string& typeName) const {
        return manager_.GetProcedure(typeName);
    }
    template <class T>
    void StartProcedure() {
        manager_.StartProcedure<T>();
    }
    void StartProcedure(std::type_index type) { manager_.StartProcedure(type); }
    void StartProcedure(const std::string& typeName) { manager_.StartProcedure(typeName); }
    std::shared_ptr<ProcedureBase> CurrentProcedure() const { return manager_.CurrentProcedure(); }

    ProcedureManager& Manager() { return manager_; }

    void Start() override;
    void Update() override;
    void OnShutdown(ShutdownType shutdownType) override;
    void OnDestroy() override;

private:
    void CreateNamedProcedures();
    void EnterEntrance();

    ProcedureManager manager_;
    std::string availableNames_;
    std::string entranceName_;
    std::optional<std::type_index> entranceType_;
    bool entranceDue_ = false;
};

}  // namespace vornel::fw
