/*
 * Plays a key script against the demo's forms and Lua scripts, then judges the run by its log.
 * SetUp registers the Lua modules with the script host; the test then takes one key-script step
 * and one engine frame per pass until the script ends. A good run logs the expected lines, logs no
 * error or warning, and leaves no form or entity behind.
 */
#include <gmock/gmock.h>

#include "tests/forms/FormsFixture.h"
#include "tools/vornel/KeyScript.h"

namespace vornel::game::test {
namespace {

// The demo's forms (samples/demo: UI/Prefabs, LuaScripts/ui) walked by its key script (keys/menu.keys), with the
// demo's content folder read in editor mode.
class DemoFormsTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        const char* source = std::getenv("VORNEL_SOURCE_DIR");
        // Checked before the path is built, because constructing a std::string from a null pointer
        // is undefined.
        ASSERT_NE(source, nullptr) << "VORNEL_SOURCE_DIR is not set";
        demo = std::string(source) + "/samples/demo";
        framework->AddComponent<ClientApp>();  // hands the escape key to the UI stack
        Application::SetContentPath(demo);
        const std::string scripts = demo + "/Assets/Game/BuildResources/LuaScripts/";
        for (const char* module : {"ui/menu", "ui/menu_form", "ui/box", "ui/model", "ui/video"}) {
            auto text = FileUtil::ReadAllBytes(scripts + module + ".bytes");
            ASSERT_TRUE(text) << module;
            host->AddScripts(LuaComponent::ScriptAssetName(module), *text);
        }
    }

    std::string demo;
};

TEST_F(DemoFormsTest, TheKeyScriptWalksTheMenuTheBoxTheModelAndTheVideo) {
    Lua().DoString("require('ui.menu')", "demo");
    auto keys = tools::KeyScript::Load(demo + "/keys/menu.keys");
    std::int64_t frame = 0;
    // The cap turns a key script that never finishes into a failed check below instead of a hang.
    // The first frame is number 1.
    while (!keys.Finished() && frame < 4000) {
        keys.Step(++frame);
        Step();
        if (frame % 20 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (::testing::Test::HasFailure() || !keys.Errors().empty())
        for (const auto& l : logs) std::cout << EngineLog::TypeName(l.type) << ": " << l.message << "\n";
    EXPECT_TRUE(keys.Finished());
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(keys.Errors().empty()) << keys.Errors().front();
    // Each line must appear at least once; order is not checked.
    for (const char* line : {"demo menu: Vornel demo", "demo menu: open", "demo box: open", "demo box: closed",
                             "demo model: demo_hero shown as entity", "demo model: closed", "demo video: playing intro",
                             "demo video: closed", "demo menu: escape closes the menu", "demo menu: closed"})
        EXPECT_EQ(CountLogs(LogType::Log, line) > 0, true) << line;
    EXPECT_EQ(CountLogs(LogType::Error, ""), 0) << FindLog(LogType::Error, "")->message;
    EXPECT_EQ(CountLogs(LogType::Warning, ""), 0) << FindLog(LogType::Warning, "")->message;
    EXPECT_TRUE(uiManager->GetAllLoadedUIForms().empty());
    EXPECT_TRUE(UIExtension::s_UIGroupList.empty());
    EXPECT_EQ(entities->EntityCount(), 0);
}

}  // namespace
}  // namespace vornel::game::test
