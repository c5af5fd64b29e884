/*
 * Exercises the localized text table and the XML dictionary records, from C++ and from Lua. The
 * fixture writes two language files; a test picks a language through ClientApp::systemLanguage,
 * then Lang::Load fills the static table that Lang::GetLang reads. The XmlDictionary tests need no
 * engine: they write records with XMLUtility::Serialize and read them back with UnSerialize, which
 * must raise XmlError on malformed text. The last tests join both sides by sending dictionary XML
 * through the installed parser into the framework's localization component.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Format.h"
#include "src/lua/LocalizationData.h"
#include "src/lua/LocalizationHelper.h"
#include "src/lua/XMLUtility.h"
#include "tests/lua/LuaHostFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::HasSubstr;

class LocalizedText : public LuaHostFixture {
protected:
    void SetUp() override {
        // The base step deletes and recreates the temporary folder, so the language files can be
        // written only after it.
        LuaHostFixture::SetUp();
        // Entry 3000 uses {1} without {0}, so a single argument cannot fill it, and entry 3001
        // holds a number where text is expected.
        WriteFile("Resources/Lang/ChineseSimplified.json",
                  R"({"1000": "网络不可用", "1009": "需要下载 {0}", "2003": "{0}-{1}-{2}", "2012": "{0:F1} MB",
                      "3000": "{1}", "3001": 12})");
        WriteFile("Resources/Lang/English.json", "\xEF\xBB\xBF" R"({"1000": "No network", "2000": "OK"})");
    }
};

TEST_F(LocalizedText, AChosenLanguageWithoutAFileFallsBackToTheBaseLanguage) {
    ClientApp::systemLanguage = "Klingon";
    Lang::Load();
    EXPECT_EQ(Lang::GetLang(1000), "网络不可用");
    EXPECT_EQ(ClientApp::systemLanguage, "Klingon");
}

TEST_F(LocalizedText, ASecondLoadAfterALanguageChangeReplacesTheTable) {
    ClientApp::systemLanguage = "ChineseSimplified";
    Lang::Load();
    EXPECT_EQ(Lang::GetLang(1009, "5 MB"), "需要下载 5 MB");
    ClientApp::systemLanguage = "English";  // its file starts with a byte-order mark
    Lang::Load();
    EXPECT_EQ(Lang::GetLang(1000), "No network");
    // A load that merged would still return the Chinese text for 1009. Replacing drops it, and a
    // missing id gives empty text even with an argument.
    EXPECT_EQ(Lang::GetLang(1009, "5 MB"), "");
    EXPECT_EQ(Lang::langdic.size(), 2u);
}

TEST_F(LocalizedText, WithoutAnyFileTheTableStaysAsItWas) {
    ClientApp::systemLanguage = "English";
    Lang::Load();
    ClientApp::systemLanguage = "Klingon";
    // The base language has to name a missing file too, or the fallback would find one and replace
    // the English table.
    ClientApp::baseLanguage = "Elvish";
    logs.clear();
    Lang::Load();
    EXPECT_EQ(Lang::GetLang(2000), "OK");
    EXPECT_TRUE(LoggedContaining(LogType::Error, "Klingon"));
}

TEST_F(LocalizedText, AFileThatIsNotAJsonObjectLeavesTheTableAndMembersThatAreNotTextAreSkipped) {
    ClientApp::systemLanguage = "ChineseSimplified";
    Lang::Load();
    EXPECT_EQ(Lang::GetLang(3001), "");
    // The text is cut before the closing quote. Parsing fails as a whole, so not even the started
    // entry 1000 reaches the table.
    WriteFile("Resources/Lang/Broken.json", R"({"1000": "cut)");
    ClientApp::systemLanguage = "Broken";
    Lang::Load();
    EXPECT_EQ(Lang::GetLang(1000), "网络不可用");
    EXPECT_FALSE(Lang::LoadText("[1, 2]"));
    EXPECT_EQ(Lang::GetLang(1000), "网络不可用");
}

TEST_F(LocalizedText, NumberAndTextIdsGiveTheSameTextAndAMissingIdGivesEmpty) {
    Lang::Load();
    EXPECT_EQ(Lang::GetLang(1000), Lang::GetLang("1000"));
    EXPECT_EQ(Lang::GetLang(2003, 1, "b", 2.5f), "1-b-2.5");
    EXPECT_EQ(Lang::GetLang(4242), "");
    EXPECT_EQ(Lang::GetLang("4242", "ignored"), "");
    // The placeholder {1} needs a second argument. Too few arguments raise FormatError, unlike an
    // unknown id, whose arguments are ignored.
    EXPECT_THROW(Lang::GetLang(3000, "only one"), FormatError);
    EXPECT_THROW(Lang::GetLang(1009), FormatError);
}

TEST_F(LocalizedText, ScriptsPassAnyNumberOfArguments) {
    Lang::Load();
    // A float with an integral value is accepted as an id, so 1000.0 finds entry 1000, while the
    // misuse test below shows 1.5 refused.
    auto r = Run(R"(
        return Lang.GetLang(1000) == Lang.GetLang("1000"), Lang.GetLang(1000.0), Lang.GetLang(1009, "12 MB"),
               Lang.GetLang(2003, 1, "b", true), Lang.GetLang(2012, 2.25), Lang.GetLang(4242, 1, 2),
               rawequal(Lang.GetInstance(), Lang.GetInstance())
    )");
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_EQ(r[1].AsString(), "网络不可用");
    EXPECT_EQ(r[2].AsString(), "需要下载 12 MB");
    EXPECT_EQ(r[3].AsString(), "1-b-True");
    // 2.25 is exact in binary, so one decimal is a true tie. The result 2.3 means ties round away
    // from zero; rounding half to even would give 2.2.
    EXPECT_EQ(r[4].AsString(), "2.3 MB");
    EXPECT_EQ(r[5].AsString(), "");
    EXPECT_TRUE(r[6].AsBool());
    EXPECT_EQ(Lang::GetInstance(), Lang::GetInstance());
}

TEST_F(LocalizedText, ScriptMisuseAndFormattingErrorsReachTheScript) {
    Lang::Load();
    EXPECT_THAT(ErrorOf("Lang.GetLang({})"),
                HasSubstr("bad argument #1 to 'Lang.GetLang' (number or string expected, got table)"));
    EXPECT_THAT(ErrorOf("Lang.GetLang(1.5)"),
                HasSubstr("bad argument #1 to 'Lang.GetLang' (number has no integer representation)"));
    EXPECT_THAT(ErrorOf("Lang.GetLang()"),
                HasSubstr("bad argument #1 to 'Lang.GetLang' (number or string expected, got no value)"));
    EXPECT_THAT(ErrorOf("\nLang.GetLang(3000, 'x')"), HasSubstr("[string \"test\"]:2:"));
}

TEST_F(LocalizedText, LoadRunsFromScripts) {
    ClientApp::systemLanguage = "English";
    EXPECT_EQ(Run("Lang.Load() return Lang.GetLang(2000)")[0].AsString(), "OK");
}

// The exact text Serialize must give for the groups built below, including two-space indents, the
// space before the slash in empty elements and the final line break.
const char* const kDictionary = R"(<?xml version="1.0" encoding="utf-8"?>
<ArrayOfStringInfos xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <StringInfos>
    <key>Login</key>
    <value>
      <StringItem>
        <ID>login.title</ID>
        <text>Welcome</text>
      </StringItem>
      <StringItem>
        <ID>login.button</ID>
        <text>Start</text>
      </StringItem>
    </value>
  </StringInfos>
  <StringInfos>
    <key />
    <value />
  </StringInfos>
</ArrayOfStringInfos>
)";

TEST(XmlDictionary, WritesTheRecordLayoutAndReadsItBack) {
    auto group = std::make_shared<StringInfos>();
    group->key = "Login";
    for (auto [id, text] : {std::pair{"login.title", "Welcome"}, std::pair{"login.button", "Start"}}) {
        auto item = std::make_shared<StringItem>();
        item->ID = id;
        item->text = text;
        group->value.push_back(item);
    }
    // The second group has no key and no items. It is written with self-closing elements and must
    // come back as a record with empty members, not be dropped.
    XMLUtility::StringInfosArray groups{group, std::make_shared<StringInfos>()};
    const std::string xml = XMLUtility::Serialize(groups);
    EXPECT_EQ(xml, kDictionary);
    auto back = XMLUtility::UnSerialize<XMLUtility::StringInfosArray>(xml);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->key, "Login");
    ASSERT_EQ(back[0]->value.size(), 2u);
    EXPECT_EQ(back[0]->value[1]->ID, "login.button");
    EXPECT_EQ(back[0]->value[1]->text, "Start");
    EXPECT_TRUE(back[1]->key.empty());
    EXPECT_TRUE(back[1]->value.empty());
}

TEST(XmlDictionary, SingleRecordsAndNullItemsRoundTrip) {
    auto item = std::make_shared<StringItem>();
    // Characters with a meaning in XML and outer blanks must survive, so escaping is undone on
    // reading and the text is not trimmed.
    item->ID = "a<b";
    item->text = "  spaced & \"quoted\"  ";
    auto read = XMLUtility::UnSerialize<std::shared_ptr<StringItem>>(XMLUtility::Serialize(item));
    EXPECT_EQ(read->ID, item->ID);
    EXPECT_EQ(read->text, item->text);
    auto group = std::make_shared<StringInfos>();
    // A null item keeps its place in the list, so the count is still 1 after the round trip.
    group->value.push_back(nullptr);
    auto readGroup = XMLUtility::UnSerialize<std::shared_ptr<StringInfos>>(XMLUtility::Serialize(group));
    ASSERT_EQ(readGroup->value.size(), 1u);
    EXPECT_EQ(readGroup->value[0], nullptr);
}

TEST(XmlDictionary, ReadsWhatOtherWritersProduce) {
    // The input opens with a byte-order mark, declares utf-16 although its bytes are 8-bit text,
    // has a comment before the root, carries no namespaces, and puts value before key and text
    // before ID. None of that may affect the result.
    auto groups = XMLUtility::UnSerialize<XMLUtility::StringInfosArray>(
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<!-- made elsewhere -->"
        "<ArrayOfStringInfos><StringInfos><value><StringItem><text><![CDATA[<b>bold</b>]]></text>"
        "<ID>x</ID></StringItem></value><key>k &amp; k</key></StringInfos></ArrayOfStringInfos>");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->key, "k & k");
    EXPECT_EQ(groups[0]->value[0]->ID, "x");
    EXPECT_EQ(groups[0]->value[0]->text, "<b>bold</b>");
}

// One malformed input. The name becomes part of the test name, so it keeps to letters and digits,
// and the message is matched as a substring.
struct BadXml {
    const char* name;
    const char* xml;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadXml. Failures then show the case name.
void PrintTo(const BadXml& b, std::ostream* os) { *os << b.name; }

class XmlDictionaryErrors : public ::testing::TestWithParam<BadXml> {};

TEST_P(XmlDictionaryErrors, FailWithTheReason) {
    try {
        XMLUtility::UnSerialize<XMLUtility::StringInfosArray>(GetParam().xml);
        FAIL() << "no error";
    } catch (const XmlError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlDictionaryErrors,
    ::testing::Values(
        BadXml{"Unclosed", "<ArrayOfStringInfos>\n<StringInfos>", "There is an error in XML document (2, "},
        BadXml{"Empty", "", "No document element found"},
        BadXml{"NotXml", "{\"1000\": \"text\"}", "No document element found"},
        BadXml{"WrongRoot", "<ArrayOfStringItem/>", "<ArrayOfStringItem> was not expected"},
        BadXml{"UnknownField", "<ArrayOfStringInfos><StringInfos><name/></StringInfos></ArrayOfStringInfos>",
               "unknown element <name> in <StringInfos>"},
        BadXml{"UnknownItem",
               "<ArrayOfStringInfos><StringInfos><value><Item/></value></StringInfos></ArrayOfStringInfos>",
               "unknown element <Item> in <value>"},
        BadXml{"ElementInText",
               "<ArrayOfStringInfos><StringInfos><key>a<b/></key></StringInfos></ArrayOfStringInfos>",
               "unknown element <b> in <key>"},
        BadXml{"UnknownTop", "<ArrayOfStringInfos><StringItem/></ArrayOfStringInfos>",
               "unknown element <StringItem> in <ArrayOfStringInfos>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizedText, TheDictionaryHookFeedsTheFrameworkDictionaryAndTheFirstTextWins) {
    auto localization = ClientApp::Localization.Lock();
    ASSERT_TRUE(localization->Dictionary().HasDictionaryParser());  // installed when the Lua host started
    const std::string xml = R"(<ArrayOfStringInfos>
        <StringInfos><key>A</key><value>
            <StringItem><ID>shared</ID><text>first</text></StringItem>
            <StringItem><ID>a.only</ID><text>alpha</text></StringItem>
        </value></StringInfos>
        <StringInfos><key>B</key><value>
            <StringItem><ID>shared</ID><text>second</text></StringItem>
        </value></StringInfos>
    </ArrayOfStringInfos>)";
    // Three items are read, but the id shared occurs in both groups. The text from group A is
    // kept, which leaves two entries.
    EXPECT_TRUE(localization->ParseDictionary(xml));
    EXPECT_EQ(localization->GetRawString("shared"), "first");
    EXPECT_EQ(localization->GetRawString("a.only"), "alpha");
    EXPECT_EQ(localization->Count(), 2);
    EXPECT_THROW(localization->ParseDictionary("<ArrayOfStringInfos>"), XmlError);
}

TEST_F(LocalizedText, ScriptsReadDictionariesAndParseThemIntoTheFramework) {
    auto r = Run(std::string("local xml = [==[") + kDictionary + R"(]==]
        local groups = LocalizationData.GetData(xml)
        local first = groups[0]
        return LocalizationData.dictionaryPath, groups.Length, first.key, first.value.Length, first.value[1].text,
               LocalizationHelper.ParseDictionary(xml, nil)
    )");
    EXPECT_EQ(r[0].AsString(), "Assets/Game/BuildResources/Localization/UIdictionary.xml");
    EXPECT_EQ(r[1].AsInt(), 2);
    // Arrays keep their zero-based indexes in scripts: groups[0] is the Login group and value[1]
    // is its second item, Start.
    EXPECT_EQ(r[2].AsString(), "Login");
    EXPECT_EQ(r[3].AsInt(), 2);
    EXPECT_EQ(r[4].AsString(), "Start");
    EXPECT_TRUE(r[5].AsBool());
    EXPECT_EQ(ClientApp::Localization.Lock()->GetRawString("login.title"), "Welcome");
    EXPECT_THAT(ErrorOf("LocalizationData.GetData('<open')"), HasSubstr("There is an error in XML document"));
}

TEST_F(LocalizedText, ParsingWithoutALocalizationComponentReportsFailure) {
    SceneObject::DestroyImmediate(ClientApp::Localization.Lock());
    // The dictionary itself is valid, so the false result comes from the missing component alone.
    EXPECT_FALSE(LocalizationHelper::ParseDictionary(kDictionary, Any()));
    EXPECT_TRUE(LoggedContaining(LogType::Warning, "Localization component is missing"));
}

}  // namespace
}  // namespace vornel::game::test
