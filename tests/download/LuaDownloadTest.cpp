/*
 * Uses the download component from Lua on top of the stepped engine fixture. SetUp publishes the
 * component as the global `dl` and adds handlers that turn success and failure records into
 * entries of the Lua table `got`, keyed by serial id. The download test starts its downloads in
 * one script, steps frames from C++ until `got` is full, and checks the entries in a second
 * script. The settings test sets properties from Lua and reads them back in C++, or expects an
 * error. The Lua state has to outlive the handlers' use of it and the recorded user data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "platform/framework/download/DownloadVerifier.h"
#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"
#include "tests/download/DownloadFixture.h"

namespace vornel::fw {
namespace {

// Scripts drive the component: the overload is chosen by the arguments, the user data comes back as
// the same Lua value, and the records are readable from Lua.
class LuaDownloadTest : public test::DownloadFixture {
protected:
    void SetUp() override {
        // The base SetUp creates `events` and `download`, which are used below. Its own recording
        // handlers stay subscribed beside the ones added here.
        DownloadFixture::SetUp();
        lua = std::make_unique<lua::LuaState>();
        lua->ExposeTypes();
        lua->SetGlobal("dl", Any(download));
        lua->DoString("got = {}", "setup");
        // Builds a handler for one kind of end. The captured pointer stays valid because the
        // callers pass string literals.
        auto keep = [this](const char* kind) {
            return [this, kind](auto, std::shared_ptr<GameEventArgs> e) {
                lua->SetGlobal("rec", Any(e));
                lua->SetGlobal("kind", Any(kind));
                // Copies the fields into a plain table while the record is still filled, then
                // drops the global so that Lua does not hold on to the record. The `and` stops
                // early for a success, so ErrorMessage is read from failures only.
                lua->DoString("got[rec.SerialId] = {kind = kind, len = rec.CurrentLength, path = rec.DownloadPath, "
                              "uri = rec.DownloadUri, ud = rec.UserData, "
                              "err = kind == 'failure' and rec.ErrorMessage or nil}; rec = nil",
                              "handler");
            };
        };
        events->Subscribe(DownloadSuccessEventArgs::EventId(), keep("success"));
        events->Subscribe(DownloadFailureEventArgs::EventId(), keep("failure"));
    }
    // The base is torn down while the Lua state still exists, because the handlers from SetUp use
    // it. The state itself goes last.
    void TearDown() override {
        DownloadFixture::TearDown();
        seen.clear();  // its user data holds Lua values
        lua.reset();
    }

    // Counts with pairs because serial ids are arbitrary keys, for which the length operator is
    // not reliable. The argument is pasted into the script as code.
    int CountIn(const std::string& table) {
        auto n = lua->DoString("local n = 0 for _ in pairs(" + table + ") do n = n + 1 end return n", "count");
        return static_cast<int>(n.at(0).AsInt());
    }

    std::string ErrorOf(const std::string& code) {
        try {
            lua->DoString(code, "test");
        } catch (const lua::LuaError& e) {
            return e.Message();
        }
        // The expected messages do not occur in this text, so a script that wrongly succeeds fails
        // the caller's search.
        return "<no error>";
    }

    std::unique_ptr<lua::LuaState> lua;
};

TEST_F(LuaDownloadTest, ScriptsAddDownloadsWithAndWithoutACheck) {
    // 40 000 bytes is more than the server's chunk of 16 384, so the answer takes three writes.
    const std::string content = Content(40000, 21);
    server.Put("file.bin", content);
    std::string scratch = Path("scratch");
    Write(scratch, content);
    std::int32_t crc = 0;
    std::string md5;
    // The verifier itself supplies the expected hashes, so this test covers passing them through
    // Lua, not their correctness.
    ASSERT_TRUE(DownloadVerifier::Hash(scratch, true, true, &crc, &md5, nullptr));
    lua->SetGlobal("url", Any(server.Url("file.bin")));
    lua->SetGlobal("size", Any(static_cast<std::int64_t>(content.size())));
    lua->SetGlobal("crc", Any(crc));
    lua->SetGlobal("md5", Any(md5));
    // The "lua" folder does not exist yet, so the downloads have to create it.
    for (int i = 1; i <= 4; ++i) lua->SetGlobal("p" + std::to_string(i), Any(Path("lua/" + std::to_string(i))));
    // The ids and `ud` are globals because the second script reads them. With Retries at 0 the
    // download with the wrong length gets no further attempt. All four tasks still count as
    // waiting because no frame has run since they were added.
    lua->DoString(R"(
        assert(dl.TotalAgentCount == 3 and dl.Retries == 3 and dl.Timeout == 30 and dl.Paused == false)
        assert(dl.FreeAgentCount == 3 and dl.WorkingAgentCount == 0 and dl.WaitingTaskCount == 0)
        assert(dl.CurrentSpeed == 0)
        dl.Retries = 0
        dl.TotalAgentCount = 4
        local check = DownloadCheck(size, crc)
        assert(check.CheckHashCode and check.Length == size and check.MD5 == "" and not check.IsEmpty)
        check.MD5 = md5
        assert(DownloadCheck().IsEmpty and DownloadCheck(5).Length == 5 and not DownloadCheck(5).CheckHashCode)
        ud = {}
        idChecked = dl:AddDownload(p1, url, check, ud)
        idPlain = dl:AddDownload(p2, url)
        idUser = dl:AddDownload(p3, url, "token")
        idWrong = dl:AddDownload(p4, url, DownloadCheck(size + 1))
        assert(dl:HasDownload(idPlain) and dl.WaitingTaskCount == 4)
    )",
                  "test");
    ASSERT_TRUE(StepUntil([&] { return CountIn("got") == 4; }));
    // rawequal shows that the table itself came back, not an equal copy. The fourth download
    // expected 40 001 bytes, and its error has to name that number.
    lua->DoString(R"(
        local a, b, c, d = got[idChecked], got[idPlain], got[idUser], got[idWrong]
        assert(a.kind == "success" and rawequal(a.ud, ud) and a.len == size and a.path == p1 and a.uri == url)
        assert(b.kind == "success" and b.ud == nil)
        assert(c.kind == "success" and c.ud == "token")
        assert(d.kind == "failure" and d.err:find("expected " .. (size + 1), 1, true) and d.len == 0)
        assert(not dl:HasDownload(idPlain))
    )",
                  "test");
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Read(Path("lua/" + std::to_string(i))), content);
    // A download that fails its check must leave nothing at the target path.
    EXPECT_FALSE(Exists(Path("lua/4")));
}

TEST_F(LuaDownloadTest, SettingsAndEventIdsAreVisible) {
    lua->DoString("dl.Paused = true; dl.Timeout = 2.5; dl.TotalAgentCount = 1", "test");
    EXPECT_TRUE(download->Paused());
    // 2.5 is exact in binary floating point, so comparing for equality is sound.
    EXPECT_EQ(download->Timeout(), 2.5f);
    EXPECT_NE(ErrorOf("dl.Timeout = 0").find("Timeout must be a positive number"), std::string::npos);
    EXPECT_NE(ErrorOf("dl.TotalAgentCount = 0").find("TotalAgentCount must be at least 1"), std::string::npos);
    EXPECT_NE(ErrorOf("dl.Retries = -1").find("Retries must not be negative"), std::string::npos);
    // Assigning to a read-only property has to raise an error, not be silently ignored.
    for (const char* readOnly : {"FreeAgentCount", "WorkingAgentCount", "WaitingTaskCount", "CurrentSpeed"})
        EXPECT_NE(ErrorOf(std::string("dl.") + readOnly + " = 3").find("read-only"), std::string::npos) << readOnly;

    auto ids = lua->DoString("return DownloadStartEventArgs.EventId, DownloadUpdateEventArgs.EventId, "
                             "DownloadSuccessEventArgs.EventId, DownloadFailureEventArgs.EventId",
                             "test");
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0].AsInt(), DownloadStartEventArgs::EventId());
    EXPECT_EQ(ids[1].AsInt(), DownloadUpdateEventArgs::EventId());
    EXPECT_EQ(ids[2].AsInt(), DownloadSuccessEventArgs::EventId());
    EXPECT_EQ(ids[3].AsInt(), DownloadFailureEventArgs::EventId());
    // The set drops duplicates, so a size of 4 means that no two events share an id.
    EXPECT_EQ(std::set<std::int64_t>({ids[0].AsInt(), ids[1].AsInt(), ids[2].AsInt(), ids[3].AsInt()}).size(), 4u);
}

}  // namespace
}  // namespace vornel::fw
