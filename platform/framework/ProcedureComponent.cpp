/*
 * Drives a ProcedureManager from the component's life cycle. Start creates the procedures named in
 * scene data and notes whether an entrance is configured. The first Update enters it, and later
 * ones pass frame times to the manager. OnShutdown and OnDestroy both shut the manager down.
 */
#include "platform/framework/ProcedureComponent.h"

#include "platform/core/Type.h"
#include "platform/engine/Time.h"
#include "platform/framework/FrameworkLog.h"

namespace vornel::fw {

namespace {

// A run of separators yields no empty names: "A, B" pushes A at the comma, nothing at the space,
// and B after the loop.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::string current;
    for (char c : text) {
        if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!current.empty()) names.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before reuse.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) names.push_back(std::move(current));
    return names;
}

// Uses the type's first constructor without parameters; an unknown name or a type lacking one
// gives null.
std::shared_ptr<ProcedureBase> MakeProcedure(const std::string& name) {
    const TypeInfo* type = TypeRegistry::Instance().Find(name);
    if (!type) return nullptr;
    for (const auto& ctor : type->Constructors())
        if (ctor.params.empty()) return ctor.create({}).As<ProcedureBase>();
    return nullptr;
}

}  // namespace

const TypeInfo* ProcedureComponent::Type() const { return TypeRegistry::Instance().Find<ProcedureComponent>(); }

void ProcedureComponent::Start() {
    CreateNamedProcedures();
    entranceDue_ = entranceType_.has_value() || !entranceName_.empty();
}

void ProcedureComponent::Update() {
    if (entranceDue_) {
        // Reset before entering, so an entrance that throws is not tried again next frame.
        entranceDue_ = false;
        EnterEntrance();
        return;
    }
    manager_.Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void ProcedureComponent::OnShutdown(ShutdownType) {
    entranceDue_ = false;
    manager_.Shutdown();
}

void ProcedureComponent::OnDestroy() {
    // After OnShutdown this finds no current procedure and an empty list, so hooks do not run
    // twice.
    manager_.Shutdown();
    FrameworkComponent::OnDestroy();
}

void ProcedureComponent::CreateNamedProcedures() {
    for (const auto& name : SplitNames(availableNames_)) {
        // Skips names added from code or listed twice, which AddProcedure would reject with an
        // exception.
        if (manager_.GetProcedure(name)) continue;
        auto procedure = MakeProcedure(name);
        if (!procedure) {
            FrameworkLog::Error("Procedure type '" + name + "' is not a reflected procedure with a default constructor.");
            continue;
        }
        manager_.AddProcedure(std::move(procedure));
    }
}

void ProcedureComponent::EnterEntrance() {
    if (manager_.IsRunning()) return;  // started from code already
    // A type set from code takes precedence over the name from scene data.
    if (entranceType_) {
        manager_.StartProcedure(*entranceType_);
        return;
    }
    manager_.StartProcedure(entranceName_);
}

}  // namespace vornel::fw
