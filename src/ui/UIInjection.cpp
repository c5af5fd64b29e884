/*
 * Converts injection tables between JSON text and UIInjection objects. ParseTable is strict about
 * shape and member names, so a misspelt member is reported with its position instead of being
 * dropped, while a missing or null member reads as empty. WriteTable produces the same shape with
 * each member written out, so its output can be parsed again; null entries are lost on the way.
 */
#include "src/ui/UIInjection.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <stdexcept>

namespace vornel::game {

namespace {

using Json = rapidjson::Value;

// The place is a path with indexes from 0, such as [2].injections[0].VariableName, which takes the
// table's author straight to the spot.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::invalid_argument("injection table: " + where + ": " + what);
}

std::string Text(const Json& entry, const char* member, const std::string& where) {
    auto it = entry.FindMember(member);
    if (it == entry.MemberEnd() || it->value.IsNull()) return {};
    if (!it->value.IsString()) Fail(where + "." + member, "expects a string");
    // Passing the length keeps text with a zero character in it whole; WriteTable does the same on
    // the way out.
    return {it->value.GetString(), it->value.GetStringLength()};
}

// A misspelt name would otherwise read as a missing member and silently give an empty string, so
// unknown names are refused before Text looks for the known ones.
void CheckMembers(const Json& entry, std::initializer_list<const char*> known, const std::string& where) {
    for (const auto& m : entry.GetObject()) {
        bool found = false;
        for (const char* k : known) found = found || m.name == k;
        if (!found) Fail(where, "unknown member \"" + std::string(m.name.GetString()) + "\"");
    }
}

}  // namespace

std::vector<std::shared_ptr<UIInjection>> UIInjection::ParseTable(const std::string& json) {
    std::vector<std::shared_ptr<UIInjection>> table;
    // Blank text counts as an empty table. It is caught here because the parser reports an empty
    // document as an error.
    if (json.find_first_not_of(" \t\r\n") == std::string::npos) return table;
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError())
        Fail("offset " + std::to_string(doc.GetErrorOffset()), rapidjson::GetParseError_En(doc.GetParseError()));
    if (!doc.IsArray()) Fail("the table", "expects an array of entries");
    for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
        const Json& e = doc[i];
        const std::string where = "[" + std::to_string(i) + "]";
        if (!e.IsObject()) Fail(where, "expects an object");
        CheckMembers(e, {"WindowName", "ComponentName", "injections"}, where);
        auto entry = std::make_shared<UIInjection>();
        entry->WindowName = Text(e, "WindowName", where);
        entry->ComponentName = Text(e, "ComponentName", where);
        // An entry without this member is legal and gets an empty list; the window itself can
        // still be assigned to a variable.
        if (auto it = e.FindMember("injections"); it != e.MemberEnd() && !it->value.IsNull()) {
            if (!it->value.IsArray()) Fail(where + ".injections", "expects an array");
            for (rapidjson::SizeType j = 0; j < it->value.Size(); ++j) {
                const Json& item = it->value[j];
                const std::string at = where + ".injections[" + std::to_string(j) + "]";
                if (!item.IsObject()) Fail(at, "expects an object");
                CheckMembers(item, {"VariableName", "ComponentName"}, at);
                entry->injections.push_back(
                    std::make_shared<Injection>(Text(item, "VariableName", at), Text(item, "ComponentName", at)));
            }
        }
        table.push_back(std::move(entry));
    }
    return table;
}

std::string UIInjection::WriteTable(const std::vector<std::shared_ptr<UIInjection>>& table) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    auto str = [&w](const std::string& s) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); };
    w.StartArray();
    for (const auto& entry : table) {
        // Null entries and items are skipped, so positions in the written table can be lower than
        // in the one passed in.
        if (IsNull(entry)) continue;
        w.StartObject();
        w.Key("WindowName");
        str(entry->WindowName);
        w.Key("ComponentName");
        str(entry->ComponentName);
        w.Key("injections");
        w.StartArray();
        for (const auto& item : entry->injections) {
            if (IsNull(item)) continue;
            w.StartObject();
            w.Key("VariableName");
            str(item->VariableName);
            w.Key("ComponentName");
            str(item->ComponentName);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace vornel::game
