/*
 * Describes the combat attributes to scripts as readable fields of one record.
 */
#include "platform/core/TypeBuilder.h"
#include "src/combat/PropertyData.h"

namespace vornel::game {

const TypeInfo* PropertyData::Type() const { return TypeRegistry::Instance().Find<PropertyData>(); }

void ReflectPropertyData() {
    using P = PropertyData;
    // AD hands scripts the SharedFloat object, not a number, so they go through that variable to
    // reach its value; the other fields are plain numbers.
    TypeBuilder<P>("PropertyData")
        .Constructor<>()
        .Field("AD", &P::AD)
        .Field("AP", &P::AP)
        .Field("PDF", &P::PDF)
        .Field("MDF", &P::MDF)
        .Field("HP", &P::HP)
        .Field("MP", &P::MP)
        .Field("CritRate", &P::CritRate)
        .Field("LCritRate", &P::LCritRate)
        .Field("TrueDamage", &P::TrueDamage)
        .Field("DodgeRate", &P::DodgeRate)
        .Field("HitRate", &P::HitRate)
        .Field("CDamage", &P::CDamage);
}

}  // namespace vornel::game
