#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Color.h"
#include "platform/core/Color32.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Rect.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace vornel::fuzz {

enum class ProbeMood : std::int32_t { Calm = 0, Angry = 7 };

// A component with a member of every kind content can set, so the readers' conversions and the builder's
// reference resolution are reachable from a template or scene.
class MemberProbe : public Component {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<MemberProbe>(); }

    int Level() const { return level_; }
    // A setter that refuses some values: content must get a ContentError for them.
    void SetLevel(int level) {
        if (level < 0) throw std::out_of_range("level must not be negative");
        level_ = level;
    }

    bool flag = false;
    std::int32_t count = 0;
    std::int64_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Bytes data;
    ProbeMood mood = ProbeMood::Calm;
    Vector2 size;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    Color32 tint32;
    Rect area;
    Any anything;
    std::shared_ptr<SceneObject> target;
    std::shared_ptr<Component> other;
    std::shared_ptr<Transform> anchor;

private:
    int level_ = 0;
};

inline void RegisterMemberProbe() {
    if (TypeRegistry::Instance().Find<MemberProbe>()) return;
    ReflectEnum<ProbeMood>("ProbeMood", {{"Calm", 0}, {"Angry", 7}});
    using P = MemberProbe;
    TypeBuilder<P>("MemberProbe")
        .Base<Component>()
        .Constructor<>()
        .Property("Level", &P::Level, &P::SetLevel)
        .Field("flag", &P::flag)
        .Field("count", &P::count)
        .Field("big", &P::big)
        .Field("speed", &P::speed)
        .Field("precise", &P::precise)
        .Field("label", &P::label)
        .Field("data", &P::data)
        .Field("mood", &P::mood)
        .Field("size", &P::size)
        .Field("offset", &P::offset)
        .Field("turn", &P::turn)
        .Field("tint", &P::tint)
        .Field("tint32", &P::tint32)
        .Field("area", &P::area)
        .Field("anything", &P::anything)
        .Field("target", &P::target)
        .Field("other", &P::other)
        .Field("anchor", &P::anchor);
}

// Messages content makes the runtime log are expected; they only slow a run down.
inline void SilenceEngineLog() {
    EngineLog::SetSink([](const std::string&, const std::string&, LogType) {});
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace vornel::fuzz
