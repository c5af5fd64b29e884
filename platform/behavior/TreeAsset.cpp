/*
 * Reads behaviour tree assets from JSON into checked, unbuilt descriptions. Load finds the content
 * file, LoadFile reads its text, and Parse hands it to a Reader, which collects the tree variables
 * and then walks the tasks recursively. Task types, variable names, kinds and child counts are
 * checked here against the registries, so a bad asset fails on loading with a ContentError naming
 * the source and the place. Only global names are left to be resolved when a component builds its
 * tree.
 */
#include "platform/behavior/TreeAsset.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <set>

#include "platform/behavior/Literal.h"
#include "platform/behavior/SharedBool.h"
#include "platform/behavior/SharedFloat.h"
#include "platform/behavior/SharedInt.h"
#include "platform/behavior/SharedString.h"
#include "platform/behavior/Task.h"
#include "platform/behavior/TaskRegistry.h"
#include "platform/behavior/VariableKindRegistry.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Type.h"
#include "platform/engine/Application.h"

namespace vornel::bt {

namespace {

using Json = rapidjson::Value;

// A JSON string with its length, so a name with an embedded NUL is not cut short into another name.
std::string Str(const Json& v) { return std::string(v.GetString(), v.GetStringLength()); }

// Recurses once per nesting level, so the depth limit bounds the stack even though the parser
// itself is iterative. The AnyError it throws is turned into a ContentError by SetLiteral.
Any ToAny(const Json& v, int depth = 0) {
    if (depth >= TreeAsset::kMaxDepth)
        throw AnyError("values nested deeper than " + std::to_string(TreeAsset::kMaxDepth) + " levels");
    if (v.IsNull()) return {};
    if (v.IsBool()) return Any(v.GetBool());
    // Tested before IsNumber so that integers stay exact: 3 becomes an integer, 3.0 a double, and
    // an integer too large for 64 signed bits falls through to double.
    if (v.IsInt64()) return Any(v.GetInt64());
    if (v.IsNumber()) return Any(v.GetDouble());
    if (v.IsString()) return Any(Str(v));
    if (v.IsArray()) {
        std::vector<Any> items;
        for (const auto& e : v.GetArray()) items.push_back(ToAny(e, depth + 1));
        return Literal::List(std::move(items));
    }
    std::vector<std::pair<std::string, Any>> fields;
    for (const auto& m : v.GetObject()) fields.emplace_back(Str(m.name), ToAny(m.value, depth + 1));
    return Literal::Table(std::move(fields));
}

const char* JsonKind(const Json& v) {
    if (v.IsNull()) return "null";
    if (v.IsBool()) return "a bool";
    if (v.IsNumber()) return "a number";
    if (v.IsString()) return "a string";
    if (v.IsArray()) return "a list";
    return "an object";
}

// Keys of an object value, for telling bindings from table literals.
std::set<std::string> KeysOf(const Json& v) {
    std::set<std::string> keys;
    for (const auto& m : v.GetObject()) keys.insert(Str(m.name));
    return keys;
}

// Holds the state of one parse. Variables gather in variables_, which both the duplicate check and
// the task bindings search, and Read finally moves them into the asset, so a Reader serves a
// single Read.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    std::shared_ptr<TreeAsset> Read(const std::string& json) {
        rapidjson::Document doc;
        // Iterative, so deeply nested input cannot exhaust the stack.
        doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag>(
            json.data(), json.size());
        if (doc.HasParseError())
            Fail("invalid JSON at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                 rapidjson::GetParseError_En(doc.GetParseError()));
        if (!doc.IsObject()) Fail("the asset must be a JSON object");

        std::string behaviorName;
        std::optional<TaskDescription> root;
        // Members are handled in document order, and a "ref" is looked up among the variables read
        // so far, so "variables" has to come before a "root" that refers to them.
        for (const auto& m : doc.GetObject()) {
            std::string key = Str(m.name);
            if (key == "behaviorName") {
                if (!m.value.IsString()) Fail("'behaviorName' must be a string");
                behaviorName = Str(m.value);
            } else if (key == "variables") {
                ReadVariables(m.value);
            } else if (key == "root") {
                // A null root gives the same result as leaving it out: an asset without tasks.
                if (!m.value.IsNull()) root = ReadTask(m.value, "root");
            } else {
                Fail("unknown key '" + key + "'");
            }
        }
        std::string file = FileUtil::FileName(source_);
        std::string name = file;
        // Drops only the last extension: "guard.patrol.json" gives "guard.patrol". A leading dot
        // does not count, so ".json" stays whole.
        if (auto dot = file.rfind('.'); dot != std::string::npos && dot > 0) name = file.substr(0, dot);
        return std::make_shared<TreeAsset>(name, source_, behaviorName, std::move(variables_), std::move(root));
    }

private:
    // Does not return, so callers may use a value right after the check that guards it.
    [[noreturn]] void Fail(const std::string& message) const { throw ContentError(source_ + ": " + message); }

