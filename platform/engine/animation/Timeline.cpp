/*
 * Turns timeline JSON into a tree of tracks, clips and clip assets, and works out the timeline's
 * length and outputs. FromAny sends a text asset through the shared cache to Parse, which descends
 * through ReadTrack, ReadClip and ReadClipAsset. Clip asset fields are set through reflection,
 * with ReadValue converting each JSON value to the kind the member declares. A path such as
 * tracks[0].clips[2].asset grows on the way down so that errors name the exact spot. The readers
 * count on Fail not returning: the code after a check uses the value without testing it again.
 */
#include "platform/engine/animation/Timeline.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Type.h"
#include "platform/engine/animation/TimelineClipAsset.h"
#include "platform/engine/animation/TimelineClipBehaviour.h"
#include "platform/engine/render/ParsedAssetCache.h"
#include "platform/engine/render/RenderContent.h"

namespace vornel {
namespace {

using render_content::Fail;
using render_content::Str;
using Json = rapidjson::Value;

ParsedAssetCache<Timeline>& Cache() {
    // Made on first use and never deleted, so no destructor runs for it at program exit.
    static auto* cache = new ParsedAssetCache<Timeline>;
    return *cache;
}

// The parameter kinds that an array of numbers may fill. Enums are left out, although ReadValue
// accepts integers for them.
bool Numeric(ValueType k) {
    return k == ValueType::Int32 || k == ValueType::Int64 || k == ValueType::Float || k == ValueType::Double;
}

// Declared early because ReadPlain and ReadValue call each other: a member of a plain value can be
// a plain value itself.
Any ReadValue(const ParamInfo& kind, const Json& v, const std::string& source, const std::string& where);

// A plain value (vector, colour, ...) from an array of numbers for one of its constructors or an object of members.
Any ReadPlain(const TypeInfo& type, const Json& v, const std::string& source, const std::string& where) {
    if (v.IsArray()) {
        // Takes the first constructor that has as many parameters as the array has elements, all
        // of them numeric; [1, 2, 3] needs three. An empty array matches a constructor without
        // parameters. The choice is final: 0.5 for an Int32 parameter fails even if a later
        // constructor takes floats.
        for (const auto& c : type.Constructors()) {
            if (c.params.size() != v.Size() ||
                !std::all_of(c.params.begin(), c.params.end(), [](const ParamInfo& p) { return Numeric(p.kind); }))
                continue;
            std::vector<Any> args;
            for (rapidjson::SizeType i = 0; i < v.Size(); ++i)
                args.push_back(ReadValue(c.params[i], v[i], source, where));
            return c.create(args);
        }
        Fail(source, where + ": " + type.Name() + " is not made from " + std::to_string(v.Size()) + " numbers");
    }
    if (!v.IsObject()) Fail(source, where + ": expects an array of numbers or an object of members");
    for (const auto& c : type.Constructors()) {
        if (!c.params.empty()) continue;
        Any box = c.create({});
        // Setters work on an untyped pointer to the object, so the members are written straight
        // into the value boxed just above. Members that the JSON does not name keep what the
        // constructor gave them.
        void* data = const_cast<void*>(box.Boxed()->Data());
        for (const auto& m : v.GetObject()) {
            // Static members and members without a setter are reported in the same way as unknown
            // ones.
            const PropertyInfo* p = type.FindProperty(Str(m.name));
            if (!p || p->isStatic || !p->set)
                Fail(source, where + ": " + type.Name() + " has no member \"" + Str(m.name) + "\"");
            p->set(data, ReadValue(p->value, m.value, source, where + "." + Str(m.name)));
        }
        return box;
    }
    Fail(source, where + ": " + type.Name() + " has no constructor without arguments");
}

Any ReadValue(const ParamInfo& kind, const Json& v, const std::string& source, const std::string& where) {
    switch (kind.kind) {
        case ValueType::Bool:
            if (!v.IsBool()) Fail(source, where + ": expects true or false");
            return Any(v.GetBool());
        case ValueType::Int32:
            // rapidjson keeps 3.0 as a double, so it is refused here although its value is whole;
            // 3 is accepted.
            if (!v.IsInt()) Fail(source, where + ": expects a 32-bit integer");
            return Any(v.GetInt());
        case ValueType::Int64:
            if (!v.IsInt64()) Fail(source, where + ": expects an integer");
            return Any(v.GetInt64());
        case ValueType::Float:
        case ValueType::Double:
            if (!v.IsNumber()) Fail(source, where + ": expects a number");
            return Any(v.GetDouble());
        case ValueType::String:
            // Null gives an empty Any, which stays distinct from the empty string.
            if (v.IsNull()) return Any();
            if (!v.IsString()) Fail(source, where + ": expects a string");
            return Any(Str(v));
        case ValueType::Enum: {
            // An integer is taken as the enum value itself. A string must be a name that the
            // type's EnumInfo knows, so without that info only integers work.
            if (v.IsInt64()) return Any(v.GetInt64());
            const EnumInfo* e = kind.type ? kind.type->Enum() : nullptr;
            const std::int64_t* value = v.IsString() && e ? e->Find(Str(v)) : nullptr;
            if (!value) Fail(source, where + ": expects a value of " + (kind.type ? kind.type->Name() : "the enum"));
            return Any(*value);
        }
        case ValueType::Value:
            if (!kind.type) Fail(source, where + ": its value type is not reflected");
            return ReadPlain(*kind.type, v, source, where);
        case ValueType::Object:
            // Null is the only object value that content can express; it reaches the setter as an
            // empty Any.
            if (!v.IsNull()) Fail(source, where + ": objects cannot be named here (null only)");
            return Any();
        case ValueType::Any:
            if (v.IsNull()) return Any();
            if (v.IsBool()) return Any(v.GetBool());
            // Integers are tested before IsNumber, which is true for them as well: 3 stays an
            // integer and 3.5 becomes a double. A whole number beyond the signed 64-bit range also
            // ends up as a double.
            if (v.IsInt64()) return Any(v.GetInt64());
            if (v.IsNumber()) return Any(v.GetDouble());
            if (v.IsString()) return Any(Str(v));
            Fail(source, where + ": expects null, a boolean, a number or a string");
        default:
            Fail(source, where + ": members of this kind cannot be set from content");
    }
}

std::shared_ptr<TimelineClipAsset> ReadClipAsset(const Json& j, const std::string& source, const std::string& where) {
    // A null asset is valid and leaves the clip without one.
    if (j.IsNull()) return nullptr;
    if (!j.IsObject()) Fail(source, where + ": a clip asset is {\"type\": name, \"fields\": {...}}");
    // Looked up before the loop, because the members may come in any order and the fields cannot
    // be read without the type.
    auto typeIt = j.FindMember("type");
    if (typeIt == j.MemberEnd() || !typeIt->value.IsString()) Fail(source, where + ": a clip asset needs a \"type\"");
    const std::string typeName = Str(typeIt->value);
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    const TypeInfo* base = TypeRegistry::Instance().Find<TimelineClipAsset>();
    if (!type) Fail(source, where + ": unknown clip asset type \"" + typeName + "\"");
    // Checked before anything is constructed, so that naming some other registered type does not
    // create an object of it.
    if (!base || !type->IsA(*base)) Fail(source, where + ": \"" + typeName + "\" is not a clip asset type");
    const ConstructorInfo* ctor = nullptr;
    for (const auto& c : type->Constructors())
        if (c.params.empty()) ctor = &c;
    if (!ctor) Fail(source, where + ": clip asset type \"" + typeName + "\" has no constructor without arguments");
    auto asset = std::dynamic_pointer_cast<TimelineClipAsset>(ctor->create({}).AsObject());
    if (!asset) Fail(source, where + ": \"" + typeName + "\" did not make a clip asset");
    for (const auto& m : j.GetObject()) {
        const std::string key = Str(m.name);
        if (key == "type") continue;
        if (key != "fields") Fail(source, where + ": unknown key \"" + key + "\"");
        if (!m.value.IsObject()) Fail(source, where + ": \"fields\" must be an object");
        for (const auto& f : m.value.GetObject()) {
            const std::string field = Str(f.name);
            const PropertyInfo* p = type->FindProperty(field);
            if (!p || p->isStatic || !p->set)
                Fail(source, where + ": \"" + typeName + "\" has no member \"" + field + "\"");
            // A setter may refuse a value by throwing; its message is then reported through Fail
            // with the path of the field in front.
            try {
                // The pointer becomes an Object* before it turns into void*. With several bases
                // the addresses can differ, and the setter gets that of the Object part.
                p->set(static_cast<Object*>(asset.get()), ReadValue(p->value, f.value, source, where + "." + field));
            } catch (const std::exception& e) {
                Fail(source, where + "." + field + ": " + e.what());
            }
        }
    }
    return asset;
}

std::shared_ptr<TimelineClip> ReadClip(const Json& j, const std::string& source, const std::string& where) {
    if (!j.IsObject()) Fail(source, where + ": a clip is a JSON object");
    // Keys missing from the JSON leave the clip's own defaults in place.
    auto clip = std::make_shared<TimelineClip>();
    for (const auto& m : j.GetObject()) {
        const std::string key = Str(m.name);
        if (key == "name") {
            if (!m.value.IsString()) Fail(source, where + ".name: expects a string");
            clip->displayName = Str(m.value);
        } else if (key == "start" || key == "duration") {
            // Both keys share this check: 0 passes, -0.5 does not.
            if (!m.value.IsNumber() || m.value.GetDouble() < 0)
                Fail(source, where + "." + key + ": expects a number of seconds, not negative");
            (key == "start" ? clip->start : clip->duration) = m.value.GetDouble();
        } else if (key == "asset") {
            clip->asset = ReadClipAsset(m.value, source, where + ".asset");
        } else {
            Fail(source, where + ": unknown key \"" + key + "\"");
        }
    }
    return clip;
}

std::shared_ptr<TimelineTrack> ReadTrack(const Json& j, const std::string& source, const std::string& where) {
    if (!j.IsObject()) Fail(source, where + ": a track is a JSON object");
    auto track = std::make_shared<TimelineTrack>();
    for (const auto& m : j.GetObject()) {
        const std::string key = Str(m.name);
        if (key == "name" || key == "kind") {
            if (!m.value.IsString()) Fail(source, where + "." + key + ": expects a string");
            (key == "name" ? track->name : track->kind) = Str(m.value);
        } else if (key == "muted") {
            if (!m.value.IsBool()) Fail(source, where + ".muted: expects true or false");
            track->muted = m.value.GetBool();
        } else if (key == "clips") {
            if (!m.value.IsArray()) Fail(source, where + ".clips: expects an array");
            // Clips keep their order in the array, whatever their start times.
            for (rapidjson::SizeType i = 0; i < m.value.Size(); ++i)
                track->clips.push_back(ReadClip(m.value[i], source, where + ".clips[" + std::to_string(i) + "]"));
        } else {
            Fail(source, where + ": unknown key \"" + key + "\"");
        }
    }
    // Checked after the loop because the name may come last; an explicit empty string fails as
    // well.
    if (track->name.empty()) Fail(source, where + ": a track needs a \"name\"");
    return track;
}

}  // namespace

const TypeInfo* TimelineClipBehaviour::Type() const { return TypeRegistry::Instance().Find<TimelineClipBehaviour>(); }
const TypeInfo* TimelineClipAsset::Type() const { return TypeRegistry::Instance().Find<TimelineClipAsset>(); }
// This version ignores the director and returns null, so callers must expect a clip asset that
// yields no behaviour.
std::shared_ptr<TimelineClipBehaviour> TimelineClipAsset::CreatePlayable(TimelineDirector& /*director*/) {
    return nullptr;
}
const TypeInfo* TimelineClip::Type() const { return TypeRegistry::Instance().Find<TimelineClip>(); }
const TypeInfo* TimelineTrack::Type() const { return TypeRegistry::Instance().Find<TimelineTrack>(); }
const TypeInfo* Timeline::Type() const { return TypeRegistry::Instance().Find<Timeline>(); }

std::shared_ptr<Timeline> Timeline::Parse(const std::string& json, const std::string& source) {
    auto doc = render_content::Parse(json, source);
    auto timeline = std::make_shared<Timeline>();
    // Stands unless the JSON has a "name" key.
    timeline->name = std::filesystem::path(source).stem().string();
    for (const auto& m : doc.GetObject()) {
        const std::string key = Str(m.name);
        if (key == "name") {
            if (!m.value.IsString()) Fail(source, "\"name\" must be a string");
            timeline->name = Str(m.value);
        } else if (key == "duration") {
            if (!m.value.IsNumber() || m.value.GetDouble() < 0)
                Fail(source, "\"duration\" must be a number, not negative");
            // An explicit 0 counts as a given length: Duration() then returns 0 even if clips run
            // longer.
            timeline->duration_ = m.value.GetDouble();
        } else if (key == "tracks") {
            if (!m.value.IsArray()) Fail(source, "\"tracks\" must be an array");
            for (rapidjson::SizeType i = 0; i < m.value.Size(); ++i)
                timeline->tracks.push_back(ReadTrack(m.value[i], source, "tracks[" + std::to_string(i) + "]"));
        } else {
            Fail(source, "unknown key \"" + key + "\"");
        }
    }
    return timeline;
}

std::shared_ptr<Timeline> Timeline::FromAny(const Any& value) {
    if (value.IsNone()) return nullptr;
    if (auto timeline = value.As<Timeline>()) return timeline;
    // The extension completes the source name, which Parse uses for the default name and for error
    // messages.
    if (auto text = value.As<TextAsset>())
        return Cache().Get(text, [](const TextAsset& t) { return Parse(t.Text(), t.Name() + kExtension); });
    throw AnyError("a Timeline or a timeline asset expected");
}

double Timeline::Duration() const {
    // A negative duration_ means that no length was given, and the latest clip end counts instead:
    // clips ending at 2 and 5 give 5, and no clips give 0. The tracks are walked on each call, so
    // changes to them show at once. Muted tracks count too.
    if (duration_ >= 0) return duration_;
    double end = 0;
    for (const auto& t : tracks)
        for (const auto& c : t->clips) end = std::max(end, c->End());
    return end;
}

std::vector<TimelineOutput> Timeline::Outputs() const {
    std::vector<TimelineOutput> out;
    // One output per track in track order, muted or not.
    for (const auto& t : tracks) out.push_back(TimelineOutput{t->name, t, t->kind});
    return out;
}

}  // namespace vornel
