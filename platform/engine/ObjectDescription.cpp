/*
 * Parses JSON templates and scenes into ObjectDescription trees, checking names, types and values
 * against the type registry while reading. A Reader walks the parsed document: ReadObject recurses
 * through children, ReadComponent and ReadField match members to reflected properties, and Convert
 * turns each JSON value into the kind its property takes. Assets are loaded during the read, while
 * references to other objects are only recorded as paths, since no object exists yet. The first
 * problem ends the read with a ContentError that names the source and, once inside an object, its
 * path.
 */
#include "platform/engine/ObjectDescription.h"

#include <cmath>
#include <limits>
#include <map>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Transform.h"
// The interface a list member's setter reads its elements through (header only).
#include "platform/luabind/SequenceSource.h"

namespace vornel {
namespace {

using Json = rapidjson::Value;

// A JSON string with its length, so a key with an embedded NUL is not cut short into another key.
std::string Str(const Json& v) { return std::string(v.GetString(), v.GetStringLength()); }

// Bool and Enum do not count, so a constructor taking one of them is not chosen for a JSON array
// of numbers.
bool IsNumeric(ValueType k) {
    return k == ValueType::Int32 || k == ValueType::Int64 || k == ValueType::Float || k == ValueType::Double;
}

// Returns the first constructor with exactly this many parameters, all numeric, or null. With a
// count of 0 the parameter check passes trivially, so this also finds the constructor without
// arguments.
const ConstructorInfo* ConstructorWith(const TypeInfo& type, std::size_t count) {
    for (const auto& c : type.Constructors()) {
        if (c.params.size() != count) continue;
        bool numeric = true;
        for (const auto& p : c.params) numeric = numeric && IsNumeric(p.kind);
        if (numeric) return &c;
    }
    return nullptr;
}

// The value of a list member read from content: its elements, as a list setter reads any sequence.
class ContentList final : public ForeignValue, public lua::SequenceSource {
public:
    explicit ContentList(std::vector<Any> items) : items_(std::move(items)) {}

    // Equality is identity: two lists with the same elements still differ.
    bool Equals(const ForeignValue& other) const override { return this == &other; }
    std::string Describe() const override { return "list"; }
    bool ReadSequence(std::vector<Any>& out) const override {
        // Appends to what the caller already has in out, without clearing it.
        out.insert(out.end(), items_.begin(), items_.end());
        return true;
    }
    bool ReadPairs(std::vector<std::pair<Any, Any>>& out) const override {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            auto& pair = out.emplace_back();
            // Keys are zero-based positions, so items a and b give the pairs 0:a and 1:b.
            pair.first = Any(i);
            pair.second = items_[i];
        }
        return true;
    }

private:
    std::vector<Any> items_;
};

// Why an asset reference's path cannot be used; empty when it can.
std::string PathProblem(const std::string& p) {
    // The checks run from the whole string down to its steps, and the first one that fails
    // supplies the message.
    if (p.empty()) return "the path is empty";
    if (p.front() == '/') return "the path must be relative to the file's folder";
    if (p.find('\\') != std::string::npos) return "the path must not contain backslashes";
    // The cast matters where char is signed: bytes of UTF-8 letters would be negative there and be
    // taken for control characters.
    for (char c : p)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "the path contains a control character";
    std::size_t start = 0;
    // The bound includes p.size() so that a trailing slash is caught. For "a/" the first step is
    // "a" and start becomes 2, equal to the size, which yields one more, empty step. For "a/b"
    // start ends at 4 and the loop stops.
    while (start <= p.size()) {
        std::size_t slash = p.find('/', start);
        if (slash == std::string::npos) slash = p.size();
        std::string_view step(p.data() + start, slash - start);
        if (step == "..") return "the path must not leave the file's folder (\"..\")";
        if (step.empty() || step == ".") return "the path has an empty or \".\" step";
        start = slash + 1;
    }
    return {};
}

// Holds the state of reading one file: the source name for messages, the asset loader and its
// cache, and the two types that components are checked against.
class Reader {
public:
    explicit Reader(std::string source, ObjectDescription::AssetLoader assets = {})
        : source_(std::move(source)), assets_(std::move(assets)) {
        // Must come before the lookups below, which would otherwise find nothing if the engine
        // types were not registered yet.
        RegisterEngineTypes();
        component_ = TypeRegistry::Instance().Find<Component>();
        transform_ = TypeRegistry::Instance().Find<Transform>();
    }