    void ReadVariables(const Json& list) {
        if (!list.IsArray()) Fail("'variables' must be a list");
        int index = 0;
        for (const auto& v : list.GetArray()) {
            std::string where = "tree variable #" + std::to_string(index++);
            if (!v.IsObject()) Fail(where + ": must be an object with 'name', 'kind' and 'value'");
            // Members are gathered first and checked afterwards, so they may stand in any order.
            // Until the name is known, messages use the index, counted from 0.
            const Json* name = nullptr;
            const Json* kind = nullptr;
            const Json* value = nullptr;
            for (const auto& m : v.GetObject()) {
                std::string key = Str(m.name);
                if (key == "name") {
                    name = &m.value;
                } else if (key == "kind") {
                    kind = &m.value;
                } else if (key == "value") {
                    value = &m.value;
                } else {
                    Fail(where + ": unknown key '" + key + "'");
                }
            }
            if (!name || !name->IsString() || name->GetStringLength() == 0) Fail(where + ": needs a 'name' string");
            where = "tree variable '" + Str(*name) + "'";
            if (FindVariable(Str(*name))) Fail(where + ": declared twice");
            if (!kind || !kind->IsString()) Fail(where + ": needs a 'kind' string");
            auto variable = VariableKindRegistry::Instance().Create(Str(*kind));
            if (!variable) Fail(where + ": unknown kind '" + Str(*kind) + "'");
            variable->SetName(Str(*name));
            // Without a "value" the variable stays as its kind creates it; an explicit null is
            // still passed on as an empty literal.
            if (value) SetLiteral(*variable, *value, where);
            variables_.push_back(std::move(variable));
        }
    }

    // Covers both failures, a literal nested too deeply and one the kind rejects, and adds the
    // place and the JSON type to the message.
    void SetLiteral(SharedVariable& variable, const Json& value, const std::string& where) const {
        try {
            variable.SetFromLiteral(ToAny(value));
        } catch (const AnyError& e) {
            Fail(where + ": " + variable.KindName() + " cannot hold " + JsonKind(value) + " (" + e.what() + ")");
        }
    }

    const SharedVariable* FindVariable(const std::string& name) const {
        for (const auto& v : variables_)
            if (v->Name() == name) return v.get();
        return nullptr;
    }

    // The path tells where a task sits: "root.1.0" is the first child of the root's second child.
    // Depth starts at 0 for the root.
    TaskDescription ReadTask(const Json& v, const std::string& path, int depth = 0) {
        if (depth >= TreeAsset::kMaxDepth)
            Fail("tasks nested deeper than " + std::to_string(TreeAsset::kMaxDepth) + " levels");
        if (!v.IsObject()) Fail("task at " + path + ": must be an object");
        TaskDescription task;
        task.path = path;
        // Looked up ahead of the other members, wherever it stands, because bindings are checked
        // against the type's declared variables.
        auto type = v.FindMember("type");
        if (type == v.MemberEnd() || !type->value.IsString()) Fail("task at " + path + ": needs a 'type' string");
        // The description keeps this raw pointer, which stays valid because the registry holds on
        // to its entries. Registering the name again later does not change an asset already
        // parsed.
        task.type = TaskRegistry::Instance().Find(Str(type->value));
        if (!task.type) Fail("task at " + path + ": unknown task type '" + Str(type->value) + "'");
        std::string where = "task '" + task.type->name + "' (" + path + ")";

        const Json* children = nullptr;
        for (const auto& m : v.GetObject()) {
            std::string key = Str(m.name);
            if (key == "type") continue;
            if (key == "name") {
                if (!m.value.IsString()) Fail(where + ": 'name' must be a string");
                task.name = Str(m.value);
            } else if (key == "variables") {
                if (!m.value.IsObject()) Fail(where + ": 'variables' must be an object");
                for (const auto& b : m.value.GetObject())
                    task.bindings.push_back(ReadBinding(*task.type, Str(b.name), b.value, where));
            } else if (key == "children") {
                if (!m.value.IsArray()) Fail(where + ": 'children' must be a list");
                // Only remembered here, so that the count is checked before any child is read.
                children = &m.value;
            } else {
                Fail(where + ": unknown key '" + key + "'");
            }
        }
        // A missing list counts as 0 children, so a type that needs at least one rejects it.
        int count = children ? static_cast<int>(children->Size()) : 0;
        if (count < task.type->minChildren || count > task.type->maxChildren) Fail(where + ": " + ChildRule(*task.type) +
                                                                                   ", has " + std::to_string(count));
        if (children) {
            int i = 0;
            for (const auto& c : children->GetArray())
                task.children.push_back(ReadTask(c, path + "." + std::to_string(i++), depth + 1));
        }
        return task;
    }

