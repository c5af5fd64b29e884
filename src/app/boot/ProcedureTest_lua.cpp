/*
 * Registers ProcedureTest under ProcedureBase with a default constructor, so reflection can create
 * it; it adds no members.
 */
#include "platform/core/TypeBuilder.h"
#include "src/app/boot/ProcedureTest.h"

namespace vornel::game {

const TypeInfo* ProcedureTest::Type() const { return TypeRegistry::Instance().Find<ProcedureTest>(); }

void ReflectProcedureTest() { TypeBuilder<ProcedureTest>("ProcedureTest").Base<ProcedureBase>().Constructor<>(); }

}  // namespace vornel::game