    rapidjson::Document Parse(const std::string& json) {
        rapidjson::Document doc;
        // Iterative, so deeply nested input cannot exhaust the stack.
        doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
        // Reported with the byte offset, as no object path is known at this stage.
        if (doc.HasParseError())
            throw ContentError(source_ + ": invalid JSON at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                               rapidjson::GetParseError_En(doc.GetParseError()));
        return doc;
    }

    // Reads one object and, through recursion, its children. An empty parentPath marks a root;
    // depth counts the levels above this object.
    ObjectDescription ReadObject(const Json& j, const std::string& parentPath, int depth = 0) {
        // The parser does not recurse but this method does, so the limit is what bounds the stack
        // here. The root has depth 0, so exactly kMaxDepth levels are accepted.
        if (depth >= ObjectDescription::kMaxDepth)
            throw ContentError(source_ + ": objects nested deeper than " +
                               std::to_string(ObjectDescription::kMaxDepth) + " levels");
        if (!j.IsObject())
            throw ContentError(source_ + ": " +
                               (parentPath.empty() ? "an object" : "a child of \"" + parentPath + "\"") +
                               " is not a JSON object");
        ObjectDescription d;
        d.name = "New Object";
        // The name is looked up ahead of the other keys because their error messages and the paths
        // of the children need it, wherever it stands in the JSON.
        if (auto it = j.FindMember("name"); it != j.MemberEnd()) {
            if (!it->value.IsString()) Fail(parentPath, "\"name\" must be a string");
            d.name = Str(it->value);
        }
        // A child "Gun" of the root "Ship" gets the path "Ship/Gun".
        std::string path = parentPath.empty() ? d.name : parentPath + "/" + d.name;
        for (const auto& m : j.GetObject()) {
            std::string key = Str(m.name);
            const Json& v = m.value;
            if (key == "name") continue;
            if (key == "tag") {
                if (!v.IsString()) Fail(path, "\"tag\" must be a string");
                d.tag = Str(v);
            } else if (key == "layer") {
                d.layer = ReadLayer(v, path);
            } else if (key == "active") {
                if (!v.IsBool()) Fail(path, "\"active\" must be true or false");
                d.active = v.GetBool();
            } else if (key == "transform") {
                d.transform = ReadTransform(v, path);
            } else if (key == "components") {
                if (!v.IsArray()) Fail(path, "\"components\" must be an array");
                for (const auto& c : v.GetArray()) d.components.push_back(ReadComponent(c, path));
            } else if (key == "children") {
                if (!v.IsArray()) Fail(path, "\"children\" must be an array");
                for (const auto& c : v.GetArray()) d.children.push_back(ReadObject(c, path, depth + 1));
            } else {
                // Unknown keys are errors, so a misspelt key is reported rather than silently
                // ignored.
                Fail(path, "unknown key \"" + key + "\"");
            }
        }
        return d;
    }

    // A scene holds a list of roots under "objects". An object without that key gives an empty
    // list.
    std::vector<ObjectDescription> ReadList(const Json& j) {
        if (!j.IsObject()) throw ContentError(source_ + ": a scene must be a JSON object with \"objects\"");
        std::vector<ObjectDescription> out;
        for (const auto& m : j.GetObject()) {
            std::string key = Str(m.name);
            if (key != "objects") throw ContentError(source_ + ": unknown key \"" + key + "\"");
            if (!m.value.IsArray()) throw ContentError(source_ + ": \"objects\" must be an array");
            for (const auto& o : m.value.GetArray()) out.push_back(ReadObject(o, ""));
        }
        return out;
    }

private:
    // Being noreturn lets callers use it as the last statement of a branch or function that
    // returns a value, and rely on the checked condition afterwards.
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw ContentError(source_ + ": object \"" + path + "\": " + what);
    }

