#include "src/combat/BaseSkillResult.h"

#include "src/combat/AngerSkillResult.h"
#include "src/combat/BuffAddOrRemoveSkillResult.h"
#include "src/combat/DamageSkillResult.h"
#include "src/combat/StateSkillResult.h"

namespace vornel::game {

namespace {
// A record not owned by a shared pointer has no shared view of itself: none.
template <class T>
std::shared_ptr<T> View(const BaseSkillResult& r) {
    return std::dynamic_pointer_cast<T>(std::const_pointer_cast<Object>(r.weak_from_this().lock()));
}
}  // namespace

std::shared_ptr<DamageSkillResult> BaseSkillResult::asDamage() const { return View<DamageSkillResult>(*this); }
std::shared_ptr<AngerSkillResult> BaseSkillResult::asAnger() const { return View<AngerSkillResult>(*this); }
std::shared_ptr<StateSkillResult> BaseSkillResult::asState() const { return View<StateSkillResult>(*this); }
std::shared_ptr<BuffAddOrRemoveSkillResult> BaseSkillResult::asBuff() const {
    return View<BuffAddOrRemoveSkillResult>(*this);
}

}  // namespace vornel::game
