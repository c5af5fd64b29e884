/*
 * Checks the install helper from the script side, using real archives on disk. The fixture starts
 * an engine, puts a ZIPFileHelper on a scene object and hands it to a Lua state as the global
 * "helper". One script starts an extraction, the test then steps the engine from C++, and a second
 * script checks what the callbacks stored in Lua globals. Both scripts share one Lua state, so
 * "reports" and "finished" survive between them.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabind/LuaState.h"
#include "src/hotupdate/install/UnZIPProgressEventArgs.h"
#include "src/hotupdate/install/ZIPFileHelper.h"
#include "tests/install/InstallFixture.h"

namespace vornel::game::test {
namespace {

// Scripts see the helper and the progress record: they start an extraction with Lua callbacks, read the
// helper's fields and fill a record.
class InstallLuaTest : public InstallFixture {
protected:
    void SetUp() override {
        InstallFixture::SetUp();
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(engine->Start());
        zipObject = SceneObject::Create("zip");
        helper = zipObject->AddComponent<ZIPFileHelper>();
        engine->Step(0.02f);
        lua = std::make_unique<lua::LuaState>();
        lua->ExposeTypes();
        lua->SetGlobal("helper", Any(helper));
    }
    void TearDown() override {
        // The fixture's own shared pointers go first, since a helper still held here would outlive
        // the engine.
        helper.reset();
        zipObject.reset();
        engine.reset();  // drops the helper and its Lua callbacks before the Lua state
        lua.reset();
        InstallFixture::TearDown();
    }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<SceneObject> zipObject;
    std::shared_ptr<ZIPFileHelper> helper;
    std::unique_ptr<lua::LuaState> lua;
};

TEST_F(InstallLuaTest, ScriptsDriveTheHelperAndReadTheRecord) {
    std::vector<FixtureEntry> entries;
    // Seven entries with a step of 3 give waits after entries 3 and 6, so the run is still going
    // when the first script asserts IsRunning.
    for (int i = 0; i < 7; ++i) entries.push_back({"f" + std::to_string(i) + ".txt", "x"});
    WriteArchive(Path("p.zip"), entries);
    lua->SetGlobal("src", Any(Path("p.zip")));
    lua->SetGlobal("dst", Any(Path("out")));
    lua->SetGlobal("eventId", Any(static_cast<std::int64_t>(UnZIPProgressEventArgs::EventId())));
    lua->DoString(R"(
        assert(ZIPFileHelper.m_size == 1024)
        assert(helper.indicatorStep == 20 and helper.doneCount == 0 and #helper.m_data == 1024)
        helper.indicatorStep = 3
        reports = {}
        helper:UnZIP(src, dst, function(done, total) reports[#reports + 1] = done .. "/" .. total end,
                     function(ok) finished = ok end)
        assert(helper.sourcesPath == src and helper.targetPath == dst and helper.totalCount == 7)
        assert(helper.IsRunning)
    )",
                  "start");
    // Two waits need two further frames; four steps leave some to spare.
    for (int i = 0; i < 4; ++i) engine->Step(0.02f);
    lua->DoString(R"(
        assert(finished == true, tostring(finished))
        assert(#reports == 7 and reports[1] == "1/7" and reports[7] == "7/7")
        assert(helper.doneCount == 7 and not helper.IsRunning)
        local e = UnZIPProgressEventArgs()
        assert(e:Fill(ZipProgressKind.BeforeExtractEntry, 2, 7) == e)
        assert(e.EventType == 1 and e.Progress == 2 and e.MaxProgress == 7)
        assert(UnZIPProgressEventArgs.EventId == eventId)
    )",
                  "check");
    EXPECT_EQ(FilesBelow("out").size(), 7u);
}

}  // namespace
}  // namespace vornel::game::test