    // Names are resolved to numbers during the read, so custom layer names must be set beforehand;
    // renaming a layer later does not change the description. A number written as 3.0 is refused,
    // because the parser stores it as a double.
    int ReadLayer(const Json& v, const std::string& path) const {
        if (v.IsInt() && v.GetInt() >= 0 && v.GetInt() < 32) return v.GetInt();
        if (v.IsString()) {
            int layer = LayerMask::NameToLayer(Str(v));
            if (layer < 0) Fail(path, "unknown layer name \"" + Str(v) + "\"");
            return layer;
        }
        Fail(path, "\"layer\" must be a layer number 0..31 or a layer name");
    }

    // Transform values are written natively, so templates work whether or not the math types are reflected.
    std::vector<FieldDescription> ReadTransform(const Json& v, const std::string& path) {
        if (!v.IsObject()) Fail(path, "\"transform\" must be an object");
        std::vector<FieldDescription> out;
        for (const auto& m : v.GetObject()) {
            std::string name = Str(m.name);
            // If Transform is not registered, p stays null and the first member is reported as
            // missing.
            const PropertyInfo* p = transform_ ? transform_->FindProperty(name) : nullptr;
            if (!p || p->isStatic) Fail(path, "component \"Transform\" has no member \"" + name + "\"");
            if (!p->set) Fail(path, "member \"Transform." + name + "\" is read-only");
            FieldDescription f;
            f.name = name;
            f.property = p;
            std::string where = "Transform." + name;
            // Rotations are checked by name because they take four numbers, passed to the
            // Quaternion constructor in the order written.
            if (name == "localRotation" || name == "rotation") {
                auto n = Numbers(m.value, 4, path, where);
                f.value = Any::Box(Quaternion(n[0], n[1], n[2], n[3]));
            } else if (p->value.kind == ValueType::Value) {
                auto n = Numbers(m.value, 3, path, where);
                f.value = Any::Box(Vector3(n[0], n[1], n[2]));
            } else {
                f.value = Convert(p->value, m.value, path, where);
            }
            out.push_back(std::move(f));
        }
        return out;
    }

    // Guarantees exactly count elements, so callers may index the result without a check. Each
    // number is narrowed from double to float.
    std::vector<float> Numbers(const Json& v, std::size_t count, const std::string& path, const std::string& where) {
        if (!v.IsArray() || v.Size() != count)
            Fail(path, where + ": expects an array of " + std::to_string(count) + " numbers");
        std::vector<float> out;
        for (const auto& e : v.GetArray()) {
            if (!e.IsNumber()) Fail(path, where + ": expects an array of " + std::to_string(count) + " numbers");
            out.push_back(static_cast<float>(e.GetDouble()));
        }
        return out;
    }

    // Validates the type completely before reading its fields, since ReadField looks members up on
    // it.
    ComponentDescription ReadComponent(const Json& j, const std::string& path) {
        if (!j.IsObject()) Fail(path, "a component must be a JSON object");
        auto typeIt = j.FindMember("type");
        if (typeIt == j.MemberEnd() || !typeIt->value.IsString()) Fail(path, "a component needs a \"type\" name");
        std::string typeName = Str(typeIt->value);
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type) Fail(path, "unknown component type \"" + typeName + "\"");
        // Without a registered Component type nothing can be proven to be a component, so the
        // entry is refused.
        if (!component_ || !type->IsA(*component_)) Fail(path, "\"" + typeName + "\" is not a component type");
        if (type == transform_) Fail(path, "the transform is described by \"transform\", not as a component");
        // ObjectBuilder creates components without arguments; checking here reports the problem
        // with the content instead of during building.
        bool constructible = false;
        for (const auto& c : type->Constructors()) constructible = constructible || c.params.empty();
        if (!constructible) Fail(path, "component type \"" + typeName + "\" has no constructor without arguments");

        ComponentDescription d;
        d.type = type;
        for (const auto& m : j.GetObject()) {
            std::string key = Str(m.name);
            if (key == "type") continue;
            if (key == "enabled") {
                if (!m.value.IsBool()) Fail(path, typeName + ": \"enabled\" must be true or false");
                d.enabled = m.value.GetBool();
            } else if (key == "fields") {
                if (!m.value.IsObject()) Fail(path, typeName + ": \"fields\" must be an object");
                // Fields keep their JSON order, which is also the order in which ObjectBuilder
                // calls the setters.
                for (const auto& f : m.value.GetObject()) d.fields.push_back(ReadField(*type, Str(f.name), f.value, path));
            } else {
                Fail(path, typeName + ": unknown key \"" + key + "\"");
            }
        }
        return d;
    }

