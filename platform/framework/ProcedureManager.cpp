/*
 * Runs the procedure state machine over a list searched by dynamic type or reflected name.
 * AddProcedure fills the list, StartProcedure enters the first procedure, and
 * ProcedureBase::ChangeState arrives at ChangeFrom, which leaves the old procedure and enters the
 * new one. Hooks run on the caller's stack and may call back into the manager, so local shared
 * pointers keep a procedure alive through its hook.
 */
#include "platform/framework/ProcedureManager.h"

#include "platform/core/Type.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/FrameworkLog.h"

namespace vornel::fw {

namespace {

// Clears the leaving flag however OnLeave ends.
class LeavingScope {
public:
    explicit LeavingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~LeavingScope() { flag_ = false; }
    LeavingScope(const LeavingScope&) = delete;
    LeavingScope& operator=(const LeavingScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

ProcedureManager::~ProcedureManager() {
    // Procedures can outlive the manager through other shared pointers, so their back pointers are
    // cut. No hooks run here; OnLeave and OnDestroy come from Shutdown.
    for (auto& p : procedures_) p->owner_ = nullptr;
}

void ProcedureManager::AddProcedure(std::shared_ptr<ProcedureBase> procedure) {
    if (!procedure) throw FrameworkException("Procedure is invalid.");
    if (procedure->owner_) throw FrameworkException("Procedure is already registered with a procedure manager.");
    const ProcedureBase& p = *procedure;
    std::type_index type(typeid(p));
    if (GetProcedure(type)) throw FrameworkException("Procedure '" + NameOf(type) + "' is already registered.");
    // Owner and list entry are set before OnInit, so the hook can already use Owner() and find
    // itself there.
    procedure->owner_ = this;
    procedures_.push_back(procedure);
    procedure->OnInit();
}

std::shared_ptr<ProcedureBase> ProcedureManager::GetProcedure(std::type_index type) const {
    for (const auto& p : procedures_) {
        const ProcedureBase& ref = *p;
        if (std::type_index(typeid(ref)) == type) return p;
    }
    return nullptr;
}

std::shared_ptr<ProcedureBase> ProcedureManager::GetProcedure(const std::string& typeName) const {
    for (const auto& p : procedures_)
        if (const TypeInfo* t = p->Type(); t && t->Name() == typeName) return p;
    return nullptr;
}

void ProcedureManager::StartProcedure(std::type_index type) {
    if (current_) throw FrameworkException("Procedure manager is running already.");
    auto next = GetProcedure(type);
    if (!next) throw FrameworkException("Procedure '" + NameOf(type) + "' is not registered.");
    Enter(std::move(next));
}

void ProcedureManager::StartProcedure(const std::string& typeName) {
    if (current_) throw FrameworkException("Procedure manager is running already.");
    auto next = GetProcedure(typeName);
    if (!next) throw FrameworkException("Procedure '" + typeName + "' is not registered.");
    Enter(std::move(next));
}

void ProcedureManager::Update(float elapseSeconds, float realElapseSeconds) {
    // The copy keeps the procedure alive if OnUpdate changes state or shuts the manager down.
    if (auto current = current_) current->OnUpdate(elapseSeconds, realElapseSeconds);
}

void ProcedureManager::Shutdown() {
    if (current_) LeaveCurrent(true);
    // The list is moved out first, so an OnDestroy hook that looks up procedures finds none, and a
    // repeated Shutdown has nothing to destroy. The owner stays set until the hook has returned.
    auto procedures = std::move(procedures_);
    procedures_.clear();
    for (auto& p : procedures) {
        p->OnDestroy();
        p->owner_ = nullptr;
    }
}

void ProcedureManager::ChangeFrom(const ProcedureBase& requester, std::type_index type) {
    if (current_.get() != &requester) {
        FrameworkLog::Warning("Only the current procedure can change state.");
        return;
    }
    if (leaving_) {
        FrameworkLog::Warning("A procedure can not change state while it leaves.");
        return;
    }
    // Looked up before leaving, so an unregistered type throws while the current procedure is
    // still in place.
    auto next = GetProcedure(type);
    if (!next) throw FrameworkException("Procedure '" + NameOf(type) + "' is not registered.");
    LeaveCurrent(false);
    Enter(std::move(next));
}

void ProcedureManager::Enter(std::shared_ptr<ProcedureBase> next) {
    // Current before OnEnter: a procedure whose enter hook fails stays current.
    current_ = std::move(next);
    // OnEnter may change state at once and replace current_, so the call goes through a second
    // pointer.
    auto entered = current_;
    entered->OnEnter();
}

void ProcedureManager::LeaveCurrent(bool isShutdown) {
    auto leaving = current_;
    {
        // While the flag is set, ChangeFrom turns requests away, which stops OnLeave from starting
        // a second change. If OnLeave throws, the flag is cleared but the procedure stays current.
        LeavingScope scope(leaving_);
        leaving->OnLeave(isShutdown);
    }
    current_ = nullptr;
}

std::string ProcedureManager::NameOf(std::type_index type) {
    // Types without a reflection entry fall back to the compiler's own name for them.
    if (const TypeInfo* t = TypeRegistry::Instance().Find(type)) return t->Name();
    return type.name();
}

}  // namespace vornel::fw
