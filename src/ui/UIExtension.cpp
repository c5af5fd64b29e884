#include "src/ui/UIExtension.h"

namespace vornel::game {

namespace {
int escapeCount = 0;
}

void UIExtension::EscapeUI(const std::shared_ptr<fw::FrameworkComponent>& /*ui*/) { ++escapeCount; }

int UIExtension::EscapeCount() { return escapeCount; }

}  // namespace vornel::game
