#include "platform/core/TypeBuilder.h"
#include "src/ui/UIExtension.h"

namespace vornel::game {

void ReflectUIExtension() { TypeBuilder<UIExtension>("UIExtension").Extension("EscapeUI", &UIExtension::EscapeUI); }

}  // namespace vornel::game
