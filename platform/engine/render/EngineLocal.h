#pragma once

#include <memory>

#include "platform/engine/Engine.h"

namespace vornel {

// State that belongs to one engine run (registries of renderers, cameras, lights; the render-texture pool; the
// collision world): made for the running engine on first use and dropped when that engine is destroyed, after
// its scenes. Without an engine one process-wide instance serves. Keep instances alive for the whole process
// (a function-local static made with new).
template <class T>
class EngineLocal {
public:
    T& Get() {
        Engine* engine = Engine::Current();
        if (!engine) {
            if (!fallback_) fallback_ = std::make_unique<T>();
            return *fallback_;
        }
        if (engine != engine_ || !value_) {
            value_ = std::make_unique<T>();
            engine_ = engine;
            engine->AddFrameHook({}, [this] { Drop(); });
        }
        return *value_;
    }

    // The running engine's instance when it has been made; null otherwise.
    T* Peek() {
        Engine* engine = Engine::Current();
        if (!engine) return fallback_.get();
        return engine == engine_ ? value_.get() : nullptr;
    }

private:
    void Drop() {
        // Moved out first: the destructor may look itself up again.
        auto old = std::move(value_);
        engine_ = nullptr;
        old.reset();
    }

    Engine* engine_ = nullptr;
    std::unique_ptr<T> value_;
    std::unique_ptr<T> fallback_;
};

}  // namespace vornel
