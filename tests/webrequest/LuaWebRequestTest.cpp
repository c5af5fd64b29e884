/*
 * Runs Lua scripts against the web-request component and checks both what they see and what
 * reaches the server. A first script starts requests through the global web, StepUntil drives the
 * frames from C++, and a second script examines the table got, which the success handler fills by
 * serial id. Script globals carry the ids and tables from one chunk to the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"
#include "tests/webrequest/WebRequestFixture.h"

namespace vornel::fw {
namespace {

// Scripts drive the component: the overload is chosen by the second argument, the user data
// comes back as the same Lua value, and the records are readable from Lua.
class LuaWebRequestTest : public test::WebRequestFixture {
protected:
    void SetUp() override {
        // The base set-up creates web, events and the engine, so it has to come first.
        WebRequestFixture::SetUp();
        lua = std::make_unique<lua::LuaState>();
        lua->ExposeTypes();
        lua->SetGlobal("web", Any(web));
        lua->SetGlobal("base", Any(server.Url("")));
        lua->DoString("got = {}", "setup");
        events->Subscribe(WebRequestSuccessEventArgs::EventId(), [this](auto, std::shared_ptr<GameEventArgs> e) {
            lua->SetGlobal("rec", Any(e));
            // The fields are copied during delivery because the record is cleared afterwards.
            // Setting rec to nil drops the global reference to it.
            lua->DoString("got[rec.SerialId] = {uri = rec.WebRequestUri, body = rec:GetWebResponseBytes(), "
                          "ud = rec.UserData}; rec = nil",
                          "handler");
        });
    }
    void TearDown() override {
        WebRequestFixture::TearDown();
        seen.clear();  // its user data holds Lua values
        lua.reset();
    }

    std::string ErrorOf(const std::string& code) {
        try {
            lua->DoString(code, "test");
        } catch (const lua::LuaError& e) {
            return e.Message();
        }
        // A script that raises nothing yields this marker, so a search for the expected message
        // fails and the test with it.
        return "<no error>";
    }

    std::unique_ptr<lua::LuaState> lua;
};

TEST_F(LuaWebRequestTest, ChoosesTheRequestKindByTheSecondArgument) {
    // The second argument is a form, a string or a table; the table is plain user data, so that
    // request is a GET. In the body "&" becomes %26, "=" becomes %3D and a blank becomes "+". The
    // ids and tables are globals because the later chunk needs them.
    lua->DoString(R"(
        local form = WebForm()
        form:AddField("name", "a&b")
        form:AddField("note", "x = y")
        assert(form.Count == 2 and form:GetFieldName(1) == "note" and form:GetFieldValue(0) == "a&b")
        assert(form.Data == "name=a%26b&note=x+%3D+y")
        tForm, tRaw, tGet = {}, {}, {}
        idForm = web:AddWebRequest(base .. "/post", form, tForm)
        idRaw = web:AddWebRequest(base .. "/post", "raw\0bytes", tRaw)
        idGet = web:AddWebRequest(base .. "/echo/7", tGet)
        assert(web:HasWebRequest(idGet) and web.WaitingTaskCount + web.WorkingTaskCount == 3)
    )",
                  "test");
    ASSERT_TRUE(StepUntil([&] { return CountOf(test::Seen::Kind::Success) == 3; }));

    // Keyed by content type, since the two posts may arrive in either order.
    std::map<std::string, std::string> bodies;
    for (const auto& p : server.Posts()) bodies[p.contentType] = p.body;
    EXPECT_EQ(bodies["application/x-www-form-urlencoded"], "name=a%26b&note=x+%3D+y");
    EXPECT_EQ(bodies["application/octet-stream"], std::string("raw\0bytes", 9));

    // rawequal compares identity, so a copy of the table with the same content would not pass.
    lua->DoString(R"(
        assert(rawequal(got[idForm].ud, tForm) and rawequal(got[idRaw].ud, tRaw) and rawequal(got[idGet].ud, tGet))
        assert(got[idGet].body == "7" and got[idForm].body == "ok")
        assert(got[idGet].uri == base .. "/echo/7")
        assert(not web:HasWebRequest(idGet))
    )",
                  "test");
}

TEST_F(LuaWebRequestTest, SettingsAndEventIdsAreVisible) {
    lua->DoString(R"(
        assert(web.Timeout == 15 and web.MaxResponseBytes == 64 * 1024 * 1024 and web.TotalAgentCount > 0)
        web.Timeout = 2.5
        web.MaxResponseBytes = 10
        assert(web.Timeout == 2.5 and web.MaxResponseBytes == 10)
    )",
                  "test");
    EXPECT_NE(ErrorOf("web.Timeout = 0").find("Timeout must be a positive number"), std::string::npos);
    EXPECT_NE(ErrorOf("web.TotalAgentCount = 3").find("read-only"), std::string::npos);
    // The refused zero left the earlier value in place.
    EXPECT_EQ(web->Timeout(), 2.5f);

    auto ids = lua->DoString("return WebRequestStartEventArgs.EventId, WebRequestSuccessEventArgs.EventId, "
                             "WebRequestFailureEventArgs.EventId",
                             "test");
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0].AsInt(), WebRequestStartEventArgs::EventId());
    EXPECT_EQ(ids[1].AsInt(), WebRequestSuccessEventArgs::EventId());
    EXPECT_EQ(ids[2].AsInt(), WebRequestFailureEventArgs::EventId());
}

}  // namespace
}  // namespace vornel::fw