    // Tries an object reference first, then an asset reference, and hands the rest to Convert.
    // Static and read-only members are refused before the value is looked at.
    FieldDescription ReadField(const TypeInfo& type, const std::string& name, const Json& v, const std::string& path) {
        const PropertyInfo* p = type.FindProperty(name);
        if (!p || p->isStatic) Fail(path, "component \"" + type.Name() + "\" has no member \"" + name + "\"");
        if (!p->set) Fail(path, "member \"" + type.Name() + "." + name + "\" is read-only");
        FieldDescription f;
        f.name = name;
        f.property = p;
        std::string where = type.Name() + "." + name;
        if (v.IsObject() && v.HasMember("ref")) {
            // An Any member can hold an object too, so it takes references like an Object member.
            if (p->value.kind != ValueType::Object && p->value.kind != ValueType::Any)
                Fail(path, where + ": only object members take a reference");
            ReadReference(f, v, path, where);
            return f;
        }
        // A list member skips the asset branch, so a bare {"asset": path} reaches ReadObjectList,
        // which asks for an array.
        const bool list = p->value.kind == ValueType::List || p->value.kind == ValueType::Array;
        if (IsAssetReference(v) && !list) {
            if (p->value.kind != ValueType::Object && p->value.kind != ValueType::Any)
                Fail(path, where + ": only object members and lists of objects take an asset reference");
            // An Any member states no type, so null is passed and whichever asset type is loaded
            // is accepted.
            f.value = Any(ReadAsset(v, p->value.kind == ValueType::Object ? p->value.type : nullptr, path, where));
            return f;
        }
        f.value = Convert(p->value, v, path, where);
        return f;
    }

    static bool IsAssetReference(const Json& v) { return v.IsObject() && v.HasMember("asset"); }

    // Loads the asset an {"asset": path} value names (once per path and file) and checks its type.
    std::shared_ptr<Object> ReadAsset(const Json& v, const TypeInfo* expected, const std::string& path,
                                      const std::string& where) {
        // The count check refuses extra keys beside "asset". The lookup by key relies on
        // IsAssetReference having been true, as RapidJSON requires the member to exist.
        if (v.MemberCount() != 1 || !v["asset"].IsString())
            Fail(path, where + ": an asset reference is {\"asset\": path}");
        std::string file = Str(v["asset"]);
        std::string what = where + ": asset \"" + file + "\": ";
        // Checked before the cache and the loader, so the loader only sees relative paths that
        // passed PathProblem.
        if (std::string problem = PathProblem(file); !problem.empty()) Fail(path, what + problem);
        // A Reader made without a loader, as ReadList does for scenes, stops here.
        if (!assets_) Fail(path, what + "asset references are only allowed in object templates");
        // The key is the path as written. Two fields naming the same file therefore share one
        // asset object.
        auto cached = assetCache_.find(file);
        std::shared_ptr<Object> asset;
        if (cached != assetCache_.end()) {
            asset = cached->second;
        } else {
            try {
                asset = assets_(file);
            } catch (const ContentError& e) {
                // The loader's own message is kept and prefixed with the object, member and asset
                // it was needed for.
                Fail(path, what + e.what());
            }
            if (!asset) Fail(path, what + "no asset was made from it");
            assetCache_.emplace(file, asset);
        }
        // The type is checked on cached assets as well, because another field may name the same
        // file but expect a different type.
        const TypeInfo* type = asset->Type();
        if (expected && (!type || !type->IsA(*expected)))
            Fail(path, what + "expects a " + expected->Name() + ", the asset is " +
                           (type ? "a " + type->Name() : "of an undescribed kind"));
        return asset;
    }

