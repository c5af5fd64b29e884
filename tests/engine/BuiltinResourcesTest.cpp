/*
 * Writes small files below the resources path and loads them by name without extension, checking
 * which file is picked when several share a name and which names give null. Templates and texts
 * are asked for by type, while the failing names go through the untyped Load.
 */
#include <gmock/gmock.h>

#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/TextAsset.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

class BuiltinResourcesTest : public EngineTest {
protected:
    void Resource(const std::string& file, const std::string& text) {
        WriteFile(Application::ResourcesPath() + "/" + file, text);
    }
};

// Three files share the name Lang/zh, and the .json one is returned although .txt and .bytes were
// written before it.
TEST_F(BuiltinResourcesTest, TemplatesComeFirstThenTextsInOrder) {
    Resource("Splash/splash.tpl", R"({"name": "splash", "children": [{"name": "image"}]})");
    Resource("Splash/splash.txt", "not this");
    Resource("Lang/zh.txt", "text");
    Resource("Lang/zh.bytes", "bytes");
    Resource("Lang/zh.json", "{}");
    Resource("Data/table.xml", "<a/>");

    auto splash = BuiltinResources::Load<ObjectTemplate>("Splash/splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->Instantiate()->FindChild("image")->Name(), "image");

    auto lang = BuiltinResources::Load<TextAsset>("Lang/zh");
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(lang->Text(), "{}");
    EXPECT_EQ(lang->Name(), "zh");
    EXPECT_EQ(BuiltinResources::Load<TextAsset>("Data/table")->GetBytes(), Bytes({'<', 'a', '/', '>'}));
}

TEST_F(BuiltinResourcesTest, MissingUnsafeOrBrokenGivesNull) {
    WriteFile(folder + "/secret.txt", "outside");
    Resource("broken.tpl", R"({"name": "x", "components": [{"type": "Nope"}]})");
    EXPECT_EQ(BuiltinResources::Load("loading_model"), nullptr);
    // A resource that is merely absent is not an error. The count is taken before the other names
    // are tried, so it says nothing about them.
    EXPECT_EQ(CountLogs(LogType::Error), 0);
    for (const char* name : {"../secret", "/etc/hostname", "a/../../secret", "..\\secret", ""})
        EXPECT_EQ(BuiltinResources::Load(name), nullptr) << name;
    EXPECT_EQ(BuiltinResources::Load("broken"), nullptr);
    // Stops the test when nothing was logged, since back() on an empty list is undefined.
    ASSERT_GE(logs.size(), 1u);
    EXPECT_THAT(logs.back().message, ::testing::HasSubstr(R"(Resources/broken.tpl: object "x": unknown component type)"));
}

}  // namespace
}  // namespace vornel::test
