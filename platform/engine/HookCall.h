#pragma once

#include <exception>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/EngineLog.h"

namespace vornel {

// Calls a lifecycle hook with the component kept alive for the call; an exception escaping it is logged, so a
// faulty component cannot stop the others.
template <class F>
void CallHook(Component& component, F&& call) {
    auto keep = component.SharedAs<Component>();
    try {
        call(component);
    } catch (const std::exception& e) {
        EngineLog::LogException(e);
    } catch (...) {
        EngineLog::LogException("a component hook failed with an unknown error");
    }
}

}  // namespace vornel
