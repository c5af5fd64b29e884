/*
 * Builds the version answer by laying a pack's five numbers over a template and then proving that
 * the result can be read. The template is parsed into a document, edited in place and printed, and
 * the printed text itself goes through the client's own reader before it is returned. Every
 * failure is reported as a VersionInfoError that starts with the source name.
 */
#include "tools/vornel/VersionInfoFile.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "src/hotupdate/version/ResourceVersionInfo.h"

namespace vornel::tools {

std::string VersionInfoFile::Compose(const std::string& templateText, const std::string& source, const Values& values) {
    rapidjson::Document info;
    if (templateText.empty()) {
        info.SetObject();
    } else {
        // Only a text of zero length counts as no template; one of blanks alone reaches the parser
        // and is refused as not JSON.
        info.Parse(templateText.data(), templateText.size());
        if (info.HasParseError())
            throw VersionInfoError(source + ": not JSON (" + rapidjson::GetParseError_En(info.GetParseError()) +
                                   " at offset " + std::to_string(info.GetErrorOffset()) + ")");
        if (!info.IsObject()) throw VersionInfoError(source + ": must be a JSON object of version-answer fields");
    }
    auto& allocator = info.GetAllocator();
    auto set = [&](const char* name, std::int32_t value) {
        auto it = info.FindMember(name);
        if (it != info.MemberEnd()) {
            // SetInt replaces the value whatever its type was, so a template's "patchNo": "7"
            // becomes a plain number and keeps its place.
            it->value.SetInt(value);
        } else {
            // StringRef stores the pointer without copying the name, so set may only be called
            // with strings that outlive the document, such as the literals below.
            info.AddMember(rapidjson::StringRef(name), rapidjson::Value(value), allocator);
        }
    };
    set("patchNo", values.patchNo);
    set("versionListLength", values.versionListLength);
    set("versionListHashCode", values.versionListHashCode);
    set("versionListZipLength", values.versionListZipLength);
    set("versionListZipHashCode", values.versionListZipHashCode);

    rapidjson::StringBuffer out;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(out);
    w.SetIndent(' ', 4);
    info.Accept(w);
    std::string text = std::string(out.GetString(), out.GetSize()) + "\n";
    // The client reads the answer with these rules: a field it cannot read fails every version check.
    try {
        game::ResourceVersionInfo::FromJson(text);
    } catch (const std::exception& e) {
        throw VersionInfoError(source + ": " + e.what());
    }
    return text;
}

}  // namespace vornel::tools