    // The order of the tests matters: 0 to 0 must read "takes no children" before the exact case
    // sees it, and the open upper limit must be caught before it is printed as a number. With 1 to
    // 3 allowed and 4 given, the message ends "takes 1 to 3 children, has 4".
    static std::string ChildRule(const TaskTypeInfo& type) {
        if (type.maxChildren == 0) return "takes no children";
        if (type.minChildren == type.maxChildren) return "takes exactly " + std::to_string(type.minChildren) + " child" +
                                                         (type.minChildren == 1 ? "" : "ren");
        if (type.maxChildren == Task::kAnyNumber) return "takes at least " + std::to_string(type.minChildren) + " children";
        return "takes " + std::to_string(type.minChildren) + " to " + std::to_string(type.maxChildren) + " children";
    }

    // Tells the ways to write a variable apart by the exact set of keys. An object with any other
    // keys is a table literal; a table that happens to have just the key "ref" must be wrapped as
    // {"value": {"ref": ...}} to be read as data.
    VariableBinding ReadBinding(const TaskTypeInfo& type, const std::string& field, const Json& v,
                                const std::string& task) {
        std::string where = task + ", variable '" + field + "'";
        const TaskVariableInfo* info = type.FindVariable(field);
        if (!info) Fail(task + ": no variable '" + field + "'");
        // The prototype's slot is only asked which kind it takes and for empty variables of that
        // kind.
        const TaskVariableSlot& slot = *info->prototype;
        VariableBinding b;
        b.variable = field;
        // A bare null makes the slot missing, whereas {"value": null} is handed to a variable as a
        // literal.
        if (v.IsNull()) {
            b.origin = TaskVariableSlot::Origin::Missing;
            return b;
        }
        if (v.IsObject()) {
            std::set<std::string> keys = KeysOf(v);
            if (keys == std::set<std::string>{"ref"}) return BindTree(b, slot, v["ref"], where);
            if (keys == std::set<std::string>{"global"}) {
                if (!v["global"].IsString()) Fail(where + ": 'global' must name a global variable");
                // Just the name is stored. Whether the global exists and has a fitting kind is
                // settled when the tree is built.
                b.origin = TaskVariableSlot::Origin::Global;
                b.name = Str(v["global"]);
                return b;
            }
            if (keys == std::set<std::string>{"kind"} || keys == std::set<std::string>{"kind", "value"}) {
                if (!v["kind"].IsString()) Fail(where + ": 'kind' must be a string");
                auto variable = VariableKindRegistry::Instance().Create(Str(v["kind"]));
                if (!variable) Fail(where + ": unknown kind '" + Str(v["kind"]) + "'");
                if (!slot.Accepts(*variable)) Fail(where + ": takes a " + slot.KindName() + ", not a " + variable->KindName());
                // Without "value" the slot gets a variable of the given kind just as it was
                // created.
                if (v.HasMember("value")) SetLiteral(*variable, v["value"], where);
                return Own(b, std::move(variable));
            }
            if (keys == std::set<std::string>{"value"}) return ReadLiteral(b, slot, v["value"], where);
        }
        return ReadLiteral(b, slot, v, where);
    }

