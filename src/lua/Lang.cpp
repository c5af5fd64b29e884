#include "src/lua/Lang.h"

#include <rapidjson/document.h>

#include "platform/engine/BuiltinResources.h"
#include "platform/engine/TextAsset.h"
#include "platform/framework/FrameworkLog.h"
#include "src/app/ClientApp.h"

namespace vornel::game {

std::unordered_map<std::string, std::string> Lang::langdic;
std::shared_ptr<Lang> Lang::_instance;

namespace {

constexpr const char* kFolder = "Lang/";

std::shared_ptr<TextAsset> LoadTable(const std::string& language) {
    if (language.empty()) return nullptr;
    return BuiltinResources::Load<TextAsset>(kFolder + language);
}

}  // namespace

std::shared_ptr<Lang> Lang::GetInstance() {
    if (!_instance) _instance = std::make_shared<Lang>();
    return _instance;
}

void Lang::Load() {
    const std::string language = ClientApp::systemLanguage.value_or("");
    auto asset = LoadTable(language);
    if (!asset) asset = LoadTable(ClientApp::baseLanguage);
    if (!asset) {
        fw::FrameworkLog::Error("No localized text table for \"" + language + "\" or \"" +
                                ClientApp::baseLanguage + "\".");
        return;
    }
    if (!LoadText(asset->Text()))
        fw::FrameworkLog::Error("Localized text table \"" + asset->Name() + "\" is not a JSON object.");
}

bool Lang::LoadText(const std::string& json) {
    std::string_view text(json);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    std::unordered_map<std::string, std::string> table;
    for (const auto& m : doc.GetObject()) {
        if (!m.value.IsString()) continue;
        table.insert_or_assign(std::string(m.name.GetString(), m.name.GetStringLength()),
                               std::string(m.value.GetString(), m.value.GetStringLength()));
    }
    langdic = std::move(table);
    return true;
}

std::string Lang::GetLang(std::int32_t id, std::span<const Any> args) { return GetLang(std::to_string(id), args); }

std::string Lang::GetLang(const std::string& id, std::span<const Any> args) {
    auto it = langdic.find(id);
    if (it == langdic.end()) return {};
    return FormatComposite(it->second, args);
}

}  // namespace vornel::game
