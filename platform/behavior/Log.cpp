/*
 * Writes one message per update, reading both variables at that moment, and never stays Running.
 */
#include "platform/behavior/Log.h"

#include "platform/engine/EngineLog.h"

namespace vornel::bt {

TaskStatus Log::OnUpdate() {
    if (logError.Value()) {
        EngineLog::LogError(text.Value());
    } else {
        EngineLog::Log(text.Value());
    }
    return TaskStatus::Success;
}

}  // namespace vornel::bt
