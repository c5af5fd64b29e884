#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace vornel::bt {

class BehaviorComponent;

// The tree scheduler: ticks every running tree once per frame (in its Update), in the order the trees were
// enabled. Enabling a tree adds it, stopping it removes it; a paused tree keeps its place and is skipped.
// Trees enabled during a tick are first ticked in the next frame; trees stopped or destroyed during a
// tick are not ticked afterwards. An exception escaping one tree is logged and the others still tick.
class BehaviorManager final : public Component {
public:
    // The manager of the running engine, made on first use on an object "BehaviorManager" that survives
    // scene changes. Null while the engine shuts down.
    static std::shared_ptr<BehaviorManager> Instance();
    // The existing manager, or null.
    static std::shared_ptr<BehaviorManager> Current();
    const TypeInfo* Type() const override;

    // The trees it runs (running and paused), in enabling order.
    std::vector<std::shared_ptr<BehaviorComponent>> Trees() const;
    std::size_t TreeCount() const;

    // One tick of every running tree.
    void Tick();
    void Update() override { Tick(); }

private:
    friend class BehaviorComponent;
    struct Entry {
        std::weak_ptr<BehaviorComponent> tree;
        BehaviorComponent* raw = nullptr;
    };

    void Add(BehaviorComponent& tree);
    void Remove(BehaviorComponent& tree);
    void Compact();

    std::vector<Entry> entries_;
    bool ticking_ = false;
    bool holes_ = false;
};

}  // namespace vornel::bt