    // A list member: null, or an array whose elements are null or asset references.
    Any ReadObjectList(const ParamInfo& kind, const Json& v, const std::string& path, const std::string& where) {
        // Null becomes an empty Any, which is distinct from the empty list that [] produces.
        if (v.IsNull()) return Any();
        if (!v.IsArray()) Fail(path, where + ": expects an array of asset references");
        // Null when the list's element type is unknown; ReadAsset then skips its type check.
        const TypeInfo* element = kind.type;
        if (element && (element->IsValueType() || element->Enum()))
            Fail(path, where + ": lists of " + element->Name() + " cannot be set from content");
        std::vector<Any> items;
        items.reserve(v.Size());
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            const Json& e = v[i];
            // Errors name the element, such as "[2]" for the third one.
            std::string at = where + "[" + std::to_string(i) + "]";
            if (e.IsNull()) {
                // A null element is kept as an empty item, so later elements stay at their
                // positions.
                items.emplace_back();
            } else if (IsAssetReference(e)) {
                items.emplace_back(ReadAsset(e, element, path, at));
            } else {
                Fail(path, at + ": expects null or an asset reference {\"asset\": path}");
            }
        }
        return Any(std::shared_ptr<ForeignValue>(std::make_shared<ContentList>(std::move(items))));
    }

    // Only records the path and the optional component type. ObjectBuilder::SetField resolves them
    // once the whole tree exists, so a missing target shows up there and not here.
    void ReadReference(FieldDescription& f, const Json& v, const std::string& path, const std::string& where) {
        f.isReference = true;
        for (const auto& m : v.GetObject()) {
            std::string key = Str(m.name);
            if (key == "ref" && m.value.IsString()) {
                f.referencePath = Str(m.value);
            } else if (key == "component" && m.value.IsString()) {
                f.referenceComponent = TypeRegistry::Instance().Find(Str(m.value));
                // The type is checked now because the registry is enough for that; whether the
                // target has such a component is known only when building.
                if (!f.referenceComponent || !component_ || !f.referenceComponent->IsA(*component_))
                    Fail(path, where + ": unknown component type \"" + Str(m.value) + "\"");
            } else {
                Fail(path, where + ": a reference is {\"ref\": path} with an optional \"component\" type name");
            }
        }
    }

    // Checks a JSON value against the kind a property or constructor parameter takes and boxes it.
    // Each case either returns or calls Fail, which throws, so no case falls into the next by
    // accident.
    Any Convert(const ParamInfo& kind, const Json& v, const std::string& path, const std::string& where) {
        switch (kind.kind) {
            case ValueType::Any:
                if (v.IsNull()) return Any();
                if (v.IsBool()) return Any(v.GetBool());
                // Must precede the IsNumber test, which is true for integers too: 3 is kept as an
                // integer, 3.5 becomes a double.
                if (v.IsInt64()) return Any(v.GetInt64());
                if (v.IsNumber()) return Any(v.GetDouble());
                if (v.IsString()) return Any(Str(v));
                Fail(path, where + ": expects null, a boolean, a number, a string or a reference");
            case ValueType::Bool:
                if (!v.IsBool()) Fail(path, where + ": expects true or false");
                return Any(v.GetBool());
            case ValueType::Int32:
                if (!v.IsInt()) Fail(path, where + ": expects a 32-bit integer");
                return Any(v.GetInt());
            case ValueType::Int64:
                if (!v.IsInt64()) Fail(path, where + ": expects an integer");
                return Any(v.GetInt64());
            case ValueType::Float:
            // Both kinds are boxed as a double, and whole numbers such as 2 are accepted.
            case ValueType::Double:
                if (!v.IsNumber()) Fail(path, where + ": expects a number");
                return Any(v.GetDouble());
            case ValueType::String:
                // A null string becomes an empty Any, while "" stays a string of length zero.
                if (v.IsNull()) return Any();
                if (!v.IsString()) Fail(path, where + ": expects a string");
                return Any(Str(v));
            case ValueType::Bytes:
                if (!v.IsString()) Fail(path, where + ": expects a string");
                return Any(Bytes(v.GetString(), v.GetString() + v.GetStringLength()));
            case ValueType::Enum: return ConvertEnum(kind, v, path, where);
            case ValueType::Value:
                if (!kind.type) Fail(path, where + ": its value type is not reflected");
                return ConvertValue(*kind.type, v, path, where);
            // ReadField has already handled references and assets for component members, so null
            // is the one value accepted here.
            case ValueType::Object:
                if (v.IsNull()) return Any();
                Fail(path,
                     where + ": expects null, a reference {\"ref\": path} or an asset reference {\"asset\": path}");
            case ValueType::List:
            case ValueType::Array: return ReadObjectList(kind, v, path, where);
            default: Fail(path, where + ": members of this kind cannot be set from content");
        }
    }

    Any ConvertEnum(const ParamInfo& kind, const Json& v, const std::string& path, const std::string& where) {
        // A number is passed on as it is and needs no reflected enum; only names are looked up.
        if (v.IsInt64()) return Any(v.GetInt64());
        if (!v.IsString()) Fail(path, where + ": expects an enum value name or number");
        const EnumInfo* e = kind.type ? kind.type->Enum() : nullptr;
        if (!e) Fail(path, where + ": its enum type is not reflected");
        const std::int64_t* value = e->Find(Str(v));
        if (!value) Fail(path, where + ": \"" + Str(v) + "\" is not a value of " + kind.type->Name());
        return Any(*value);
    }

    // Builds a value type in one of two ways: an array supplies constructor arguments, an object
    // starts from the default value and sets the members it names. Members left out keep their
    // defaults.
    Any ConvertValue(const TypeInfo& type, const Json& v, const std::string& path, const std::string& where) {
        if (v.IsArray()) {
            // Chosen by element count alone: [1, 2] takes the first constructor with two numeric
            // parameters, and [] the one without arguments.
            const ConstructorInfo* ctor = ConstructorWith(type, v.Size());
            if (!ctor) Fail(path, where + ": " + type.Name() + " is not made from " + std::to_string(v.Size()) + " numbers");
            std::vector<Any> args;
            // Each element is converted for its own parameter, so 1.5 is refused where the
            // constructor takes an Int32.
            for (std::size_t i = 0; i < v.Size(); ++i) args.push_back(Convert(ctor->params[i], v[static_cast<rapidjson::SizeType>(i)], path, where));
            // The constructor may refuse its arguments (a Color32 channel above 255).
            try {
                return ctor->create(args);
            } catch (const std::exception& e) {
                Fail(path, where + ": " + e.what());
            }
        }
        if (!v.IsObject()) Fail(path, where + ": expects an array of numbers or an object of members");
        const ConstructorInfo* ctor = ConstructorWith(type, 0);
        if (!ctor) Fail(path, where + ": " + type.Name() + " has no constructor without arguments");
        Any box = ctor->create({});
        // The box is new and not shared yet, so it may be filled in place.
        void* data = const_cast<void*>(box.Boxed()->Data());
        for (const auto& m : v.GetObject()) {
            std::string name = Str(m.name);
            const PropertyInfo* p = type.FindProperty(name);
            if (!p || p->isStatic || !p->set) Fail(path, where + ": " + type.Name() + " has no member \"" + name + "\"");
            try {
                // Convert may come back to this method for a value type nested in another; where
                // grows by one name per level, so the error shows the full member chain.
                p->set(data, Convert(p->value, m.value, path, where + "." + name));
            } catch (const ContentError&) {
                // These errors already carry the source, path and member, so they pass unchanged
                // instead of being prefixed a second time.
                throw;
            } catch (const std::exception& e) {
                Fail(path, where + "." + name + ": " + e.what());
            }
        }
        return box;
    }

    std::string source_;
    ObjectDescription::AssetLoader assets_;
    // Lives as long as the Reader, which is one Read or ReadList call, so a later read asks the
    // loader again.
    std::map<std::string, std::shared_ptr<Object>> assetCache_;
    // Both type pointers may be null when the registry has no such type; the code using them
    // checks for that.
    const TypeInfo* component_ = nullptr;
    const TypeInfo* transform_ = nullptr;
};

}  // namespace

// The JSON document is local to this call. Names and strings are copied out of it, so the returned
// description does not depend on it.
ObjectDescription ObjectDescription::Read(const std::string& json, const std::string& source,
                                          const AssetLoader& assets) {
    Reader reader(source, assets);
    auto doc = reader.Parse(json);
    return reader.ReadObject(doc, "");
}

// Passes no asset loader, so an asset reference inside a scene is an error.
std::vector<ObjectDescription> ObjectDescription::ReadList(const std::string& json, const std::string& source) {
    Reader reader(source);
    auto doc = reader.Parse(json);
    return reader.ReadList(doc);
}

}  // namespace vornel