    // Checks the target's kind now but keeps only its name, because each component binds to the
    // variable of that name in its own set.
    VariableBinding BindTree(VariableBinding& b, const TaskVariableSlot& slot, const Json& ref, const std::string& where) {
        if (!ref.IsString()) Fail(where + ": 'ref' must name a tree variable");
        const SharedVariable* target = FindVariable(Str(ref));
        if (!target) Fail(where + ": no tree variable '" + Str(ref) + "'");
        if (!slot.Accepts(*target))
            Fail(where + ": takes a " + slot.KindName() + ", tree variable '" + target->Name() + "' is a " +
                 target->KindName());
        b.origin = TaskVariableSlot::Origin::Tree;
        b.name = Str(ref);
        return b;
    }

    VariableBinding ReadLiteral(VariableBinding& b, const TaskVariableSlot& slot, const Json& v, const std::string& where) {
        // Null here means the slot takes any kind, so the kind has to be inferred from the
        // literal.
        std::shared_ptr<SharedVariable> variable = slot.MakeEmpty();
        if (!variable) variable = Inferred(v);
        if (!variable) Fail(where + ": takes any kind; write it as {\"kind\": \"SharedInt\", \"value\": ...}");
        SetLiteral(*variable, v, where);
        return Own(b, std::move(variable));
    }

    // The integer test comes first and covers 32 bits: 5 gives a SharedInt, while 5.0 and
    // 5000000000 give a SharedFloat. Lists, objects and null do not tell their kind, so the caller
    // asks for it to be written out.
    static std::shared_ptr<SharedVariable> Inferred(const Json& v) {
        if (v.IsBool()) return std::make_shared<SharedBool>();
        if (v.IsInt()) return std::make_shared<SharedInt>();
        if (v.IsNumber()) return std::make_shared<SharedFloat>();
        if (v.IsString()) return std::make_shared<SharedString>();
        return nullptr;
    }

    // The value is kept as a prototype under the task's field name; each task built from the asset
    // gets its own clone.
    static VariableBinding Own(VariableBinding& b, std::shared_ptr<SharedVariable> variable) {
        variable->SetName(b.variable);
        b.origin = TaskVariableSlot::Origin::Own;
        b.value = std::move(variable);
        return b;
    }

    std::string source_;
    std::vector<std::shared_ptr<const SharedVariable>> variables_;
};

// Counts the task itself and everything below it: a root with two children, one of which has a
// child, gives 4.
int Count(const TaskDescription& t) {
    int n = 1;
    for (const auto& c : t.children) n += Count(c);
    return n;
}

}  // namespace

TreeAsset::TreeAsset(std::string name, std::string source, std::string behaviorName,
                     std::vector<std::shared_ptr<const SharedVariable>> variables, std::optional<TaskDescription> root)
    : name_(std::move(name)),
      source_(std::move(source)),
      behaviorName_(std::move(behaviorName)),
      variables_(std::move(variables)),
      root_(std::move(root)) {}

const TypeInfo* TreeAsset::Type() const { return TypeRegistry::Instance().Find<TreeAsset>(); }

std::shared_ptr<TreeAsset> TreeAsset::Parse(const std::string& json, const std::string& source) {
    return Reader(source).Read(json);
}

std::shared_ptr<TreeAsset> TreeAsset::LoadFile(const std::string& file, const std::string& source) {
    // The source label, when given, replaces the path in error messages and also supplies the
    // asset's name.
    std::string name = source.empty() ? file : source;
    auto text = FileUtil::ReadAllText(file);
    if (!text) throw ContentError(name + ": tree asset file not found (" + file + ")");
    return Parse(*text, name);
}

std::shared_ptr<TreeAsset> TreeAsset::Load(const std::string& assetName) {
    return LoadFile(Application::ContentFile(assetName), assetName);
}

std::vector<std::string> TreeAsset::VariableNames() const {
    std::vector<std::string> names;
    for (const auto& v : variables_) names.push_back(v->Name());
    return names;
}

// An asset without a root has 0 tasks.
int TreeAsset::TaskCount() const { return root_ ? Count(*root_) : 0; }

std::shared_ptr<TreeAsset> LoadTreeAsset(const std::string& assetName) { return TreeAsset::Load(assetName); }

}  // namespace vornel::bt
